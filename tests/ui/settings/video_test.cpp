// The video panel's row orders, the vsync row a mod forces off, FMV
// filtering without antialiasing, the HD folder names, and the shader row
// over a temporary shader folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "launcher/model/launcher_display.h"
#include "launcher/model/launcher_platform.h"
#include "launcher/ui/launcher_backend.h"
#include "launcher/ui/launcher_settings_page.h"
#include "launcher/ui/launcher_shader_presets.h"
#include "tests/ui/settings/settings_fixture.h"

namespace {

namespace fs = std::filesystem;

// Every row in this order in the drawn text; the first missing one fails.
void expect_in_order(const std::string& text, const std::vector<const char*>& rows) {
    // The search position moves past the whole matched label, so one stretch of text cannot
    // satisfy two rows. A hit at 40 for "Fullscreen", which has ten letters, makes the next search
    // start at 50. The assertion leaves only this helper; the calling test goes on.
    size_t at = 0;
    for (const char* row : rows) {
        const size_t p = text.find(row, at);
        ASSERT_NE(p, std::string::npos) << row << " after offset " << at;
        at = p + std::strlen(row);
    }
}

// The id and label tables run in parallel, as do the resolution labels and values: index 1 is "gl"
// with "OpenGL", and "1080p" with 1080. The model is given pointers to them, so they live as long
// as the program.
const char* const kIds[] = {"soft", "gl"};
const char* const kRendererLabels[] = {"Software", "OpenGL"};
const char* const kResLabels[] = {"Native", "1080p"};
const int32_t kResValues[] = {1, 1080};
const char* const kLayouts[] = {"Side by side", "Stacked"};

// Offers every row of the short order.
void offer_short_rows(LauncherModel* m) {
    // This is the switch between the two row orders: zero selects the short one with "Window
    // scale", nonzero the full one with "Window size".
    m->window_size_offered = 0;
    m->render_pipeline_offered = 1;
    // The pipeline rows depend on the renderer as well as on the offer: with index 0, FullOrder
    // finds no "Render thread".
    m->settings.renderer_index = 1;
    m->layout_labels = kLayouts;
    m->layout_label_count = 2;
    m->integer_scale_offered = 1;
    m->scaling_filter_offered = 1;
    m->affine_filter_offered = 1;
    m->frame_blend_offered = 1;
    m->run_ahead_offered = 1;
    m->vsync_offered = 1;
    m->shader_offered = 1;
    m->hdpack_offered = 1;
}

// Builds on the short set and then flips window_size_offered, so this call has to come before that
// assignment. Scanlines and frame interpolation are switched on as well as offered, since the
// expected order includes their detail rows.
void offer_full_rows(LauncherModel* m) {
    offer_short_rows(m);
    m->window_size_offered = 1;
    m->renderer_offered = 1;
    m->renderer_ids = kIds;
    m->renderer_labels = kRendererLabels;
    m->renderer_choice_count = 2;
    m->auto_quality_offered = 1;
    m->resolution_offered = 1;
    m->resolution_labels = kResLabels;
    m->resolution_values = kResValues;
    m->resolution_count = 2;
    m->antialiasing_offered = 1;
    m->settings.anti_aliasing = 2;
    m->fmv_filter_offered = 1;
    m->screen_kind_offered = 1;
    m->scanlines_offered = 1;
    m->settings.scanlines = 1;
    m->frame_interp_offered = 1;
    m->settings.frame_interp = 1;
    m->skip_fmv_offered = 1;
    m->rewind_offered = 1;
}

// Two frames of the panel on a page tall enough for every row.
std::string panel_text(Cdi& c, ImguiHeadless& gui) {
    std::string text;
    // Clipped rows do not reach the logged text, so the page is made 1780 high. The second frame
    // draws with the sizes measured in the first.
    for (int i = 0; i < 2; ++i) text = page_frame(gui, [&] { panel_video_draw(c.m.get(), c.th); }, 600, 1780);
    return text;
}

// The first half fixes the complete order with each row on offer. The second half changes two
// values on the same model and checks which rows are swapped or dropped.
TEST(SettingsVideo, FullOrder) {
    Cdi c;
    offer_full_rows(c.m.get());
    // The display has to be larger than the 600 by 1780 page, or the lower rows would be cut off
    // and look missing.
    ImguiHeadless gui(1100, 1800);
    const std::string text = panel_text(c, gui);
    expect_in_order(text, {"Window size", "Integer scaling", "Renderer", "Render thread", "Present thread",
                           "Smooth motion", "Automatic quality", "When enabled", "Internal resolution", "Fullscreen",
                           "Screen layout", "Aspect ratio", "Scaling filter", "Frame blending", "Antialiasing",
                           "FMV filtering", "Affine background smoothing", "Shader", "Screen model", "Scanlines",
                           "Scanline strength", "Frame interpolation", "Presentation target", "VSync", "Skip FMVs",
                           "Rewind", "Rewind buffer", "Rewind interval", "Run-ahead", "HD textures",
                           "(none selected)"});
    EXPECT_EQ(text.find("Supersampling"), std::string::npos);
    EXPECT_EQ(text.find("Linear filtering"), std::string::npos);
    EXPECT_TRUE(gui.stacks_empty());

    // Without a resolution list the offer is supersampling; on the first
    // renderer there is no frame interpolation and no pipeline.
    c.m->resolution_count = 0;
    c.m->settings.renderer_index = 0;
    const std::string other = panel_text(c, gui);
    expect_in_order(other, {"Automatic quality", "Supersampling", "Fullscreen"});
    EXPECT_EQ(other.find("Internal resolution"), std::string::npos);
    EXPECT_EQ(other.find("Frame interpolation"), std::string::npos);
    EXPECT_EQ(other.find("Render thread"), std::string::npos);
}

// The same offers come in a different order here: integer scaling follows the aspect ratio, and
// VSync comes before the shader. The HD row also has other words, "HD texture pack" with "(not
// set)".
TEST(SettingsVideo, ShortOrder) {
    Cdi c;
    offer_short_rows(c.m.get());
    ImguiHeadless gui;
    const std::string text = panel_text(c, gui);
    expect_in_order(text, {"Window scale", "Render thread", "Fullscreen", "Screen layout", "Aspect ratio",
                           "Integer scaling", "Scaling filter", "Affine background smoothing", "Frame blending",
                           "Run-ahead", "VSync", "Shader", "HD texture pack", "(not set)", "Browse"});
    EXPECT_EQ(text.find("Linear filtering"), std::string::npos);
    EXPECT_EQ(text.find("Window size"), std::string::npos);
    EXPECT_TRUE(gui.stacks_empty());
}

// One row stands for three possible filters, and the first that applies wins: scaling, then
// texture, then linear. With both offers set, {1, 1}, just "Scaling filter" may appear.
TEST(SettingsVideo, FilteringRow) {
    const struct {
        int scaling, texture;
        const char* profile;
        const char* shown;  // null: no filtering row at all
    } kCases[] = {
        {1, 1, "cdi", "Scaling filter"},
        {0, 1, "cdi", "Texture filtering"},
        {0, 0, "cdi", "Linear filtering"},
        {0, 0, "wii", nullptr}, // the one profile that hides the row
    };
    for (const auto& k : kCases) {
        Cdi c;
        LauncherSystemProfile p = *c.m->profile;
        p.console_id = k.profile;
        c.m->profile = &p;
        c.m->scaling_filter_offered = (uint8_t)k.scaling;
        c.m->texture_filter_offered = (uint8_t)k.texture;
        ImguiHeadless gui;
        const std::string text = panel_text(c, gui);
        // All three labels are checked in each case, so an extra filtering row fails just as a
        // missing one does.
        for (const char* row : {"Scaling filter", "Texture filtering", "Linear filtering"})
            EXPECT_EQ(text.find(row) != std::string::npos, k.shown && !std::strcmp(row, k.shown))
                << row << " / " << k.profile << " " << k.scaling << k.texture;
    }
}

// A mod provider with one enabled feature that forces vsync off.
int one_feature(void*) { return 1; }
// The index is ignored because the count above is one. Returning 1 tells the caller that the
// record was filled.
int forcing_feature(void*, int, RecompLauncherCModFeature* out) {
    std::snprintf(out->name, sizeof out->name, "%s", "Frame pacer");
    out->enabled = 1;
    out->forces_vsync_off = 1;
    return 1;
}

// The forced state affects what is drawn but not what is stored: the setting stays 1 while the row
// reads "Off" and names the mod. The loop value selects the row order through window_size_offered.
TEST(SettingsVideo, VsyncForcedOffInBothOrders) {
    for (bool full : {false, true}) {
        Cdi c;
        c.m->window_size_offered = full;
        c.m->vsync_offered = 1;
        c.m->settings.VSync = 1;
        RecompLauncherCModProvider mods{};
        mods.feature_count = one_feature;
        mods.feature_get = forcing_feature;
        c.m->mod_provider = &mods;
        ImguiHeadless gui;
        const std::string text = panel_text(c, gui);
        expect_in_order(text, {"VSync", "Off", "Off while this mod is on: Frame pacer"});
        EXPECT_EQ(c.m->settings.VSync, 1) << full; // the stored mode is left alone
        // Taking the provider away must remove the note. It also stops the model from pointing at
        // mods, which lives only for this pass of the loop.
        c.m->mod_provider = nullptr;
        EXPECT_EQ(panel_text(c, gui).find("Off while this mod is on:"), std::string::npos);
    }
}

// With antialiasing off the FMV row is disabled and reads "Nearest", although the stored filter is
// 4. That value must survive a click and come back into view once antialiasing is on.
TEST(SettingsVideo, FmvFilteringWithoutAntialiasing) {
    Cdi c;
    LauncherModel* m = c.m.get();
    // These three settings and the two offers below keep the drawn rows few and leave the FMV row
    // last, which the draw lambda relies on.
    m->window_size_offered = 0;
    m->view_mode_label_count = 0;
    m->aspect_mask = 0;
    m->antialiasing_offered = 1;
    m->fmv_filter_offered = 1;
    m->settings.anti_aliasing = 0;
    m->settings.fmv_filter = 4;
    ImguiHeadless gui;
    ImRect button;
    bool disabled = false;
    auto draw = [&] {
        draw_display_controls(m, c.th); // the FMV row is the last one drawn
        // ImGui reports the rectangle and flags of the last item submitted, so both have to be
        // read straight after the controls, before anything else is drawn.
        button = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
        disabled = (ImGui::GetCurrentContext()->LastItemData.InFlags & ImGuiItemFlags_Disabled) != 0;
    };
    std::string text = page_frame(gui, draw, 600);
    expect_in_order(text, {"Antialiasing", "Off", "FMV filtering", "Nearest"});
    EXPECT_TRUE(disabled);
    gui.mouse_move(button.GetCenter().x, button.GetCenter().y);
    bool tip = false;
    for (int i = 0; i < 40 && !tip; ++i) {
        page_frame(gui, draw, 600);
        tip = gui.drawn_window("##Tooltip_00") != nullptr;
    }
    EXPECT_TRUE(tip); // shown while disabled
    // A full press and release on the disabled button must leave the stored filter alone.
    gui.mouse_button(0, true);
    page_frame(gui, draw, 600);
    gui.mouse_button(0, false);
    page_frame(gui, draw, 600);
    EXPECT_EQ(m->settings.fmv_filter, 4);

    m->settings.anti_aliasing = 2;
    // An open tooltip would cut the logged text short, so the mouse leaves the button before the
    // text is read again.
    gui.mouse_move(0, 0);
    text = page_frame(gui, draw, 600);
    EXPECT_FALSE(disabled);
    expect_in_order(text, {"FMV filtering", launcher_model_fmv_filter_label(m)});
    EXPECT_EQ(text.find("Nearest"), std::string::npos);
}

// The row shows what follows the last separator, with either kind of slash. A separator at the
// very end does not count, so "/packs/zelda/" reads "zelda/" and not an empty name.
TEST(SettingsVideo, HdTexturesFolderName) {
    const char* const kCases[][2] = {
        {"/packs/zelda", "zelda"},
        {"/packs/zelda/", "zelda/"},
        {"C:\\packs\\metroid", "metroid"},
        {"", "(none selected)"},
    };
    for (const auto& k : kCases) {
        Cdi c;
        c.m->hdpack_offered = 1;
        std::snprintf(c.m->settings.hdpack_dir, sizeof c.m->settings.hdpack_dir, "%s", k[0]);
        ImguiHeadless gui;
        const std::string text = panel_text(c, gui);
        const size_t at = text.find("HD textures");
        ASSERT_NE(at, std::string::npos) << k[0];
        EXPECT_NE(text.find(k[1], at), std::string::npos) << k[0];
        // The parent folder must not be shown. The empty path has no parent, so it skips this
        // check.
        if (k[0][0]) {
            EXPECT_EQ(text.find("packs", at), std::string::npos) << k[0];
        }
    }
}

// --- the shader row over T/assets/shaders, with the working folder T/assets.

struct ShaderTree {
    fs::path t, assets, root;
    // The member initializer runs before the constructor body, so this is the working folder from
    // before the change below.
    fs::path old_cwd = fs::current_path();
    ShaderTree() {
        t = fs::temp_directory_path() / ("settings_shader_row_" + std::to_string(::getpid()));
        fs::remove_all(t);
        assets = t / "assets";
        root = assets / "shaders";
        for (const char* f : {"crt/royale-kurozumi.glslp", "A.glsl"}) {
            fs::create_directories((root / f).parent_path());
            std::FILE* out = std::fopen((root / f).c_str(), "w");
            if (out) std::fclose(out);
        }
        // The assets folder and the working folder are the same here, which is why a picked preset
        // is stored as "shaders/..." in the first row case.
        launcher_backend_set_assets_directory(assets.c_str());
        fs::current_path(assets);
    }
    // The process leaves the tree before it is deleted, so the working folder stays valid. The
    // assets directory is reset too, so later cases do not look in a folder that is gone.
    ~ShaderTree() {
        fs::current_path(old_cwd);
        launcher_backend_set_assets_directory(nullptr);
        fs::remove_all(t);
    }
};

std::string g_opened;
// Takes the place of the platform's folder opener: it keeps the path for the test to compare and
// reports success without opening a window.
int record_open(const char* path) {
    g_opened = path ? path : "";
    return 1;
}

// Drives the row by mouse alone. frame() records where the last button was drawn, and the other
// positions are worked out from that rectangle, so at least one frame has to be drawn before the
// first click.
struct ShaderRow {
    Cdi c;
    ImguiHeadless gui;
    ImRect clear; // the last button of the row
    ShaderRow() { c.m->shader_offered = 1; }
    std::string frame() {
        return page_frame(gui, [&] {
            draw_shader_row(c.m.get(), c.th);
            clear = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
        }, 700);
    }
    // Move, press and release each get a frame, because ImGui has to see the hover before the
    // press and the press before the release.
    void click(float x, float y) {
        gui.mouse_move(x, y);
        frame();
        gui.mouse_button(0, true);
        frame();
        gui.mouse_button(0, false);
        frame();
    }
    float gap() const { return c.th.space_sm; }
    // Works leftwards from the last button: a gap, a button 72 wide, a gap, a button 78 wide. With
    // clear.Min.x at 600 and a gap of 8 this gives 600 - 8 - 72 - 8 - 78 = 434. A change to the
    // row's widths has to be repeated here.
    float browse_x() const { return clear.Min.x - gap() - 72.0f - gap() - 78.0f; }
    // Opens the combo; the number of rows its popup holds.
    int open_combo() {
        // The combo ends one gap before the browse button, so 20 further left falls on its right
        // end. The extra frame afterwards lets the popup measure its contents.
        click(browse_x() - gap() - 20.0f, clear.GetCenter().y);
        frame();
        ImGuiWindow* w = gui.drawn_window("##Combo_00");
        if (!w) return 0;
        const float step = ImGui::GetFontSize() + ImGui::GetStyle().ItemSpacing.y;
        // There is one spacing fewer than there are rows, so one is added before dividing. With a
        // font of 13 and a spacing of 4, three rows are 47 high, and (47 + 4) / 17 = 3; the half
        // rounds off small errors.
        return (int)((w->ContentSize.y + ImGui::GetStyle().ItemSpacing.y) / step + 0.5f);
    }
    // A click on the page's empty bottom closes an open combo.
    void close_popup() { click(5.0f, 850.0f); }
    // Rows count from zero, with "None" as row 0, and the combo has to be open already. With a
    // font of 13 and a spacing of 4, row 2 is clicked 2 * 17 + 6.5 = 40.5 below the first row's
    // top.
    void pick_row(int row) {
        ImGuiWindow* w = gui.drawn_window("##Combo_00");
        ASSERT_NE(w, nullptr);
        const float step = ImGui::GetFontSize() + ImGui::GetStyle().ItemSpacing.y;
        click(w->DC.CursorStartPos.x + 20.0f, w->DC.CursorStartPos.y + row * step + ImGui::GetFontSize() / 2);
    }
};

TEST(SettingsShaders, RowPresetsAndStoredForms) {
    ShaderTree tree;
    ShaderRow row;
    LauncherModel* m = row.c.m.get();
    EXPECT_NE(row.frame().find("None"), std::string::npos);
    // The root is worked out when the row is drawn, so this check has to follow the first frame.
    EXPECT_EQ(shader_presets_root(), tree.root.string());

    // None, A, Crt Royale Kurozumi; the second preset is stored relative to
    // the working folder and then names the preview.
    EXPECT_EQ(row.open_combo(), 3);
    row.pick_row(2);
    EXPECT_STREQ(m->settings.Shader, "shaders/crt/royale-kurozumi.glslp");
    EXPECT_NE(row.frame().find("Crt Royale Kurozumi"), std::string::npos);

    // The nes profile stores it under "assets/shaders".
    LauncherSystemProfile p = *m->profile;
    p.console_id = "nes";
    m->profile = &p;
    // The old stored path is cleared so that the next pick has to write the new form by itself.
    launcher_model_clear_shader_path(m);
    EXPECT_EQ(row.open_combo(), 3);
    row.pick_row(2);
    EXPECT_STREQ(m->settings.Shader, "assets/shaders/crt/royale-kurozumi.glslp");
    EXPECT_NE(row.frame().find("Crt Royale Kurozumi"), std::string::npos);

    // A stored path that names nothing: "Custom", offered disabled.
    launcher_model_set_shader_path(m, "/nowhere/x.glsl");
    EXPECT_NE(row.frame().find("Custom"), std::string::npos);
    // "None", the two presets and the extra "Custom" entry, which exists because the stored path
    // matches no preset.
    EXPECT_EQ(row.open_combo(), 4);
    row.pick_row(3);
    // Clicking the disabled entry must change nothing. It does not close the list either, so the
    // popup is closed by hand before the buttons are used.
    EXPECT_STREQ(m->settings.Shader, "/nowhere/x.glsl");
    row.close_popup();

    // "Folder" opens the shader folder; "Clear" forgets the path.
    int (*saved)(const char*) = launcher_platform_open_folder;
    launcher_platform_open_folder = record_open;
    // The middle of the "Folder" button: one gap and half of its 72 to the left of "Clear".
    row.click(row.clear.Min.x - row.gap() - 36.0f, row.clear.GetCenter().y);
    // The opener is a global function pointer, so the real one goes back right after the click,
    // before any check runs.
    launcher_platform_open_folder = saved;
    EXPECT_EQ(g_opened, tree.root.string());
    row.click(row.clear.GetCenter().x, row.clear.GetCenter().y);
    EXPECT_STREQ(m->settings.Shader, "");
    EXPECT_TRUE(row.gui.stacks_empty());
}

TEST(SettingsShaders, MissingFolderOffersOnlyNone) {
    ShaderTree tree;
    // The folder goes before the row is first drawn, so the first scan already finds nothing.
    fs::remove_all(tree.root);
    ShaderRow row;
    row.frame();
    // With no folder the list still opens and holds just "None".
    EXPECT_EQ(row.open_combo(), 1);
    row.close_popup();
    launcher_model_set_shader_path(row.c.m.get(), "assets/shaders/gone.glsl");
    row.frame();
    EXPECT_EQ(row.open_combo(), 2); // "None" and the disabled "Custom"
    row.close_popup();
    // "Folder" makes the folder again.
    int (*saved)(const char*) = launcher_platform_open_folder;
    launcher_platform_open_folder = record_open;
    row.click(row.clear.Min.x - row.gap() - 36.0f, row.clear.GetCenter().y);
    launcher_platform_open_folder = saved;
    // record_open creates nothing, so the folder can only have come back through the button's own
    // handling.
    EXPECT_TRUE(fs::is_directory(tree.root));
}

} // namespace
