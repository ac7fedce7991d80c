// The lobby room's snapshot over the fake netplay record.
#include <string.h>

#include "launcher/model/launcher_seats.h"
#include "launcher/ui/netplay/np_host.h"
#include "launcher/ui/netplay/np_lobby.h"
#include "tests/ui/netplay/np_fixture.h"

namespace {

// Each snap() builds a fresh snapshot from the fake's current values, so a case can change values
// and compare. The model is kept between calls and can carry a stored room size over.
class NpLobby : public NpFixture {
public:
    void SetUp() override {
        NpFixture::SetUp();
        init_model();
    }
    LobbySnapshot snap() {
        LobbySnapshot s;
        np_lobby_snapshot(m, &fake.cb, &s);
        return s;
    }
};

// The size comes from the record if it is usable, else from m->room_max_players, else from the
// model's own answer, and it ends up within 2 to 8. A 12 is cut to 8 and stored too.
TEST_F(NpLobby, RoomSize) {
    state("room_size = 12");
    EXPECT_EQ(snap().max_players, 8);
    EXPECT_EQ(m->room_max_players, 8);
    // A room_size of 1 is too small to be believed, so the stored 5 is used instead.
    state("room_size = 1");
    m->room_max_players = 5;
    EXPECT_EQ(snap().max_players, 5) << "the stored size";
    // Zero means that no size is stored, which leaves the model's function. The expected value
    // repeats the limits, so the test does not depend on the number that the function returns.
    m->room_max_players = 0;
    const int room = launcher_model_netplay_room_max_players(m, m->lan_lobby);
    EXPECT_EQ(snap().max_players, room < 2 ? 2 : room > 8 ? 8 : room);
    m->room_max_players = 1;
    EXPECT_EQ(snap().max_players, 2) << "at least 2";
}

// With four spectator places from slot 8, slot 11 is place 11 - 8 = 3 and slot 12 lies past the
// end. A member shows in a seat only with a name and a player slot, so Ann alone is seated; Cy, a
// spectator, is not counted.
TEST_F(NpLobby, SeatsAndSpectatorPlaces) {
    state("room_size = 4\nspectators_enabled = 1\nspectator_seats = 4\nfirst_spectator_slot = 8\n"
          "member.0.name = Ann\nmember.0.slot = 0\nmember.0.is_host = 1\nmember.0.ready = 1\n"
          "member.1.name = Bob\nmember.1.slot = 9\n"
          "member.2.name = Cy\nmember.2.slot = 11\nmember.2.in_spectator_table = 1\n"
          "member.3.name = Dee\nmember.3.slot = 12\nmember.3.in_spectator_table = 1\n"
          "member.4.name = Eve\nmember.4.slot = -1\n"
          "member.5.slot = 2\n");
    LobbySnapshot s = snap();
    EXPECT_EQ(s.spectator_count, 4);
    EXPECT_EQ(s.first_spectator_slot, 8);
    EXPECT_TRUE(s.seat_taken[0]);
    for (int i = 1; i < 8; ++i) EXPECT_FALSE(s.seat_taken[i]) << i; // 9 and -1 hidden, slot 2 nameless
    EXPECT_TRUE(s.spectator_taken[3]);
    EXPECT_STREQ(s.spectators[3].name, "Cy");
    EXPECT_FALSE(s.spectator_taken[0] || s.spectator_taken[1] || s.spectator_taken[2]) << "12 hidden";
    EXPECT_EQ(s.seated, 1);

    // Slot 0 is a player's seat, so spectator places cannot begin there and none are shown,
    // although four are still enabled.
    state("first_spectator_slot = 0");
    s = snap();
    EXPECT_EQ(s.spectator_count, 0);
    for (bool t : s.spectator_taken) EXPECT_FALSE(t);
    // Nine places are cut to the four that the snapshot shows.
    state("first_spectator_slot = 8\nspectator_seats = 9");
    EXPECT_EQ(snap().spectator_count, 4);
    state("spectators_enabled = 0");
    EXPECT_EQ(snap().spectator_count, 0);
}

// Two conditions must meet: at least four seats, and either a lobby_kind of 1 or lobby kinds on
// offer. The first row has both of the latter and still fails with three seats.
TEST_F(NpLobby, LinkRoomOnlyAboveThreeSeats) {
    const struct {
        const char* st;
        bool link;
    } rows[] = {
        {"room_size = 3\nlobby_kind = 1\nlobby_kinds_available = 1", false},
        {"room_size = 4\nlobby_kind = 1\nlobby_kinds_available = 0", true},
        {"room_size = 4\nlobby_kind = 0\nlobby_kinds_available = 1", true},
        {"room_size = 4\nlobby_kind = 0\nlobby_kinds_available = 0", false},
    };
    for (const auto& r : rows) {
        state(r.st);
        EXPECT_EQ(snap().psx_link, r.link) << r.st;
    }
    state("absent = lobby_kinds_available\nroom_size = 8\nlobby_kind = 0");
    EXPECT_FALSE(snap().psx_link);
}

// A guest is listed as not ready when the ready flag is missing or, once the mod state is
// reported, when mods are missing. Missing files are a separate list that ignores the ready flag,
// so Eve is in that one alone and Fay in both. Gus is the local player, whose files belong in
// missing_count; it is 0 here because the host has no mods.
TEST_F(NpLobby, NotReadyAndFilesRules) {
    state("room_size = 8\n"
          "member.0.name = Ann\nmember.0.slot = 0\nmember.0.is_host = 1\n"           // host: never counted
          "member.1.name = Bob\nmember.1.slot = 1\nmember.1.ready = 1\n"             // no mod state, ready
          "member.2.name = Cy\nmember.2.slot = 2\n"                                  // no mod state, not ready
          "member.3.name = Dee\nmember.3.slot = 3\nmember.3.mod_state_reported = 1\n"
          "member.3.ready = 1\nmember.3.missing_mods = 2\n"                          // ready but missing mods
          "member.4.name = Eve\nmember.4.slot = 4\nmember.4.mod_state_reported = 1\n"
          "member.4.ready = 1\nmember.4.missing_files = 1\n"
          "member.4.files_to_select = pkg.a/tex;pkg.b/music\n"                       // files, ready
          "member.5.name = Fay\nmember.5.slot = 5\nmember.5.mod_state_reported = 1\n"
          "member.5.missing_files = 1\nmember.5.files_to_select = pkg.c/voice\n"     // files, not ready
          "member.6.name = Gus\nmember.6.slot = 6\nmember.6.mod_state_reported = 1\n"
          "member.6.is_self = 1\nmember.6.ready = 1\nmember.6.missing_files = 3\n"   // self: files not counted
          "member.7.name = Hal\nmember.7.slot = 7\nmember.7.mod_state_reported = 1\n"); // reported, not ready
    const LobbySnapshot s = snap();
    EXPECT_EQ(s.seated, 8);
    EXPECT_EQ(s.not_ready_count, 4);
    EXPECT_STREQ(s.not_ready_names, "Cy, Dee, Fay, Hal");
    EXPECT_EQ(s.files_count, 2);
    EXPECT_STREQ(s.files_text, "Eve (tex, music), Fay (voice)");
    EXPECT_EQ(s.missing_count, 0);
    EXPECT_STREQ(s.missing_text, "");
}

// Fills the name lists far beyond their fields. A list must stop after a whole name and not in the
// middle of one, where a multi-byte character could be split.
TEST_F(NpLobby, LongNamesStopWholeAtTheFieldSizes) {
    std::string st = "room_size = 8\nfill = max\n";
    for (int i = 0; i < 20; ++i) {
        st += "member." + std::to_string(i) + ".slot = " + std::to_string(i % 8) + "\n";
        st += "member." + std::to_string(i) + ".mod_state_reported = " + std::to_string(i % 2) + "\n";
    }
    state(st);
    const LobbySnapshot s = snap();
    EXPECT_LT(strlen(s.not_ready_names), sizeof s.not_ready_names);
    EXPECT_LT(strlen(s.files_text), sizeof s.files_text);
    // Every listed name is whole: the text is names joined by ", ".
    const std::string names = s.not_ready_names;
    ASSERT_FALSE(names.empty());
    {
        char one[128];
        char raw[65];
        // A name may fill all 64 bytes and leave no terminator, so the copy adds its own before
        // the display form is made.
        memcpy(raw, s.seats[1].name, 64);
        raw[64] = '\0';
        np_display_text(raw, one, sizeof one);
        EXPECT_EQ(names.compare(0, strlen(one), one), 0);
        // k names of length L joined by ", " take k * (L + 2) - 2 bytes, which leaves L when
        // divided by L + 2. Three names of 64 bytes make 196, and 196 % 66 is 64. A name cut short
        // would leave another remainder.
        EXPECT_EQ(names.size() % (strlen(one) + 2), strlen(one)) << names;
    }
}

TEST_F(NpLobby, NoRecordGivesAnEmptySnapshot) {
    LobbySnapshot s;
    // The fill pattern makes sure that the zeros checked below were written by np_lobby_snapshot
    // and were not there by chance.
    memset(&s, 0x5A, sizeof s);
    np_lobby_snapshot(m, nullptr, &s);
    EXPECT_EQ(s.max_players, 0);
    EXPECT_FALSE(s.is_host);
}

} // namespace
