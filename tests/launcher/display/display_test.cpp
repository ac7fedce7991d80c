// Display, renderer, audio and rewind settings: one table per cycle.
#include "launcher/model/launcher_display.h"
#include "launcher/model/launcher_model_init.h"
#include "tests/support/launcher_hosts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks the display side of the launcher model on zeroed models, where a feature stays off until
// the test sets its offered flag, mask or table. check_cycle sets a field, takes one step and
// compares, while labels_of collects the labels that a whole cycle passes through. Stored values
// outside the known choices are tried throughout, since cycles, setters and labels each have their
// own way of bringing them back. Settings carry over within a test, so the order of its statements
// matters.
std::unique_ptr<LauncherModel> zeroed() {
    auto m = std::make_unique<LauncherModel>();
    memset(m.get(), 0, sizeof(LauncherModel));
    return m;
}

// A cycle from each start value; -1 in `after` means unchanged.
struct Step {
    int from, to;
};

// field returns a reference, so the same accessor both sets the start value and reads the result.
// Steps do not chain, but the last result stays in the model: after the {9, 1} step the scale is
// 1.
template <typename Field>
void check_cycle(LauncherModel* m, Field field, void (*step)(LauncherModel*), const std::vector<Step>& steps,
                 const char* what) {
    for (const Step& s : steps) {
        field(m) = s.from;
        step(m);
        EXPECT_EQ(field(m), s.to) << what << " from " << s.from;
    }
}

TEST(LauncherDisplay, CyclesOfPlainSettings) {
    auto m = zeroed();
    LauncherModel* p = m.get();
    check_cycle(p, [](LauncherModel* x) -> int32_t& { return x->settings.WindowScale; }, launcher_model_cycle_scale,
                {{1, 2}, {5, 6}, {6, 1}, {0, 1}, {9, 1}}, "scale");
    // Fullscreen locks the window scale: neither the cycle nor the setter moves it from 6 until
    // the flag is cleared.
    p->settings.Fullscreen = 1;
    check_cycle(p, [](LauncherModel* x) -> int32_t& { return x->settings.WindowScale; }, launcher_model_cycle_scale,
                {{6, 6}}, "scale while fullscreen");
    launcher_model_set_scale(p, 3);
    EXPECT_EQ(p->settings.WindowScale, 6);
    p->settings.Fullscreen = 0;
    launcher_model_set_scale(p, 30);
    EXPECT_EQ(p->settings.WindowScale, 6);
    // The order is 32000, 44100, 48000, 32040 and back to the start. The unlisted 22050 goes to
    // the first entry.
    check_cycle(p, [](LauncherModel* x) -> int32_t& { return x->settings.AudioFreq; },
                [](LauncherModel* x) { launcher_model_cycle_freq(x); },
                {{22050, 32000}, {32000, 44100}, {44100, 48000}, {48000, 32040}, {32040, 32000}}, "rate");
    // Steps of 5 up to 50, then back to 0. Odd values behave as if first brought into range and
    // rounded down: 12 counts as 10 and gives 15, -7 counts as 0 and gives 5.
    check_cycle(p, [](LauncherModel* x) -> int32_t& { return x->settings.DeadzoneP[0]; },
                [](LauncherModel* x) { launcher_model_cycle_deadzone_pct(x); }, {{48, 50}, {50, 0}, {-7, 5}, {12, 15}},
                "dead zone");
    // One step writes both entries of DeadzoneP; the 15 comes from the last step above, 12 to 15.
    EXPECT_EQ(p->settings.DeadzoneP[1], 15);
    EXPECT_STREQ(launcher_model_deadzone_pct_label(p), "15%");
    // Values outside 0 to 2 count as the nearest end: -3 steps like 0 and gives 1, 7 steps like 2
    // and wraps to 0.
    check_cycle(p, [](LauncherModel* x) -> int32_t& { return x->settings.Fullscreen; },
                [](LauncherModel* x) { launcher_model_cycle_fullscreen(x); }, {{0, 1}, {2, 0}, {-3, 1}, {7, 0}},
                "fullscreen");
    check_cycle(p, [](LauncherModel* x) -> int32_t& { return x->settings.window_width; },
                [](LauncherModel* x) { launcher_model_cycle_window_size(x); }, {{960, 1280}, {1920, 960}, {1000, 1280}},
                "window size");
    check_cycle(p, [](LauncherModel* x) -> int32_t& { return x->settings.supersampling; },
                launcher_model_cycle_supersampling, {{1, 2}, {4, 1}, {0, 2}, {9, 1}}, "supersampling");
    check_cycle(p, [](LauncherModel* x) -> int32_t& { return x->settings.anti_aliasing; },
                [](LauncherModel* x) { launcher_model_cycle_aa(x); }, {{0, 2}, {8, 0}, {3, 0}}, "anti-aliasing");
    p->rewind_offered = 1;
    check_cycle(p, [](LauncherModel* x) -> int32_t& { return x->settings.Depth; }, launcher_model_cycle_rewind_depth,
                {{50, 100}, {200, 50}, {7, 100}}, "rewind depth");
    // 13 is not a choice. It is taken as 15, so the step gives 30, and the label below shows 15
    // for it as well.
    check_cycle(p, [](LauncherModel* x) -> int32_t& { return x->settings.Interval; },
                launcher_model_cycle_rewind_interval, {{1, 4}, {30, 1}, {13, 30}}, "rewind interval");
    p->settings.Interval = 13;
    EXPECT_STREQ(launcher_model_rewind_interval_label(p), "15");
    p->settings.Depth = 3;
    EXPECT_STREQ(launcher_model_rewind_depth_label(p), "50");

    // The sum is held between 0 and 100: 95 + 10 stops at 100 and 3 - 10 at 0.
    p->settings.Volume = 95;
    launcher_model_volume_delta(p, 10);
    EXPECT_EQ(p->settings.Volume, 100);
    p->settings.Volume = 3;
    launcher_model_volume_delta(p, -10);
    EXPECT_EQ(p->settings.Volume, 0);

    // Three entries give the ring 0, 90, 120. An unlisted 240 goes to 90, the same as from 0, yet
    // the label still prints a rate outside the ring, such as 144.
    p->interp_entries = 3;
    check_cycle(p, [](LauncherModel* x) -> int32_t& { return x->settings.interp_fps; }, launcher_model_cycle_interp_fps,
                {{0, 90}, {90, 120}, {120, 0}, {240, 90}}, "interpolation");
    p->settings.interp_fps = 0;
    EXPECT_STREQ(launcher_model_interp_fps_label(p), "Display refresh");
    p->settings.interp_fps = 144;
    EXPECT_STREQ(launcher_model_interp_fps_label(p), "144 fps");

    // Without VRR the values run from 1 to 3, and both 0 and 4 step as if they were 1. Once VRR is
    // offered, 3 leads to 4 and 4 wraps to 1.
    p->vsync_offered = 1;
    check_cycle(p, [](LauncherModel* x) -> int32_t& { return x->settings.VSync; }, launcher_model_cycle_vsync,
                {{0, 2}, {3, 1}, {4, 2}}, "vsync");
    launcher_model_set_vsync(p, 4);
    EXPECT_EQ(p->settings.VSync, 2);  // no VRR offered
    p->vrr_offered = 1;
    check_cycle(p, [](LauncherModel* x) -> int32_t& { return x->settings.VSync; }, launcher_model_cycle_vsync,
                {{3, 4}, {4, 1}}, "vsync with VRR");
    launcher_model_set_vsync(p, 4);
    EXPECT_STREQ(launcher_model_vsync_label(p), "VRR");

    // The height follows from width and view mode: 1280 at 16:9 and 960 at 4:3 both give 720. A
    // width of 0 is shown as 960. The two escaped bytes are the multiplication sign in UTF-8.
    p->settings.window_width = 1280;
    p->settings.ViewMode = 1;
    EXPECT_STREQ(launcher_model_window_size_label(p), "1280 \xC3\x97 720");
    p->settings.window_width = 0;
    p->settings.ViewMode = 0;
    EXPECT_STREQ(launcher_model_window_size_label(p), "960 \xC3\x97 720");
}

std::vector<std::string> labels_of(const LauncherModel* m, void (*advance)(LauncherModel*),
                                   const char* (*label)(const LauncherModel*)) {
    // The callback has no captures, so the list travels through the user pointer. Each text is
    // copied into a string at once, because a label function may reuse one static buffer.
    std::vector<std::string> out;
    int n = launcher_model_each_cycle_label(
        m, advance, label, [](const char* text, void* user) { static_cast<std::vector<std::string>*>(user)->push_back(text); },
        &out);
    EXPECT_EQ(n, static_cast<int>(out.size()));
    return out;
}

TEST(LauncherDisplay, ViewModesAspectsAndListings) {
    static RecompLauncherCHost host;
    static LauncherTestPrefs prefs;
    launcher_test_host_cdi(&host, "", &prefs);
    auto cdi = zeroed();
    launcher_model_init(cdi.get(), nullptr, &host, nullptr);
    EXPECT_EQ(labels_of(cdi.get(), launcher_model_cycle_view_mode, launcher_model_view_mode_label),
              (std::vector<std::string>{"Original 4:3", "Fit to screen"}));
    // A second listing must leave the settings byte for byte the same, although the walk steps
    // through the cycle to find its labels.
    LauncherSettings before = cdi->settings;
    labels_of(cdi.get(), launcher_model_cycle_view_mode, launcher_model_view_mode_label);
    EXPECT_EQ(memcmp(&before, &cdi->settings, sizeof before), 0);  // the model is left as it was
    launcher_model_release(cdi.get());

    auto m = zeroed();
    // The native ratio is listed without a bit of its own; the 2 adds 21:9. Offering the adaptive
    // view then appends a third entry to the view modes, not to the aspects.
    m->aspect_mask = 2;
    EXPECT_EQ(labels_of(m.get(), launcher_model_cycle_aspect, launcher_model_aspect_label),
              (std::vector<std::string>{"4:3 (Native)", "21:9 (Ultrawide)"}));
    m->adaptive_view_offered = 1;
    EXPECT_EQ(labels_of(m.get(), launcher_model_cycle_view_mode, launcher_model_view_mode_label),
              (std::vector<std::string>{"4:3 (Native)", "21:9 (Ultrawide)", "Adaptive"}));
    // With no aspect bits the view modes come from widescreen_offered instead. Adaptive is still
    // offered from above.
    m->aspect_mask = 0;
    m->widescreen_offered = 1;
    EXPECT_EQ(labels_of(m.get(), launcher_model_cycle_view_mode, launcher_model_view_mode_label),
              (std::vector<std::string>{"Native", "16:9 fixed", "Adaptive"}));
    // A cycle that never repeats stops at 64.
    EXPECT_EQ(labels_of(m.get(), [](LauncherModel* x) { x->settings.Volume++; },
                        [](const LauncherModel* x) {
                            static char b[16];
                            snprintf(b, sizeof b, "%d", x->settings.Volume);
                            return static_cast<const char*>(b);
                        })
                  .size(),
              64u);
    EXPECT_EQ(launcher_model_each_cycle_label(nullptr, launcher_model_cycle_aspect, launcher_model_aspect_label,
                                              [](const char*, void*) {}, nullptr),
              0);

    const char* layouts[] = {"Single", "Side by side", "Stacked"};
    m->layout_labels = layouts;
    m->layout_label_count = 3;
    // The count of 3 sets the ring. 9 steps like the last layout and wraps to 0, and -4 steps like
    // the first and gives 1.
    check_cycle(m.get(), [](LauncherModel* x) -> int32_t& { return x->settings.display_layout; },
                launcher_model_cycle_display_layout, {{0, 1}, {2, 0}, {9, 0}, {-4, 1}}, "layout");
    m->settings.display_layout = 8;
    EXPECT_STREQ(launcher_model_display_layout_label(m.get()), "Stacked");
}

TEST(LauncherDisplay, Renderers) {
    auto m = zeroed();
    m->renderer_offered = 1;
    // Neither ids nor labels: two built-in choices.
    EXPECT_EQ(launcher_model_renderer_count(m.get()), 2);
    EXPECT_STREQ(launcher_model_renderer_label_at(m.get(), 0), "Software");
    // With the built-in pair an index past the end still gets a name, whereas a host's own list
    // answers with an empty string, as index 3 does below.
    EXPECT_STREQ(launcher_model_renderer_label_at(m.get(), 5), "OpenGL");
    launcher_model_set_renderer(m.get(), 9);
    EXPECT_EQ(m->settings.renderer_index, 1);
    launcher_model_toggle_renderer(m.get());
    EXPECT_EQ(m->settings.renderer_index, 0);

    // Labels only.
    const char* labels[] = {"Vulkan", "OpenGL 3.3", "Software"};
    m->renderer_labels = labels;
    m->renderer_choice_count = 3;
    // Applying the settings turns the 7 into 1, not into the last choice. Asking for the label of
    // an index that is too large gives the last one, Software.
    m->settings.renderer_index = 7;
    launcher_model_apply_renderer_settings(m.get());
    EXPECT_EQ(m->settings.renderer_index, 1);
    EXPECT_STREQ(launcher_model_renderer_label_at(m.get(), 3), "");
    m->settings.renderer_index = 9;
    EXPECT_STREQ(launcher_model_renderer_label(m.get()), "Software");

    // Ids, with a missing label.
    const char* ids[] = {"vk", "gl", "sw"};
    const char* some_labels[] = {"Vulkan", "", "Software"};
    m->renderer_ids = ids;
    m->renderer_labels = some_labels;
    // Once ids are present the stored id decides and the index follows it: sw is the third id, so
    // the index becomes 2. An empty label is replaced by the id.
    snprintf(m->settings.Renderer, sizeof m->settings.Renderer, "sw");
    launcher_model_apply_renderer_settings(m.get());
    EXPECT_EQ(m->settings.renderer_index, 2);
    EXPECT_STREQ(launcher_model_renderer_label_at(m.get(), 1), "gl");
    launcher_model_set_renderer_id(m.get(), "gl");
    EXPECT_EQ(m->settings.renderer_index, 1);
    // An unknown id passed to the setter changes nothing, but an unknown id found in the stored
    // settings falls back to the first entry, vk.
    launcher_model_set_renderer_id(m.get(), "metal");
    EXPECT_EQ(m->settings.renderer_index, 1);
    launcher_model_toggle_renderer(m.get());
    EXPECT_STREQ(launcher_model_renderer_id(m.get()), "sw");
    snprintf(m->settings.Renderer, sizeof m->settings.Renderer, "unknown");
    launcher_model_apply_renderer_settings(m.get());
    EXPECT_EQ(m->settings.renderer_index, 0);
    EXPECT_STREQ(m->settings.Renderer, "vk");

    // A shader with only one id: renderer 1, no id.
    m->shader_offered = 1;
    m->renderer_choice_count = 1;
    launcher_model_set_shader_path(m.get(), "/shaders/crt.glslp");
    EXPECT_EQ(m->settings.renderer_index, 1);
    EXPECT_STREQ(m->settings.Renderer, "");
    EXPECT_EQ(m->settings.OutputMethod, 2);
    launcher_model_clear_shader_path(m.get());
    EXPECT_STREQ(m->settings.Shader, "");
    EXPECT_STREQ(launcher_model_renderer_label_at(nullptr, 0), "");
    EXPECT_EQ(launcher_model_renderer_count(nullptr), 0);
}

// Backing rows for the provider below, which reaches them through its user pointer.
struct Features {
    RecompLauncherCModFeature rows[3];
};

TEST(LauncherDisplay, VsyncLockResolutionsAndFilters) {
    static Features f{};
    // The first row is enabled but does not force vsync off, so it is passed over. The second has
    // no name, so its id is reported.
    snprintf(f.rows[0].name, sizeof f.rows[0].name, "Widescreen hack");
    f.rows[0].enabled = 1;
    snprintf(f.rows[1].id, sizeof f.rows[1].id, "uncapped_fps");
    f.rows[1].enabled = 1;
    f.rows[1].forces_vsync_off = 1;
    RecompLauncherCModProvider provider{};
    provider.user = &f;
    provider.feature_count = [](void*) { return 3; };
    // Reads the rows anew at each call, so switching a row off is seen at the next question. The
    // index is not checked; the count of 3 has to match the array.
    provider.feature_get = [](void* user, int i, RecompLauncherCModFeature* out) {
        *out = static_cast<Features*>(user)->rows[i];
        return 1;
    };
    auto m = zeroed();
    EXPECT_EQ(launcher_model_vsync_forced_off_by(m.get()), nullptr);
    m->mod_provider = &provider;
    EXPECT_STREQ(launcher_model_vsync_forced_off_by(m.get()), "uncapped_fps");
    f.rows[1].enabled = 0;
    EXPECT_EQ(launcher_model_vsync_forced_off_by(m.get()), nullptr);

    const char* res_labels[] = {"1x", "2x", "4x"};
    const int32_t res_values[] = {1, 2, 4};
    m->resolution_offered = 1;
    m->resolution_labels = res_labels;
    m->resolution_values = res_values;
    m->resolution_count = 3;
    // 3 is not among the values 1, 2 and 4, so there is no index for it and applying the settings
    // falls back to the first value.
    m->settings.InternalResolution = 3;
    EXPECT_EQ(launcher_model_internal_resolution_index(m.get()), -1);
    launcher_model_apply_internal_resolution_settings(m.get());
    EXPECT_EQ(m->settings.InternalResolution, 1);
    // The setter takes an index, not a value: 2 selects 4x. Index 3 is past the end and leaves the
    // 4 in place.
    launcher_model_set_internal_resolution(m.get(), 2);
    EXPECT_STREQ(launcher_model_internal_resolution_label(m.get()), "4x");
    launcher_model_set_internal_resolution(m.get(), 3);
    EXPECT_EQ(m->settings.InternalResolution, 4);

    // Without a table 5 becomes 1. With the values 0, 2 and 5 an unlisted 3 becomes the first
    // entry, and a step from the last value, 5, wraps to 0.
    EXPECT_EQ(launcher_model_normalize_texture_filter(m.get(), 5), 1);
    const int32_t filters[] = {0, 2, 5};
    const char* filter_labels[] = {"Nearest", "xBR", "Bilinear"};
    m->texture_filter_values = filters;
    m->texture_filter_labels = filter_labels;
    m->texture_filter_count = 3;
    EXPECT_EQ(launcher_model_normalize_texture_filter(m.get(), 3), 0);
    m->settings.texture_filter = 5;
    EXPECT_EQ(launcher_model_toggle_texture_filter(m.get()), 0);
    m->settings.texture_filter = 2;
    EXPECT_STREQ(launcher_model_texture_filter_label(m.get()), "xBR");
    m->settings.texture_filter = 9;
    EXPECT_STREQ(launcher_model_texture_filter_label(m.get()), "Nearest");

    m->sharp_fractional_offered = 1;
    std::vector<std::string> filters_seen = labels_of(m.get(), launcher_model_cycle_scaling_filter,
                                                      launcher_model_scaling_filter_label);
    EXPECT_EQ(filters_seen, (std::vector<std::string>{"Nearest", "Linear", "Sharp fractional"}));
    // Sharp fractional is the end of the ring, so one more toggle leaves it and clears its flag.
    m->settings.sharp_fractional = 1;
    launcher_model_toggle_filter(m.get());
    EXPECT_EQ(m->settings.sharp_fractional, 0);

    m->screen_kind_offered = 1;
    // 9 is held to the top kind, 3, and the next step wraps to 1, not 0.
    launcher_model_set_screen_kind(m.get(), 9);
    EXPECT_EQ(m->settings.screen_kind, 3);
    EXPECT_EQ(launcher_model_cycle_screen_kind(m.get()), 1);
    EXPECT_STREQ(launcher_model_screen_kind_label(m.get()), "Raw");
    m->scanlines_offered = 1;
    // Switching on from strength 0 starts at 50. A percentage of 0 is raised to 1, so setting the
    // strength does not switch the lines off.
    launcher_model_toggle_scanlines(m.get());
    EXPECT_EQ(m->settings.scanline_strength, 50);
    launcher_model_set_scanline_strength_pct(m.get(), 0);
    EXPECT_EQ(launcher_model_scanline_strength_pct(m.get()), 1);
    m->fmv_filter_offered = 1;
    m->settings.fmv_filter = 4;
    launcher_model_cycle_fmv_filter(m.get());
    EXPECT_STREQ(launcher_model_fmv_filter_label(m.get()), "Nearest");
}

}  // namespace
