// Profile integrity, model creation from extreme hosts, the host callbacks
// creation calls, commit and release.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "launcher/model/launcher_model_init.h"
#include "launcher/model/launcher_profiles.h"
#include "tests/support/launcher_hosts.h"

namespace {

// Counts the entries before the null pointer that ends the list. The list itself must not be null.
int list_length(const char* const* list) {
    int n = 0;
    while (list[n]) ++n;
    return n;
}

// Zeroed memory from calloc, to be paired with free: launcher_model_release gives up what the
// model holds but not the model itself.
LauncherModel* new_model() {
    return (LauncherModel*)calloc(1, sizeof(LauncherModel));
}

} // namespace

// Checks the rules that code indexing these tables relies on, for every built-in system. The rows
// are constant data, so a wrong count or a missing entry would otherwise show up only when that
// system is used.
TEST(Profiles, EveryRowIsConsistent) {
    for (const LauncherSystemProfile* p : kSystemProfiles) {
        SCOPED_TRACE(p->console_id);
        // Asserted rather than expected, because the loops below index the table and could not go
        // on without it.
        ASSERT_NE(p->buttons, nullptr);
        ASSERT_GE(p->button_count, 1);
        ASSERT_LE(p->button_count, 24);
        for (int i = 0; i < p->button_count; ++i) {
            // A button's index must equal its position, so that a number stored in a binding can
            // be used directly as a table index.
            EXPECT_EQ(i, p->buttons[i].index);
            EXPECT_TRUE(p->buttons[i].name && p->buttons[i].name[0]);
        }
        // Table and count must agree: a null table goes with a count of zero and a real table with
        // at least one entry.
        EXPECT_EQ(p->pad_modes == nullptr, p->pad_mode_count == 0);
        for (int i = 0; i < p->pad_mode_count; ++i) EXPECT_LE(p->pad_modes[i].button_count, 24);
        EXPECT_EQ(p->screen_kinds == nullptr, p->screen_kind_count == 0);
        for (int i = 0; i < p->screen_kind_count; ++i) EXPECT_NE(p->screen_kinds[i], nullptr);
        ASSERT_GE(p->file_pattern_count, 1);
        for (int i = 0; i < p->file_pattern_count; ++i) EXPECT_EQ(0, strncmp(p->file_patterns[i], "*.", 2));
        if (p->renderer_labels) {
            EXPECT_TRUE(p->renderer_labels[0] && p->renderer_labels[1]);
        }
        // The table is rows times columns long, so the product is zero, and the pointer null, as
        // soon as either is zero.
        EXPECT_EQ(p->gamepad_bind_order == nullptr, p->bind_order_rows * p->bind_order_columns == 0);
        for (int i = 0; i < p->bind_order_rows * p->bind_order_columns; ++i) {
            EXPECT_GE(p->gamepad_bind_order[i], 0);
            EXPECT_LT(p->gamepad_bind_order[i], p->button_count);
        }
        EXPECT_GE(list_length(p->home_panels), 1);
        EXPECT_GE(list_length(p->settings_panels), 1);
        EXPECT_EQ(1, list_length(p->controller_panels));
        // Only bits 0 to 20 may be set in the mask.
        EXPECT_EQ(0u, p->hotkey_mask >> 21);
        EXPECT_EQ(nullptr, p->card_reader);
        EXPECT_EQ(nullptr, p->disc_reader);
        EXPECT_EQ(0, p->start_from_supported);
        // The lookup must lead back to this very row, which also means that no two systems can
        // share a name.
        EXPECT_EQ(p, launcher_profile_for_name(p->system_name));
    }
    for (const char* name : kHotkeyNames) EXPECT_TRUE(name && name[0]);
}

TEST(Profiles, CdiRow) {
    const LauncherSystemProfile& p = kSystemProfileCdi;
    const char* buttons[] = {"Left", "Up", "Right", "Down", "Button 1", "Button 2"};
    ASSERT_EQ(6, p.button_count);
    for (int i = 0; i < 6; ++i) EXPECT_STREQ(buttons[i], p.buttons[i].name);
    EXPECT_EQ(1, p.players);
    EXPECT_EQ(0, p.save_kind);
    EXPECT_EQ(nullptr, p.pad_picture);
    EXPECT_STREQ("*.bin", p.file_patterns[1]);
}

// Counts past their tables, null tables with counts, null texts: creation
// keeps inside every table and text and takes the defaults.
TEST(ModelInit, ExtremeHostStaysInBounds) {
    RecompLauncherCHost host;
    memset(&host, 0, sizeof host);
    // Two rows stand behind a claimed count of 1000, and each has one null text. Creation ends
    // with a single disc, so it stops inside the array instead of trusting the count.
    const RecompLauncherCDisc discs[2] = {{0, nullptr, "a.cue"}, {0, "B", nullptr}};
    host.disc_table = discs;
    host.disc_table_count = 1000;
    host.known_dump_count = 50;
    host.file_pattern_count = 3;
    host.bios_pattern_count = -7;
    host.texture_filter_count = 9;
    host.view_mode_label_count = 40;
    host.layout_label_count = 5;
    host.language_count = 12;
    host.assist_count = 99;
    host.assist_mask_index = 40;
    host.n64_pak_ports = 17;
    host.ff_speed_min = -5;
    host.ff_speed_max = -9;
    host.ff_speed_unit = 5000;
    host.netplay_offered = 1;
    host.netplay_mode_count = 77;
    host.player_count = 1 << 30;
    host.fixed_pad_mode = -3;
    host.display_refresh_hz = -1;
    // The folder part alone has 601 characters. It is expected to leave user_dir empty, since a
    // shortened path would name some other folder.
    std::string config = "/" + std::string(600, 'c') + "/player.cfg";
    host.config_path = config.c_str();
    LauncherSettings settings;
    // Fills every text in the settings without a terminator and gives every 32-bit integer the
    // value 0x7F7F7F7F, far outside any range.
    memset(&settings, 0x7F, sizeof settings);
    LauncherModel* m = new_model();
    launcher_model_init(m, &settings, &host, nullptr);
    EXPECT_STREQ("Unknown Game", m->title);
    EXPECT_STREQ("ROM", m->media_noun);
    EXPECT_EQ(1, m->disc_count);
    EXPECT_EQ(0, m->disc_selected);
    EXPECT_EQ(0, m->known_dump_count);
    EXPECT_EQ(0, m->file_pattern_count);
    EXPECT_EQ(0, m->bios_pattern_count);
    EXPECT_EQ(0, m->texture_filter_count);
    EXPECT_EQ(0, m->view_mode_label_count);
    EXPECT_EQ(0, m->settings.display_layout);
    EXPECT_EQ(0, m->settings.language_index);
    // The count of 99 is cut to 16, while the counts above whose tables are null drop to 0.
    EXPECT_EQ(16, m->assist_count);
    // Index 40 lies beyond the 16 assists that are left, so it becomes -1, meaning no shortcut.
    EXPECT_EQ(-1, m->select_shortcut_index);
    EXPECT_EQ(4, m->pak_ports);
    EXPECT_EQ(2, m->ff_speed_min);
    // The minimum is raised from -5 to 2 first, and the maximum of -9 must not end up below it.
    EXPECT_EQ(2, m->ff_speed_max);
    // A unit of 5000 falls back to 1 rather than to the nearest limit.
    EXPECT_EQ(1, m->ff_speed_unit);
    // The host offers netplay but supplies no callbacks to run it with, so the offer is withdrawn.
    EXPECT_FALSE(m->netplay_offered);
    EXPECT_EQ(0, m->netplay_mode_count);
    EXPECT_EQ(0, m->settings.netplay_mode_index);
    EXPECT_EQ(8, m->player_count);
    EXPECT_EQ(0, m->fixed_pad_mode);
    EXPECT_EQ(6, m->interp_entries);
    EXPECT_STREQ("", m->user_dir);
    // This byte was 0x7F as well, so a zero shows that the settings were put in order up to the
    // very end of the struct.
    EXPECT_EQ('\0', ((const char*)&m->settings)[sizeof m->settings - 1]);
    EXPECT_EQ(50, m->settings.Depth);
    EXPECT_EQ(15, m->settings.Interval);
    for (uint8_t b : m->settings.netplay_match) EXPECT_EQ(0, b);
    EXPECT_EQ(1, m->settings.card_enabled[0]);
    launcher_model_release(m);
    free(m);
}

namespace {

// Counts the calls that creation makes into the host. The callbacks ignore their context pointer
// and write to the one global below.
struct NetplayCalls {
    int name, address, room, announce, pending, notify;
    int announced_size;
};
NetplayCalls g_np;

int np_name(void*, char* out, size_t size) {
    ++g_np.name;
    snprintf(out, size, "%s", "Ann");
    return 1;
}
const char* np_address(void*) {
    ++g_np.address;
    return "10.0.0.2:7777";
}
// Deliberately larger than the eight players a room may have, to show that the answer is limited
// before it is used.
int np_room(void*) {
    ++g_np.room;
    return 12;
}
int np_announce(void*, int size) {
    ++g_np.announce;
    g_np.announced_size = size;
    return 1;
}
int np_pending(void*, char* message, size_t size, int* match_switch, int* delay) {
    ++g_np.pending;
    snprintf(message, size, "%s", "Session waiting");
    *match_switch = 0;
    *delay = 1;
    return 1;
}
// Adds the argument instead of counting calls, so a call with active 0 leaves the sum unchanged.
void np_notify(void*, int active) {
    g_np.notify += active;
}

} // namespace

// Creation asks the host for the name, address and room size, and derives further values from the
// answers; the lobby name, for instance, is built from "Ann".
TEST(ModelInit, NetplayCallbacksAsCreationCallsThem) {
    g_np = NetplayCalls{};
    RecompLauncherCNetplayCallbacks np{};
    np.player_name = np_name;
    np.address_text = np_address;
    np.room_size = np_room;
    np.announce_room_size = np_announce;
    np.session_pending = np_pending;
    np.handoff_notify = np_notify;
    RecompLauncherCHost host;
    launcher_test_host_psx(&host, "");
    host.netplay_offered = 1;
    host.netplay_callbacks = &np;
    host.open_on_netplay = 1;
    LauncherModel* m = new_model();
    launcher_model_init(m, nullptr, &host, nullptr);
    EXPECT_STREQ("Ann", m->settings.netplay_name);
    EXPECT_STREQ("Ann's Lobby", m->host_lobby_name);
    EXPECT_STREQ("10.0.0.2:7777", m->lobby_address);
    EXPECT_EQ(8, m->host_max_players);
    // The host's room size of 12 is cut to 8 first, and it is the cut value that goes back to the
    // host. Announcing 12 would leave the two sides with different sizes.
    EXPECT_EQ(8, g_np.announced_size);
    EXPECT_EQ(3, m->view);
    EXPECT_EQ(1, g_np.notify);
    EXPECT_STREQ("Session waiting", m->netplay_status);
    EXPECT_EQ(6, m->input_delay);
    EXPECT_FALSE(m->rollback);
    EXPECT_STREQ("7777", m->host_port);
    EXPECT_STREQ("Detecting...", m->public_ip);
    EXPECT_STREQ("127.0.0.1", m->np_direct_ip);
    EXPECT_EQ(-1, m->selected_lobby);
    EXPECT_EQ(10, m->input_prediction);
    free(m);
}

namespace {

int g_card_calls;
// Fails for one known path and otherwise reports a card with its first and last block in use. Only
// slot 0 is marked valid, which shows whether the slot number is passed through.
int card_reader(const char* path, RecompLauncherCCardInfo* out, int slot) {
    ++g_card_calls;
    if (strcmp(path, "bad.mcd") == 0) return 0;
    out->valid = slot == 0;
    out->blocks[0] = out->blocks[14] = 1;
    return 1;
}

} // namespace

TEST(ModelInit, CardReaderForEachCardPath) {
    g_card_calls = 0;
    RecompLauncherCHost host;
    launcher_test_host_psx(&host, "");
    host.card_reader = card_reader;
    LauncherSettings settings{};
    strcpy(settings.card_path[0], "a.mcd");
    strcpy(settings.card_path[1], "bad.mcd");
    LauncherModel* m = new_model();
    launcher_model_init(m, &settings, &host, nullptr);
    // One call for each path that is set; the failing card is asked for once as well.
    EXPECT_EQ(2, g_card_calls);
    EXPECT_EQ(1, m->card_info_known[0]);
    EXPECT_EQ(1, m->card_valid[0]);
    // Block 0 gives 0x0001 and block 14 gives 0x4000, together 0x4001.
    EXPECT_EQ(0x4001, m->card_blocks_mask[0]);
    // When the reader fails, the card stays unknown instead of being shown as an empty one.
    EXPECT_EQ(0, m->card_info_known[1]);
    free(m);
}

// Out-of-range settings are not all treated alike: some are moved to the nearest limit, others go
// back to a default. The inputs are chosen so that the two outcomes differ.
TEST(ModelInit, SettingsNormalisedByTheHostsOffers) {
    RecompLauncherCHost host;
    launcher_test_host_snes(&host, "");
    LauncherSettings s{};
    s.window_width = 1000;
    s.VSync = 4;
    s.fmv_filter = 9;
    s.interp_fps = 360;
    s.mouse_sensitivity = 0.0f;
    s.gyro_sensitivity = 9.0f;
    s.RunAhead = 9;
    s.FrameBlend = 5;
    s.LinearFiltering = 3;
    s.sharp_fractional = 1;
    s.record_replay = 1;
    s.rom_patch_enabled = 1;
    s.texture_filter = 7;
    s.ViewMode = 9;
    s.assist_keys[1] = 77;
    LauncherModel* m = new_model();
    launcher_model_init(m, &s, &host, nullptr);
    const LauncherSettings& n = m->settings;
    EXPECT_EQ(1000, n.window_width);  // a width the cycle does not offer is kept
    EXPECT_EQ(4, n.VSync);  // the host also offers VRR
    EXPECT_EQ(4, n.fmv_filter);
    // 360 is not among the targets and becomes 0; a clamp would have given 240.
    EXPECT_EQ(0, n.interp_fps);  // an unknown refresh offers six targets, up to 240
    EXPECT_EQ(1, n.SourceP[0]);
    EXPECT_FLOAT_EQ(0.06f, n.mouse_sensitivity);
    // The input held 0 in this field and in the binding below, yet they come out as 1 and -1, so
    // the mouse values are replaced here and not clamped.
    EXPECT_EQ(1, n.mouse_invert_y);
    EXPECT_EQ(-1, n.mouse_binds[2]);
    EXPECT_FLOAT_EQ(4.0f, n.gyro_sensitivity);
    EXPECT_EQ(4, n.RunAhead);
    EXPECT_EQ(1, n.FrameBlend);
    EXPECT_EQ(1, n.LinearFiltering);
    EXPECT_EQ(0, n.sharp_fractional);
    EXPECT_EQ(1, n.record_replay);
    EXPECT_EQ(0, n.rom_patch_enabled);  // no patch path
    // Filter 7 goes back to 0, whereas ViewMode 9 below is pulled down to 2.
    EXPECT_EQ(0, n.texture_filter);
    EXPECT_EQ(2, n.ViewMode);
    EXPECT_EQ(65, n.assist_keys[0]);  // the host's default fills an empty slot
    EXPECT_EQ(77, n.assist_keys[1]);
    free(m);
}

// Null is accepted by release and by commit, both for the model and for the output. Commit copies
// the settings out and does not depend on what release has given up.
TEST(ModelInit, CommitAndRelease) {
    launcher_model_release(nullptr);
    launcher_model_commit(nullptr, nullptr);
    RecompLauncherCHost host;
    launcher_test_host_cdi(&host, "", nullptr);
    LauncherSettings s{};
    s.Volume = 42;
    LauncherModel* m = new_model();
    launcher_model_init(m, &s, &host, nullptr);
    // The model takes over both arrays and release frees them, so they must come from the C
    // allocator. Release also nulls the pointers and the count, which leaves nothing stale behind.
    m->review_rows = (RecompLauncherCCustomContentDetail*)calloc(3, sizeof *m->review_rows);
    m->submit_rows = (RecompLauncherCCustomContentSubmit*)calloc(3, sizeof *m->submit_rows);
    m->review_count = 3;
    launcher_model_release(m);
    EXPECT_EQ(nullptr, m->review_rows);
    EXPECT_EQ(nullptr, m->submit_rows);
    EXPECT_EQ(0, m->review_count);
    launcher_model_commit(m, nullptr);
    LauncherSettings out{};
    launcher_model_commit(m, &out);
    // The settings are part of the model struct itself, so they can still be read after the
    // release.
    EXPECT_EQ(42, out.Volume);
    EXPECT_EQ(0, memcmp(&out, &m->settings, sizeof out));
    free(m);
}
