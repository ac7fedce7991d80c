// The lobby room page over the fake netplay record: the per-frame calls, the
// swap refusal window, "Game ROM needed", the unread mark and the BIOS lines.
#include <string.h>

#include "launcher/model/launcher_profiles.h"
#include "launcher/model/launcher_rom_select.h"
#include "launcher/model/recomp_moderation.h"
#include "launcher/ui/launcher_frame.h"
#include "launcher/ui/netplay/np_lobby.h"
#include "tests/support/scratch_dir.h"
#include "tests/ui/netplay/np_fixture.h"

namespace {

// Ann hosts from slot 0 as the local player, Bob is ready in slot 1, Cy in slot 2 is not ready,
// and slot 3 is open. The tests lay further state() texts over this one, so a key they don't name
// keeps its value from here.
const char kRoom[] = "in_session = 1\nis_host = 1\nroom_size = 4\n"
                     "member.0.name = Ann\nmember.0.slot = 0\nmember.0.is_host = 1\nmember.0.is_self = 1\n"
                     "member.0.ready = 1\n"
                     "member.1.name = Bob\nmember.1.slot = 1\nmember.1.ready = 1\nmember.1.rtt_ms = 42\n"
                     "member.1.account_id = acc-b\n"
                     "member.2.name = Cy\nmember.2.slot = 2\n";

// Fixture with a hosted four-seat room and no game image. Tests change the fake's values, draw
// frames and then look at the texts, the named items and the calls. calls() and called() speak of
// the latest frame: after the two frames of draw() a per-frame call counts as 1.
class NpRoom : public NpFixture {
public:
    void SetUp() override {
        NpFixture::SetUp();
        // The room's own state and the dismissed flag are globals that outlive a test, so both are
        // put back before the model is built.
        np_room_state_reset();
        s_lobby_rom_dismissed = false;
        // Reads the moderation list from this test's new scratch directory, so entries of another
        // test or of the working directory don't decide which senders are ignored. TearDown points
        // the module away from it again.
        recomp_moderation_load(dir.path().c_str());
        init_model();
        launcher_model_set_view(m, 7);
        state(kRoom);
    }
    void TearDown() override { recomp_moderation_load("."); }
    void with_image() {
        launcher_model_set_rom(m, dir.write("game.sfc", std::string(1 << 16, 'x')).c_str());
        // A failed ASSERT returns from this helper, not from the test that called it.
        ASSERT_TRUE(launcher_model_can_launch(m));
    }
    // Two frames, since a popup shows its texts from its second frame on;
    // the texts of the second.
    std::string draw() {
        frame([&] { draw_lobby(m, theme); });
        const std::string text = draw_once();
        // An unbalanced push or pop in draw_lobby would show here, whichever test is drawing.
        EXPECT_TRUE(ui.stacks_empty());
        return text;
    }
    // A single frame, for checks on what happens in the very frame a request arrives. A popup
    // opened by it is on the stack, but its texts need another frame.
    std::string draw_once() {
        std::string text;
        frame([&] { text = ui.logged([&] { draw_lobby(m, theme); }); });
        return text;
    }
    void click_room(const char* item) { click(item, [&] { draw_lobby(m, theme); }); }
    bool shown(const char* item) const {
        UiNamedItem it;
        return ui_item_find(item, &it) != 0;
    }
    // Compares the whole window name, which works for modal popups since ImGui names their window
    // after the title. Window is null for a popup that was opened but not yet begun, hence the
    // check before strcmp.
    bool popup_open(const char* name) const {
        for (const ImGuiPopupData& p : GImGui->OpenPopupStack)
            if (p.Window && strcmp(p.Window->Name, name) == 0) return true;
        return false;
    }
    ScratchDir dir;
};

TEST_F(NpRoom, EveryFrameCallsOnceAndTheReadyAnswer) {
    draw();
    EXPECT_EQ(calls("poll"), 1);
    EXPECT_EQ(calls("member_count"), 1);
    EXPECT_EQ(calls("room_size"), 1);
    EXPECT_EQ(calls("incoming_swap"), 1);
    EXPECT_TRUE(called("set_ready(0)")) << "no image";
    EXPECT_EQ(calls("set_memory_card"), 0) << "not a PlayStation profile";
    with_image();
    draw();
    EXPECT_TRUE(called("set_ready(1)"));
    // The cartridge record's readiness for argument 1 joins the answer.
    RecompLauncherCCartridgeShare share{};
    // Answers 0 for argument 1 and 1 for any other, so one failing answer is enough to turn the
    // ready state off although the image can launch.
    share.ready = [](void*, int which) { return which == 1 ? 0 : 1; };
    m->cart_share = &share;
    draw();
    EXPECT_TRUE(called("set_ready(0)"));
    // share is a local, so the model must drop the pointer before the test body ends.
    m->cart_share = nullptr;
}

TEST_F(NpRoom, LeavingShowsOnlyTheLine) {
    // The members of kRoom are still in the fake; the zero count below shows that the room stops
    // before asking for them.
    state("in_session = 0");
    const std::string text = draw();
    EXPECT_NE(text.find("Leaving lobby\xE2\x80\xA6"), std::string::npos);
    EXPECT_EQ(text.find("PLAYERS"), std::string::npos);
    EXPECT_EQ(calls("member_count"), 0);
}

TEST_F(NpRoom, KeepMySeatDeclinesFurtherRequestsForThirtySeconds) {
    with_image();
    state("incoming_swap = Bob,1");
    draw();
    ASSERT_TRUE(popup_open("Swap seats?"));
    click_room("lobby.swap_keep");
    EXPECT_TRUE(called("answer_swap(0)"));
    // Taken right after the click, as the base for the deadline and for the times given to ask_at.
    const double kept = ImGui::GetTime();
    EXPECT_DOUBLE_EQ(s_swap_decline_until, kept + 30.0);
    // Frames up to `at` seconds after "Keep my seat"; the request arrives
    // with the last.
    const auto ask_at = [&](double at, const char* request) {
        while (ImGui::GetTime() + 0.25 < kept + at) frame([&] { draw_lobby(m, theme); });
        state(request);
        return draw_once();
    };
    // Ten seconds later Bob asks again: declined at once, no popup.
    std::string text = ask_at(10.0, "incoming_swap = Bob,1");
    EXPECT_TRUE(called("answer_swap(0)"));
    EXPECT_FALSE(popup_open("Swap seats?"));
    // About 30 - 10 = 20 seconds are left and the line says 21, so the shown count leans upward,
    // not down.
    EXPECT_NE(text.find("Declining seat requests for another 21 s."), std::string::npos) << text;
    // After thirty seconds the popup is back.
    text = ask_at(30.0, "incoming_swap = ,9");
    EXPECT_EQ(calls("answer_swap"), 0);
    EXPECT_TRUE(popup_open("Swap seats?"));
    EXPECT_EQ(text.find("Declining seat requests"), std::string::npos);
    // The popup opened in the single frame above; these two frames lay out its buttons so that the
    // click can find them.
    draw();
    click_room("lobby.swap_accept");
    EXPECT_TRUE(called("answer_swap(1)"));
    draw();
    EXPECT_FALSE(popup_open("Swap seats?"));
}

TEST_F(NpRoom, SwapPromptTexts) {
    LobbySnapshot s;
    // With no spectators in the snapshot a slot is a player seat, and slot 1 reads as P2, slot
    // plus one.
    memset(&s, 0, sizeof s);
    char ask[256], where[128];
    np_swap_prompt("Bob", 1, s, ask, sizeof ask, where, sizeof where);
    EXPECT_STREQ(ask, "Bob wants to swap seats with you.");
    EXPECT_STREQ(where, "They are in P2; you would move there.");
    s.spectator_count = 2;
    s.first_spectator_slot = 8;
    // Spectators start at slot 8 here, so slot 9 is 9 - 8 + 1 = 2, shown as S2. The empty name
    // falls back to "Another player".
    np_swap_prompt("", 9, s, ask, sizeof ask, where, sizeof where);
    EXPECT_STREQ(ask, "Another player wants to swap seats with you.");
    EXPECT_STREQ(where, "They are watching from S2; you would move there and they would take your seat.");
    np_swap_prompt("Cy", -1, s, ask, sizeof ask, where, sizeof where);
    // The buffer still held the S2 sentence, so a negative slot has to clear it, not just skip the
    // write.
    EXPECT_STREQ(where, "");
}

TEST_F(NpRoom, LaterKeepsTheRomPopupClosedUntilTheGameCanLaunchOnce) {
    draw();
    ASSERT_TRUE(popup_open("Game ROM needed"));
    char ask[512], copy[512];
    np_rom_needed_texts(m, ask, sizeof ask, copy, sizeof copy);
    EXPECT_STREQ(ask, "Every player runs the match from their own copy of Test Game. Select your ROM so the match "
                      "can start.");
    EXPECT_STREQ(copy, "");
    click_room("lobby.rom_later");
    EXPECT_TRUE(s_lobby_rom_dismissed);
    // Eight frames without an image: "Later" holds for as long as the game can't launch.
    for (int i = 0; i < 4; ++i) draw();
    EXPECT_FALSE(popup_open("Game ROM needed"));
    with_image();
    draw();
    // Once the game can launch, the dismissal is used up. That is why losing the image further
    // down opens the popup again.
    EXPECT_FALSE(s_lobby_rom_dismissed);
    EXPECT_FALSE(popup_open("Game ROM needed"));
    m->image_loaded = 0; // the image is gone again
    draw();
    EXPECT_TRUE(popup_open("Game ROM needed"));
    np_rom_needed_texts(m, ask, sizeof ask, copy, sizeof copy);
    // The chosen file is still known although its image is gone, so the second text names it; it
    // was empty while no file had been picked.
    EXPECT_STREQ(copy, "game.sfc is not a recognized copy of Test Game.");
}

TEST_F(NpRoom, HostKicksAnotherMemberButNotThemself) {
    with_image();
    draw();
    click_room("lobby.kick.1");
    EXPECT_TRUE(called("kick_member(1)"));
    // Drops Bob's kick from the record, so the count below can't pick it up.
    fake.calls.clear();
    click_room("lobby.kick.0");
    EXPECT_EQ(calls("kick_member"), 0);
    state("is_host = 0");
    draw();
    click_room("lobby.kick.2");
    EXPECT_EQ(calls("kick_member"), 0) << "only the host can kick";
}

// Each row gives the chat, the last read id and the newest id seen before, then the expected mark
// and the last read id afterwards. Row one: 5 is above 0 and comes from someone else, so the mark
// shows. Row two: 5 has been read. Row three: 2 is below the newest id 5, so the read id restarts
// at 0 and 2 counts as unread. Own, system and ignored lines raise no mark, and an empty chat
// resets the read id.
TEST_F(NpRoom, UnreadMarkRules) {
    const struct {
        const char* chat;
        int last_id, newest_before;
        bool mark;
        int last_after;
    } rows[] = {
        {"chat.0.sequence = 5\nchat.0.sender_name = Bob\nchat.0.sender_account_id = acc-x", 0, 0, true, 0},
        {"chat.0.sequence = 5\nchat.0.sender_name = Bob\nchat.0.sender_account_id = acc-x", 5, 5, false, 5},
        // The ids went backwards: a new room, the mark starts over.
        {"chat.0.sequence = 2\nchat.0.sender_name = Bob\nchat.0.sender_account_id = acc-x", 5, 5, true, 0},
        {"chat.0.sequence = 7\nchat.0.from_self = 1", 0, 0, false, 0},
        {"chat.0.sequence = 7\nchat.0.system_message = 1", 0, 0, false, 0},
        {"chat.0.sequence = 7\nchat.0.sender_account_id = acc-ignored", 0, 0, false, 0},
        {"", 4, 4, false, 0},
    };
    recomp_moderation_set("acc-ignored", "Ig", 1);
    for (const auto& r : rows) {
        // state() adds to the values already there; without this, from_self of one row would carry
        // over into the next.
        fake.values.clear();
        state(r.chat);
        m->lobby_chat_last_id = r.last_id;
        m->lobby_chat_newest_id = r.newest_before;
        EXPECT_EQ(np_lobby_chat_unread(m, &fake.cb), r.mark) << r.chat;
        EXPECT_EQ(m->lobby_chat_last_id, r.last_after) << r.chat;
    }
    // With no way to read a line there is nothing unread, and the read id falls back from 3 to 0.
    state("absent = lobby_chat_get");
    m->lobby_chat_last_id = 3;
    EXPECT_FALSE(np_lobby_chat_unread(m, &fake.cb));
    EXPECT_EQ(m->lobby_chat_last_id, 0);
}

TEST_F(NpRoom, TabsShowTheChatIconBlueWhileUnread) {
    with_image();
    RecompLauncherCCartridgeShare share{};
    // The side panel's tabs depend on an enabled cartridge record; tab 0 is the cartridges and tab
    // 1 the chat.
    share.enabled = 1;
    m->cart_share = &share;
    state("chat.0.sequence = 3\nchat.0.sender_name = Bob\nchat.0.sender_account_id = acc-b\nchat.0.text = hi");
    m->lobby_side_tab = 0;
    draw();
    const ImU32 blue = IM_COL32(64, 144, 255, 255);
    ImRect box;
    // The bounds cover whatever was drawn in exactly this blue. Another item in the same colour
    // would stretch the box, or keep it alive after the chat has been read.
    ASSERT_TRUE(ui.colour_bounds(blue, &box));
    ImGuiWindow* side = nullptr;
    // ImGui keeps windows of earlier frames in this list, hence the Active test. A child's name
    // contains its parent's, so the chat log inside the panel has to be excluded by name.
    for (ImGuiWindow* w : GImGui->Windows)
        if (strstr(w->Name, "/lobby_side_") && !strstr(w->Name, "##chat_log") && w->Active) side = w;
    ASSERT_NE(side, nullptr);
    EXPECT_TRUE(side->Rect().Contains(box)) << "inside the side panel";
    EXPECT_FLOAT_EQ(side->Size.x, 380.0f);
    // The chat tab shows the line: read, no mark on the next frame.
    click_room("lobby_side_tabs.1");
    EXPECT_EQ(m->lobby_side_tab, 1);
    draw();
    EXPECT_FALSE(ui.colour_bounds(blue, &box));
    EXPECT_EQ(m->lobby_chat_last_id, 3);
    m->cart_share = nullptr;
}

TEST_F(NpRoom, BiosAgreementLines) {
    LobbySnapshot s;
    // np_lobby_bios_line can return null, which std::string must not be built from; null becomes
    // an empty text here.
    const auto line = [&](bool* good) { return std::string(np_lobby_bios_line(s, good) ? np_lobby_bios_line(s, good) : ""); };
    memset(&s, 0, sizeof s);
    s.max_players = 2;
    bool good = false;
    EXPECT_EQ(line(&good), "") << "no seat taken";
    // Two taken seats and one report still give no line, since the line is about the host's choice
    // and neither seat is marked as host.
    s.seat_taken[0] = s.seat_taken[1] = true;
    s.seats[1].bios_reported = 1;
    s.seats[1].has_scph1001 = 1;
    EXPECT_EQ(line(&good), "") << "no seat holds the host";
    s.seats[0].is_host = 1; // reported nothing: OpenBIOS
    // rfind with position 0 matches at the start only, so this is a prefix test and the rest of
    // the line may vary.
    EXPECT_EQ(line(&good).rfind("Host has selected OpenBIOS for this session.", 0), 0u);
    EXPECT_TRUE(good);
    s.seats[0].bios_reported = 1;
    s.seats[0].has_scph1001 = 1;
    EXPECT_EQ(line(&good).rfind("All users agree on proprietary BIOS SCPH1001.bin", 0), 0u);
    EXPECT_TRUE(good);
    // The host keeps SCPH1001 and the other taken seat loses it; one such seat turns the line bad.
    s.seats[1].has_scph1001 = 0;
    EXPECT_EQ(line(&good).rfind("1 or more users lacks proprietary BIOS", 0), 0u);
    EXPECT_FALSE(good);
}

TEST_F(NpRoom, LinkRoomWithThreeSeatsListsP3AndTheEmptyNote) {
    with_image();
    // The empty name takes Cy out of slot 2, which leaves slots 2 and 3 open for the note about
    // Console B.
    state("room_size = 3\nlobby_kind = 1\nmember.2.name =");
    std::string text = draw();
    EXPECT_EQ(text.find("VIR-Udoz lobby"), std::string::npos) << "a link room needs four seats";
    state("room_size = 4");
    text = draw();
    EXPECT_NE(text.find("VIR-Udoz lobby"), std::string::npos);
    EXPECT_NE(text.find("Console B is empty"), std::string::npos);
    EXPECT_TRUE(shown("lobby.kick.2"));
    EXPECT_TRUE(shown("lobby.kick.3"));
    // Four seats give items 0 to 3; the open seats 2 and 3 have theirs as well.
    EXPECT_FALSE(shown("lobby.kick.4"));
    // One member in slot 2 is enough to remove the note; slot 3 stays open.
    state("member.2.name = Cy");
    text = draw();
    EXPECT_EQ(text.find("Console B is empty"), std::string::npos);
}

} // namespace

namespace {

TEST_F(NpRoom, PlayStationCardStateEveryFrameAndTheP2Toggle) {
    m->profile = &kSystemProfilePsx;
    ASSERT_NE(m->profile, nullptr);
    with_image();
    // The first argument of set_memory_card: 0 when the card is disabled, 1 when it is enabled but
    // the host flag is off or the path is empty, 2 when all three are given. The second argument
    // stays -1 in these rows.
    const struct {
        int enabled, host_flag;
        const char* path;
        int state;
    } rows[] = {{0, 1, "c.mcd", 0}, {1, 0, "c.mcd", 1}, {1, 1, "", 1}, {1, 1, "c.mcd", 2}};
    for (const auto& r : rows) {
        m->settings.card_enabled[0] = r.enabled;
        m->settings.host_card_enabled[0] = r.host_flag;
        snprintf(m->settings.card_path[0], sizeof m->settings.card_path[0], "%s", r.path);
        frame([&] { draw_lobby(m, theme); });
        EXPECT_EQ(calls("set_memory_card"), 1);
        EXPECT_TRUE(called("set_memory_card(" + std::to_string(r.state) + ",-1)")) << r.state;
    }
    // Bob in P2 has offered his card: the note shows, and the host's click
    // turns guest cards off.
    state("member.1.can_bring_card = 1\nmember.1.has_slot1_card = 1\nmember.1.card_offered = 1\n"
          "guest_cards_allowed = 1");
    const std::string text = draw();
    EXPECT_NE(text.find("P2 (Bob) brings their memory card \xE2\x80\x94 it is slot 2 for everyone this match."),
              std::string::npos);
    // guest_cards_allowed is 1 in the state above, so the click asks for the opposite, 0.
    click_room("lobby.p2_memcard");
    EXPECT_TRUE(called("set_guest_cards_allowed(0)"));
}

TEST_F(NpRoom, NarrowLayoutStacksTheSidePanel) {
    with_image();
    // At 800 pixels the page stacks its panels. The separate window name lets the loop below pick
    // out this window's children by their "##np_narrow/" prefix.
    ui.window_text([&] { draw_lobby(m, theme); }, ImVec2(800, 880), "##np_narrow");
    ImGuiWindow *seats = nullptr, *side = nullptr;
    for (ImGuiWindow* w : GImGui->Windows) {
        if (!w->Active || !strstr(w->Name, "##np_narrow/")) continue;
        if (strstr(w->Name, "/lobby_seats_")) seats = w;
        if (strstr(w->Name, "/lobby_side_") && !strstr(w->Name, "##chat_log")) side = w;
    }
    ASSERT_TRUE(seats && side);
    EXPECT_FLOAT_EQ(side->Size.y, 320.0f);
    EXPECT_FLOAT_EQ(side->Size.x, seats->Size.x);
    // The side panel starts at least 12 pixels under the seats; the half pixel allows for
    // rounding.
    EXPECT_GE(side->Pos.y, seats->Pos.y + seats->Size.y + 12.0f - 0.5f);
}

} // namespace

namespace {

// Plays the drag as ImGui needs it, with a frame after each mouse event: hover, press, four moves,
// release. Folding these into fewer frames could lose the press or the drop.
TEST_F(NpRoom, HostDragsAMemberOntoAnOpenSeat) {
    with_image();
    draw();
    UiNamedItem from, to;
    ASSERT_TRUE(ui_item_find("lobby.drag.1", &from));
    ASSERT_TRUE(ui_item_find("lobby.drag.3", &to));
    ui.mouse_move(from.x + from.w / 2, from.y + from.h / 2);
    frame([&] { draw_lobby(m, theme); });
    ui.mouse_button(0, true);
    frame([&] { draw_lobby(m, theme); });
    for (int i = 1; i <= 4; ++i) {
        // Moves 30 pixels sideways per step, well past ImGui's drag threshold, while the height
        // goes from Bob's row to slot 3's in quarters. At i = 4 the pointer is at to.y plus half a
        // row.
        ui.mouse_move(from.x + from.w / 2 + 30.0f * (float)i, from.y + (to.y - from.y) * (float)i / 4 + from.h / 2);
        frame([&] { draw_lobby(m, theme); });
    }
    ui.mouse_button(0, false);
    frame([&] { draw_lobby(m, theme); });
    EXPECT_TRUE(called("move_member(1,3)"));
    // The snapshot of the release frame can predate the move, so the room is drawn again before
    // the seat is read.
    draw();
    EXPECT_STREQ(np_room_frame().snapshot.seats[3].name, "Bob") << "the fake moved him";
}

TEST_F(NpRoom, RoomBlockAddressesServerAndRelay) {
    char ip[96], port[16];
    np_lan_address_split("192.168.1.4:7790", ip, sizeof ip, port, sizeof port);
    EXPECT_STREQ(ip, "192.168.1.4");
    EXPECT_STREQ(port, "7790");
    // The split is at the last colon, so the colons of an IPv6 address stay in the address.
    // Without a port, as in the next case, 7777 is filled in.
    np_lan_address_split("fe80::1:7001", ip, sizeof ip, port, sizeof port);
    EXPECT_STREQ(ip, "fe80::1");
    EXPECT_STREQ(port, "7001");
    np_lan_address_split("10.0.0.2", ip, sizeof ip, port, sizeof port);
    EXPECT_STREQ(port, "7777");

    const auto panel = [&] { frame([&] { draw_lobby_room_panel(m, theme, &fake.cb); }); };
    m->lan_lobby = 1;
    state("public_address = 203.0.113.9");
    panel();
    // The second frame is the one the count looks at: the address is kept and not asked for again.
    panel();
    EXPECT_STREQ(m->public_ip, "203.0.113.9");
    EXPECT_EQ(calls("public_address"), 0) << "asked once per run";
    // Clearing the flag permits one more question. An empty answer and an absent callback both end
    // in "Unavailable".
    m->public_ip_asked = 0;
    state("public_address =");
    panel();
    EXPECT_STREQ(m->public_ip, "Unavailable") << "an empty answer";
    m->public_ip_asked = 0;
    launcher_test_netplay_remove(&fake, "public_address");
    panel();
    EXPECT_STREQ(m->public_ip, "Unavailable");

    m->lan_lobby = 0;
    // The doubled backslash leaves the escape for the fake to read, which turns it into a control
    // byte. The panel shows U+FFFD in its place, the three bytes expected below.
    state("relay_info = TURN relay in fra\\x01nkfurt");
    panel();
    EXPECT_STREQ(m->relay_text, "TURN relay in fra\xEF\xBF\xBDnkfurt") << "a host text, shown safely";
    launcher_test_netplay_remove(&fake, "relay_info");
    panel();
    // Without the callback the old relay text is cleared and doesn't linger from the frame before.
    EXPECT_STREQ(m->relay_text, "");
}

} // namespace
