// The first-run setup wizard in the headless fixture: header, wording,
// numbering, the build-tools step, the media step, finishing, and the CD-i
// host for which it never opens.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include "launcher/model/launcher_discs.h"
#include "launcher/model/launcher_model_init.h"
#include "launcher/model/launcher_sidecars.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/launcher_setup_wizard.h"
#include "launcher/ui/ui_items.h"
#include "launcher/ui/ui_shared.h"
#include "tests/support/env_var.h"
#include "tests/support/launcher_hosts.h"
#include "tests/support/scratch_dir.h"
#include "tests/ui/imgui_headless.h"

namespace {

// Never does any work: the tests need prepare_disc to be non-null and set the outcome, such as
// prepare_done, on the model themselves.
int prepare_stub(void*, const char*, char*, size_t, char*, size_t) {
    return 0;
}

const RecompLauncherCDisc kTwoDiscs[] = {{1, "Disc 1", "Game (Disc 1).cue"}, {2, "Disc 2", "Game (Disc 2).cue"}};

// A model of the named test host in setup mode with the wizard open; the
// sidecars a finished setup writes land in the scratch folder.
struct Wiz {
    // Declared first so that it is destroyed last, after the destructor body has left the folder.
    ScratchDir dir;
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    LauncherTheme th;
    // A writable copy of the model's profile, so that a test can change verify_media or console_id
    // without touching the profile the model was given.
    LauncherSystemProfile prof{};
    // Programs looked up through PATH are not found here, so a Browse click ends in the built-in
    // picker, which the tests can drive through builtin_picker_finish.
    EnvVar no_dialogs{"PATH", "/nonexistent"};
    char cwd[1024] = {};

    // The order matters: the working folder and the executable path move to the scratch folder
    // before the model is built, and the model fields are overwritten only after
    // launcher_model_init has filled them.
    explicit Wiz(const char* name = "snes", const std::function<void(RecompLauncherCHost&)>& edit = nullptr) {
        EXPECT_NE(getcwd(cwd, sizeof cwd), nullptr);
        EXPECT_EQ(chdir(dir.path().c_str()), 0);
        lm_set_executable_path(dir.file("player").c_str());
        RecompLauncherCHost host;
        LauncherTestPrefs prefs{};
        EXPECT_TRUE(launcher_test_host_by_name(name, &host, nullptr, &prefs));
        // The CD-i host keeps its own setup_mode, which SetupCdi expects to be 0.
        if (strcmp(name, "cdi") != 0) {
            host.setup_mode = 1;
            host.bios_prepare_offered = 1;
        }
        // Runs after the defaults and before the model is built, so an edit can override them and
        // still reach the model.
        if (edit) edit(host);
        launcher_model_init(m.get(), nullptr, &host, nullptr);
        launcher_theme_for_game(&th, "snes");
        g_th = &th;
        if (m->profile) prof = *m->profile;
        m->profile = &prof;
        // Gives each test the same start whatever the host produced: wizard open, no built-in
        // BIOS, and no BIOS accepted yet.
        m->setup_active = 1;
        m->builtin_bios = 0;
        m->bios_ok = 0;
        // The picker state is global. It is reset here and in the destructor so that a picker left
        // open by one test does not show up in the next.
        g_picker = BuiltinPickerState{};
    }
    ~Wiz() {
        g_picker = BuiltinPickerState{};
        lm_set_executable_path(nullptr);
        EXPECT_EQ(chdir(cwd), 0);
    }
    // Sets the fields directly, so the path need not exist. The size text matters: "--" is how
    // UnreadableImageIsNeededAndBlocksGenerate makes an image count as unreadable.
    void image(const char* path, const char* size = "1.0 MB") {
        m->image_chosen = m->image_loaded = 1;
        snprintf(m->image_path, sizeof m->image_path, "%s", path);
        snprintf(m->image_size_text, sizeof m->image_size_text, "%s", size);
    }
    void ready() { // a BIOS that checks and a readable image
        m->bios_ok = 1;
        m->bios_needs_build = 0;
        image(dir.write("game.sfc", "x").c_str());
    }
    // The closure holds this, so the Wiz must outlive the frames drawn with it and must not be
    // moved.
    std::function<void()> body() {
        return [this] { draw_setup_wizard_modal(m.get(), th); };
    }
};

// The result is a reference to the wizard's own view, which later frames may change; copy out a
// value that must survive another draw. In these tests step 0 means nothing shown, 1 the build
// tools, 2 the media, 3 a running job and 4 the built-in picker.
const SetupWizardView& draw(ImguiHeadless& gui, Wiz& w, int frames = 2) {
    gui.frames(frames, w.body());
    EXPECT_TRUE(gui.stacks_empty());
    return setup_wizard_view();
}

// A click on a named item once the popup has settled, and the frame after
// the click that shows its effect.
void click(ImguiHeadless& gui, Wiz& w, const char* name) {
    gui.frames(3, w.body());
    UiNamedItem it;
    // A failed ASSERT leaves this helper only; the calling test goes on without the click.
    ASSERT_TRUE(ui_item_find(name, &it)) << name;
    gui.mouse_move(it.x + it.w / 2, it.y + it.h / 2);
    gui.frame(w.body());
    // Press and release go in separate frames because ImGui buttons by default react to a release
    // that follows a press on the same item.
    gui.mouse_button(0, true);
    gui.frame(w.body());
    gui.mouse_button(0, false);
    gui.frame(w.body());
    gui.frame(w.body());
}

// The popup of this title is open and was drawn in the last frame.
bool popup_open(const char* title) {
    // ImGui can keep a stack entry whose window has not been begun yet, so both the pointer and
    // Active are checked before the name.
    for (const ImGuiPopupData& p : GImGui->OpenPopupStack)
        if (p.Window && p.Window->Active && strcmp(p.Window->Name, title) == 0) return true;
    return false;
}

bool tooltip_drawn(ImguiHeadless& gui) {
    // Windows stay in the context's list after they stop being drawn; Active tells the ones in use
    // now.
    for (ImGuiWindow* win : gui.context()->Windows)
        if (win->Active && (win->Flags & ImGuiWindowFlags_Tooltip)) return true;
    return false;
}

// --- header, wording, numbering

TEST(SetupHeader, SixRowsOfConfirmPrepareAndRegen) {
    // The first three fields are inputs, the last two the expected result. A BIOS that needs a
    // build gives kind 1 in each of its rows, but the regen row is hidden when a prepare callback
    // exists and preparing is required, as in {false, true, true, 1, false}. Without a build, kind
    // is 0 for confirm-only and 2 otherwise.
    struct Row {
        bool confirm, prepare, regen;
        int kind;
        bool regen_on;
    } rows[] = {
        {true, true, false, 0, false},  {true, true, true, 1, true},    {false, true, true, 1, false},
        {false, true, false, 2, false}, {false, false, true, 1, true},  {false, false, false, 2, false},
    };
    for (const Row& r : rows) {
        Wiz w;
        w.m->prepare_disc = r.prepare ? prepare_stub : nullptr;
        // Confirm-only needs a prepare callback; without one the host asks for the prepare step instead.
        w.m->prepare_required = !r.confirm;
        w.m->bios_needs_build = r.regen;
        snprintf(w.m->settings.bios_path, sizeof w.m->settings.bios_path, "%s", r.regen ? "retail.bin" : "");
        const SetupHeader h = setup_header(w.m.get());
        EXPECT_EQ(h.kind, r.kind) << r.confirm << r.prepare << r.regen;
        EXPECT_EQ(h.regen, r.regen_on) << r.confirm << r.prepare << r.regen;
        ImguiHeadless gui;
        EXPECT_EQ(draw(gui, w).regen_row, r.regen_on);
    }
    Wiz w;
    w.m->prepare_disc = prepare_stub;
    EXPECT_EQ(setup_header(w.m.get()).title, "Confirm BIOS and ROM");
    w.m->bios_used = 0;
    EXPECT_EQ(setup_header(w.m.get()).title, "Confirm ROM");
}

// An unmatched name and a null one both fall back to the general wording. Letter case varies
// across the names on purpose of the lookup: "psx" and "PlayStation 2" lead to the same texts.
TEST(SetupWording, SystemNamesAndTheirBiosTexts) {
    const struct {
        const char* name;
        SetupWording w;
    } cases[] = {{"PlayStation 2", SETUP_PSX}, {"psx", SETUP_PSX},          {"GBA", SETUP_GBA},
                 {"Super Nintendo", SETUP_SNES}, {"PHILIPS CD-I", SETUP_GENERAL}, {nullptr, SETUP_GENERAL}};
    for (const auto& c : cases) EXPECT_EQ(setup_wording(c.name), c.w) << (c.name ? c.name : "null");
    EXPECT_STREQ(setup_bios_texts(SETUP_PSX, true).heading, "1. PlayStation BIOS (optional)");
    EXPECT_STREQ(setup_bios_texts(SETUP_PSX, true).placeholder, "OpenBIOS");
    EXPECT_STREQ(setup_bios_texts(SETUP_PSX, false).heading, "1. PlayStation BIOS");
    EXPECT_STREQ(setup_bios_texts(SETUP_GBA, false).heading, "1. GBA BIOS (required)");
    EXPECT_NE(std::string(setup_bios_texts(SETUP_GBA, false).hint).find("300c20df"), std::string::npos);
    EXPECT_STREQ(setup_bios_texts(SETUP_GBA, false).pick_title, "Select GBA BIOS (gba_bios.bin)");
    EXPECT_STREQ(setup_bios_texts(SETUP_SNES, false).heading, "1. BIOS");
    EXPECT_STREQ(setup_bios_texts(SETUP_GENERAL, false).hint, "Browse for a BIOS image required by this console.");
}

// Each missing value has its own fallback: a null title reads "this game", an empty noun reads
// "ROM", and a null system name is left out of the sentence.
TEST(SetupWording, NullTitleAndNounAndTheSetupNotes) {
    Wiz w;
    w.m->title = nullptr;
    w.m->media_noun = "";
    w.m->system_name = nullptr;
    const SetupHeader h = setup_header(w.m.get());
    EXPECT_EQ(h.title, "Setup required");
    EXPECT_EQ(h.note, "this game needs a BIOS image and a playable ROM before you can launch. Pick both below (you "
                      "must legally own these dumps).");
    w.m->system_name = "SUPER NINTENDO";
    // rfind with position 0 can match only at the start, so this is a prefix test. The upper-case
    // system name comes back in the wording's own spelling.
    EXPECT_EQ(setup_header(w.m.get()).note.rfind("this game needs a playable Super Nintendo ROM", 0), 0u);
    w.m->bios_used = 0;
    w.m->system_name = "PHILIPS CD-I";
    EXPECT_EQ(setup_header(w.m.get()).note.rfind("this game needs a playable ROM before you can launch.", 0), 0u);
}

// The numbers are not fixed: without a BIOS section the images move from 2 to 1 and the convert
// step from 3 to 2.
TEST(SetupNumbering, ImagesAndGenerateFollowTheBios) {
    for (int bios : {0, 1}) {
        Wiz w;
        w.m->bios_used = bios;
        w.m->prepare_disc = prepare_stub;
        w.m->prepare_required = 1;
        ImguiHeadless gui;
        const SetupWizardView& v = draw(gui, w);
        EXPECT_EQ(v.step, 2);
        EXPECT_EQ(v.bios_heading, bios ? "1. BIOS" : "");
        EXPECT_EQ(v.images_heading, bios ? "2. ROM image" : "1. ROM image");
        EXPECT_EQ(v.generate_title, bios ? "3. Convert raw dump (optional)" : "2. Convert raw dump (optional)");
    }
}

// --- the build-tools step

struct ToolsWiz : Wiz {
    // Tools that are offered as a step but not ready make the wizard open on step 1 instead of the
    // media step.
    ToolsWiz() {
        m->toolchain_offered = m->toolchain_step = 1;
        m->toolchain_ready = 0;
    }
};

TEST(SetupTools, InstallVariantNextWaitsForDownloadOrZip) {
    ToolsWiz w;
    ImguiHeadless gui;
    const SetupWizardView& v = draw(gui, w);
    EXPECT_EQ(v.step, 1);
    EXPECT_FALSE(v.update_variant);
    EXPECT_FALSE(v.version_line);
    EXPECT_FALSE(v.next_enabled);
    EXPECT_TRUE(popup_open("First-run setup"));
    EXPECT_EQ(GImGui->OpenPopupStack.Size, 1); // no popup opened inside it
    // Hovered while disabled: its tooltip shows.
    UiNamedItem next;
    ASSERT_TRUE(ui_item_find("setup.next", &next));
    gui.mouse_move(next.x + 10, next.y + 10);
    // Thirty frames with the pointer at rest leave room for a hover delay before the tooltip.
    draw(gui, w, 30);
    EXPECT_TRUE(tooltip_drawn(gui));

    // A zip from the browser, which opens inside the wizard at 720.
    click(gui, w, "setup.zip_browse");
    draw(gui, w);
    EXPECT_EQ(setup_wizard_view().step, 4);
    EXPECT_TRUE(g_picker.in_wizard);
    ImGuiWindow* popup = ImGui::FindWindowByName("First-run setup");
    ASSERT_NE(popup, nullptr);
    EXPECT_FLOAT_EQ(popup->Size.x, 720.0f);
    // A path of 600 bytes ending in two-byte characters is cut at one.
    std::string longer = "/" + std::string(509, 'z') + "\xC3\xA9\xC3\xA9\xC3\xA9" + std::string(86, 'q') + ".zip";
    // Planted so that the last check proves a successful pick clears an earlier error.
    snprintf(w.m->job_error, sizeof w.m->job_error, "%s", "old error");
    builtin_picker_finish(longer.c_str());
    draw(gui, w);
    EXPECT_EQ(setup_wizard_view().step, 1);
    EXPECT_TRUE(setup_wizard_view().next_enabled);
    // The slash and 509 letters fill 510 bytes, so the first two-byte character starts at offset
    // 510. Keeping 511 bytes would leave half of it; the stored path ends before it.
    EXPECT_EQ(std::string(w.m->toolchain_zip_path), longer.substr(0, 510));
    EXPECT_STREQ(w.m->job_error, "");
}

TEST(SetupTools, CancelledZipPickChangesNothing) {
    ToolsWiz w;
    ImguiHeadless gui;
    click(gui, w, "setup.zip_browse");
    // A null path is how the picker reports a cancel.
    builtin_picker_finish(nullptr);
    draw(gui, w);
    EXPECT_STREQ(w.m->toolchain_zip_path, "");
    EXPECT_FALSE(setup_wizard_view().next_enabled);
}

TEST(SetupTools, AutoDownloadOnClearsTheErrorOffKeepsIt) {
    ToolsWiz w;
    ImguiHeadless gui;
    snprintf(w.m->job_error, sizeof w.m->job_error, "%s", "Toolchain install failed.");
    click(gui, w, "setup.auto_download");
    EXPECT_EQ(w.m->toolchain_auto_download, 1);
    EXPECT_STREQ(w.m->job_error, "");
    EXPECT_TRUE(setup_wizard_view().next_enabled);
    // Set again because the first click cleared it; the second click turns the option off and must
    // leave the message alone.
    snprintf(w.m->job_error, sizeof w.m->job_error, "%s", "Toolchain install failed.");
    click(gui, w, "setup.auto_download");
    EXPECT_EQ(w.m->toolchain_auto_download, 0);
    EXPECT_STREQ(w.m->job_error, "Toolchain install failed.");
}

TEST(SetupTools, UpdateVariantSkipGoesToTheMediaStep) {
    ToolsWiz w;
    // An installed toolchain with an update pending selects the update variant, while
    // toolchain_ready is still 0 and keeps the wizard on this step.
    w.m->toolchain_installed = w.m->toolchain_update_available = 1;
    snprintf(w.m->toolchain_installed_version, sizeof w.m->toolchain_installed_version, "%s", "v1.2");
    ImguiHeadless gui;
    const SetupWizardView& v = draw(gui, w);
    EXPECT_TRUE(v.update_variant);
    // No latest version was set, so the text shows a dash (the three escaped bytes are one UTF-8
    // character) in its place.
    EXPECT_EQ(v.version_text, "Installed: v1.2   Latest: \xE2\x80\x94");
    click(gui, w, "setup.skip");
    EXPECT_EQ(w.m->toolchain_ready, 1);
    EXPECT_EQ(w.m->toolchain_update_skipped, 1);
    EXPECT_EQ(setup_wizard_view().step, 2);
    // Back returns to the step with the skip undone.
    click(gui, w, "setup.back");
    EXPECT_EQ(w.m->toolchain_ready, 0);
    EXPECT_EQ(w.m->toolchain_update_skipped, 0);
    EXPECT_STREQ(w.m->job_status, "");
    EXPECT_EQ(setup_wizard_view().step, 1);
}

// --- the media step

TEST(SetupMedia, DiscSetLocatedCountFindAndSuggestedName) {
    // The table has to be in the host before the model is built, hence the edit callback. Find is
    // enabled only between the ends: off with 0 of 2 located, on with 1, off again with 2.
    Wiz w("snes", [](RecompLauncherCHost& h) {
        h.disc_table = kTwoDiscs;
        h.disc_table_count = 2;
    });
    ImguiHeadless gui;
    const SetupWizardView& none = draw(gui, w);
    EXPECT_EQ(none.images_heading, "2. Disc images (2)");
    EXPECT_EQ(none.located, "0 of 2 located");
    EXPECT_FALSE(none.find_enabled);
    EXPECT_EQ(none.find_tooltip, "Pick one disc first, then this looks for the rest.");
    EXPECT_EQ(none.disc_tooltip[1], "Look for a file named:\nGame (Disc 2).cue");

    // Disc 1 located by a pick; Find fills nothing (no sibling on disk).
    // In a folder of their own: the table's bare names do not name them.
    mkdir(w.dir.file("discs").c_str(), 0755);
    const std::string d1 = w.dir.write("discs/Game (Disc 1).cue", "x");
    // Disc indexes count from 0: this locates Disc 1, and index 1 below is Disc 2.
    launcher_model_set_disc_path(w.m.get(), 0, d1.c_str());
    const SetupWizardView& one = draw(gui, w);
    EXPECT_EQ(one.located, "1 of 2 located");
    EXPECT_TRUE(one.located_warn);
    EXPECT_TRUE(one.find_enabled);
    EXPECT_EQ(one.find_tooltip, "");
    click(gui, w, "setup.find_discs");
    EXPECT_STREQ(w.m->job_status, "No sibling disc images found next to the one you picked -- browse for them.");
    EXPECT_FALSE(launcher_model_disc_ready(w.m.get(), 1));

    // The same click that found nothing before now succeeds, so the search looks at the folder
    // each time instead of keeping its first answer.
    w.dir.write("discs/Game (Disc 2).cue", "x");
    click(gui, w, "setup.find_discs");
    EXPECT_STREQ(w.m->job_status, "Located 1 more disc image(s).");
    const SetupWizardView& both = draw(gui, w);
    EXPECT_EQ(both.located, "2 of 2 located");
    EXPECT_FALSE(both.located_warn);
    EXPECT_FALSE(both.find_enabled);
}

TEST(SetupMedia, UnreadableImageIsNeededAndBlocksGenerate) {
    Wiz w("psx");
    w.m->prepare_disc = prepare_stub;
    w.m->prepare_required = 1;
    w.m->setup_generate_from_image = 1;
    // With the BIOS accepted, the image is the one thing left to block Generate. Only the size
    // text differs between the two halves of the test.
    w.m->bios_ok = 1;
    w.image("/games/game.cue", "--");
    ImguiHeadless gui;
    const SetupWizardView& v = draw(gui, w);
    EXPECT_TRUE(v.image_needed);
    EXPECT_TRUE(v.generate_shown);
    EXPECT_FALSE(v.generate_enabled);
    EXPECT_EQ(v.generate_title, "3. Generate from disc");
    w.image("/games/game.cue", "700 MB");
    EXPECT_TRUE(draw(gui, w).generate_enabled);
}

TEST(SetupMedia, PlayStationTrackImageWarning) {
    Wiz w("psx");
    ImguiHeadless gui;
    // Upper case on purpose: the extension is matched without regard to case, and the warning
    // quotes it as typed.
    w.image("/games/GAME.BIN");
    EXPECT_EQ(draw(gui, w).track_warning,
              "You picked a track image (.BIN). Prefer the matching .cue in the same folder so multitrack discs are "
              "handled correctly.");
    w.image("/games/game.cue");
    EXPECT_EQ(draw(gui, w).track_warning, "");
    // The dot belongs to a folder name, so there is no extension. When there is one, the result
    // includes the dot and keeps its spelling.
    EXPECT_EQ(setup_track_extension("/a.b/track"), nullptr);
    EXPECT_STREQ(setup_track_extension("x.Img"), ".Img");
}

TEST(SetupMedia, LabelCutsEndOnAWholeCharacter) {
    char out[48];
    const std::string noun = std::string(38, 'n') + "\xE2\x82\xAC\xE2\x82\xAC"; // 44 bytes
    // The 48-byte buffer holds 47 bytes and a NUL. "Browse " and 38 letters take 45, which leaves
    // two bytes for a three-byte euro sign, so the cut falls back to 45 and the "##setup" suffix
    // is lost too.
    setup_format_cut(out, sizeof out, "Browse %s##setup", noun.c_str());
    EXPECT_EQ(std::string(out), "Browse " + std::string(38, 'n')); // 45 bytes would split the euro sign
    setup_copy_cut(out, sizeof out, "short");
    EXPECT_STREQ(out, "short");
}

// --- finishing

TEST(SetupFinish, ContinueTooltipOrder) {
    // Several blockers are set at once and lifted one by one, in the order they are reported, so
    // each check shows which message wins over those still pending.
    Wiz w;
    w.m->bios_used = 1;
    w.m->bios_needs_build = 1;
    w.m->prepare_running = 1;
    w.m->netplay_offered = 1;
    w.prof.verify_media = 1;
    EXPECT_EQ(setup_continue_blocker(w.m.get()), "Select a ROM first");
    w.image("/games/game.sfc");
    EXPECT_EQ(setup_continue_blocker(w.m.get()), "Wait for the current job to finish");
    w.m->prepare_running = 0;
    EXPECT_EQ(setup_continue_blocker(w.m.get()), "Generate & rebuild with this BIOS first");
    // A built-in BIOS does not lift this blocker; it only adds the alternative to the message.
    w.m->builtin_bios = 1;
    EXPECT_EQ(setup_continue_blocker(w.m.get()), "Generate & rebuild with this BIOS first, or switch to OpenBIOS");
    w.m->bios_needs_build = 0;
    EXPECT_EQ(setup_continue_blocker(w.m.get()), "BIOS check required");
    w.m->bios_ok = 1;
    EXPECT_EQ(setup_continue_blocker(w.m.get()), "Disc mount / track layout not accepted");
    w.m->disc_check.tracks_ok = 1;
    EXPECT_EQ(setup_continue_blocker(w.m.get()), "");
}

TEST(SetupFinish, ContinueButtonFinishesAndWritesTheSidecars) {
    Wiz w;
    w.m->bios_ok = 0;
    ImguiHeadless gui;
    const SetupWizardView& v = draw(gui, w);
    EXPECT_TRUE(v.continue_shown);
    EXPECT_FALSE(v.continue_enabled);
    EXPECT_EQ(v.continue_label, "Continue to launcher");
    EXPECT_EQ(v.continue_tooltip, "Select a ROM first");
    w.ready();
    click(gui, w, "setup.continue");
    EXPECT_EQ(w.m->setup_active, 0);
    EXPECT_FALSE(popup_open("First-run setup"));
    // The scratch folder is both the working folder and the folder of the executable path set by
    // the constructor.
    EXPECT_TRUE(lm_file_opens(w.dir.file("disc.cfg").c_str()));
}

TEST(SetupFinish, PrepareRequiredFinishesByItselfUnlessRestarting) {
    // With preparing required and done, drawing alone ends setup when exit_request is 0. With 3
    // setup stays active, and the Continue button is hidden in both cases.
    for (int exit_request : {0, 3}) {
        Wiz w;
        w.m->prepare_disc = prepare_stub;
        w.m->prepare_required = 1;
        w.m->prepare_done = 1;
        w.m->exit_request = exit_request;
        w.ready();
        ImguiHeadless gui;
        const SetupWizardView& v = draw(gui, w);
        EXPECT_FALSE(v.continue_shown);
        EXPECT_EQ(w.m->setup_active, exit_request == 3 ? 1 : 0) << exit_request;
    }
    Wiz gc;
    // The same finished prepare on this console waits for the user: Continue is shown and enabled,
    // and setup stays active until it is pressed.
    gc.prof.console_id = "gamecube";
    gc.m->prepare_disc = prepare_stub;
    gc.m->prepare_required = 1;
    gc.m->prepare_done = 1;
    gc.ready();
    ImguiHeadless gui;
    const SetupWizardView& v = draw(gui, gc);
    EXPECT_TRUE(v.continue_shown);
    EXPECT_TRUE(v.continue_enabled);
    EXPECT_EQ(gc.m->setup_active, 1);
}

TEST(SetupFinish, QuitAsksTheLauncherToClose) {
    Wiz w;
    ImguiHeadless gui;
    click(gui, w, "setup.quit");
    // The button only records the request in the model; 2 is the value for quitting, distinct from
    // the 3 used above.
    EXPECT_EQ(w.m->exit_request, 2);
}

// --- the progress modal and the CD-i host

TEST(SetupProgress, AJobShowsTheProgressModalEvenWithTheWizardClosed) {
    Wiz w;
    // Only the running job is left to open a popup, which shows that the progress modal does not
    // depend on setup_active.
    w.m->setup_active = 0;
    w.m->prepare_running = 1;
    ImguiHeadless gui;
    EXPECT_EQ(draw(gui, w).step, 3);
    EXPECT_TRUE(popup_open("Setup progress"));
    w.m->prepare_running = 0;
}

TEST(SetupCdi, TheWizardNeverOpensAndNeverPolls) {
    Wiz w("cdi");
    EXPECT_EQ(w.m->setup_mode, 0);
    w.m->setup_active = 1;
    ImguiHeadless gui;
    // The counter may already have advanced in earlier tests of the same process, so the check
    // compares against a copy taken first and not against zero.
    const int polls = setup_wizard_view().polls;
    const SetupWizardView& v = draw(gui, w, 4);
    EXPECT_EQ(v.step, 0);
    EXPECT_EQ(v.polls, polls);
    EXPECT_FALSE(popup_open("First-run setup"));
}

} // namespace
