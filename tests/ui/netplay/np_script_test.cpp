// The script's netplay steps over the fake netplay record; the cases bind
// UDP port 7791.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "launcher/model/launcher_rom_select.h"
#include "launcher/model/launcher_seats.h"
#include "launcher/ui/ui_shared.h"
#include "launcher/ui/netplay/np_script.h"
#include "tests/support/scratch_dir.h"
#include "tests/ui/netplay/np_fixture.h"

namespace {

// A real port of the machine, so these cases fail while another process, such as a second run of
// them, holds it.
constexpr int kPort = 7791;

// Runs single script commands against the fake. Running one doesn't advance the fake's frame; a
// test that needs time to pass calls launcher_test_netplay_begin_frame itself.
class NpScript : public NpFixture {
public:
    void SetUp() override {
        NpFixture::SetUp();
        init_model();
        launcher_test_netplay_begin_frame(&fake, ++frame_no);
    }
    // The record is cleared first, so calls() and called() cover this command alone. The answers
    // used throughout: 1 for done, 0 for not yet, so the script can ask again, and -1 for refused
    // or failed.
    int run(const std::string& command) {
        fake.calls.clear();
        return np_debug_lan_command(m, command.c_str());
    }
    // The answer and what the step wrote to standard error.
    int run_logged(const std::string& command, std::string* err) {
        // GoogleTest allows one stderr capture at a time, so it is opened and closed around a
        // single command.
        testing::internal::CaptureStderr();
        const int r = run(command);
        *err = testing::internal::GetCapturedStderr();
        return r;
    }
};

// Signs, spaces, trailing letters and empty text are refused, while leading zeros pass. 4294967297
// is 2^32 + 1 and would wrap to 1 in 32 bits, inside the range; the twenty nines don't fit in 64
// bits either.
TEST(NpScriptNumber, WholeTextDigitsWithinTheRange) {
    const struct {
        const char* text;
        int lo, hi;
        bool ok;
        int value;
    } rows[] = {
        {"1", 1, 64, true, 1},        {"64", 1, 64, true, 64},    {"0", 1, 64, false, 0},
        {"65", 1, 64, false, 0},      {"", 1, 64, false, 0},      {"3a", 1, 64, false, 0},
        {"+3", 1, 64, false, 0},      {"-1", 0, 60000, false, 0}, {" 3", 1, 64, false, 0},
        {"007", 1, 64, true, 7},      {"0", 0, 60000, true, 0},   {"60000", 0, 60000, true, 60000},
        {"60001", 0, 60000, false, 0}, {"4294967297", 0, 60000, false, 0}, // no wrap-around
        {"99999999999999999999", 2, 4, false, 0},
    };
    for (const auto& r : rows) {
        // -5 lies outside the ranges in the table, so finding it afterwards shows that a refused
        // text left the output alone.
        int v = -5;
        EXPECT_EQ(np_script_number(r.text, r.lo, r.hi, &v), r.ok) << r.text;
        EXPECT_EQ(v, r.ok ? r.value : -5) << r.text;
    }
    int v = 0;
    EXPECT_FALSE(np_script_number(nullptr, 0, 1, &v));
}

TEST_F(NpScript, RefusedWithoutNetplayOrCommandAndPollFirst) {
    EXPECT_EQ(np_debug_lan_command(m, nullptr), -1);
    EXPECT_EQ(np_debug_lan_command(nullptr, "leave"), -1);
    EXPECT_EQ(run("dance"), -1);
    ASSERT_FALSE(fake.calls.empty());
    // Even an unknown command polls before it is refused, so the session keeps moving whatever the
    // script says.
    EXPECT_EQ(fake.calls[0], "poll()");
    EXPECT_EQ(run("wait-start"), 0);
    EXPECT_EQ(fake.calls, std::vector<std::string>{"poll()"});
    m->netplay_offered = 0;
    EXPECT_EQ(run("wait-start"), -1);
    // With netplay not offered the command is refused ahead of the poll.
    EXPECT_TRUE(fake.calls.empty());
}

TEST_F(NpScript, WaitChat) {
    state("lobby_chat_count = 63");
    for (const char* bad : {"wait-chat=0", "wait-chat=65", "wait-chat=", "wait-chat=3a", "wait-chat=-1"})
        EXPECT_EQ(run(bad), -1) << bad;
    // 64 is the highest count accepted: 63 lines mean wait, 64 mean done. Without the count
    // callback the answer is -1, as waiting could not end.
    EXPECT_EQ(run("wait-chat=64"), 0);
    state("lobby_chat_count = 64");
    EXPECT_EQ(run("wait-chat=64"), 1);
    launcher_test_netplay_remove(&fake, "lobby_chat_count");
    EXPECT_EQ(run("wait-chat=1"), -1);
}

TEST_F(NpScript, Chat) {
    EXPECT_EQ(run("chat=hi"), -1) << "not in a LAN lobby";
    m->lan_lobby = 1;
    EXPECT_EQ(run("chat=hi"), 1);
    EXPECT_TRUE(called("lobby_chat_send(\"hi\")"));
    EXPECT_EQ(run("chat=" + std::string(255, 'x')), 1);
    // 255 characters are the longest line sent. One more is refused before lobby_chat_send is
    // reached, not cut short.
    EXPECT_EQ(run("chat=" + std::string(256, 'x')), -1);
    EXPECT_EQ(calls("lobby_chat_send"), 0);
    // A nonzero answer from the send callback counts as failure.
    state("lobby_chat_send = 1");
    EXPECT_EQ(run("chat=hi"), -1);
}

TEST_F(NpScript, WaitPlayers) {
    state("in_session = 1\nmember.0.name = A\nmember.1.name = B\nmember.2.name = C");
    for (const char* bad : {"wait-players=5", "wait-players=1", "wait-players=", "wait-players=2x"})
        EXPECT_EQ(run(bad), -1) << bad;
    // The count has to match exactly: three members don't satisfy a wait for two. Accepted numbers
    // are 2 to 4.
    EXPECT_EQ(run("wait-players=2"), 0) << "three in the room";
    EXPECT_EQ(run("wait-players=3"), 1);
    state("in_session = 0");
    EXPECT_EQ(run("wait-players=3"), 0) << "not in the lobby";
    launcher_test_netplay_remove(&fake, "in_session");
    m->lan_lobby = 1;
    // When in_session is absent, the model's lan_lobby flag decides whether there is a lobby.
    EXPECT_EQ(run("wait-players=3"), 1) << "lan_lobby without in_session";
    launcher_test_netplay_remove(&fake, "member_count");
    EXPECT_EQ(run("wait-players=3"), 0);
}

// The step waits until the slowest peer's time reaches the given number. The local member's 5 ms
// is left out and -1 means unknown, so even wait-rtt=0 keeps waiting until a peer has a time. With
// peers at 40 and 70, 71 is not reached and 70 is.
TEST_F(NpScript, WaitRtt) {
    state("in_session = 1\nmember.0.name = Me\nmember.0.is_self = 1\nmember.0.rtt_ms = 5\n"
          "member.1.name = B\nmember.1.rtt_ms = -1\ninput_delay = 6");
    EXPECT_EQ(run("wait-rtt=60001"), -1);
    EXPECT_EQ(run("wait-rtt=1x"), -1);
    EXPECT_EQ(run("wait-rtt=0"), 0) << "no peer with a known time";
    state("member.1.rtt_ms = 40\nmember.2.name = C\nmember.2.rtt_ms = 70");
    EXPECT_EQ(run("wait-rtt=71"), 0);
    std::string err;
    m->input_delay = 5;
    EXPECT_EQ(run_logged("wait-rtt=0", &err), 1);
    // delay is the model's value and backend_delay the callback's, so a mismatch shows up in the
    // log. Without the callback it prints -1, and manual_delay turns auto to 0.
    EXPECT_EQ(err, "[dbg] netplay-room peers=2 rtt_ms=70 auto=1 delay=5 backend_delay=6\n");
    m->manual_delay = 1;
    launcher_test_netplay_remove(&fake, "input_delay");
    EXPECT_EQ(run_logged("wait-rtt=70", &err), 1);
    EXPECT_EQ(err, "[dbg] netplay-room peers=2 rtt_ms=70 auto=0 delay=5 backend_delay=-1\n");
}

TEST_F(NpScript, Join) {
    for (const char* bad : {"join=,x", "join=a", "join="}) EXPECT_EQ(run(bad), -1) << bad;
    EXPECT_EQ(run("join=" + std::string(96, 'a') + ",0.0.0.0:7778"), -1);
    EXPECT_EQ(run("join=1.2.3.4," + std::string(64, 'b')), -1);
    EXPECT_EQ(calls("join"), 0);
    // The longest accepted parts, 95 characters before the comma and 63 after it. One more in
    // either is refused without a join call.
    EXPECT_EQ(run("join=" + std::string(95, 'a') + "," + std::string(63, 'b')), 1);
    EXPECT_EQ(run("join=10.0.0.2:7777,0.0.0.0:7778"), 1);
    // The address gets a "lan:" prefix in the call, while the model keeps it as typed.
    EXPECT_TRUE(called("join(\"lan:10.0.0.2:7777\",\"\",\"0.0.0.0:7778\")"));
    EXPECT_TRUE(m->lan_lobby);
    EXPECT_STREQ(m->lan_address, "10.0.0.2:7777");
    EXPECT_EQ(m->room_max_players, launcher_model_netplay_room_max_players(m, 1));
    state("join = -3");
    EXPECT_EQ(run("join=10.0.0.2:7777,0.0.0.0:7778"), -1);
}

TEST_F(NpScript, Host) {
    const std::string endpoint = "127.0.0.1:" + std::to_string(kPort);
    // 91 digits, the colon and the four digits of the port make 96, one over the limit.
    EXPECT_EQ(run("host=" + std::string(91, '1') + ":" + std::to_string(kPort)), -1) << "over 95 characters";
    {
        // The port held elsewhere.
        const int s = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_ANY);
        a.sin_port = htons(kPort);
        ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        EXPECT_EQ(run("host=" + endpoint), -1);
        // Frees the port; the successful host step below needs it.
        close(s);
    }
    EXPECT_EQ(calls("create_lobby"), 0);
    m->rollback = 1;
    m->input_delay = 7;
    m->input_prediction = 11;
    // Above the limit on purpose: the step lowers it to the smaller of the profile's room size and
    // 8, then stores the result in both model fields.
    m->host_max_players = 9;
    std::string err;
    EXPECT_EQ(run_logged("host=" + endpoint, &err), 1);
    const int size = std::min(launcher_model_netplay_room_max_players(m, 0), 8);
    EXPECT_TRUE(called("set_rollback(1)") && called("set_input_prediction(11)") && called("set_input_delay(7)"));
    EXPECT_TRUE(called("create_lobby(\"Native LAN check\",\"" + endpoint + "\",\"\",1," + std::to_string(size) + ")"))
        << testing::PrintToString(fake.calls);
    EXPECT_EQ(m->host_max_players, size);
    EXPECT_EQ(m->room_max_players, size);
    EXPECT_TRUE(m->lan_lobby && m->host_lan_room);
    EXPECT_STREQ(m->lan_address, endpoint.c_str());
    EXPECT_EQ(err, "[dbg] netplay-host seated=0 auto=1\n");
    // Leaves the hosted room before two more tries at the same endpoint, one with a negative
    // answer and one without the callback.
    fake.cb.leave(fake.cb.user);

    state("create_lobby = -4");
    EXPECT_EQ(run("host=" + endpoint), -1);
    launcher_test_netplay_remove(&fake, "create_lobby");
    EXPECT_EQ(run("host=" + endpoint), -1);
}

TEST_F(NpScript, Leave) {
    EXPECT_EQ(run("leave"), -1) << "not in the lobby";
    state("in_session = 1");
    s_lobby_rom_dismissed = true;
    // These fields and the view are set by hand, so the checks show the step clearing them and not
    // a default that was zero anyway.
    m->lan_lobby = m->lobby_settings_open = m->lobby_mods_open = 1;
    m->room_max_players = 4;
    m->list_requested = 1;
    m->view = 7;
    EXPECT_EQ(run("leave"), 1);
    EXPECT_FALSE(s_lobby_rom_dismissed);
    EXPECT_FALSE(m->lan_lobby || m->lobby_settings_open || m->lobby_mods_open || m->list_requested);
    EXPECT_EQ(m->room_max_players, 0);
    EXPECT_TRUE(called("leave()"));
    // Leaving goes from the room, view 7, to view 3.
    EXPECT_EQ(m->view, 3);
}

TEST_F(NpScript, Panel) {
    EXPECT_EQ(run("panel=chat"), -1) << "no cartridge record";
    RecompLauncherCCartridgeShare share{};
    m->cart_share = &share;
    EXPECT_EQ(run("panel=chat"), -1) << "not enabled";
    share.enabled = 1;
    EXPECT_EQ(run("panel=chat"), 1);
    EXPECT_EQ(m->lobby_side_tab, 1);
    EXPECT_EQ(run("panel=cartridges"), 1);
    EXPECT_EQ(m->lobby_side_tab, 0);
    // An unknown panel name is refused even with the record enabled.
    EXPECT_EQ(run("panel=roms"), -1);
    // share ends with this test body, so the model must not keep its address.
    m->cart_share = nullptr;
}

// Conditions that can still change, no session or no second player, answer 0. Being a guest
// answers -1, since waiting would not make this player the host.
TEST_F(NpScript, Play) {
    state("in_session = 0\nis_host = 1");
    EXPECT_EQ(run("play"), 0) << "not in the lobby";
    state("in_session = 1\nis_host = 0\nmember.0.name = Me\nmember.0.is_self = 1\nmember.0.slot = 1");
    EXPECT_EQ(run("play"), -1) << "a guest";
    state("is_host = 1\nmember.0.is_host = 1\nmember.0.slot = 0\nmember.0.ready = 1");
    EXPECT_EQ(run("play"), 0) << "alone in the room";
    EXPECT_EQ(calls("start_match"), 0);
}

// The scripted peer: host, the guest after three frames, chat and the start.
TEST_F(NpScript, PlayWithTheScriptedPeer) {
    state("guest_after = 3");
    ScratchDir dir;
    // play needs a game that can launch, so an image is loaded before hosting.
    launcher_model_set_rom(m, dir.write("game.sfc", std::string(1 << 16, 'x')).c_str());
    ASSERT_TRUE(launcher_model_can_launch(m));
    std::string err;
    ASSERT_EQ(run_logged("host=127.0.0.1:" + std::to_string(kPort), &err), 1);
    EXPECT_EQ(err, "[dbg] netplay-host seated=1 auto=1\n");
    int waited = 0;
    while (run("wait-players=2") == 0 && waited < 10) launcher_test_netplay_begin_frame(&fake, ++frame_no), ++waited;
    // Three frames pass before the guest counts, as guest_after asks; the limit of ten ends the
    // loop if the guest doesn't come.
    EXPECT_EQ(waited, 3);
    EXPECT_EQ(run_logged("play", &err), 1);
    // Searched for and not compared whole, so other lines on standard error are allowed.
    EXPECT_NE(err.find("[dbg] netplay-start rtt_ms=40 auto=1 delay=4 backend_delay=4 rollback=1\n"), std::string::npos)
        << err;
    EXPECT_EQ(calls("start_match"), 1);
    EXPECT_TRUE(called("launch_done()"));
    EXPECT_EQ(m->exit_request, 1);
    fake.cb.leave(fake.cb.user);
}

} // namespace
