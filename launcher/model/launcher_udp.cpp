// Netplay port probes on POSIX sockets and the endpoint text helpers.
#include "launcher/model/launcher_udp.h"

#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_started = 0;

// Stands in both for an endpoint without a usable port and for a start port outside 1..65535.
const int kDefaultPort = 7777;

// The decimal port after the last ':', or -1 when there is none in range.
int parse_port(const char* text) {
    if (!text || !text[0]) return -1;
    const char* colon = strrchr(text, ':');
    if (!colon || !colon[1]) return -1;
    errno = 0;
    char* end = nullptr;
    long v = strtol(colon + 1, &end, 10);
    // strtol saturates on overflow and sets errno, which is why errno is cleared before the call;
    // "host:0" and "host:70000" both give -1.
    if (end == colon + 1 || errno == ERANGE || v < 1 || v > 65535) return -1;
    return (int)v;
}

} // namespace

int rez_net_startup(void) {
    if (g_started) return 1;
    g_started = 1;
    return 0;
}

// A successful bind is the answer. The socket is closed before returning, so the port is not
// reserved and the result holds only for that moment.
int launcher_udp_port_available(int port) {
    if (port < 1 || port > 65535) return 0;
    rez_net_startup();
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (fd < 0) return 0;
    struct sockaddr_in a;
    memset(&a, 0, sizeof a);
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    a.sin_port = htons((uint16_t)port);
    int ok = bind(fd, reinterpret_cast<const struct sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return ok;
}

int launcher_udp_find_free_port(int start, int count) {
    if (start < 1 || start > 65535) start = kDefaultPort;
    if (count <= 0) count = 32;
    // Stops at the end of the port range: start 65530 with count 32 tries six ports, 65530 to
    // 65535.
    for (int i = 0; i < count && start + i <= 65535; ++i)
        if (launcher_udp_port_available(start + i)) return start + i;
    return -1;
}

int launcher_udp_prepare_guest_bind(char* text, size_t size) {
    for (int port = 7778; port <= 7809; ++port) {
        if (!launcher_udp_port_available(port)) continue;
        if (!text || size < 16) return -1;
        char out[32];
        int n = snprintf(out, sizeof out, "0.0.0.0:%d", port);
        // snprintf returns the length it needed, so n equal to size would leave no room for the
        // final zero.
        if (n <= 0 || (size_t)n >= size) return -1;
        memcpy(text, out, (size_t)n + 1);
        return 0;
    }
    return -1;
}

int launcher_endpoint_port(const char* endpoint) {
    int port = parse_port(endpoint);
    return port < 0 ? kDefaultPort : port;
}

int launcher_endpoint_set_port(char* endpoint, size_t size, int port) {
    if (!endpoint || size < 4 || port < 1 || port > 65535) return -1;
    const char* colon = strrchr(endpoint, ':');
    size_t host_length = colon ? (size_t)(colon - endpoint) : strlen(endpoint);
    // A cut host would name another machine: refuse instead.
    if (host_length > 63) return -1;
    char host[64];
    memcpy(host, endpoint, host_length);
    host[host_length] = '\0';
    char out[96];
    int n = snprintf(out, sizeof out, "%s:%d", host_length ? host : "0.0.0.0", port);
    if (n <= 0 || (size_t)n >= size) return -1;
    memcpy(endpoint, out, (size_t)n + 1);
    return 0;
}
