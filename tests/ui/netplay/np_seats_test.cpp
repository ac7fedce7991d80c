// Seat drops, the P2 memory-card rules and the match settings block over the
// fake netplay record.
#include <string.h>

#include "imgui_internal.h"
#include "launcher/ui/launcher_frame.h"
#include "launcher/ui/netplay/np_seats.h"
#include "tests/ui/netplay/np_fixture.h"

namespace {

// The two tables are filled by hand and handed to np_seat_drop as views, so that a case depends on
// just the names, roles and open rows set here. Slots 0 to 3 are the player rows and slots 8 and 9
// the spectator rows, so slot 9 means row 1 of spect, shown as S2.
class NpSeats : public NpFixture {
public:
    void SetUp() override {
        NpFixture::SetUp();
        init_model();
        // The flag is a global that outlives a test, so a value left by an earlier one has to be
        // cleared.
        g_lobby_settings_synced = false;
        // seats and spect are declared without initializers, so their fields are indeterminate
        // until these two memsets run, and put() fills in only the name and the host flag.
        memset(seats, 0, sizeof seats);
        memset(spect, 0, sizeof spect);
        // Ann (host) P1, Bob P2, Cy in S1; P3, P4 and S2 open.
        put(seats, seat_taken, 0, "Ann", true);
        put(seats, seat_taken, 1, "Bob", false);
        put(spect, spect_taken, 0, "Cy", false);
        fake.calls.clear();
    }
    // Leaves is_self alone; the local member is chosen separately with self(), so one table can be
    // looked at from several players' sides.
    void put(RecompLauncherCNetplayMember* t, bool* taken, int row, const char* name, bool host) {
        snprintf(t[row].name, sizeof t[row].name, "%s", name);
        t[row].is_host = host;
        taken[row] = true;
    }
    // Marks one row as the local member and unmarks the others in both tables, so it can be called
    // again in mid-test. With slot 9, the second loop matches at i = 1 because 8 + 1 == 9.
    void self(int slot) {
        for (int i = 0; i < 4; ++i) seats[i].is_self = i == slot;
        for (int i = 0; i < 2; ++i) spect[i].is_self = 8 + i == slot;
    }
    // A drop with the given local role; the status text it left.
    std::string drop(int d, int e, bool host) {
        // Emptied first, so a returned "" means that this drop wrote no status, and a message left
        // by the drop before it cannot be taken for a new one.
        m->netplay_status[0] = '\0';
        // The log restarts with each drop, so joined() reports just the latest one.
        fake.calls.clear();
        // A view gives the rows, the taken flags, the row count, the slot number of row 0, whether
        // the table is for spectators, and the label prefix. Slot 2 therefore falls in the first
        // table as row 2 and is labelled "P3".
        const LobbySeatView tables[2] = {{seats, seat_taken, 4, 0, false, "P"}, {spect, spect_taken, 2, 8, true, "S"}};
        np_seat_drop(tables, 2, d, e, host, &fake.cb, m->netplay_status, sizeof m->netplay_status);
        return m->netplay_status;
    }
    // Puts a semicolon after every call, so comparing the text checks the number of calls and
    // their order as well as the arguments.
    std::string joined() const {
        std::string s;
        for (const std::string& c : fake.calls) s += c + ";";
        return s;
    }
    RecompLauncherCNetplayMember seats[4], spect[2];
    bool seat_taken[4] = {}, spect_taken[2] = {};
};

TEST_F(NpSeats, OwnRowOnItselfAndUnknownSourcesDoNothing) {
    self(0);
    EXPECT_EQ(drop(0, 0, true), "");
    EXPECT_EQ(drop(2, 1, true), ""); // P3 is open: no source
    EXPECT_EQ(drop(5, 1, true), ""); // no table holds slot 5
    EXPECT_EQ(joined(), "");
}

// The host moves someone else with move_member directly, without asking them. The role passed to
// drop() and the row marked by self() are separate inputs, so a change of side has to change both.
TEST_F(NpSeats, HostMovesAnotherMember) {
    self(0);
    EXPECT_EQ(drop(1, 2, true), "");
    EXPECT_EQ(joined(), "move_member(1,2);");
    // Any result but success here turns into a status text, built from the name in the source row
    // and the label of the target row: slot 1 is Bob and slot 2 is P3.
    state("move_member = 3");
    EXPECT_EQ(drop(1, 2, true), "Could not move Bob to P3.");
    EXPECT_EQ(drop(1, 1, true), "") << "another's row on itself";
    self(1);
    EXPECT_EQ(drop(0, 2, false), "");
    EXPECT_EQ(joined(), "") << "a guest cannot move others";
}

// A guest can only ask. An open target row leads to request_seat and a taken one to request_swap.
TEST_F(NpSeats, GuestSeatAndSwapRequests) {
    self(1);
    EXPECT_EQ(drop(1, 2, false), "");
    EXPECT_EQ(joined(), "request_seat(2);");
    state("request_seat = 1");
    EXPECT_EQ(drop(1, 2, false), "Could not move to P3 (seat refused by the host).");
    // Takes the entry out of the callback table. For a seat request this gives the same text as a
    // refusal, so the user sees no difference.
    state("absent = request_seat");
    EXPECT_EQ(drop(1, 2, false), "Could not move to P3 (seat refused by the host).");

    EXPECT_EQ(drop(1, 0, false), "");
    EXPECT_EQ(joined(), "request_swap(0);");
    state("request_swap = 1");
    EXPECT_EQ(drop(1, 0, false), "Could not ask Ann to swap seats.");
    // For a swap the two failures differ: a refused request names the occupant, while a missing
    // entry names the row, here P1 for slot 0.
    state("absent = request_swap");
    EXPECT_EQ(drop(1, 0, false), "P1 is taken.");
}

TEST_F(NpSeats, HostAndTheSpectatorTable) {
    self(0);
    // A missing host_may_spectate entry counts as a "no", with the same message as the answer 0
    // below.
    state("absent = host_may_spectate");
    EXPECT_EQ(drop(0, 9, true), "This room cannot run the match with the host in the spectator table.");
    EXPECT_EQ(joined(), "");
    // Fills the callback table again, because the entry taken out above has to be back before its
    // answers can be tried.
    launcher_test_netplay_init(&fake);
    state("host_may_spectate = 0");
    EXPECT_EQ(drop(0, 9, true), "This room cannot run the match with the host in the spectator table.");
    state("host_may_spectate = 1");
    EXPECT_EQ(drop(0, 9, true), "");
    // The permission is asked before the move, and the host's own row is moved with move_member
    // rather than with a seat request.
    EXPECT_EQ(joined(), "host_may_spectate();move_member(0,9);");
    // Out of the spectator table without permission: a seat request.
    memset(seats, 0, sizeof seats);
    // Ann now sits in S2, which is slot 9, and the four player rows are open. Cy stays in S1.
    memset(seat_taken, 0, sizeof seat_taken);
    put(spect, spect_taken, 1, "Ann", true);
    self(9);
    state("host_may_spectate = 0");
    EXPECT_EQ(drop(9, 2, true), "");
    // Permission is still asked first, but a 0 does not block leaving the spectator table; it only
    // changes the call from move_member to request_seat.
    EXPECT_EQ(joined(), "host_may_spectate();request_seat(2);");
}

// A swap with the host's row would put the host in the spectator table, so it needs the same
// permission as a move by the host. A swap with Bob's row does not, and the permission is not
// asked for.
TEST_F(NpSeats, GuestSpectatorOntoTheHostsRow) {
    self(8);
    state("host_may_spectate = 0");
    EXPECT_EQ(drop(8, 0, false), "This room cannot run the match with the host in the spectator table.");
    state("host_may_spectate = 1");
    EXPECT_EQ(drop(8, 0, false), "");
    EXPECT_EQ(joined(), "host_may_spectate();request_swap(0);");
    EXPECT_EQ(drop(8, 1, false), "") << "Bob is not the host";
    EXPECT_EQ(joined(), "request_swap(1);");
}

// Every combination of the four values as P2, as host and as another guest.
TEST(NpP2Card, ClickableMatrixAndClicks) {
    for (int bits = 0; bits < 16; ++bits) {
        // The values are positional: allowed, capable, has_card, offered. So bits = 1 is a card
        // that is allowed but cannot be brought, and bits = 6 is a card that is ready while the
        // host has cards turned off.
        NpP2Card c{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
        const bool ready = c.capable && c.has_card;
        // P2 can click whenever a card is ready, even if the host has turned cards off or the card
        // is not offered yet.
        EXPECT_EQ(np_p2_card_clickable(c, true, false), ready) << bits;
        // The host can click to turn cards back on whenever they are off, but can turn them off
        // only when a ready card is offered. With bits = 15 the host can click; with bits = 7,
        // ready but not offered, the host cannot and P2 can.
        EXPECT_EQ(np_p2_card_clickable(c, false, true), (ready && (!c.allowed || c.offered)) || (!ready && !c.allowed))
            << bits;
        EXPECT_FALSE(np_p2_card_clickable(c, false, false)) << bits;
    }
    LauncherTestNetplay fake;
    launcher_test_netplay_init(&fake);
    NpP2Card offered{true, true, true, true}, not_offered{true, true, true, false}, off{false, true, true, true};
    // As P2 a click flips the offer, so the offered card sends 0 and the other sends 1. The number
    // before the sizes, 2 or 1 here, is passed through as the first argument of set_memory_card.
    np_p2_card_click(offered, true, false, 2, &fake.cb);
    np_p2_card_click(not_offered, true, false, 1, &fake.cb);
    // As the host the same card flips the permission instead: 0 when cards are allowed, 1 when
    // they are off. The two roles share one click function but use different callbacks.
    np_p2_card_click(offered, false, true, 0, &fake.cb);
    np_p2_card_click(off, false, true, 0, &fake.cb);
    np_p2_card_click(offered, false, false, 0, &fake.cb); // inert
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"set_memory_card(2,0)", "set_memory_card(1,1)",
                                                    "set_guest_cards_allowed(0)", "set_guest_cards_allowed(1)"}));

    RecompLauncherCNetplayMember p2{};
    p2.can_bring_card = p2.has_slot1_card = 1;
    fake.values["guest_cards_allowed"] = "0";
    EXPECT_FALSE(np_p2_card(p2, &fake.cb).allowed);
    launcher_test_netplay_remove(&fake, "guest_cards_allowed");
    EXPECT_TRUE(np_p2_card(p2, &fake.cb).allowed) << "a missing entry allows cards";
}

// Several reasons can hold at once and one text is shown. The cases fix the order: a launcher that
// cannot bring a card comes before the host's switch, which comes before a missing card. The two
// flags after the values say whether the viewer is P2 and whether the viewer is the host.
TEST(NpP2Card, Tooltips) {
    char t[512];
    np_p2_card_tooltip({true, true, true, true}, false, true, "Bob", t, sizeof t);
    EXPECT_STREQ(t, "P2's memory card is in: Bob brings their slot-1 card and it becomes\nslot 2 for everyone this "
                    "match. The host's slot-2 card is not used.\nClick to turn it off.");
    np_p2_card_tooltip({true, true, true, false}, false, false, "Bob", t, sizeof t);
    EXPECT_STREQ(t, "Bob has a memory card but has not offered it. Only Bob can turn\nthat on.");
    np_p2_card_tooltip({false, true, false, false}, false, true, "Bob", t, sizeof t);
    EXPECT_STREQ(t, "Guest memory cards are turned off by the host \xE2\x80\x94 the match uses the\nhost's slot "
                    "choices only.\nClick to allow P2's card.");
    // All four values are false, so the host has cards turned off too, yet the text about the
    // launcher is the one shown.
    np_p2_card_tooltip({false, false, false, false}, true, false, "Bob", t, sizeof t);
    EXPECT_STREQ(t, "Bob's launcher cannot bring a memory card (older build).");
    np_p2_card_tooltip({true, true, false, false}, true, false, "Bob", t, sizeof t);
    EXPECT_STREQ(t, "No memory card enabled in your slot 1. Enable one on the\ndashboard to bring it to the match.");
}

// Draws the settings block in a real ImGui frame and compares the model with the calls that
// reached the fake record. The model is set up anew for each test.
class NpSettings : public NpFixture {
public:
    void SetUp() override {
        NpFixture::SetUp();
        init_model();
        g_lobby_settings_synced = false;
    }
    // Checks after each frame that every ImGui push had its pop, since the block can take
    // different branches for host, guest and missing entries.
    void draw(bool host) {
        frame([&] { draw_lobby_match_settings(m, theme, &fake.cb, host); });
        EXPECT_TRUE(ui.stacks_empty());
    }
};

// A guest copies the host's values in each frame, held to 2 to 20 for the delay and 2 to 16 for
// the prediction. 25 and 30 become 20 and 16, and the 1s that apply from the third frame become 2
// and 2.
TEST_F(NpSettings, GuestMirrorsTheHostClampedEveryFrame) {
    state("input_delay = 25\ninput_prediction = 30\nrollback = 1\n@3 input_delay = 1\n@3 input_prediction = 1");
    draw(false);
    EXPECT_EQ(m->input_delay, 20);
    EXPECT_EQ(m->input_prediction, 16);
    EXPECT_TRUE(m->rollback);
    draw(false);
    // The count covers the latest frame, so it is 1 here after two draws.
    EXPECT_EQ(calls("input_delay"), 1) << "once a frame";
    draw(false);
    EXPECT_EQ(m->input_delay, 2);
    EXPECT_EQ(m->input_prediction, 2);
    // Clamping changes only the guest's own copy; nothing is sent back.
    EXPECT_EQ(calls("set_input_delay"), 0);
}

TEST_F(NpSettings, HostSyncsOnceUntilTheFlagClears) {
    state("input_delay = 7\n@2 input_delay = 9");
    draw(true);
    EXPECT_EQ(m->input_delay, 7);
    // The record now says 9, but the host has already taken over 7 and does not read again, so an
    // edit by the host is not overwritten in the next frame.
    draw(true);
    EXPECT_EQ(calls("input_delay"), 0);
    EXPECT_EQ(m->input_delay, 7);
    g_lobby_settings_synced = false;
    draw(true);
    EXPECT_EQ(m->input_delay, 9);
    state("absent = input_delay,input_prediction,rollback");
    // With the entries missing, a sync keeps what the model holds but still applies the limits, so
    // 30 becomes 20.
    m->input_delay = 30;
    m->rollback = 1;
    g_lobby_settings_synced = false;
    draw(true);
    EXPECT_EQ(m->input_delay, 20) << "kept and clamped without the entry";
    EXPECT_TRUE(m->rollback);
}

TEST_F(NpSettings, TypedDelayIsClampedAndSent) {
    state("input_delay = 5");
    m->manual_delay = 1;
    // One frame has to be drawn before the field can be found by name.
    draw(true);
    UiNamedItem it;
    ASSERT_TRUE(ui_item_find("lobby_settings.input_delay", &it));
    ui.mouse_move(it.x + 20, it.y + it.h / 2);
    draw(true);
    ui.mouse_button(0, true);
    draw(true);
    ui.mouse_button(0, false);
    draw(true);
    // Ctrl+A selects the "5" in the field, so the typed "40" replaces it instead of being added to
    // it.
    ui.key(ImGuiKey_A, true);
    ImGui::GetIO().KeyCtrl = true;
    draw(true);
    ui.key(ImGuiKey_A, false);
    ImGui::GetIO().KeyCtrl = false;
    ImGui::GetIO().AddInputCharactersUTF8("40");
    draw(true);
    EXPECT_EQ(m->input_delay, 20);
    // The value sent is the clamped one, so the other side gets 20 and not the typed 40.
    EXPECT_TRUE(called("set_input_delay(20)")) << fake.calls.size();
}

TEST_F(NpSettings, PredictionInertWithoutRollback) {
    // Both states of the checkbox are tried, because the number field must ignore input even when
    // manual_prediction is already 1.
    for (int manual = 0; manual < 2; ++manual) {
        state("rollback = 0\ninput_prediction = 8");
        m->manual_prediction = (uint8_t)manual;
        draw(true);
        click("lobby_settings.manual_prediction", [&] { draw_lobby_match_settings(m, theme, &fake.cb, true); });
        EXPECT_EQ(m->manual_prediction, manual) << "checkbox inert";
        click("lobby_settings.input_prediction", [&] { draw_lobby_match_settings(m, theme, &fake.cb, true); });
        ImGui::GetIO().AddInputCharactersUTF8("3");
        draw(true);
        EXPECT_EQ(calls("set_input_prediction"), 0);
        EXPECT_EQ(m->input_prediction, 8);
    }
    // With rollback and manual prediction the field takes a click.
    state("rollback = 1");
    m->manual_prediction = 0;
    // Without this the host would keep the rollback value it has already read, and the checkbox
    // would stay inert.
    g_lobby_settings_synced = false;
    draw(true);
    click("lobby_settings.manual_prediction", [&] { draw_lobby_match_settings(m, theme, &fake.cb, true); });
    EXPECT_EQ(m->manual_prediction, 1);
}

TEST_F(NpSettings, ConnectionTypesLaterNameWinsAndChoosingSends) {
    // Id 4 is listed twice, and the block shows "Relay", the later of its names, for the current
    // type 4.
    state("connection_type_count = 3\nconnection_type = 4\n"
          "conntype.0.id = 4\nconntype.0.name = Direct\nconntype.1.id = 4\nconntype.1.name = Relay\n"
          "conntype.2.id = 6\nconntype.2.name = LAN");
    std::string text;
    frame([&] {
        text = ui.logged([&] { draw_lobby_match_settings(m, theme, &fake.cb, true); });
    });
    EXPECT_NE(text.find("Relay"), std::string::npos) << text;
    EXPECT_EQ(text.find("Direct"), std::string::npos) << text;
    EXPECT_NE(text.find("Connection type"), std::string::npos) << text;
    // Id 9 is not among the listed 4 and 6, so a fixed text stands in for the name.
    state("connection_type = 9");
    frame([&] {
        text = ui.logged([&] { draw_lobby_match_settings(m, theme, &fake.cb, true); });
    });
    EXPECT_NE(text.find("Unsupported connection type"), std::string::npos) << text;
}

// The click lands on the same checkbox, but with host false it neither flips the model's value nor
// sends a delay.
TEST_F(NpSettings, GuestControlsAreInert) {
    state("input_delay = 6");
    m->manual_delay = 0;
    draw(false);
    click("lobby_settings.manual_delay", [&] { draw_lobby_match_settings(m, theme, &fake.cb, false); });
    EXPECT_EQ(m->manual_delay, 0);
    EXPECT_EQ(calls("set_input_delay"), 0);
}

} // namespace

namespace {

TEST(NpSeatCells, StatusTooltipLatencyAndKick) {
    // Each row of mem is one situation and has its expected texts at the same index in rows, so
    // the two lists have to be changed together.
    RecompLauncherCNetplayMember mem[8] = {};
    bool taken[8] = {true, true, true, true, true, true, true, false};
    mem[0].is_host = 1;
    mem[0].is_self = 1;
    mem[0].bios_reported = 1;
    mem[0].uses_openbios = 1;
    mem[1].ready = 1, mem[1].rtt_ms = 42, mem[1].bios_reported = 1, mem[1].has_scph1001 = 1;
    // A negative round trip means that none is known and shows a dash, while 0 is a real value and
    // shows "0 ms", as in rows 3 to 6.
    mem[2].rtt_ms = -1;                                                          // not ready, no mod state
    // Missing mods or files outrank ready, so rows 3 and 4 do not show as connected although ready
    // is set.
    mem[3].mod_state_reported = 1, mem[3].missing_mods = 1, mem[3].ready = 1;    // needs mods
    mem[4].mod_state_reported = 1, mem[4].missing_files = 2, mem[4].ready = 1;   // needs files
    mem[5].mod_state_reported = 1;                                               // reported, not ready
    mem[6].mod_state_reported = 1, mem[6].ready = 1, mem[6].bios_reported = 1;   // SCPH-1001 without a dump
    const LobbySeatView players{mem, taken, 8, 0, false, "P"};
    const struct {
        const char* status;
        NpSeatTone tone;
        const char* tip;
        const char* latency;
    } rows[] = {
        {"Host", NP_TONE_GOOD, "BIOS: OpenBIOS (no SCPH dump)", "\xE2\x80\x94"},
        {"Connected", NP_TONE_GOOD, "BIOS: SCPH-1001", "42 ms"},
        {"Not ready", NP_TONE_WARN, "Has not selected their copy of the game yet.", "\xE2\x80\x94"},
        {"Needs mods", NP_TONE_WARN, "", "0 ms"},
        {"Needs files", NP_TONE_WARN, "Has to select: tex", "0 ms"},
        {"Not ready", NP_TONE_WARN, "Has not selected their copy of the game yet.", "0 ms"},
        {"Connected", NP_TONE_GOOD, "BIOS: SCPH-1001 (no SCPH dump)", "0 ms"},
        {"Waiting", NP_TONE_MUTED, "", "\xE2\x80\x94"},
    };
    for (int i = 0; i < 8; ++i) {
        NpSeatTone tone;
        EXPECT_STREQ(np_seat_status(players, i, &tone), rows[i].status) << i;
        EXPECT_EQ(tone, rows[i].tone) << i;
        char tip[200], lat[32];
        np_seat_status_tooltip(players, i, "tex", tip, sizeof tip);
        EXPECT_STREQ(tip, rows[i].tip) << i;
        np_seat_latency(players, i, lat, sizeof lat);
        EXPECT_STREQ(lat, rows[i].latency) << i;
    }
    // Uses the ready member of row 1 again. The spectator flag of the view alone turns "Connected"
    // into "Watching" and replaces the BIOS tooltip.
    const LobbySeatView spect{mem + 1, taken + 1, 1, 8, true, "S"};
    NpSeatTone tone;
    EXPECT_STREQ(np_seat_status(spect, 0, &tone), "Watching");
    EXPECT_EQ(tone, NP_TONE_MUTED);
    char tip[200];
    np_seat_status_tooltip(spect, 0, "", tip, sizeof tip);
    EXPECT_STREQ(tip, "Runs the match in sync. Its controllers do not reach the game.");

    const char* t = nullptr;
    // The two flags say whether the viewer is the host and whether kicking is available. The text
    // is set whether or not the kick is allowed, so it can serve as the tooltip in both cases.
    EXPECT_TRUE(np_seat_kick(players, 1, true, true, &t));
    EXPECT_STREQ(t, "Kick player");
    EXPECT_FALSE(np_seat_kick(players, 0, true, true, &t));
    EXPECT_STREQ(t, "Cannot kick the host");
    EXPECT_FALSE(np_seat_kick(players, 1, true, false, &t));
    EXPECT_STREQ(t, "Kick unavailable");
    EXPECT_FALSE(np_seat_kick(players, 7, true, true, &t));
    EXPECT_STREQ(t, "Open slot");
    // The same open row gives "Open seat" instead of "Open slot", because the wording follows the
    // kind of table.
    const LobbySeatView empty_spect{mem + 7, taken + 7, 1, 8, true, "S"};
    EXPECT_FALSE(np_seat_kick(empty_spect, 0, true, true, &t));
    EXPECT_STREQ(t, "Open seat");
    EXPECT_FALSE(np_seat_kick(players, 1, false, true, &t));
    EXPECT_STREQ(t, "Only the host can kick");
}

} // namespace
