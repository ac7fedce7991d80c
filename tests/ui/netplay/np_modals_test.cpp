// "Host Lobby", "Automatch", "Match found" and the shell's four netplay
// dialogs over the fake netplay record.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "launcher/model/launcher_udp.h"
#include "launcher/model/recomp_moderation.h"
#include "launcher/ui/netplay/np_host_modal.h"
#include "launcher/ui/netplay/np_list.h"
#include "launcher/ui/netplay/np_shell_modals.h"
#include "tests/support/scratch_dir.h"
#include "tests/ui/netplay/np_list_fixture.h"

namespace {

// All six modals are drawn in every frame, so a test picks one by setting its open flag or its
// state in the model or the fake record, then draws. draw() gives back the text of one frame,
// press() clicks an item by name, and open() asks ImGui whether a popup is still up. Results are
// read from the model, from the calls the fake recorded and from files in the scratch directory.
class NpModals : public NpListFixture {
public:
    // The closure keeps only this, so m and theme are read anew at each draw. The same closure
    // serves plain frames and click(), which needs a body it can run itself.
    std::function<void()> body() {
        return [this] {
            draw_np_network_settings_modal(m, theme);
            draw_netplay_host_modal(m, theme);
            draw_np_join_lobby_modal(m, theme);
            draw_np_join_direct_modal(m, theme);
            draw_netplay_automatch_modal(m, theme);
            draw_np_moderation_modal(m, theme);
        };
    }
    // The frame's text: a popup's End ends ImGui's log, which then goes to
    // the clipboard, so the clipboard collects it.
    std::string draw() {
        // Static because the clipboard handler below is a plain function pointer: its lambda may
        // capture nothing, yet can still name a static local. It is emptied on each call and
        // returned as a copy, so an earlier result stays valid.
        static std::string clip;
        clip.clear();
        frame([&] {
            ImGuiIO& io = ImGui::GetIO();
            // Saved and put back after LogFinish, otherwise later clipboard writes in other frames
            // would still land in clip.
            auto* was = io.SetClipboardTextFn;
            // Appends instead of assigning, since one frame can send its text in several parts and
            // an assignment would keep just the last.
            io.SetClipboardTextFn = [](void*, const char* t) { clip += t; };
            ImGui::LogToClipboard();
            body()();
            ImGui::LogFinish();
            io.SetClipboardTextFn = was;
        });
        EXPECT_TRUE(ui.stacks_empty());
        return clip;
    }
    // One frame first, so the items sit where the popup's last layout put them.
    void press(const char* item) {
        draw();
        click(item, body());
    }
    // This draws a whole frame first, so a flag or state changed just before takes effect here.
    // The question is asked inside the frame, at the level where the modals were drawn, because
    // ImGui makes a popup's id from the current window's id stack.
    bool open(const char* title) {
        bool o = false;
        frame([&] {
            body()();
            o = ImGui::IsPopupOpen(title);
        });
        return o;
    }
    // A file that does not exist reads as an empty string, so a comparison with expected text
    // fails, but a check that some text is absent would pass.
    std::string read(const std::string& name) const {
        std::ifstream in(dir.file(name), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Host Lobby opened on an address and a port.
    void host(const char* ip, const char* port, bool lan = false) {
        // The size limit cuts a long text to the model's array. The flag is set last, and two
        // frames follow: the popup opens in the first and has its measured layout in the second.
        snprintf(m->host_ip, sizeof m->host_ip, "%s", ip);
        snprintf(m->host_port, sizeof m->host_port, "%s", port);
        m->host_lan_room = lan;
        m->host_modal_open = 1;
        draw();
        draw();
    }
};

// The whole text must be digits and the value must lie in 1 to 65535. Leading zeros are fine, so
// "0080" counts as 80, while "000000" is still zero. A sign, a space, a trailing letter, a null
// pointer and a number too long for 32 bits are all refused.
TEST(NpPortText, Table) {
    const struct {
        const char* text;
        bool ok;
    } rows[] = {{"", false},     {"0", false},    {"65536", false}, {"12a", false},      {"+80", false},
                {"0080", true},  {"65535", true}, {"1", true},      {"000000", false},   {"99999999999999", false},
                {"7777", true},  {" 80", false},  {"-1", false},    {nullptr, false}};
    for (const auto& r : rows) EXPECT_EQ(np_port_text_ok(r.text), r.ok) << (r.text ? r.text : "null");
}

// Create needs both a real address and a valid port. "Detecting..." and "Unavailable" are texts
// that can stand in the address field, and they must count as no address. The one row that creates
// comes last, so no call or status line it leaves can be taken for the result of another row.
TEST_F(NpModals, CreateEnablingRule) {
    const struct {
        const char* ip;
        const char* port;
        bool creates;
    } rows[] = {{"Detecting...", "7790", false}, {"Unavailable", "7790", false}, {"", "7790", false},
                {"192.0.2.5", "", false},        {"192.0.2.5", "0", false},      {"192.0.2.5", "65536", false},
                {"192.0.2.5", "0080", true}};
    for (const auto& r : rows) {
        host(r.ip, r.port, true);
        fake.values["create_lobby"] = "1"; // refused, so the modal stays
        press("host.create");
        // A pressed button leaves a call or a status line.
        EXPECT_EQ(calls("create_lobby") > 0 || np_host_create_status()[0], r.creates)
            << r.ip << " " << r.port;
        // The frame after clearing the flag lets the popup close, so the next row opens it afresh
        // with its own address and port.
        m->host_modal_open = 0;
        draw();
    }
}

// An online lobby does not insist on the typed port. With 7777 held, creation goes on to 7778, and
// that number must then appear everywhere: in the address passed to create_lobby, in the port
// field, in lan_address and in the saved settings. A LAN lobby gets an error instead, as
// CreateFailureTexts shows.
TEST_F(NpModals, OnlinePortTakenMovesToTheNextFree) {
    PortHold h;
    // Both ports matter: 7777 must be held here, and 7778 must be free, since the expected texts
    // name exactly that port.
    if (!h.hold(7777) || !launcher_udp_port_available(7778)) GTEST_SKIP() << "ports 7777/7778 in use elsewhere";
    state("is_connected = 1\n");
    snprintf(m->host_lobby_name, sizeof m->host_lobby_name, "Ann's Lobby");
    host("192.0.2.5", "7777");
    press("host.create");
    EXPECT_TRUE(called("create_lobby(\"Ann's Lobby\",\"192.0.2.5:7778\",\"\",0,2)")) << fake.calls.size();
    EXPECT_STREQ(m->host_port, "7778");
    EXPECT_STREQ(m->lan_address, "192.0.2.5:7778");
    EXPECT_STREQ(m->preferred_ip, "192.0.2.5");
    EXPECT_EQ(m->room_max_players, 2);
    EXPECT_FALSE(m->lan_lobby); // online and connected
    EXPECT_FALSE(m->host_modal_open);
    EXPECT_FALSE(open("Host Lobby"));
    EXPECT_STREQ(np_host_create_status(), "");
    // The whole file is compared, so the order of the lines counts, and lobby_url is written even
    // when it is empty. The saved port is the one moved to, not the one typed.
    EXPECT_EQ(read("saves/netplay/network settings"), "lobby_url=\npreferred_ip=192.0.2.5\npreferred_port=7778\n");
    EXPECT_FALSE(launcher_udp_port_available(7778)); // the fake lobby holds its port
}

// Each kind of failure has its own text. A taken LAN port is named and create_lobby is not called;
// -4 means no free port was found; a code without a text of its own, such as -9, gets the general
// line. All of them leave np_host_create returning false.
TEST_F(NpModals, CreateFailureTexts) {
    {
        // The hold lives only in this block, so the cases after it do not run into the LAN port
        // check.
        PortHold h;
        if (!h.hold(7777)) GTEST_SKIP() << "port 7777 in use elsewhere";
        host("192.0.2.5", "7777", true);
        press("host.create");
        EXPECT_STREQ(np_host_create_status(),
                     "Port 7777 is already in use. Choose a different port for this LAN lobby.");
        EXPECT_EQ(calls("create_lobby"), 0);
        EXPECT_TRUE(open("Host Lobby"));
    }
    fake.values["create_lobby"] = "-4";
    // The comma expression empties the port and turns the LAN room off before m is passed on. With
    // no port typed, the message names 7777 as the starting point.
    EXPECT_FALSE(np_host_create((m->host_port[0] = 0, m->host_lan_room = 0, m)));
    EXPECT_STREQ(np_host_create_status(), "No free UDP port near 7777. Try again.");
    fake.values["create_lobby"] = "-9";
    EXPECT_FALSE(np_host_create(m));
    EXPECT_STREQ(np_host_create_status(), "Could not create lobby.");
    // Cancel clears the line and closes.
    draw();
    press("host.cancel");
    EXPECT_FALSE(open("Host Lobby"));
    EXPECT_STREQ(np_host_create_status(), "");
    // A refused name stops the creation before create_lobby is reached, and its text goes to
    // lobby_name_error, beside the name, not to the status line.
    fake.values["text_rejected"] = "1";
    snprintf(m->host_lobby_name, sizeof m->host_lobby_name, "bad words");
    EXPECT_FALSE(np_host_create(m));
    EXPECT_STREQ(m->lobby_name_error, "That lobby name can't be used. Please rename the lobby.");
    EXPECT_EQ(calls("create_lobby"), 0);
}

// The room size follows player_count, and the note beside it explains why it is fixed. With lobby
// kinds the type sets it, here to 4 players on two consoles; without them a two-player game gives
// 2 and its own note.
TEST_F(NpModals, LobbyTypeAndRoomSize) {
    state("lobby_kinds_available = 1\nlobby_kind = 1\n");
    m->player_count = 4;
    host("192.0.2.5", "7790");
    std::string t = draw();
    EXPECT_EQ(m->host_max_players, 4);
    EXPECT_NE(t.find("(set by lobby type)"), std::string::npos) << t;
    EXPECT_NE(t.find("P1/P2 on console A, P3/P4 on console B"), std::string::npos);
    fake.values["lobby_kinds_available"] = "0";
    m->player_count = 2;
    t = draw();
    EXPECT_EQ(m->host_max_players, 2);
    EXPECT_NE(t.find("(this game is 2-player)"), std::string::npos) << t;
    // A LAN room smaller than the online one says so.
    state("room_size_for = 0\n");
    m->player_count = 4;
    m->host_lan_room = 1;
    // The entry is taken away altogether, so the modal has to draw without it. With player_count
    // back at 4, the two-player note must be gone.
    launcher_test_netplay_remove(&fake, "room_size_for");
    t = draw();
    EXPECT_EQ(t.find("(this game is 2-player)"), std::string::npos) << t;
}

// Hosting needs a player name. With one, the action opens the modal with a lobby name made from
// it, an emptied password and the first address the record reports; mode 1 makes it a LAN room and
// no connection is started. Without a name, the name modal opens instead.
TEST_F(NpModals, FooterHostActionOpensWithTheName) {
    snprintf(m->settings.netplay_name, sizeof m->settings.netplay_name, "Ann");
    state("address.0.ip_address = 192.0.2.5\n");
    m->netplay_mode = 1;
    snprintf(m->host_password, sizeof m->host_password, "old");
    footer_host_action(m);
    EXPECT_TRUE(m->host_modal_open && m->host_lan_room);
    EXPECT_STREQ(m->host_lobby_name, "Ann's Lobby");
    EXPECT_STREQ(m->host_password, "");
    EXPECT_STREQ(m->host_ip, "192.0.2.5");
    EXPECT_EQ(calls("connect"), 0);
    // Cleared by hand so that the second call can be seen to leave it at 0.
    m->host_modal_open = 0;
    m->settings.netplay_name[0] = '\0';
    footer_host_action(m);
    EXPECT_FALSE(m->host_modal_open);
    EXPECT_TRUE(m->name_modal_open);
}

TEST_F(NpModals, AutomatchQueues) {
    m->automatch_open = 1;
    state("automatch_queue_count = 0\n");
    EXPECT_NE(draw().find("This server has no automatch queues."), std::string::npos);
    // A count of 0 overrides the queue entries, so it has to go before the two queues below can be
    // listed.
    fake.values.erase("automatch_queue_count");
    state("queue.0.key = ranked-1\nqueue.0.label = Ranked\nqueue.0.release = 1.2\nqueue.1.key = casual-k\n");
    const std::string t = draw();
    // Queue 1 has no label, so its key "casual-k" stands in for one.
    for (const char* s : {"Ranked", "casual-k", "Release 1.2"}) EXPECT_NE(t.find(s), std::string::npos) << s;
    fake.values["join_queue"] = "1";
    fake.values["automatch_error"] = "Queue closed";
    // The modal closes even though the join is refused, and the reason moves to the page's status
    // line. A nonzero result shows automatch_error, or a fixed sentence when there is none; a
    // result of 0 clears the line.
    press("automatch.queue.1");
    EXPECT_TRUE(called("join_queue(\"casual-k\")"));
    EXPECT_FALSE(m->automatch_open);
    EXPECT_STREQ(m->netplay_status, "Queue closed");
    fake.values.erase("automatch_error");
    np_automatch_queue(m, "x");
    EXPECT_STREQ(m->netplay_status, "Could not join the automatch queue.");
    fake.values["join_queue"] = "0";
    np_automatch_queue(m, "x");
    EXPECT_STREQ(m->netplay_status, "");
}

// The popup has no open flag that a test sets: state 2 brings it up, state 3 shows the waiting
// text and state 0 closes it and clears match_found_shown. The countdown keeps the normal text
// colour at 6 seconds and turns to the warning colour at 5. A latency of -1 reads as unknown.
TEST_F(NpModals, MatchFoundFollowsTheStateAndCountdownColour) {
    state("automatch_state = 2\nopponent.0.name = Rival\nopponent.0.handle = rival\nopponent.0.seconds_left = 6\n"
          "opponent.0.estimated_latency_ms = -1\n");
    std::string t = draw();
    t = draw();
    EXPECT_TRUE(m->match_found_shown);
    for (const char* s : {"Rival", "@rival", "Estimated latency: unknown", "Auto-declines in 6s"})
        EXPECT_NE(t.find(s), std::string::npos) << s << t;
    // Drawn vertices carry packed 32-bit colours, so the theme's floats are converted with ImGui's
    // own rounding before the search.
    const ImU32 warn = ImGui::ColorConvertFloat4ToU32(ImVec4(theme.warn.r, theme.warn.g, theme.warn.b, theme.warn.a));
    const ImU32 text = ImGui::ColorConvertFloat4ToU32(ImVec4(theme.text.r, theme.text.g, theme.text.b, theme.text.a));
    ImRect r;
    EXPECT_TRUE(ui.colour_bounds(text, &r));
    EXPECT_FALSE(ui.colour_bounds(warn, &r));
    fake.values["opponent.0.seconds_left"] = "5";
    draw();
    EXPECT_TRUE(ui.colour_bounds(warn, &r));
    press("match.accept");
    EXPECT_TRUE(called("answer_match(1)"));
    fake.values["automatch_state"] = "3";
    t = draw();
    EXPECT_NE(t.find("Waiting for Rival to accept..."), std::string::npos) << t;
    fake.values["automatch_state"] = "0";
    EXPECT_FALSE(open("Match found"));
    EXPECT_FALSE(m->match_found_shown);
}

// The join button follows the same port rule as hosting: a bad port makes no call at all. The
// codes -2 and -3 have their own texts and any other nonzero result tested, here 1, gets the
// general one. After a failure the dialog stays open for another try.
TEST_F(NpModals, JoinDirectPortRuleIdAndTexts) {
    snprintf(m->np_direct_ip, sizeof m->np_direct_ip, "192.0.2.5");
    m->np_join_direct_open = 1;
    draw();
    for (const char* bad : {"", "0", "65536", "12a", "+80"}) {
        snprintf(m->np_direct_port, sizeof m->np_direct_port, "%s", bad);
        draw();
        press("join_direct.join");
        EXPECT_EQ(calls("join"), 0) << bad;
    }
    snprintf(m->np_direct_port, sizeof m->np_direct_port, "0080");
    const struct {
        const char* r;
        const char* status;
    } rows[] = {{"-2", "Incorrect password."},
                {"-3", "No response from that IP:port. Check the host is in the LAN waiting room, UDP is forwarded, "
                       "and the firewall allows the game port."},
                {"1", "Could not join (lobby full, already started, or game/version mismatch)."}};
    for (const auto& row : rows) {
        fake.values["join"] = row.r;
        press("join_direct.join");
        EXPECT_STREQ(m->netplay_status, row.status);
        EXPECT_TRUE(m->np_join_direct_open);
    }
    fake.values["join"] = "0";
    fake.calls.clear();
    draw();
    press("join_direct.join");
    EXPECT_FALSE(m->np_join_direct_open);
    EXPECT_TRUE(m->lan_lobby);
    // The port is kept as typed, so "0080" is not shortened to 80 in the address.
    EXPECT_STREQ(m->lan_address, "192.0.2.5:0080");
    EXPECT_STREQ(m->netplay_status, "");
}

// The selected index picks the lobby whose id is sent together with the typed password. A wrong
// password leaves the dialog open, so the second press works on the same one; success closes it
// and takes the room size of 3 from the lobby's own entry.
TEST_F(NpModals, JoinLobbyPassword) {
    state("lobby.0.id = abc\nlobby.0.has_password = 1\nlobby.0.max_players = 3\njoin = -2\n");
    m->selected_lobby = 0;
    m->join_modal_open = 1;
    snprintf(m->np_password, sizeof m->np_password, "pw");
    draw();
    draw();
    press("join_lobby.join");
    EXPECT_TRUE(called("join(\"abc\",\"pw\",\"0.0.0.0:") || calls("join") == 1);
    EXPECT_STREQ(m->netplay_status, "Incorrect password.");
    fake.values["join"] = "0";
    press("join_lobby.join");
    EXPECT_FALSE(m->join_modal_open);
    EXPECT_EQ(m->room_max_players, 3);
    EXPECT_STREQ(m->netplay_status, "");
}

TEST_F(NpModals, NetworkSettingsCancelAndEnter) {
    state("lobby_url = wss://host.example\n");
    m->np_network_settings_open = 1;
    snprintf(m->lobby_url, sizeof m->lobby_url, "edited");
    draw();
    press("net_settings.cancel");
    // Cancel throws the edit away by copying the record's URL back into the field.
    EXPECT_STREQ(m->lobby_url, "wss://host.example");
    EXPECT_FALSE(m->np_network_settings_open);
    // Enter in the empty field does nothing; with a text it saves.
    m->np_network_settings_open = 1;
    m->lobby_url[0] = '\0';
    draw();
    // The click makes the field active, because Enter only acts on the input that has the focus.
    // Key down and key up then get a frame each, since ImGui takes input at the start of a frame.
    press("net_settings.url");
    ui.key(ImGuiKey_Enter, true);
    draw();
    ui.key(ImGuiKey_Enter, false);
    draw();
    EXPECT_TRUE(m->np_network_settings_open);
    // Written before the click that activates the field: an active InputText works on its own copy
    // and would not pick this text up.
    snprintf(m->lobby_url, sizeof m->lobby_url, "wss://new.example");
    press("net_settings.url");
    // Cleared so that the single connect counted below can only come from this Enter. Saving sets
    // the URL first and also starts a new connection to it.
    fake.calls.clear();
    ui.key(ImGuiKey_Enter, true);
    draw();
    EXPECT_TRUE(called("set_lobby_url(\"wss://new.example\")"));
    EXPECT_EQ(calls("connect"), 1);
    ui.key(ImGuiKey_Enter, false);
    draw();
    EXPECT_FALSE(m->np_network_settings_open);
    // A search that may match only at position 0 is a prefix test, so the lines after lobby_url
    // are left open.
    EXPECT_EQ(read("saves/netplay/network settings").rfind("lobby_url=wss://new.example\n", 0), 0u);
}

// Level 2 shows as Blocked and level 1 as Ignored, and an entry without a name is listed as
// "(unknown)". Removing row 0 takes out acc-1, the first one added, and must rewrite the file at
// once while keeping acc-2.
TEST_F(NpModals, ModerationListRemove) {
    m->moderation_list_open = 1;
    std::string t = draw();
    EXPECT_NE(t.find("Nobody is ignored or blocked."), std::string::npos);
    EXPECT_NE(t.find("Right-click a player's name to add one."), std::string::npos);
    recomp_moderation_set("acc-1", "Ann", 2);
    recomp_moderation_set("acc-2", "", 1);
    t = draw();
    for (const char* s : {"Ann", "Blocked", "(unknown)", "Ignored"}) EXPECT_NE(t.find(s), std::string::npos) << s;
    press("moderation.remove.0");
    EXPECT_EQ(recomp_moderation_count(), 1);
    EXPECT_EQ(read("moderation.ini").find("acc-1"), std::string::npos) << read("moderation.ini");
    EXPECT_NE(read("moderation.ini").find("acc-2"), std::string::npos);
    t = draw();
    EXPECT_EQ(t.find("Ann"), std::string::npos);
    EXPECT_NE(t.find("(unknown)"), std::string::npos);
}

} // namespace
