// BIOS row, disc set and launch gate on hosts of other consoles, in tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "launcher/model/launcher_bios.h"
#include "launcher/model/launcher_discs.h"
#include "launcher/model/launcher_labels.h"
#include "launcher/model/launcher_launch.h"
#include "launcher/model/launcher_model_init.h"
#include "launcher/model/launcher_profiles.h"
#include "launcher/model/launcher_rom_select.h"
#include "tests/support/launcher_hosts.h"

namespace {

// A BIOS check whose answers the test sets.
struct BiosAnswer {
    // The fields ending in _empty answer a probe with an empty path; the others answer for a
    // picked file. By default both are answered, with ok at 0.
    int answer_empty = 1, ok_empty = 0, not_needed_empty = 0;
    int answer = 1, ok = 0, needs_build = 0;
    std::string message;
    int calls = 0;
};
// The callback gets no user pointer, so its answers live in a global. SetUp resets it, which keeps
// one test's answers out of the next.
BiosAnswer g_bios;

// Counts each call, the empty probe included, and then answers from g_bios. The path must not be
// null, as its first character is read at once. For an empty path needs_build and message are left
// as the caller set them.
int fake_verify_bios(const char* path, RecompLauncherCBiosCheck* r) {
    ++g_bios.calls;
    if (!path[0]) {
        r->ok = g_bios.ok_empty;
        r->not_needed = g_bios.not_needed_empty;
        return g_bios.answer_empty;
    }
    r->ok = g_bios.ok;
    r->needs_build = g_bios.needs_build;
    snprintf(r->message, sizeof r->message, "%s", g_bios.message.c_str());
    return g_bios.answer;
}

// mkdtemp writes the final name over the X's, so the template has to be a writable array. The
// result points into that array and is copied into the returned string before the array goes away.
std::string temp_dir() {
    char tmpl[] = "/tmp/launcher_verify_XXXXXX";
    return mkdtemp(tmpl);
}

// Leaves a file of one byte, replacing what was there. The tests only need it to exist; what
// counts as a usable BIOS is decided by g_bios.
void touch(const std::string& path) {
    FILE* f = fopen(path.c_str(), "wb");
    fputs("x", f);
    fclose(f);
}

// Each test runs inside its own new folder, so relative names such as "bios.bin" and the sidecar
// "bios.cfg" resolve there. Init is not part of SetUp: a test first changes the host or g_bios,
// then calls init(), which already probes the BIOS.
struct VerifyTest : ::testing::Test {
    void SetUp() override {
        dir = temp_dir();
        // With a null buffer getcwd allocates the string itself, which is why TearDown frees it,
        // after the last chdir that needs it.
        old_cwd = getcwd(nullptr, 0);
        ASSERT_EQ(0, chdir(dir.c_str()));
        g_bios = BiosAnswer{};
        launcher_test_host_psx(&host, "");
        host.verify_bios = fake_verify_bios;
        // Zero-filled memory gives each field a known start before launcher_model_init runs;
        // free() in TearDown matches calloc.
        model = (LauncherModel*)calloc(1, sizeof(LauncherModel));
    }
    void TearDown() override {
        free(model);
        ASSERT_EQ(0, chdir(old_cwd));
        free(old_cwd);
    }
    // Tests call this again after changing the host, or to start over from a fresh state on the
    // same model.
    void init() { launcher_model_init(model, nullptr, &host, nullptr); }
    std::string dir;
    char* old_cwd = nullptr;
    RecompLauncherCHost host;
    LauncherModel* model = nullptr;
};

} // namespace

// With no callback the empty path means the built-in OpenBIOS, and a given path is judged only by
// whether a regular file is there.
TEST_F(VerifyTest, EvaluationWithoutCallbacks) {
    host.verify_bios = nullptr;
    init();
    EXPECT_TRUE(model->bios_ok);
    EXPECT_STREQ("Using OpenBIOS.", model->bios_message);
    touch(dir + "/bios.bin");
    // A relative pick is stored in absolute form: "bios.bin" becomes the test folder plus
    // "/bios.bin".
    launcher_model_set_bios_path(model, "bios.bin");
    EXPECT_EQ(dir + "/bios.bin", std::string(model->settings.bios_path));
    EXPECT_TRUE(model->bios_ok);
    launcher_model_set_bios_path(model, (dir + "/gone.bin").c_str());
    EXPECT_FALSE(model->bios_ok);
    EXPECT_STREQ("BIOS file not found.", model->bios_message);
    launcher_model_set_bios_path(model, dir.c_str());  // a folder is no file
    EXPECT_FALSE(model->bios_ok);
}

// A pick can end in three ways: held for confirmation when a build is needed, refused, or taken at
// once. The steps build on each other, so the setting is still empty when the refusal is tried.
TEST_F(VerifyTest, PickOutcomes) {
    init();
    touch(dir + "/retail.bin");
    g_bios.ok = 1;
    // Usable but not built in: the path waits in bios_pending_path and the setting stays untouched
    // until the user answers.
    g_bios.needs_build = 1;
    launcher_model_request_bios_path(model, "retail.bin");
    EXPECT_TRUE(model->bios_confirm_open);
    EXPECT_EQ(dir + "/retail.bin", std::string(model->bios_pending_path));
    EXPECT_STREQ("", model->settings.bios_path);
    EXPECT_STREQ("This retail BIOS is not compiled into the current build. Generate & rebuild to add it (or Use "
                 "OpenBIOS).",
                 model->bios_message);
    // Accepted without BIOS preparation: the previous BIOS comes back.
    launcher_model_bios_confirm_accept(model);
    EXPECT_STREQ("", model->settings.bios_path);
    EXPECT_FALSE(model->bios_switched);

    // The reset answers leave ok at 0, which is a refusal. As the callback gives no message, the
    // model has to supply its own text.
    g_bios = BiosAnswer{};
    g_bios.message = "";
    // The sidecar is planted beforehand: the refusal must leave an existing one in place, which
    // the access call below checks.
    touch(dir + "/bios.cfg");
    launcher_model_request_bios_path(model, "retail.bin");
    EXPECT_TRUE(model->bios_refused);
    EXPECT_STREQ("That file is not a usable BIOS.", model->bios_message);
    EXPECT_EQ(0, access("bios.cfg", F_OK));  // a refusal writes no sidecar

    g_bios.ok = 1;
    launcher_model_request_bios_path(model, "retail.bin");
    EXPECT_TRUE(model->bios_ok);
    // The count is taken after the accepted pick. The same path must leave it unchanged, while a
    // different one only has to raise it, since the number of calls per pick is not fixed here.
    int calls = g_bios.calls;
    touch(dir + "/RETAIL.BIN");
    launcher_model_request_bios_path(model, "retail.bin");
    EXPECT_EQ(calls, g_bios.calls);  // the same file again: nothing asked
    launcher_model_request_bios_path(model, "RETAIL.BIN");
    EXPECT_GT(g_bios.calls, calls);  // another file on Linux
}

// During setup a BIOS that needs a build is switched in without the confirmation dialog. The one
// in use before the first switch is remembered, and no sidecar is written.
TEST_F(VerifyTest, SwitchInDuringSetupAndCancel) {
    init();
    touch(dir + "/first.bin");
    g_bios.ok = 1;
    launcher_model_request_bios_path(model, "first.bin");
    // The pick before setup may have written the sidecar. Removing it lets the later access call
    // prove that the picks during setup wrote none.
    unlink("bios.cfg");
    model->setup_active = 1;
    g_bios.needs_build = 1;
    touch(dir + "/a.bin");
    touch(dir + "/b.bin");
    launcher_model_request_bios_path(model, "a.bin");
    // A second pick in a row must not overwrite the remembered BIOS: bios_previous_path stays at
    // first.bin and does not move on to a.bin.
    launcher_model_request_bios_path(model, "b.bin");
    EXPECT_EQ(dir + "/b.bin", std::string(model->settings.bios_path));
    EXPECT_EQ(dir + "/first.bin", std::string(model->bios_previous_path));
    EXPECT_FALSE(model->bios_confirm_open);
    EXPECT_NE(0, access("bios.cfg", F_OK));
    model->setup_active = 0;
    // The dialog is set up by hand as if opened from setup; cancelling it has to lead back there.
    model->bios_confirm_from_setup = 1;
    model->bios_confirm_open = 1;
    launcher_model_bios_confirm_cancel(model);
    EXPECT_TRUE(model->setup_active);
    EXPECT_FALSE(model->bios_confirm_open);
}

TEST_F(VerifyTest, UnansweredEmptyProbeKeepsTheBuiltInBios) {
    // This has to be set before init(), which sends the empty probe. A return of 0 means the
    // callback gave no verdict: the message reports the failure, yet builtin_bios stays set.
    g_bios.answer_empty = 0;
    init();
    EXPECT_TRUE(model->builtin_bios);
    EXPECT_STREQ("BIOS verification failed.", model->bios_message);
    g_bios.answer_empty = 1;
    g_bios.not_needed_empty = 1;
    // The refresh asks again. not_needed is enough for bios_ok although ok_empty is still 0, and
    // the BIOS then no longer applies.
    launcher_model_refresh_bios_status(model);
    EXPECT_TRUE(model->bios_ok);
    EXPECT_TRUE(model->bios_not_needed);
    EXPECT_FALSE(launcher_model_bios_applies(model));
}

// Siblings are found by changing the disc number in the file name and looking for that file. A
// picked image is then matched to a disc by its path first and by its stem second.
TEST_F(VerifyTest, SiblingDiscsAndMatching) {
    // The source's spelling is kept; "Disc 12" is not "Disc 1" followed by 2.
    std::string one = dir + "/Saga Disc 12 (DISC 1).cue", two = dir + "/Saga Disc 12 (DISC 2).cue";
    touch(one);
    touch(two);
    // With no label in the table the model makes one from the number, "Disc 2"; the last column
    // comes back as the suggested name. The host holds a pointer to this array, so it must outlive
    // the calls that use it.
    RecompLauncherCDisc table[2] = {{1, nullptr, "x1"}, {2, nullptr, "x2"}};
    host.disc_table = table;
    host.disc_table_count = 2;
    init();
    ASSERT_EQ(2, model->disc_count);
    // Slots count from 0 while disc numbers count from 1. Only slot 0 is filled here, so the
    // autofill reports one new path, for slot 1.
    launcher_model_set_disc_path(model, 0, one.c_str());
    EXPECT_EQ(1, launcher_model_autofill_sibling_discs(model));
    EXPECT_EQ(two, std::string(launcher_model_disc_path(model, 1)));
    EXPECT_STREQ("Disc 2", launcher_model_disc_label(model, 1));
    EXPECT_STREQ("x2", launcher_model_disc_suggested_name(model, 1));

    // The image of disc 2 by its path key makes it current.
    launcher_model_set_rom(model, two.c_str());
    EXPECT_EQ(1, model->disc_selected);
    // The setting stores the disc number, 2, and not the slot index, 1.
    EXPECT_EQ(2, model->settings.last_disc);

    // A stem two discs share picks neither.
    RecompLauncherCDisc same_stem[2] = {{1, nullptr, "/a/game.cue"}, {2, nullptr, "/b/game.cue"}};
    host.disc_table = same_stem;
    init();
    // Slot 1 is chosen beforehand so that an unchanged selection can be told from one that fell
    // back to 0. The image then goes into the selected slot.
    model->disc_selected = 1;
    touch(dir + "/game.cue");
    launcher_model_set_rom(model, (dir + "/game.cue").c_str());
    EXPECT_EQ(1, model->disc_selected);
    EXPECT_EQ(dir + "/game.cue", std::string(model->disc_paths[1]));

    RecompLauncherCDisc single[1] = {{0, nullptr, "only.cue"}};
    host.disc_table = single;
    // The count has to shrink with the table, which now has one entry. A single disc has no
    // siblings, so nothing is filled.
    host.disc_table_count = 1;
    init();
    EXPECT_EQ(0, launcher_model_autofill_sibling_discs(model));
}

// A reveal answers true twice for the same text and then false, until the text or its seen mark
// changes. The disc note follows the same pattern as the setup error.
TEST_F(VerifyTest, RevealsAndScroll) {
    init();
    snprintf(model->job_error, sizeof model->job_error, "%s", "boom");
    EXPECT_TRUE(launcher_model_setup_error_reveal(model));
    EXPECT_TRUE(launcher_model_setup_error_reveal(model));
    EXPECT_FALSE(launcher_model_setup_error_reveal(model));
    model->setup_error_seen[0] = '\0';  // a new job clears it: the same text is revealed again
    EXPECT_TRUE(launcher_model_setup_error_reveal(model));

    model->image_loaded = 1;
    model->disc_check.serial_verdict = 2;
    snprintf(model->disc_check.serial, sizeof model->disc_check.serial, "%s", "SLUS-1");
    snprintf(model->disc_check.expected_serial, sizeof model->disc_check.expected_serial, "%s", "SLUS-2");
    EXPECT_TRUE(launcher_model_disc_note_reveal(model));
    EXPECT_TRUE(launcher_model_disc_note_reveal(model));
    EXPECT_FALSE(launcher_model_disc_note_reveal(model));
    char note[256];
    int is_error = 0;
    EXPECT_STREQ("This disc is SLUS-1. This build needs SLUS-2.", launcher_model_disc_note(model, note, sizeof note, &is_error));
    EXPECT_EQ(1, is_error);
    // With no serial read from the disc the note changes its wording but still names the expected
    // one. The error flag is optional, so null is passed for it.
    model->disc_check.serial[0] = '\0';
    EXPECT_STREQ("No serial was found on this disc. This build needs SLUS-2.",
                 launcher_model_disc_note(model, note, sizeof note, nullptr));

    // Row one moves just far enough: 150 + 10 - 120 = 40. In row two that sum would be 190 and
    // push the start at 100 out of sight, so it stops at 100 - 10 - 0 = 90. Row three goes back, 5
    // - 2 - 10 = -7. Row four already fits with its margin, so it gives 0.
    const struct {
        float a, b, c, d, e, want;
    } scroll[] = {{100, 150, 0, 120, 10, 40}, {100, 300, 0, 120, 10, 90}, {5, 20, 10, 120, 2, -7}, {20, 30, 0, 120, 5, 0}};
    for (const auto& s : scroll) EXPECT_FLOAT_EQ(s.want, launcher_model_scroll_into_view(s.a, s.b, s.c, s.d, s.e));
}

// Two requests before the first frame must still give a single launch, however many frames are
// polled. After a finish with 1, a further request must leave the state at 3.
TEST_F(VerifyTest, LaunchTickAndViews) {
    init();
    launcher_model_launch_request(model);
    launcher_model_launch_request(model);
    int launches = 0;
    for (int frame = 0; frame < 5; ++frame)
        if (launcher_model_launch_due(model)) {
            ++launches;
            launcher_model_launch_finish(model, 1);
        }
    EXPECT_EQ(1, launches);
    launcher_model_launch_request(model);
    EXPECT_EQ(3, model->launch_state);

    init();
    launcher_model_launch_request(model);
    // A pending exit holds the launch back: it never falls due, yet it stays announced until it is
    // finished with 0.
    model->exit_request = 2;
    for (int frame = 0; frame < 4; ++frame) EXPECT_FALSE(launcher_model_launch_due(model));
    EXPECT_TRUE(launcher_model_launch_announced(model));
    launcher_model_launch_finish(model, 0);
    EXPECT_FALSE(launcher_model_launch_announced(model));

    init();
    launcher_model_set_view(model, 3);
    model->lobby_room_open = 1;
    // Entering view 7 closes an open lobby room. Leaving it for view 3, as tried next, keeps the
    // room open.
    launcher_model_set_view(model, 7);
    EXPECT_FALSE(model->lobby_room_open);
    model->lobby_room_open = 1;
    launcher_model_set_view(model, 3);
    EXPECT_TRUE(model->lobby_room_open);
    launcher_model_set_view(model, 11);
    launcher_model_set_view(model, 10);  // no custom content offered
    // Both requests are ignored: 11 lies past the last view name and 10 is not on offer, so the
    // earlier view 3 remains.
    EXPECT_EQ(3, model->view);
    // The tab is clamped to 0..7, so 9 becomes 7 and -1 becomes 0, and the view switches to 2. A
    // null model is ignored.
    launcher_model_open_config(model, 9);
    EXPECT_EQ(7, model->controller_tab);
    EXPECT_EQ(2, model->view);
    launcher_model_open_config(model, -1);
    EXPECT_EQ(0, model->controller_tab);
    launcher_model_open_config(nullptr, 1);
    EXPECT_STREQ("Custom Content", kViewNames[10]);
}

TEST_F(VerifyTest, SetupGates) {
    init();
    model->profile = &kSystemProfileSnes;  // no verified media: mods open without an image
    EXPECT_TRUE(launcher_model_can_open_mods(model));
    model->profile = &kSystemProfilePsx;
    EXPECT_FALSE(launcher_model_can_open_mods(model));

    // These are the fields set before setup may finish: a loaded image, a good BIOS and disc
    // status 1. Once preparation is required, prepare_done is needed on top.
    model->image_loaded = 1;
    snprintf(model->image_path, sizeof model->image_path, "%s", "game.cue");
    model->bios_ok = 1;
    model->disc_check.status = 1;
    EXPECT_TRUE(launcher_model_can_finish_setup(model));
    model->prepare_required = 1;
    EXPECT_FALSE(launcher_model_can_finish_setup(model));
    model->prepare_done = 1;
    EXPECT_TRUE(launcher_model_can_finish_setup(model));

    // An update pending: init leaves toolchain_ready clear. Keeping the
    // installed pack needs one installed, and passes the step.
    model->toolchain_offered = 1;
    model->toolchain_ready = 0;
    model->toolchain_update_available = 1;
    EXPECT_FALSE(launcher_model_can_advance_toolchain(model));
    // No pack is installed yet, so there is nothing to keep and the skip has to do nothing.
    launcher_model_skip_toolchain_update(model);
    EXPECT_EQ(0, model->toolchain_update_skipped);
    model->toolchain_installed = 1;
    launcher_model_skip_toolchain_update(model);
    EXPECT_EQ(1, model->toolchain_update_skipped);
    EXPECT_EQ(1, model->toolchain_ready);
    EXPECT_TRUE(launcher_model_can_advance_toolchain(model));
    EXPECT_EQ(1, model->setup_step);

    model->bios_prepare_offered = 1;
    model->bios_used = 1;
    model->bios_needs_build = 1;
    snprintf(model->settings.bios_path, sizeof model->settings.bios_path, "%s", "/b/retail.bin");
    // The blockers are reported in a fixed order, and clearing one uncovers the next: a running
    // job, no prepare callback, an image without a measured size, a refused disc. Null at the end
    // means nothing blocks.
    model->prepare_running = 1;
    EXPECT_STREQ("Wait for the current job to finish", launcher_model_setup_bios_regen_blocker(model));
    model->prepare_running = 0;
    EXPECT_STREQ("Generate is unavailable (project/SDK not found)", launcher_model_setup_bios_regen_blocker(model));
    model->prepare_disc = [](void*, const char*, char*, size_t, char*, size_t) { return 1; };
    // "--" stands for an image whose size is not known. It counts as no image even though
    // image_loaded is still 1.
    snprintf(model->image_size_text, sizeof model->image_size_text, "%s", "--");
    EXPECT_STREQ("Select a disc image first", launcher_model_setup_bios_regen_blocker(model));
    snprintf(model->image_size_text, sizeof model->image_size_text, "%s", "1 MB");
    model->disc_check.status = 3;
    EXPECT_STREQ("Disc image not accepted", launcher_model_setup_bios_regen_blocker(model));
    model->disc_check.status = 1;
    EXPECT_EQ(nullptr, launcher_model_setup_bios_regen_blocker(model));
    EXPECT_TRUE(launcher_model_can_start_bios_regen(model));
    EXPECT_STREQ("Prepare BIOS", launcher_model_bios_prepare_button(nullptr));
}

namespace {
// Starts at -1, which is no view used here, so a callback that never ran would show.
int g_seen_view = -1, g_seen_previous = -1;
// Reads the model's view while the switch is under way. It can only see the old view if it is
// called before the model changes.
int view_changed(void*, int view, LauncherModel* m) {
    g_seen_view = view;
    g_seen_previous = m->view;
    return 0;
}
} // namespace

// While cartridges are shared the netplay table hears of every switch first.
TEST_F(VerifyTest, SharedCartridgesHearOfViewSwitches) {
    RecompLauncherCNetplayCallbacks np{};
    np.view_changed = view_changed;
    RecompLauncherCCartridgeShare share{};
    share.enabled = 1;
    // The switch is reported only with sharing enabled, so the share, the offer and the callbacks
    // are all set before init(). Both structs are locals that the host merely points to.
    host.netplay_offered = 1;
    host.netplay_callbacks = &np;
    host.cart_share = &share;
    init();
    // Values other than 0 let the test see that entering view 7 clears the second chat mark and
    // the side tab.
    model->lobby_chat_mark[0] = model->lobby_chat_mark[1] = 5;
    model->lobby_side_tab = 1;
    launcher_model_set_view(model, 7);
    EXPECT_EQ(7, g_seen_view);
    EXPECT_EQ(0, g_seen_previous);
    EXPECT_EQ(0, model->lobby_chat_mark[1]);
    EXPECT_EQ(0, model->lobby_side_tab);
    EXPECT_TRUE(model->netplay_notified);
    launcher_model_set_view(model, 0);
    EXPECT_FALSE(model->netplay_notified);
}

// Each check of the launch gate refuses on its own.
TEST_F(VerifyTest, LaunchCheckRows) {
    host.verify_bios = nullptr;
    init();
    // Puts the model into a state that may launch. It has to run before each row, or the damage of
    // the previous row would refuse the launch and hide the check under test.
    auto ready = [&] {
        model->image_loaded = 1;
        snprintf(model->image_size_text, sizeof model->image_size_text, "%s", "1 MB");
        model->disc_check.status = 1;
        model->bios_ok = 1;
        model->prepare_running = 0;
        model->settings.rom_patch_enabled = 0;
        model->content_status.state = 0;
    };
    ready();
    // If this state could not launch, each row below would pass without proving anything, so the
    // test stops here.
    ASSERT_TRUE(launcher_model_can_launch(model));
    EXPECT_FALSE(launcher_model_can_launch(nullptr));
    // Each row spoils one condition through a lambda without captures, which converts to a plain
    // function pointer. The size 3 for the unmeasured image is room for "--" and its terminator.
    const struct {
        const char* name;
        void (*spoil)(LauncherModel*);
    } rows[] = {
        {"no image", [](LauncherModel* m) { m->image_loaded = 0; }},
        {"unmeasured image", [](LauncherModel* m) { snprintf(m->image_size_text, 3, "--"); }},
        {"patch without file", [](LauncherModel* m) { m->rom_patch_offered = 1; m->settings.rom_patch_enabled = 1; }},
        {"disc not checked", [](LauncherModel* m) { m->disc_check.status = 0; }},
        {"disc refused", [](LauncherModel* m) { m->disc_check.status = 3; }},
        {"BIOS missing", [](LauncherModel* m) { m->bios_ok = 0; }},
        {"job running", [](LauncherModel* m) { m->prepare_running = 1; }},
    };
    for (const auto& row : rows) {
        ready();
        row.spoil(model);
        EXPECT_FALSE(launcher_model_can_launch(model)) << row.name;
    }
}
