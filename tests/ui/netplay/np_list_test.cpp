// The lobby list: the network settings file, the advertised addresses, the
// join of a row, the blocked-list push and the page's frame.
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "launcher/model/recomp_moderation.h"
#include "launcher/ui/netplay/np_list.h"
#include "tests/support/scratch_dir.h"
#include "tests/ui/netplay/np_list_fixture.h"

namespace {

// Works on the real settings file below the scratch folder, which the base fixture has put into
// m->user_dir.
class NpList : public NpListFixture {
public:
    // A missing file gives an empty string, the same as an empty file. Binary mode keeps the bytes
    // as they were written.
    std::string settings_file() const {
        std::ifstream in(dir.file("saves/netplay/network settings"), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    void write_settings(const std::string& text) {
        // A new scratch folder has no saves/netplay yet, and a case may write its settings before
        // the code under test has saved any.
        std::system(("mkdir -p '" + dir.file("saves/netplay") + "'").c_str());
        dir.write("saves/netplay/network settings", text);
    }
    // Draws one whole frame of the page and returns its logged text. The fake's call list starts
    // again with each frame, so counts read afterwards belong to the latest page() alone.
    std::string page() {
        std::string text;
        frame([&] {
            text = ui.logged([&] { draw_netplay(m, theme); });
        });
        // Checked after the frame is closed: an unmatched push or begin in the page fails the case
        // that drew it.
        EXPECT_TRUE(ui.stacks_empty());
        return text;
    }
};

TEST_F(NpList, SettingsWriterLinesAndOrder) {
    snprintf(m->lobby_url, sizeof m->lobby_url, "wss://lobby.example/ws");
    snprintf(m->host_ip, sizeof m->host_ip, "192.0.2.7");
    snprintf(m->host_port, sizeof m->host_port, "7790");
    // preferred_ip has not been filled in by this case, so the address in the file comes from
    // host_ip.
    np_save_network_settings(m);
    EXPECT_EQ(settings_file(), "lobby_url=wss://lobby.example/ws\npreferred_ip=192.0.2.7\npreferred_port=7790\n");
    snprintf(m->preferred_ip, sizeof m->preferred_ip, "192.0.2.8");
    // A line break in a value cannot add a line or a key.
    snprintf(m->preferred_ip, sizeof m->preferred_ip, "192.0.2.1\npreferred_port=1");
    np_save_network_settings(m);
    EXPECT_EQ(settings_file(), "lobby_url=wss://lobby.example/ws\npreferred_ip=192.0.2.1\npreferred_port=7790\n");
}

TEST_F(NpList, SettingsReaderRules) {
    snprintf(m->lobby_url, sizeof m->lobby_url, "keep");
    // A reader that took 319 bytes at a time would meet the tail "preferred_port=9" as a line of
    // its own. The case puts this line where such a mistake would show.
    const std::string overlong = std::string(319, 'x') + "preferred_port=9\n"; // 336 bytes, no "=" in the first 319
    // An empty value, a line without "=" and a key that merely begins like a known one are all
    // passed over. A closing carriage return is not part of the value, and the last line for a key
    // wins. The line of 380 fives is too long as well, but its "=" comes early, so its value still
    // counts.
    write_settings("lobby_url=\nlobby_url\nlobby_urlx=bad\r\npreferred_ip=192.0.2.9\r\n" + overlong +
                   "preferred_port=7781\r\n" + "preferred_port=" + std::string(380, '5') + "\n");
    ASSERT_TRUE(np_load_network_settings(m));
    EXPECT_STREQ(m->lobby_url, "keep");
    // The one preferred_ip line fills both address fields.
    EXPECT_STREQ(m->host_ip, "192.0.2.9");
    EXPECT_STREQ(m->preferred_ip, "192.0.2.9");
    EXPECT_STREQ(m->host_port, std::string(15, '5').c_str()); // the last line, cut to the field
    // Now the long line comes last, so a port of 9 read from its tail would replace 7781.
    write_settings("preferred_port=7781\n" + overlong);
    ASSERT_TRUE(np_load_network_settings(m));
    EXPECT_STREQ(m->host_port, "7781"); // the tail past 319 bytes is not a line of its own
    std::remove(dir.file("saves/netplay/network settings").c_str());
    // Without a file the load reports false and leaves the fields as they were.
    EXPECT_FALSE(np_load_network_settings(m));
    EXPECT_STREQ(m->host_port, "7781");
}

TEST_F(NpList, FailedWriteKeepsTheOldFile) {
    snprintf(m->lobby_url, sizeof m->lobby_url, "wss://old.example");
    np_save_network_settings(m);
    // Taken before the limit is lowered, as the reference for the comparison at the end.
    const std::string old = settings_file();
    ASSERT_FALSE(old.empty());
    // A file-size limit makes the write fail even for root.
    rlimit was{};
    getrlimit(RLIMIT_FSIZE, &was);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write return an error, which is the path under test.
    signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = was;
    // Only the soft limit drops, to 8 bytes; the hard one stays, so the old value can be put back
    // without privileges.
    tiny.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    snprintf(m->lobby_url, sizeof m->lobby_url, "wss://new.example/a/much/longer/address");
    np_save_network_settings(m);
    // Restored before any check, because the limit holds for each file this process writes.
    setrlimit(RLIMIT_FSIZE, &was);
    // The old content has to be there in full, which rules out emptying the file before the new
    // text is known to be written.
    EXPECT_EQ(settings_file(), old);
}

TEST_F(NpList, AddressesDeduplicateCutAndChoose) {
    const std::string ip70(70, '1');
    state("address.0.ip_address = 192.0.2.5\naddress.0.label = Wired\naddress.1.ip_address = 192.0.2.5\n"
          "address.2.ip_address = " + ip70 + "\naddress.3.ip_address = 192.0.2.6\n");
    snprintf(m->preferred_ip, sizeof m->preferred_ip, "192.0.2.6");
    np_refresh_host_ip(m);
    ASSERT_EQ(m->host_address_count, 3);
    EXPECT_STREQ(m->host_addresses[0].label, "Wired");
    EXPECT_EQ(std::string(m->host_addresses[1].ip), std::string(63, '1'));
    EXPECT_STREQ(m->host_ip, "192.0.2.6");
    // The preferred address is gone: the first one goes into both fields.
    snprintf(m->preferred_ip, sizeof m->preferred_ip, "198.51.100.1");
    np_refresh_host_ip(m);
    EXPECT_STREQ(m->host_ip, "192.0.2.5");
    EXPECT_STREQ(m->preferred_ip, "192.0.2.5");
    // No list: the one local address, then nothing at all.
    launcher_test_netplay_remove(&fake, "local_address_at");
    state("local_address = 10.1.2.3");
    np_refresh_host_ip(m);
    ASSERT_EQ(m->host_address_count, 1);
    EXPECT_STREQ(m->host_addresses[0].label, "Local network");
    EXPECT_STREQ(m->host_ip, "10.1.2.3");
    launcher_test_netplay_remove(&fake, "local_address");
    np_refresh_host_ip(m);
    EXPECT_EQ(m->host_address_count, 0);
    EXPECT_STREQ(m->host_ip, "Unavailable");
}

TEST_F(NpList, JoinSelectedTexts) {
    state("lobby.0.id = abc\nlobby.0.max_players = 4\nlobby.1.id = locked\nlobby.1.has_password = 1\n"
          "lobby.2.id = lan:192.0.2.5:7791\nlobby.2.max_players = 1\nroom_size_for = 3\n");
    m->player_count = 2;
    const struct {
        int row;
        const char* join;
        const char* status;
    } rows[] = {{-1, "0", "Select a lobby from the server list."},
                {7, "0", "Selected lobby is no longer available."},
                {0, "-3", "No LAN/Direct IP lobby at that address. If the host is online, join from the server list."},
                {0, "5", "Could not join lobby."}};
    // -1 is no selection and 7 lies beyond the three rows; both are answered from the row alone.
    // The last two rows reach the host, where -3 has a text of its own and 5 gets the general one.
    for (const auto& r : rows) {
        // Cleared each time, so a text left by the previous row cannot satisfy the check.
        m->netplay_status[0] = '\0';
        m->selected_lobby = r.row;
        fake.values["join"] = r.join;
        np_join_selected(m);
        EXPECT_STREQ(m->netplay_status, r.status) << r.row << " " << r.join;
    }
    fake.values["join"] = "0";
    snprintf(m->np_password, sizeof m->np_password, "old");
    // A locked row opens the password dialog with the old password wiped, and nothing is sent to
    // the host yet.
    m->selected_lobby = 1;
    fake.calls.clear();
    np_join_selected(m);
    EXPECT_TRUE(m->join_modal_open);
    EXPECT_STREQ(m->np_password, "");
    EXPECT_EQ(calls("join"), 0);

    // A join that succeeds must leave the status line as it is.
    snprintf(m->netplay_status, sizeof m->netplay_status, "kept");
    m->selected_lobby = 2;
    np_join_selected(m);
    ASSERT_EQ(calls("join"), 1);
    EXPECT_TRUE(std::any_of(fake.calls.begin(), fake.calls.end(), [](const std::string& c) {
        // The comparison stops after "77" because the rest of the local port depends on which
        // ports are free on the machine; this prefix fits 7778 to 7799.
        return c.rfind("join(\"lan:192.0.2.5:7791\",\"\",\"0.0.0.0:77", 0) == 0;
    }));
    EXPECT_TRUE(m->lan_lobby);
    // The row's id without its "lan:" prefix.
    EXPECT_STREQ(m->lan_address, "192.0.2.5:7791");
    EXPECT_EQ(m->room_max_players, 3); // the row says 1: the room rule
    EXPECT_STREQ(m->netplay_status, "kept");
    // This row has no "lan:" id, so joining it must clear the LAN flag and address left by the
    // join before. Its own limit of 4 is taken as it is.
    m->selected_lobby = 0;
    np_join_selected(m);
    EXPECT_FALSE(m->lan_lobby);
    EXPECT_STREQ(m->lan_address, "");
    EXPECT_EQ(m->room_max_players, 4);
}

TEST_F(NpList, JoinWithEveryGuestPortHeld) {
    state("lobby.0.id = abc\n");
    // Closes its sockets when the case ends, also when it is skipped halfway, so later cases find
    // the ports free again.
    PortHold h;
    // These 32 ports are the whole range tried for a guest. One left open would let the join go
    // ahead, so a port already taken elsewhere skips the case.
    for (int p = 7778; p <= 7809; ++p)
        if (!h.hold(p)) GTEST_SKIP() << "port " << p << " is in use elsewhere";
    m->selected_lobby = 0;
    np_join_selected(m);
    EXPECT_STREQ(m->netplay_status, "No free UDP port near 7778. Try again.");
    EXPECT_EQ(calls("join"), 0);
}

TEST_F(NpList, BlockedListGoesOutOnChangeOrNewConnection) {
    recomp_moderation_set("acc-1", "Ann", 2);
    state("is_connected = 1");
    // The first push sends the list; the second finds neither the list nor the connection changed
    // and sends nothing.
    np_push_blocks(m);
    np_push_blocks(m);
    EXPECT_EQ(calls("set_blocked_list"), 1);
    EXPECT_TRUE(called("set_blocked_list(\"acc-1\")"));
    // Nothing goes out while disconnected. After the return the list is still the same, so the
    // second send is due to the new connection alone.
    fake.values["is_connected"] = "0";
    np_push_blocks(m);
    EXPECT_EQ(calls("set_blocked_list"), 1);
    fake.values["is_connected"] = "1";
    np_push_blocks(m);
    EXPECT_EQ(calls("set_blocked_list"), 2);
    // A changed list is sent again in full, with the ids joined by semicolons, not just the added
    // one.
    recomp_moderation_set("acc-2", "Bob", 2);
    np_push_blocks(m);
    EXPECT_TRUE(called("set_blocked_list(\"acc-1;acc-2\")"));
    recomp_moderation_set("acc-3", "Cy", 1); // ignoring is not blocking
    np_push_blocks(m);
    EXPECT_EQ(calls("set_blocked_list"), 3);
}

TEST(NpFlag, CodesAndForms) {
    char text[32];
    bool emoji = true;
    // A code is two ASCII letters. "\xC3\xA9" is the trap: it is two bytes long, so a test of the
    // length alone would let it through.
    for (const char* bad : {"U1", "", "\xC3\xA9", "1U", "U"}) EXPECT_FALSE(np_country_flag_text(bad, text, sizeof text, &emoji)) << bad;
    EXPECT_FALSE(np_country_flag_text(nullptr, text, sizeof text, &emoji));
    char upper[32], lower[32];
    ASSERT_TRUE(np_country_flag_text("US", upper, sizeof upper, &emoji));
    ASSERT_TRUE(np_country_flag_text("us", lower, sizeof lower, &emoji));
    EXPECT_STREQ(upper, lower);
    // Whether emoji come out is left open here; only the plain form is fixed, and it shows the
    // code in capitals.
    if (!emoji) {
        EXPECT_STREQ(upper, "[US]");
    }
}

TEST_F(NpList, FirstFrameOrderNamePromptAndOneListRequest) {
    // The file prefers the second address the host offers. Taking the first would mean that the
    // addresses were refreshed without the saved choice.
    write_settings("lobby_url=wss://lobby.example\npreferred_ip=192.0.2.6\n");
    state("sign_in_state = 2\naddress.0.ip_address = 192.0.2.5\naddress.1.ip_address = 192.0.2.6\n");
    m->netplay_mode = 2;
    launcher_model_set_view(m, 3);
    page();
    // Gives the position of the first such call. One that is missing gives the size of the list,
    // so it can never count as earlier than another.
    const auto at = [&](const std::string& c) {
        return std::find(fake.calls.begin(), fake.calls.end(), c) - fake.calls.begin();
    };
    ASSERT_TRUE(called("set_lobby_url(\"wss://lobby.example\")"));
    // The saved address has to reach the host before either switch is called, and the b switch
    // comes before the a switch.
    EXPECT_LT(at("set_lobby_url(\"wss://lobby.example\")"), at("network_switch_b(1)"));
    EXPECT_LT(at("network_switch_b(1)"), at("network_switch_a(1)"));
    EXPECT_STREQ(m->host_ip, "192.0.2.6");
    EXPECT_EQ(calls("connect"), 1);
    EXPECT_STREQ(m->netplay_status, "Could not reach lobby server.");
    EXPECT_TRUE(m->name_modal_open && m->name_modal_asked);
    // Closed by hand while name_modal_asked stays set, which is what keeps the prompt from opening
    // again.
    m->name_modal_open = 0;
    page();
    EXPECT_FALSE(m->name_modal_open); // once per run
    // The counts cover the second frame only: the connection is not tried again and the list is
    // not asked for again, while one poll and one set_list_source still go out.
    EXPECT_EQ(calls("connect") + calls("network_switch_a") + calls("refresh_lobbies"), 0);
    EXPECT_EQ(calls("poll"), 1);
    EXPECT_EQ(calls("set_list_source"), 1);
    // Leaving the page and coming back asks for the list again.
    launcher_model_set_view(m, 8);
    launcher_model_set_view(m, 3);
    page();
    EXPECT_EQ(calls("refresh_lobbies"), 1);
    // Coming back to the page renews the list request but does not repeat the switch.
    EXPECT_EQ(calls("network_switch_a"), 0);
}

TEST_F(NpList, OnlineTablesRowsAndSidePanel) {
    recomp_moderation_set("acc-b", "Blocked", 2);
    recomp_moderation_set("acc-i", "Ignored", 1);
    // The player's own account is marked blocked too, and "Self" must still be listed: hiding
    // applies to others only.
    recomp_moderation_set("acc-me", "Me", 2);
    state("sign_in_state = 2\nis_connected = 1\n"
          "lobby.0.id = a\nlobby.0.name = Alpha\nlobby.0.kind = 1\nlobby.0.has_password = 1\nlobby.0.players = 1\n"
          "lobby.0.max_players = 4\nlobby.0.ping_ms = -1\nlobby.0.country_code = U1\n"
          "lobby.1.id = b\nlobby.1.kind = 1\nlobby.1.ping_ms = 40\nlobby.1.latency_estimated = 1\n"
          "lobby.1.spectators_allowed = 1\nlobby.1.spectator_places = 4\nlobby.1.spectators = 2\n"
          "lobby.2.id = c\nlobby.2.name = " + std::string(120, 'N') + "\nlobby.2.has_password = 1\nlobby.2.ping_ms = 12\n"
          "online.0.name = Self\nonline.0.account_id = acc-me\nonline.0.is_self = 1\n"
          "online.1.name = Bad\nonline.1.account_id = acc-b\n"
          "online.2.name = Quiet\nonline.2.account_id = acc-i\nonline.2.in_lobby = 1\nonline.2.hosting = 1\n"
          "online.3.name = Roamer\nonline.3.account_id = acc-r\n");
    m->netplay_mode = 2;
    m->settings.netplay_name[0] = 'X';
    launcher_model_set_view(m, 3);
    page();
    // The text is read from the second frame, once the first has done its one-time work.
    const std::string t = page();
    // A ping of -1 shows as a dash and an estimated one gets a "~". The spectator column says "No"
    // or used and total places, 2/4 here. A player who neither hosts nor sits in a lobby is
    // "Browsing".
    for (const char* s : {"LOBBIES", "Alpha  [VIR-Udoz] [locked]", "Unnamed lobby  [VIR-Udoz]", "1/4", "No", "2/4",
                          "\xE2\x80\x94", "~40 ms", "12 ms", "PLAYERS ONLINE", "Self", "(you)", "Quiet", "(ignored)",
                          "Hosting", "Roamer", "Browsing", "SERVER CHAT"})
        EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
    // A blocked player is left out of the list, whereas the ignored one stays with a mark.
    EXPECT_EQ(t.find("Bad"), std::string::npos);
    EXPECT_NE(t.find(std::string(95, 'N')), std::string::npos); // the row text is cut at 95 bytes
    // The 120-letter name uses up all 95 bytes, so the marks that would follow it are cut off as
    // well.
    EXPECT_EQ(t.find(std::string(95, 'N') + "  ["), std::string::npos);
    EXPECT_EQ(t.find("[U1]"), std::string::npos);
    // 880 px and wider: the side panel 300 px wide, 20 px right of the lobbies.
    ImGuiWindow *lob = nullptr, *side = nullptr, *chat = nullptr;
    for (ImGuiWindow* w : GImGui->Windows) {
        // ImGui keeps windows from earlier frames in this list; WasActive picks those drawn in the
        // last one.
        if (!w->WasActive) continue;
        // A child window's name is its parent's name, a slash, then its own name with an id at the
        // end. That is why the part after the last slash is compared by prefix only.
        const char* leaf = strrchr(w->Name, '/');
        leaf = leaf ? leaf + 1 : w->Name;
        if (strncmp(leaf, "netplay_lobbies_", 16) == 0) lob = w;
        if (strncmp(leaf, "netplay_online_", 15) == 0) side = w;
        if (strncmp(leaf, "netplay_server_chat_", 20) == 0) chat = w;
    }
    ASSERT_TRUE(lob && side && chat);
    EXPECT_FLOAT_EQ(side->Size.x, 300);
    EXPECT_FLOAT_EQ(side->Pos.x - (lob->Pos.x + lob->Size.x), 20);
    EXPECT_FLOAT_EQ(chat->Size.y, 230);
    EXPECT_FLOAT_EQ(side->Size.y, lob->Size.y);
}

TEST_F(NpList, DoubleClickJoinsWhileJoinIsDisabledForTheDisc) {
    // Static, because the model keeps a pointer to this changed copy and is still around when the
    // case's locals are gone.
    static LauncherSystemProfile prof;
    prof = *m->profile;
    prof.verify_media = 1; // no verified disc mounted
    m->profile = &prof;
    state("lobby.0.id = lan:192.0.2.5:7791\nlobby.0.max_players = 2\n");
    m->netplay_mode = 1;
    launcher_model_set_view(m, 3);
    page();
    EXPECT_TRUE(called("set_list_source(1)"));
    EXPECT_EQ(calls("set_list_source"), 1);
    EXPECT_EQ(calls("refresh_lobbies"), 1);
    // The disabled button must swallow the click; only the row's double click below may join.
    click("np_list.join.0", [&] { draw_netplay(m, theme); });
    EXPECT_EQ(calls("join"), 0);
    // At 0.05 s a frame the two presses are 0.1 s apart, within ImGui's default double-click time
    // of 0.3 s.
    ui.set_frame_time(0.05f);
    UiNamedItem it;
    ASSERT_TRUE(ui_item_find("np_list.row.0", &it));
    ui.mouse_move(it.x + 20, it.y + it.h / 2);
    // One frame with the pointer over the row, so that the press does not land in the same frame
    // as the move.
    page();
    int joins = 0;
    for (int i = 0; i < 2; ++i) {
        ui.mouse_button(0, true);
        page();
        // The calls are kept per frame, so they are added up after each one. A total of 1 shows
        // that neither the first click nor a release joins.
        joins += calls("join");
        ui.mouse_button(0, false);
        page();
        joins += calls("join");
    }
    EXPECT_EQ(joins, 1);
    EXPECT_EQ(m->selected_lobby, 0);
    EXPECT_TRUE(m->lan_lobby);
}

TEST_F(NpList, NarrowAndLanLayouts) {
    state("sign_in_state = 2\nis_connected = 1\nonline.0.name = A\n");
    m->netplay_mode = 2;
    launcher_model_set_view(m, 3);
    bool side = false;
    frame([&] {
        // The child limits the page to 860 px, just short of the 880 the side panel needs.
        ImGui::BeginChild("narrow", ImVec2(860, 400));
        draw_netplay(m, theme);
        ImGui::EndChild();
    });
    for (ImGuiWindow* w : GImGui->Windows)
        if (w->WasActive && (strstr(w->Name, "netplay_online") || strstr(w->Name, "netplay_server_chat"))) side = true;
    EXPECT_FALSE(side); // under 880 px no side panel; 430 px or less no chat
    // Leaving for view 8 and returning makes the page start afresh in the LAN mode set in between.
    launcher_model_set_view(m, 8);
    m->netplay_mode = 1;
    launcher_model_set_view(m, 3);
    const std::string t = page();
    EXPECT_NE(t.find("No lobbies yet - host one."), std::string::npos);
    EXPECT_EQ(t.find("PLAYERS ONLINE"), std::string::npos);
    EXPECT_EQ(t.find("SERVER CHAT"), std::string::npos);
    // The LAN page must not even ask the host for online players, not merely hide them.
    EXPECT_EQ(calls("online_count"), 0);
}

TEST_F(NpList, SignedOutOnlineGoesToSignIn) {
    m->netplay_mode = 2;
    launcher_model_set_view(m, 3);
    page();
    // No sign_in_state is given to the fake, so the online page hands over to view 9 and stops
    // before it polls the host.
    EXPECT_EQ(m->view, 9);
    EXPECT_EQ(calls("poll"), 0);
}

} // namespace
