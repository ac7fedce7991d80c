// Match start, the delay rules, the launch and the lobby error texts over
// the fake netplay record.
#include <cstring>

#include "launcher/model/launcher_debug.h"
#include "launcher/model/launcher_labels.h"
#include "launcher/model/launcher_rom_select.h"
#include "launcher/ui/netplay/np_match.h"
#include "tests/support/scratch_dir.h"
#include "tests/ui/netplay/np_fixture.h"

namespace {

// The round trips sit on both sides of each step of the table, at 50, 80, 120, 160 and 200 ms, so
// a limit moved by one millisecond shows up. For these delays the prediction is the delay plus 4.
TEST(NpDelay, RollbackTableAndPrediction) {
    const int rtt[] = {49, 50, 79, 80, 119, 120, 159, 160, 199, 200};
    const int d[] = {4, 5, 5, 7, 7, 8, 8, 9, 9, 10};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(np_delay_for_rtt(rtt[i], true), d[i]) << rtt[i];
        EXPECT_EQ(np_prediction_for_delay(d[i]), d[i] + 4) << rtt[i];
    }
}

// The rows fit rtt * 60 / 1000 rounded up, plus 3, held within 4 to 20: 266 ms gives 15.96, so 16
// + 3 = 19, and 267 ms gives 16.02, so 17 + 3 = 20. The largest int is there because multiplying
// it would overflow. Predictions stay within 6 and 16: 0 + 4 is raised to 6 and 13 + 4 is cut to
// 16.
TEST(NpDelay, WithoutRollbackAndManualDelays) {
    const struct {
        int rtt, d;
    } rows[] = {{0, 4}, {1, 4}, {50, 6}, {200, 15}, {266, 19}, {267, 20}, {60000, 20}, {90000, 20}, {2147483647, 20}};
    for (const auto& r : rows) EXPECT_EQ(np_delay_for_rtt(r.rtt, false), r.d) << r.rtt;
    EXPECT_EQ(np_prediction_for_delay(2), 6);
    EXPECT_EQ(np_prediction_for_delay(0), 6);
    EXPECT_EQ(np_prediction_for_delay(13), 16);
}

// Fixture for starting and launching a match. np_match and the debug script keep state outside the
// model, so both are reset for each case.
class NpMatch : public NpFixture {
public:
    void SetUp() override {
        NpFixture::SetUp();
        np_match_state_reset();
        launcher_debug_init_script(nullptr);
        init_model();
        // Comes last, so that calls made while the model is set up do not show in the counts and
        // call orders below.
        fake.calls.clear();
    }
    void TearDown() override { launcher_debug_init_script(nullptr); }
    // One string holds both the calls and their order, so a single comparison also catches an
    // extra, missing or swapped call.
    std::string calls_joined() const {
        std::string s;
        for (const std::string& c : fake.calls) s += c + ";";
        return s;
    }
    void with_image() {
        launcher_model_set_rom(m, dir.write("game.sfc", std::string(1 << 16, 'x')).c_str());
        // A failure here ends the helper and not the case, which would then go on without an
        // image.
        ASSERT_TRUE(launcher_model_can_launch(m));
    }
    // Sets the match record that np_try_launch reads. state() replaces the earlier values, so a
    // case can call this again for a new record.
    void record(int enabled, int slot, int delay) {
        state("match.0.enabled = " + std::to_string(enabled) + "\nmatch.0.slot = " + std::to_string(slot) +
              "\nmatch.0.input_delay = " + std::to_string(delay));
    }
    ScratchDir dir;
};

// The player's own 300 ms is skipped and negative values mean unknown, which leaves 120. With no
// known peer, or no member_get to ask, the answer is 0.
TEST_F(NpMatch, LargestPeerRoundTrip) {
    EXPECT_EQ(np_lobby_max_peer_rtt_ms(&fake.cb), 0); // no members
    state("member.0.rtt_ms = 300\nmember.0.is_self = 1\nmember.1.rtt_ms = -1\nmember.2.rtt_ms = 120");
    EXPECT_EQ(np_lobby_max_peer_rtt_ms(&fake.cb), 120);
    state("member.2.rtt_ms = -5");
    EXPECT_EQ(np_lobby_max_peer_rtt_ms(&fake.cb), 0);
    launcher_test_netplay_remove(&fake, "member_get");
    EXPECT_EQ(np_lobby_max_peer_rtt_ms(&fake.cb), 0);
}

// The rollback choice goes out first and is read back, because the answer, here 1 against the
// model's 0, decides the delay table. 130 ms then gives delay 8 and prediction 8 + 4 = 12. The
// settings and the mods' readiness must be sent before start_match().
TEST_F(NpMatch, StartCallsInOrderWithTheLiveSettings) {
    state("rollback = 1\nmember.0.is_self = 1\nmember.1.rtt_ms = 130\nmissing_mod_count = 0");
    m->rollback = 0;
    EXPECT_TRUE(np_lobby_start(m, &fake.cb));
    EXPECT_EQ(calls_joined(),
              "set_rollback(0);rollback();member_count();member_get(0);member_get(1);set_input_delay(8);"
              "set_input_prediction(12);missing_mod_count(1);set_mods_ready(1);start_match();match_started();");
    EXPECT_TRUE(m->rollback); // the host's answer
    EXPECT_EQ(m->input_delay, 8);
    EXPECT_EQ(m->input_prediction, 12);
    EXPECT_STREQ(m->netplay_status, "Starting match\xE2\x80\xA6");
}

TEST_F(NpMatch, StartVariants) {
    // Mods missing; no rollback: no prediction is set.
    state("rollback = 0\nmissing_mod_count = 2\nmember.0.rtt_ms = 200");
    m->input_prediction = 3;
    EXPECT_TRUE(np_lobby_start(m, &fake.cb));
    EXPECT_TRUE(called("set_mods_ready(0)"));
    EXPECT_TRUE(called("set_input_delay(15)"));
    EXPECT_EQ(calls("set_input_prediction"), 0);
    EXPECT_EQ(m->input_prediction, 3);

    // No missing_mod_count: ready; a manual delay is used as it stands.
    fake.calls.clear();
    launcher_test_netplay_remove(&fake, "missing_mod_count");
    state("rollback = 1");
    // The peer still has 200 ms, but a manual delay is neither worked out again nor sent. The
    // prediction follows from it: 13 + 4 = 17, cut to 16.
    m->manual_delay = 1;
    m->input_delay = 13;
    EXPECT_TRUE(np_lobby_start(m, &fake.cb));
    EXPECT_TRUE(called("set_mods_ready(1)"));
    EXPECT_EQ(calls("set_input_delay"), 0);
    EXPECT_TRUE(called("set_input_prediction(16)"));

    // A manual prediction is kept too.
    fake.calls.clear();
    m->manual_prediction = 1;
    m->input_prediction = 5;
    EXPECT_TRUE(np_lobby_start(m, &fake.cb));
    EXPECT_EQ(calls("set_input_prediction"), 0);
    EXPECT_EQ(m->input_prediction, 5);
}

// Unknown round trips count as 0 ms, so the start goes ahead with delay 4 and prediction 4 + 4 = 8
// instead of waiting for a measurement.
TEST_F(NpMatch, EveryPeerUnknownGivesTheShortestDelay) {
    state("rollback = 1\nmember.0.rtt_ms = -1\nmember.1.rtt_ms = -1");
    EXPECT_TRUE(np_lobby_start(m, &fake.cb));
    EXPECT_EQ(m->input_delay, 4);
    EXPECT_EQ(m->input_prediction, 8);
}

// Any answer but 0 is a refusal, and so is a record without start_match. match_started() must not
// be asked after one.
TEST_F(NpMatch, RefusedStart) {
    static const char kRefused[] = "Could not start lobby (need at least two players, or server rejected start).";
    state("start_match = 3");
    EXPECT_FALSE(np_lobby_start(m, &fake.cb));
    EXPECT_STREQ(m->netplay_status, kRefused);
    EXPECT_EQ(calls("match_started"), 0);
    // Emptied so that the second refusal has to write the text itself.
    m->netplay_status[0] = '\0';
    launcher_test_netplay_remove(&fake, "start_match");
    EXPECT_FALSE(np_lobby_start(m, &fake.cb));
    EXPECT_STREQ(m->netplay_status, kRefused);
}

// If the match is already running when the start returns, np_lobby_start goes straight on to the
// launch. The "Starting match" text must be gone by then, hence the empty status.
TEST_F(NpMatch, StartedAlreadyLaunchesInTheSameCall) {
    with_image();
    state("match_started = 1");
    record(1, 1, 7);
    EXPECT_TRUE(np_lobby_start(m, &fake.cb));
    EXPECT_EQ(m->exit_request, 1);
    EXPECT_EQ(calls("launch_done"), 1);
    EXPECT_STREQ(m->netplay_status, "");
}

// launch_done is called for a refusal as well, while the mods are not committed and exit_request
// stays 0. The reason goes to stderr and, in plainer words, to the status line.
TEST_F(NpMatch, NoImageRefusesOnce) {
    record(1, 0, 4);
    testing::internal::CaptureStderr();
    np_try_launch(m);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("netplay: launch refused: no verified ROM selected\n"), std::string::npos) << err;
    EXPECT_STREQ(m->netplay_status, "Cannot start: select your ROM first.");
    EXPECT_EQ(calls("launch_done"), 1);
    EXPECT_EQ(calls("commit_for_netplay"), 0);
    EXPECT_EQ(m->exit_request, 0);
}

// Two ways to have nothing to launch: no record at all, and a record whose enabled is 0. Neither
// may use up the launch by calling launch_done.
TEST_F(NpMatch, NothingWithoutAnEnabledRecord) {
    with_image();
    np_try_launch(m); // no record
    record(0, 1, 4);
    np_try_launch(m);
    EXPECT_EQ(calls("launch_done"), 0);
    EXPECT_EQ(m->exit_request, 0);
}

// A failing commit is not final like the refusals: launch_done is held back and the launch is
// tried again in later frames, but at most once a second, so a full disk is not hammered at frame
// rate.
TEST_F(NpMatch, FailingCommitIsRetriedOnceASecond) {
    with_image();
    record(1, 1, 7);
    state("commit_failures = 2\nmod_error = disk full");
    // Sets a debug script, because the case looks for the [dbg] line of the launch at its end.
    launcher_debug_init_script("wait:1");
    std::vector<double> attempts;
    std::string err;
    // The limit of 20 frames lets the case fail instead of hanging if the launch does not come
    // through.
    for (int i = 0; i < 20 && m->exit_request == 0; ++i) {
        // gtest allows one stderr capture at a time, so each frame's capture is closed before the
        // next begins and its text is added to err.
        testing::internal::CaptureStderr();
        frame([&] { np_try_launch(m); });
        err += testing::internal::GetCapturedStderr();
        if (calls("commit_for_netplay")) attempts.push_back(ImGui::GetTime());
        if (m->exit_request == 0) {
            EXPECT_EQ(calls("launch_done"), 0);
            EXPECT_STREQ(m->netplay_status, "Cannot start: disk full");
        }
    }
    // Two commits fail as set above and the third succeeds, which makes three attempts with two
    // gaps to measure.
    ASSERT_EQ(attempts.size(), 3u);
    // Frame times are summed up as floating point, so a gap of one second may come out a hair
    // below 1.0.
    EXPECT_GE(attempts[1] - attempts[0], 1.0 - 1e-6);
    EXPECT_GE(attempts[2] - attempts[1], 1.0 - 1e-6);
    EXPECT_EQ(calls("launch_done"), 1);
    EXPECT_EQ(m->exit_request, 1);
    EXPECT_NE(err.find("[dbg] netplay-launch delay=7 slot=1 enabled=1\n"), std::string::npos) << err;
}

// The settings keep the record as raw bytes: enabled at 0, slot at 4 and the input delay at 144,
// each four bytes long. memcmp reads them without assuming that the byte array is aligned for an
// int.
TEST_F(NpMatch, RecordCopiedWhole) {
    with_image();
    record(1, 2, 20);
    np_try_launch(m);
    ASSERT_EQ(m->exit_request, 1);
    const unsigned char* b = m->settings.netplay_match;
    const int32_t want[3] = {1, 2, 20};
    EXPECT_EQ(memcmp(b, &want[0], 4), 0);
    EXPECT_EQ(memcmp(b + 4, &want[1], 4), 0);
    EXPECT_EQ(memcmp(b + 144, &want[2], 4), 0);
    // Every other byte carries the fake's pattern, so a copy that is too short, shifted or made
    // field by field is caught at the exact offset.
    for (size_t i = 8; i < LAUNCHER_NETPLAY_MATCH_BYTES; ++i)
        if (i < 144 || i >= 148) {
            ASSERT_EQ(b[i], launcher_test_match_pattern(i)) << i;
        }
}

// Usable are player slots 0 to 7 and delays 0 to 20, plus the spectator slots while spectators are
// enabled: from slot 8 that is 8 to 11, so 11 passes and 12 does not. Values given by one row stay
// for the next, so the rows without spectators come first.
TEST_F(NpMatch, UnusableRecordsAreRefused) {
    with_image();
    const struct {
        const char* extra;
        int slot, delay;
        bool ok;
    } rows[] = {
        {"", 9, 4, false},
        {"", 0, -1, false},
        {"", 7, 21, false},
        {"", 8, 0, false},
        {"spectators_enabled = 1\nfirst_spectator_slot = 8", 11, 0, true},
        {"spectators_enabled = 1\nfirst_spectator_slot = 8", 12, 0, false},
        {"spectators_enabled = 0\nfirst_spectator_slot = 8", 9, 0, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.slot) + "/" + std::to_string(r.delay));
        // An accepted row leaves its record in the settings. Without this the next refused row
        // would find a set first byte, although it wrote nothing.
        memset(m->settings.netplay_match, 0, sizeof m->settings.netplay_match);
        m->exit_request = 0;
        fake.calls.clear();
        if (*r.extra) state(r.extra);
        record(1, r.slot, r.delay);
        testing::internal::CaptureStderr();
        np_try_launch(m);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(calls("launch_done"), 1);
        EXPECT_EQ(m->exit_request, r.ok ? 1 : 0);
        if (!r.ok) {
            char line[128];
            snprintf(line, sizeof line, "netplay: launch refused: match record slot %d delay %d out of range\n", r.slot,
                     r.delay);
            EXPECT_NE(err.find(line), std::string::npos) << err;
            EXPECT_STREQ(m->netplay_status, "Cannot start: the match record from the host is not usable.");
            // A refused record must not stay behind in the settings, where its enabled field would
            // look like a match to play.
            EXPECT_EQ(m->settings.netplay_match[0], 0);
        }
    }
}

// Adds ingest(), which feeds one lobby error code to the model and returns the status text it
// leads to.
class NpErrors : public NpMatch {
public:
    std::string ingest(const std::string& code) {
        // Emptied first, so the returned text comes from this code; codes that open a modal
        // instead are recognised by the empty result.
        m->netplay_status[0] = '\0';
        fake.calls.clear();
        // Set directly and not through state(), so the code arrives byte for byte, such as the
        // space at the end of "need_players ".
        launcher_test_netplay_set(&fake, "lobby_error", code);
        np_ingest_last_error(m, &fake.cb);
        // The error must be cleared once it is taken, or the same code would be reported again at
        // the next look.
        EXPECT_EQ(calls("clear_lobby_error"), 1) << code;
        return m->netplay_status;
    }
};

// Codes are compared exactly: "Need_players" and "need_players " differ from the known code by a
// capital and a space, so both get the general text with the code in it.
TEST_F(NpErrors, EveryCode) {
    const struct {
        const char* code;
        const char* text;
    } rows[] = {
        {"password_invalid", "That password can't be used. Use a shorter one without control characters."},
        {"need_players", "Need two players before starting."},
        {"missing_endpoints", "Peer connection info missing \xE2\x80\x94 have guests rejoin, then retry Play."},
        {"host_slot_fixed", "Host stays in seat 1. Rearrange guests among the other seats."},
        {"not_host", "Only the host can start the match."},
        {"not_all_ready", "Lobby server is outdated (ready gate). Retry Play, or redeploy veviru-ziz-uzezer main."},
        {"connect_timeout_ice",
         "Online connection timed out. Allow the game through your firewall, then rejoin and retry."},
        {"connect_timeout_lan",
         "LAN connection timed out. Check the address, firewall, and that both players are still in the lobby."},
        {"peer_disconnected", "The other player stopped responding. Rejoin to retry."},
        {"transport_unavailable", "Online transport could not start. This build must include ICE/NAT traversal."},
        {"netplay_start_failed", "Netplay could not start. Check the log and retry."},
        {"disc_mismatch", "Disc dump does not match the host (TOC / tracks). Mount the same supported .cue dump."},
        {"version_mismatch", "Game version does not match the lobby."},
        {"game_mismatch", "This lobby is for a different game."},
        {"peer_needs_mods",
         "Cannot start yet: a player is missing mods this lobby uses. Open Mods to see who, or turn the mod off."},
        {"peer_not_ready", "Cannot start yet: a player has not selected their copy of the game."},
        {"local_not_ready", "Cannot start yet: select your copy of the game first."},
        {"peer_needs_files", "Cannot start yet: a player has not selected the files this lobby's mods need (a ROM of "
                             "another game)."},
        {"need_mods", "This lobby needs mods you do not have. Open Mods to see which, install them, then join again."},
        {"mod_offer_too_large", "Too many mods installed to announce to the lobby. Remove some and try again."},
        {"ice_not_connected", launcher_model_relay_error_text("ice_not_connected", 0)},
        {"host_relay_unproven", launcher_model_relay_error_text("host_relay_unproven", 0)},
        {"host_relay_spectators", launcher_model_relay_error_text("host_relay_spectators", 0)},
        {"Need_players", "Lobby error: Need_players"},
        {"need_players ", "Lobby error: need_players "},
    };
    for (const auto& r : rows) {
        // The status holds 159 bytes: the long relay texts are cut there.
        std::string want(r.text);
        if (want.size() > 159) want.resize(159);
        EXPECT_EQ(ingest(r.code), want) << r.code;
    }
    // Makes sure that at least one text is too long for the status; otherwise the cut above would
    // go untested.
    EXPECT_GT(strlen(launcher_model_relay_error_text("ice_not_connected", 0)), 159u);
}

// These two codes leave the status empty and open the place where the name can be changed. A
// rejected player name is also erased from the settings, so it is not offered again, and the lobby
// name's error goes to the host modal.
TEST_F(NpErrors, NameCodesOpenTheirModals) {
    snprintf(m->settings.netplay_name, sizeof m->settings.netplay_name, "%s", "Bad");
    EXPECT_EQ(ingest("name_rejected"), "");
    EXPECT_STREQ(m->name_modal_error, "That name can't be used. Please pick another one.");
    EXPECT_STREQ(m->settings.netplay_name, "");
    EXPECT_TRUE(m->name_modal_open && m->name_modal_asked);
    EXPECT_EQ(ingest("lobby_name_rejected"), "");
    EXPECT_STREQ(m->lobby_name_error, "That lobby name can't be used. Please rename the lobby.");
    EXPECT_TRUE(m->host_modal_open);
}

// The record's own automatch_error replaces the fixed cooldown text when there is one. For
// relay_unavailable the relay_pending flag picks between two texts.
TEST_F(NpErrors, CooldownAndRelayPending) {
    EXPECT_EQ(ingest("cooldown"), "Matchmaking: Cooldown For Declining");
    state("automatch_error = Declined twice");
    EXPECT_EQ(ingest("cooldown"), "Matchmaking: Declined twice");
    launcher_test_netplay_remove(&fake, "automatch_error");
    EXPECT_EQ(ingest("cooldown"), "Matchmaking: Cooldown For Declining");

    const std::string on = launcher_model_relay_error_text("relay_unavailable", 1);
    const std::string off = launcher_model_relay_error_text("relay_unavailable", 0);
    // If the two texts were equal, the checks below could not tell which one was chosen.
    ASSERT_NE(on, off);
    state("relay_pending = 1");
    EXPECT_EQ(ingest("relay_unavailable"), on.substr(0, 159));
    // The flag is used up along with the error, so a later relay error does not get the text for a
    // pending relay.
    EXPECT_TRUE(called("relay_pending(0)"));
    state("relay_pending = 0");
    EXPECT_EQ(ingest("relay_unavailable"), off.substr(0, 159));
    launcher_test_netplay_remove(&fake, "relay_pending");
    EXPECT_EQ(ingest("relay_unavailable"), off.substr(0, 159));
}

TEST_F(NpErrors, UnknownAndLongCodes) {
    EXPECT_EQ(ingest("mystery"), "Lobby error: mystery");
    // Cut at 159 bytes on a whole character.
    const std::string code = std::string(145, 'a') + "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC";
    // "Lobby error: " takes 13 bytes and the letters 145, together 158. The next character needs
    // three bytes and would end at 161, past the 159 that fit, so it is dropped whole and one byte
    // stays unused.
    const std::string got = ingest(code);
    EXPECT_EQ(got, "Lobby error: " + std::string(145, 'a'));
    // No code, an empty one: nothing, not even a clear.
    fake.calls.clear();
    launcher_test_netplay_set(&fake, "lobby_error", "");
    np_ingest_last_error(m, &fake.cb);
    EXPECT_EQ(calls("clear_lobby_error"), 0);
    // Without clear_lobby_error the code still acts.
    launcher_test_netplay_remove(&fake, "clear_lobby_error");
    launcher_test_netplay_set(&fake, "lobby_error", "need_players");
    // Called directly, since ingest() expects a clear_lobby_error call that cannot happen here.
    np_ingest_last_error(m, &fake.cb);
    EXPECT_STREQ(m->netplay_status, "Need two players before starting.");
}

} // namespace
