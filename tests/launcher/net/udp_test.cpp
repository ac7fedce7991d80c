// Port probes against ports the test holds itself, and the endpoint texts.
#include "launcher/model/launcher_udp.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Holds UDP ports on 0.0.0.0 for the test's lifetime; ports another
// program holds already are left out of `held`.
struct Held {
    // An open descriptor is what keeps a port taken, so each one stays here until the destructor
    // closes it.
    std::vector<int> fds;
    bool hold(int port) {
        int fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons((uint16_t)port);
        if (bind(fd, (sockaddr*)&a, sizeof a) != 0) {
            close(fd);
            return false;
        }
        fds.push_back(fd);
        return true;
    }
    ~Held() {
        for (int fd : fds) close(fd);
    }
};

TEST(UdpPorts, ProbesSkipHeldPortsAndStayInRange) {
    EXPECT_EQ(launcher_udp_port_available(0), 0);
    EXPECT_EQ(launcher_udp_port_available(65536), 0);
    EXPECT_EQ(launcher_udp_port_available(-1), 0);
    {
        Held h;
        // The result may be ignored: when another program has 7777 already, the probe must report
        // it busy just the same.
        h.hold(7777);
        EXPECT_EQ(launcher_udp_port_available(7777), 0);
        int port = launcher_udp_find_free_port(0, 0);
        EXPECT_GE(port, 7778);
        EXPECT_LE(port, 7808);
        EXPECT_TRUE(launcher_udp_port_available(port));
    }
    {
        // 65530..65535 all held: nothing past 65535 is tried.
        Held h;
        for (int p = 65530; p <= 65535; ++p) h.hold(p);
        EXPECT_EQ(launcher_udp_find_free_port(65530, 32), -1);
        EXPECT_EQ(launcher_udp_find_free_port(65535, 1), -1);
    }
    {
        Held h;
        for (int p = 7778; p <= 7809; ++p)
            if (p != 7790) h.hold(p);
        char text[32] = "untouched";
        // Of 7778 to 7809 only 7790 is left open, so the bind text can name no other port. Another
        // program may hold 7790 too, and then the success checks are skipped.
        if (launcher_udp_port_available(7790)) {
            EXPECT_EQ(launcher_udp_prepare_guest_bind(text, sizeof text), 0);
            EXPECT_STREQ(text, "0.0.0.0:7790");
            strcpy(text, "untouched");
            // The text takes 13 bytes with its terminator, yet 15 are refused, so the size limit
            // does not follow the port at hand. Neither refusal writes to the buffer, which the
            // last check of this block relies on.
            EXPECT_EQ(launcher_udp_prepare_guest_bind(text, 15), -1);
            EXPECT_EQ(launcher_udp_prepare_guest_bind(nullptr, 32), -1);
        }
        h.hold(7790);
        EXPECT_EQ(launcher_udp_prepare_guest_bind(text, sizeof text), -1);
        EXPECT_STREQ(text, "untouched");
    }
}

TEST(UdpPorts, StartupReportsItsFirstCallOnly) {
    int first = rez_net_startup();
    EXPECT_TRUE(first == 0 || first == 1); // another test may have probed first
    // A start has happened in this process by now, whichever test ran first, so 1 is certain here.
    EXPECT_EQ(rez_net_startup(), 1);
}

TEST(Endpoints, PortsReadAndRewritten) {
    struct Read {
        const char* text;
        int port;
    } reads[] = {
        {"", 7777},        {"h:", 7777},          {"h:70000", 7777}, {"h:99999999999999999999", 7777},
        {"h:0", 7777},     {"host", 7777},        {"h:8080", 8080},  {"[::1]:9000", 9000},
        {"h:65535", 65535}, {"h:12ab", 12},       {"a:b:7000", 7000},
    };
    // The last colon starts the port, so "a:b:7000" gives 7000, and digits count up to the first
    // other character, so "12ab" gives 12. A missing, zero or too large number falls back to 7777.
    for (const Read& r : reads) EXPECT_EQ(launcher_endpoint_port(r.text), r.port) << r.text;
    EXPECT_EQ(launcher_endpoint_port(nullptr), 7777);

    std::string host63(63, 'h'), host64(64, 'h');
    struct Set {
        std::string text;
        size_t size;
        int port;
        int result;
        std::string out;
    } sets[] = {
        {":1234", 64, 7790, 0, "0.0.0.0:7790"},
        {"lobby.example:7777", 64, 7800, 0, "lobby.example:7800"},
        {"lobby.example", 64, 7800, 0, "lobby.example:7800"},
        {"", 64, 7800, 0, "0.0.0.0:7800"},
        {"a:b:1", 64, 2, 0, "a:b:2"},
        {host63 + ":1", 128, 7777, 0, host63 + ":7777"},
        {host64 + ":1", 128, 7777, -1, host64 + ":1"}, // a cut host would name another machine
        {"h:1", 6, 7777, -1, "h:1"},                   // "h:7777" needs 7 bytes
        {"h:1", 7, 7777, 0, "h:7777"},
        {"h:1", 3, 7, -1, "h:1"},
        {"h:1", 64, 0, -1, "h:1"},
        {"h:1", 64, 65536, -1, "h:1"},
    };
    for (const Set& s : sets) {
        // The buffer is larger than the sizes passed, so a row can claim less room than its text
        // fills: "h:1" needs 4 bytes and is passed with 3.
        std::vector<char> text(200, '\0');
        memcpy(text.data(), s.text.c_str(), s.text.size() + 1);
        EXPECT_EQ(launcher_endpoint_set_port(text.data(), s.size, s.port), s.result) << s.text;
        EXPECT_EQ(std::string(text.data()), s.out) << s.text;
    }
    EXPECT_EQ(launcher_endpoint_set_port(nullptr, 64, 7777), -1);
}

} // namespace
