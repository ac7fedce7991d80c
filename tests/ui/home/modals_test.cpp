// The launcher's modals: each request flag opens its popup and each button
// reaches its model operation (the model read back); the BIOS modals'
// OpenBIOS choice and disabled Generate; the custom-content close box; the
// "Import save?" list, question, buttons and refused confirmation.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "launcher/model/launcher_saves.h"
#include "tests/ui/home/home_fixture.h"

namespace {

bool contains(const std::string& hay, const std::string& needle) {
    return hay.find(needle) != std::string::npos;
}

// The returned body keeps a reference to `h` and the bare title pointer, so both have to outlive
// every frame it is used in; the titles passed here are string literals.
std::function<void()> modal(Home& h, const char* title) {
    return [&h, title] { launcher_modal(title, h.m.get(), h.th); };
}

int build_job(void*, const char*, RecompLauncherCProgressFn, void*, char*, size_t, char*, size_t) {
    return 1;
}

// Image sources and their save records for "Import save?".
struct SaveSources {
    RecompLauncherCSaveImportSource records[2];
    RecompLauncherCSaveImportSlot rows[3];
};
// Shared by the provider callbacks below, which ignore their context argument. A case edits these
// records to change what the provider reports, even while a modal is open, so `use_save_sources`
// has to reset them first.
SaveSources g_saves;

int rs_count(void*) { return 2; }
// Only source 0 has a name; source 1 makes the modal fall back to the wording "this game".
int rs_get(void*, int index, RecompLauncherCRomSource* out) {
    snprintf(out->name, sizeof out->name, "%s", index == 0 ? "Disc A" : "");
    return 1;
}
int rs_import(void*, int, const char*) { return 1; }
// Copies the record as it stands at each call, so a later edit of `g_saves` shows up at the next
// read. The index must be 0 or 1. The copy still points at the shared `rows`.
int sp_get(void*, int index, RecompLauncherCSaveImportSource* out) {
    *out = g_saves.records[index];
    return 1;
}
int sp_check(void*, int, const char*) { return 1; }
int sp_import(void*, int, int) { return 1; }
const RecompLauncherCRomSourceProvider kSources = {nullptr, rs_count, rs_get, rs_import, nullptr, nullptr};
const RecompLauncherCSaveImportProvider kSaves = {nullptr, sp_get, sp_check, sp_import, nullptr};

// Source 0 ("Disc A") has one save file, source 1 (no name) three, the
// second of them not usable.
void use_save_sources(Home& h) {
    // Clears what an earlier case changed, such as a moved path or a record marked absent, and
    // leaves every label and detail empty until some are filled below.
    memset(&g_saves, 0, sizeof g_saves);
    for (int i = 0; i < 3; ++i) {
        // Ids count from 1 because a chosen slot of 0 means that no file is chosen. The rows get
        // ids 1, 2 and 3, and the middle one, id 2, is the unusable one.
        g_saves.rows[i].id = i + 1;
        g_saves.rows[i].usable = i != 1;
    }
    snprintf(g_saves.rows[0].label, sizeof g_saves.rows[0].label, "%s", "Memory card 1");
    snprintf(g_saves.rows[2].detail, sizeof g_saves.rows[2].detail, "%s", "Saved yesterday");
    for (int i = 0; i < 2; ++i) {
        g_saves.records[i].present = 1;
        g_saves.records[i].kind = 2;
        snprintf(g_saves.records[i].path, sizeof g_saves.records[i].path, "/saves/%d.sav", i);
        // Both sources share one row array and differ in how much of it they expose: source 0 has
        // just "Memory card 1", source 1 all three rows.
        g_saves.records[i].slots = g_saves.rows;
        g_saves.records[i].slot_count = i == 0 ? 1 : 3;
    }
    h.m->rom_sources = &kSources;
    h.m->save_import_provider = &kSaves;
}

} // namespace

// Every modal opens on its flag and, once its size has settled, sits at the
// centre of the viewport, with its longest texts in place.
TEST(HomeModals, EachOpensCentredOnItsFlag) {
    const struct {
        const char* title;
        void (*request)(LauncherModel*);
    } cases[] = {
        {"Import custom content",
         [](LauncherModel* m) {
             m->content_name_prompt = 1;
             snprintf(m->content_pending_path, sizeof m->content_pending_path, "%s", "/content/a/long/path/pack.zip");
         }},
        {"Switch BIOS?",
         [](LauncherModel* m) {
             m->bios_confirm_open = 1;
             snprintf(m->bios_pending_path, sizeof m->bios_pending_path, "%s", "/roms/retail.rom");
             snprintf(m->bios_missing_detail, sizeof m->bios_missing_detail, "%s",
                      "The BIOS C for this image has not been generated; a rebuild takes a few minutes.");
         }},
        {"BIOS not ready to Play",
         [](LauncherModel* m) {
             m->bios_play_prompt = 1;
             snprintf(m->settings.bios_path, sizeof m->settings.bios_path, "%s", "/roms/retail.rom");
         }},
        {"Optimize FMV Playback?", [](LauncherModel* m) { m->pgo_confirm_open = 1; }},
        {"Apply FMV Timing Opt?", [](LauncherModel* m) { m->fmv_timing_confirm_open = 1; }},
        {"Skip the launcher on boot?", [](LauncherModel* m) { m->skip_prompt_open = 1; }},
        {"Restore default settings?", [](LauncherModel* m) { m->restore_prompt_open = 1; }},
    };
    for (const auto& c : cases) {
        ImguiHeadless gui;
        Home h;
        auto body = modal(h, c.title);
        gui.frame(body);
        EXPECT_FALSE(popup_open(c.title)) << c.title;
        c.request(h.m.get());
        // A popup's size is known only once it has been laid out, so it can be centred properly
        // only on a later frame; the position is read after three.
        gui.frames(3, body);
        ImGuiWindow* w = gui.drawn_window(c.title);
        ASSERT_NE(w, nullptr) << c.title;
        EXPECT_NEAR(w->Pos.x + w->Size.x / 2, 550.0f, 1.0f) << c.title;
        EXPECT_NEAR(w->Pos.y + w->Size.y / 2, 440.0f, 1.0f) << c.title;
        EXPECT_TRUE(ImGui::GetTopMostPopupModal() == w) << c.title;
        EXPECT_TRUE(gui.stacks_empty()) << c.title;
    }
}

TEST(HomeModals, BuildJobModalsOpenAndCallTheirOperations) {
    ImguiHeadless gui;
    Home h;
    h.m->pgo_optimize = build_job;
    h.m->fmv_timing_optimize = build_job;
    // With no disc image the accept buttons end in an error message, so the cases follow each
    // button to its operation without a job being started.
    h.m->image_path[0] = 0;
    // The two modals differ just in texts, item names and flag. The flag is a pointer to member,
    // so one loop can raise and read either with `(*h.m).*c.flag`.
    struct Case {
        const char* title;
        uint8_t LauncherModel::*flag;
        const char* accept;
        const char* cancel;
        const char* error; // what accepting without a disc image says
        const char* text;
    } cases[] = {
        {"Optimize FMV Playback?", &LauncherModel::pgo_confirm_open, "pgo.start", "pgo.cancel",
         "Select a disc image before optimizing FMV.", "Expect several minutes."},
        {"Apply FMV Timing Opt?", &LauncherModel::fmv_timing_confirm_open, "fmv.accept", "fmv.cancel",
         "Select a disc image before applying FMV timing.", "Expect a few minutes for generate + rebuild."},
    };
    for (const Case& c : cases) {
        auto body = modal(h, c.title);
        (*h.m).*c.flag = 1;
        gui.frames(2, body);
        EXPECT_TRUE(popup_open(c.title));
        EXPECT_TRUE(contains(drawn_text(gui, body), c.text)) << c.title;
        click(gui, c.cancel, body);
        EXPECT_EQ((*h.m).*c.flag, 0) << c.title;
        gui.frames(2, body); // closes with its flag on the next frame
        EXPECT_FALSE(popup_open(c.title));
        (*h.m).*c.flag = 1;
        // Emptied so that the message compared below has to come from this accept and not from an
        // earlier one.
        h.m->job_error[0] = 0;
        gui.frames(2, body);
        click(gui, c.accept, body);
        // The request is taken back even though the operation failed: the error is reported
        // through `job_error`, not by keeping the modal open.
        EXPECT_EQ((*h.m).*c.flag, 0) << c.title;
        EXPECT_STREQ(h.m->job_error, c.error);
        gui.frames(2, body);
        EXPECT_FALSE(popup_open(c.title));
    }
}

TEST(HomeModals, BiosNotReadyToPlay) {
    ImguiHeadless gui;
    Home h;
    auto body = modal(h, "BIOS not ready to Play");
    h.m->prepare_disc = nullptr;
    h.m->prepare_disc_progress = nullptr;
    snprintf(h.m->settings.bios_path, sizeof h.m->settings.bios_path, "%s", "/roms/retail.rom");
    // The order matters: the checks after the loop rely on its last pass having left
    // `builtin_bios` at 1 and the prompt open, since the OpenBIOS button is there only then.
    for (int builtin : {0, 1}) {
        h.m->builtin_bios = (uint8_t)builtin;
        h.m->bios_play_prompt = 1;
        gui.frames(2, body);
        ASSERT_TRUE(popup_open("BIOS not ready to Play"));
        const std::string text = drawn_text(gui, body);
        EXPECT_TRUE(contains(text, "Current selection:")) << text;
        EXPECT_TRUE(contains(text, "/roms/retail.rom")) << text;
        EXPECT_EQ(contains(text, "OpenBIOS"), builtin == 1) << text;
        EXPECT_EQ(has_item("bios.openbios"), builtin == 1);
        // Without a way to rebuild, Generate is off.
        click(gui, "bios.generate", body);
        EXPECT_EQ(h.m->bios_play_prompt, 1);
    }
    click(gui, "bios.openbios", body);
    EXPECT_EQ(h.m->bios_play_prompt, 0);
    EXPECT_STREQ(h.m->settings.bios_path, "");
    gui.frames(2, body);
    EXPECT_FALSE(popup_open("BIOS not ready to Play"));
    h.m->bios_play_prompt = 1;
    gui.frames(2, body);
    EXPECT_TRUE(contains(drawn_text(gui, body), "Current selection: OpenBIOS"));
    click(gui, "bios.cancel", body);
    EXPECT_EQ(h.m->bios_play_prompt, 0);
    gui.frames(2, body);
    EXPECT_FALSE(popup_open("BIOS not ready to Play"));
}

TEST(HomeModals, CustomContentCloseBoxClearsTheRequest) {
    ImguiHeadless gui;
    Home h;
    auto body = modal(h, "Import custom content");
    h.m->content_name_prompt = 1;
    snprintf(h.m->content_pending_name, sizeof h.m->content_pending_name, "%s", "Pack");
    gui.frames(3, body);
    ImGuiWindow* w = gui.drawn_window("Import custom content");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Size.x, 520.0f);
    const ImGuiStyle& st = ImGui::GetStyle();
    const float size = ImGui::GetFontSize();
    // The close box is drawn by ImGui and is clicked by position, so its centre is worked out from
    // the title bar: frame padding plus half the font size in from the right edge and down from
    // the top. With a 13-pixel font and padding of 4 by 3 that would be 10.5 left of the right
    // edge and 9.5 below the top.
    click_at(gui, w->Pos.x + w->Size.x - st.FramePadding.x - size * 0.5f, w->Pos.y + st.FramePadding.y + size * 0.5f,
             body);
    EXPECT_EQ(h.m->content_name_prompt, 0);
    gui.frame(body);
    EXPECT_FALSE(popup_open("Import custom content"));
}

TEST(HomeModals, ImportSaveWithOneSaveFile) {
    ImguiHeadless gui;
    Home h;
    use_save_sources(h);
    auto body = modal(h, "Import save?");
    h.m->save_import_source = 0;
    h.m->save_import_slot[0] = 0;
    // The request goes through the model instead of just raising the flag, because the
    // confirmation is later checked against the record as it was when requested.
    ASSERT_TRUE(launcher_model_save_import_request_confirm(h.m.get(), 0));
    gui.frames(2, body);
    ASSERT_TRUE(popup_open("Import save?"));
    std::string text = drawn_text(gui, body);
    EXPECT_TRUE(contains(text, "Choose a saved file for Disc A.")) << text;
    EXPECT_FALSE(contains(text, "Use this save")) << text;
    EXPECT_FALSE(contains(text, "Memory card 1")) << text; // no list for one file
    EXPECT_FALSE(has_item("save_import.file.1"));
    EXPECT_TRUE(contains(text, "This replaces the selected destination save. Other saved progress is preserved."));
    EXPECT_TRUE(contains(text, "Replace Save"));
    ImGuiWindow* w = gui.drawn_window("Import save?");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Size.x, 430.0f);
    EXPECT_NEAR(w->Pos.y + w->Size.y / 2, 440.0f, 1.0f);
    click(gui, "save_import.confirm", body); // off while no file is chosen
    EXPECT_EQ(h.m->save_import_confirm, 1);

    // A source with one file shows no list to click, so the choice is made through the model:
    // source 0, file id 1. The question then appears on the next drawn frame.
    ASSERT_TRUE(launcher_model_save_import_select_file(h.m.get(), 0, 1));
    text = drawn_text(gui, body);
    EXPECT_TRUE(contains(text, "Use this save for Disc A?")) << text;
    click(gui, "save_import.confirm", body);
    EXPECT_EQ(h.m->save_import_state, 2); // the import job's turn
    EXPECT_EQ(h.m->save_import_confirm, 0);
    EXPECT_STREQ(h.m->save_import_message, "");
    gui.frame(body);
    EXPECT_FALSE(popup_open("Import save?"));
}

TEST(HomeModals, ImportSaveListAndARefusedConfirmation) {
    ImguiHeadless gui;
    Home h;
    use_save_sources(h);
    auto body = modal(h, "Import save?");
    h.m->save_import_source = 1;
    ASSERT_TRUE(launcher_model_save_import_request_confirm(h.m.get(), 1));
    gui.frames(2, body);
    std::string text = drawn_text(gui, body);
    // Rows without a label are shown by number, so the second and third appear as "Save 2" and
    // "Save 3"; the third also shows its detail text.
    for (const char* want : {"Memory card 1", "Save 2", "Save 3", "Saved yesterday", "Choose a saved file for this game."})
        EXPECT_TRUE(contains(text, want)) << want << " in " << text;
    click(gui, "save_import.file.2", body); // not usable
    EXPECT_EQ(h.m->save_import_slot[1], 0);
    click(gui, "save_import.file.3", body);
    EXPECT_EQ(h.m->save_import_slot[1], 3);
    // The chosen file shows checked.
    ImU32 mark = 0;
    // Moves the pointer off the display so that no row is drawn hovered while the mark's colour is
    // searched for.
    gui.mouse_move(-100, -100);
    gui.frames(2, [&] {
        body();
        mark = ImGui::GetColorU32(ImGuiCol_CheckMark);
    });
    ImRect box;
    UiNamedItem it;
    ASSERT_TRUE(gui.colour_bounds(mark, &box));
    ASSERT_TRUE(ui_item_find("save_import.file.3", &it));
    // The bounds found for the mark's colour must lie within row 3, so a mark drawn on another row
    // would fail here.
    EXPECT_TRUE(ImRect(it.x, it.y, it.x + it.w, it.y + it.h).Contains(box));
    EXPECT_TRUE(contains(drawn_text(gui, body), "Use this save for this game?"));

    // The record changed under the modal: the confirmation is refused.
    snprintf(g_saves.records[1].path, sizeof g_saves.records[1].path, "%s", "/saves/moved.sav");
    click(gui, "save_import.confirm", body);
    EXPECT_STREQ(h.m->save_import_message, "The save preview changed. Choose the source file again.");
    EXPECT_EQ(h.m->save_import_confirm, 0);
    // State 0 shows that no import was queued, in contrast to the 2 that follows an accepted
    // confirmation.
    EXPECT_EQ(h.m->save_import_state, 0);
    gui.frame(body);
    EXPECT_FALSE(popup_open("Import save?"));

    // A record that can no longer be read closes the modal.
    h.m->save_import_confirm = 1;
    // The flag was raised directly, so no new request reads the record first. `sp_get` still
    // returns 1; it is the cleared `present` field that makes the modal withdraw its flag and
    // close.
    g_saves.records[1].present = 0;
    gui.frames(3, body);
    EXPECT_EQ(h.m->save_import_confirm, 0);
    EXPECT_FALSE(popup_open("Import save?"));
}
