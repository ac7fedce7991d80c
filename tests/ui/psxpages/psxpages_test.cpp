// The PlayStation settings pages in the headless fixture over the fake mod
// provider with the pages' packages (tests/ui/psx_pages_fake.h): the card
// sorting, headings, the grid, the tabs, and the picture presets with their
// availability, writes, refusals and current name; then what a provider
// without some slots, or with a failing option, leaves out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "launcher/model/launcher_display.h"
#include "launcher/model/launcher_model_init.h"
#include "launcher/ui/launcher_settings_page.h"
#include "launcher/ui/settings_psx.h"
#include "tests/ui/content/content_fixture.h"
#include "tests/ui/psx_pages_fake.h"
#include "tests/ui/settings/settings_fixture.h"

namespace {

// Draws the PlayStation settings pages headlessly and checks them against a mod provider that
// records its calls. A PsxCase wires provider, host and model together; a test then alters the
// model, the fake's lists or the provider copy, draws a page or applies a preset, and compares
// named items, window positions, recorded writes and settings. Preset tests compare whole lists of
// writes, so order counts as much as content. The counter here and the option watcher's variables
// outlive a single test, so tests assign the ones they rely on before use.
int g_bios_checks;

// Stands in for the model's BIOS check: it reports success with the rest of the result zeroed, and
// the counter tells how often a preset asked for it.
int count_bios_check(const char*, RecompLauncherCBiosCheck* out) {
    ++g_bios_checks;
    std::memset(out, 0, sizeof *out);
    out->ok = 1;
    return 1;
}

// The psx test host over the fake, a checked disc (so the mod rows are
// live), and the internal-resolution list given (null: the host's 1, 2, 4).
struct PsxCase {
    LauncherTestMods mods;
    RecompLauncherCModProvider provider{}; // a copy whose slots a case changes
    RecompLauncherCHost host;
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    LauncherTheme th;
    // The packages and the resolution list go in before the model is initialised from the host.
    // The model is then pointed at this object's own provider copy, so a slot set to null later
    // takes effect at once. Because the model and g_th hold addresses of members, a PsxCase must
    // stay where it was built.
    explicit PsxCase(const char* resolutions = "1,2,4,1080", bool pgxp = false) {
        launcher_test_host_fake_all(&host, nullptr, &mods);
        psx_pages_fake_add(&mods, pgxp);
        EXPECT_TRUE(psx_pages_fake_host(&host, resolutions));
        launcher_model_init(m.get(), nullptr, &host, nullptr);
        m->image_loaded = 1;
        snprintf(m->image_path, sizeof m->image_path, "%s", "/d.cue");
        m->disc_check.status = 1;
        provider = mods.provider;
        m->mod_provider = &provider;
        launcher_theme_for_game(&th, "psx");
        g_th = &th;
        // Drops the calls made during setup, so that writes() starts out empty.
        mods.calls.clear();
    }
    // The model is released while the provider and host members still exist, and g_th is cleared
    // because the theme it points to ends with this object.
    ~PsxCase() {
        launcher_model_release(m.get());
        g_th = nullptr;
    }
    // Picks the provider's setter calls in the order they came. A refused write is in the list
    // too, which the refusal test counts on.
    std::vector<std::string> writes() { return mods.calls_of("set_"); }
    // Reads what the fake holds now, not what the model may have cached. An unknown key or option
    // gives an empty string; an unknown key also gains an empty list through the map lookup.
    const char* value(const char* key, const char* option_id) {
        for (const RecompLauncherCModOption& o : mods.options[key])
            if (!std::strcmp(o.id, option_id)) return o.value_text;
        return "";
    }
    // Clears only the model's flag after initialisation; the resolution list itself stays in
    // place.
    void no_resolution_offer() { m->resolution_offered = 0; }
    // The picture switches the presets clear, all on.
    void picture_switches_on() {
        LauncherSettings& s = m->settings;
        s.ViewMode = s.widescreen = s.frame_interp = s.smooth_motion = 1;
        // Starts away from index 1, the renderer a preset selects, so the change can be seen.
        s.renderer_index = 0;
    }
};

// Draws one frame of page n and returns its text: 0 is General, 1 is Display and 2 is PGXP. Tests
// that look up items or positions draw several frames first.
std::string page(ImguiHeadless& gui, PsxCase& c, int n, float width = 1000.0f) {
    return gui.window_text([&] { draw_psx_settings_page(c.m.get(), c.th, n); }, ImVec2(width, 860.0f));
}

// The item must lie wholly within the window, edges included. A null window gives false, so an
// expected child that was not drawn fails the check instead of crashing it.
bool inside(const UiNamedItem& it, const ImGuiWindow* w) {
    return w && it.x >= w->Pos.x && it.y >= w->Pos.y && it.x + it.w <= w->Pos.x + w->Size.x &&
           it.y + it.h <= w->Pos.y + w->Size.y;
}

// --- cards

TEST(PsxCards, OptionIdToCard) {
    // The third value says whether a PGXP page exists: the same "video.pgxp_x" sorts to "PGXP
    // tuning" with it and to "Display" without it. Prefixes such as "audio." decide a card for
    // whatever follows them, while an unmatched id falls through to "Effects".
    const struct {
        const char *feature, *id;
        bool pgxp_page;
        const char* card;
    } kCases[] = {
        {"display", "video.pgxp_x", true, "PGXP tuning"},
        {"display", "video.pgxp_x", false, "Display"},
        {"general", "audio.x", false, "Audio"},
        {"general", "controller.x", false, "Input"},
        {"display", "video.geometry_correction", false, "Picture"},
        {"display", "video.perspective_texturing", false, "Picture"},
        {"general", "runtime.x", false, "System"},
        {"general", "memcard.x", false, "System"},
        {"display", "video.fast_boot", false, "System"},
        {"display", "video.bios_hle", false, "System"},
        {"display", "video.low_latency_input", false, "System"},
        {"display", "video.dithering", false, "Image"},
        {"display", "video.fov_scale", false, "Image"},
        {"display", "video.accurate_blending", false, "Image"},
        {"display", "video.bloom", false, "Effects"},
        {"display", "video.dithering_extra", false, "Effects"}, // exact names only
        {"display", "other", false, "Effects"},
        {"pgxp", "audio.x", true, "PGXP"}, // the pgxp feature's options all go to its card
    };
    for (const auto& k : kCases)
        EXPECT_STREQ(psx_option_card(k.feature, k.id, k.pgxp_page), k.card) << k.feature << " " << k.id;
}

TEST(PsxCards, RowsPerCardAndHeading) {
    PsxCase c;
    LauncherModel* m = c.m.get();
    // feature, card, heading -> count; a section equal to the feature's group
    // ("runtime.fast_cd") or name ("video.bloom") still sits in a card.
    const struct {
        // A row is counted either by card or by heading, never both. For "display" the counts 2 +
        // 5 + 4 + 1 in cards and 1 under "Presentation" add up to the 13 options the fake gives
        // it. With neither card nor heading the count is 0.
        const char *feature, *card, *heading;
        int count;
    } kCases[] = {
        {"general", "System", nullptr, 2},        {"general", "Audio", nullptr, 1},
        {"general", "Input", nullptr, 1},         {"general", nullptr, "Memory cards", 1},
        {"display", "Picture", nullptr, 2},       {"display", "Image", nullptr, 5},
        {"display", "Effects", nullptr, 4},       {"display", "Display", nullptr, 1},
        {"display", "PGXP tuning", nullptr, 0},   {"display", nullptr, "Presentation", 1},
        {"display", nullptr, "Memory cards", 0},  {"nonesuch", "System", nullptr, 0},
        {"general", nullptr, nullptr, 0},
    };
    for (const auto& k : kCases)
        EXPECT_EQ(psx_runtime_rows(m, k.feature, k.card, k.heading, false), k.count)
            << k.feature << " " << (k.card ? k.card : "-") << " " << (k.heading ? k.heading : "-");
    EXPECT_FALSE(psx_has_pgxp_page(m));

    // With the pgxp feature present the depth buffer option changes card, so "Display" drops from
    // 1 to 0 and "PGXP tuning" rises to 1. The feature's own two flags are counted under "PGXP".
    PsxCase p(nullptr, true);
    EXPECT_TRUE(psx_has_pgxp_page(p.m.get()));
    EXPECT_EQ(psx_runtime_rows(p.m.get(), "display", "PGXP tuning", nullptr, false), 1);
    EXPECT_EQ(psx_runtime_rows(p.m.get(), "display", "Display", nullptr, false), 0);
    EXPECT_EQ(psx_runtime_rows(p.m.get(), "pgxp", "PGXP", nullptr, false), 2);
}

TEST(PsxCards, PgxpTuningHeaderFollowsThePgxpFeature) {
    for (bool pgxp : {false, true}) {
        SCOPED_TRACE(pgxp);
        PsxCase c(nullptr, pgxp);
        ImguiHeadless gui;
        // Dear ImGui fits windows to the contents measured in the previous frame, so a few frames
        // pass before positions are compared.
        for (int i = 0; i < 3; ++i) page(gui, c, 1);
        // Without the feature the tuning rows sit in the Display card under
        // their header; with it they move to the PGXP page.
        UiNamedItem it;
        EXPECT_EQ(ui_item_find("modopt.video.pgxp_depth_buffer", &it) != 0, !pgxp);
        if (!pgxp) {
            EXPECT_TRUE(inside(it, child(gui, "Display")));
        }
        // The pgxp package's group goes to the Display card only without it.
        EXPECT_EQ(has_item("modopt.cpu_mode"), !pgxp);
        if (pgxp) {
            // The other page has to be drawn before its items can be found; the item positions
            // from page 1 say nothing about it.
            for (int i = 0; i < 3; ++i) page(gui, c, 2);
            ASSERT_TRUE(ui_item_find("modopt.video.pgxp_depth_buffer", &it));
            EXPECT_TRUE(inside(it, child(gui, "PGXP")));
            ASSERT_TRUE(ui_item_find("modopt.cpu_mode", &it));
            EXPECT_TRUE(inside(it, child(gui, "PGXP CPU")));
        }
        EXPECT_TRUE(gui.stacks_empty());
        EXPECT_FALSE(g_psx_compact_settings);
    }
}

TEST(PsxCards, HeadingOptionOnlyInItsChild) {
    PsxCase c;
    ImguiHeadless gui;
    std::string text;
    for (int i = 0; i < 3; ++i) text = page(gui, c, 0);
    UiNamedItem it;
    ASSERT_TRUE(ui_item_find("modopt.memcard.per_game", &it));
    EXPECT_TRUE(inside(it, child(gui, "Memory cards")));
    // A missing child would also satisfy this, but the fast boot check below needs the "System"
    // child to exist.
    EXPECT_FALSE(inside(it, child(gui, "System")));
    // Drawn once: the option's label is in the page's text one time.
    EXPECT_EQ(text.find("A card per game"), text.rfind("A card per game"));
    ASSERT_TRUE(ui_item_find("modopt.video.fast_boot", &it));
    EXPECT_TRUE(inside(it, child(gui, "System")));
    ASSERT_TRUE(ui_item_find("modopt.audio.reverb", &it));
    EXPECT_TRUE(inside(it, child(gui, "Audio")));
    ASSERT_TRUE(ui_item_find("modopt.controller.analog_mode", &it));
    EXPECT_TRUE(inside(it, child(gui, "Input")));
    EXPECT_TRUE(gui.stacks_empty());
}

TEST(PsxCards, GridColumnsAndPlacement) {
    // Each threshold is tested from both sides: 839 and 840 for the second column, 1499 and 1500
    // for the third. A width of zero still gives one column, so the count never reaches zero here.
    const struct {
        float width;
        int columns;
    } kWidths[] = {{839, 1}, {840, 2}, {1499, 2}, {1500, 3}, {0, 1}};
    for (const auto& k : kWidths) EXPECT_EQ(psx_settings_columns(k.width), k.columns) << k.width;

    // Window width -> where the General page's three cards go.
    PsxCase c;
    // The fixture is made larger than the widest window drawn below, which is 1700.
    ImguiHeadless gui(2000.0f, 1400.0f);
    for (float width : {700.0f, 1000.0f, 1700.0f}) {
        SCOPED_TRACE(width);
        for (int i = 0; i < 3; ++i) page(gui, c, 0, width);
        const ImGuiWindow *sys = child(gui, "System"), *audio = child(gui, "Audio"), *input = child(gui, "Input");
        ASSERT_TRUE(sys && audio && input);
        // The grid works with the width inside the window padding, not the window's own width.
        // With a padding of 8, a window of 1000 leaves 984 and gives two columns, and one of 1700
        // leaves 1684 and gives three.
        const int columns = psx_settings_columns(width - 2.0f * ImGui::GetStyle().WindowPadding.x);
        if (columns == 1) {
            EXPECT_EQ(sys->Pos.x, audio->Pos.x);
            EXPECT_EQ(audio->Pos.x, input->Pos.x);
            EXPECT_LT(sys->Pos.y, audio->Pos.y);
            EXPECT_LT(audio->Pos.y, input->Pos.y);
        } else if (columns == 2) {
            // "System" first; "Audio" and "Input" stacked in the second column.
            EXPECT_LT(sys->Pos.x, audio->Pos.x);
            EXPECT_EQ(audio->Pos.x, input->Pos.x);
            // "Input" must start at the bottom of "Audio" or lower, with less than one pixel of
            // tolerance for rounding.
            EXPECT_GT(input->Pos.y, audio->Pos.y + audio->Size.y - 1.0f);
            EXPECT_EQ(sys->Pos.y, audio->Pos.y);
        } else {
            EXPECT_LT(sys->Pos.x, audio->Pos.x);
            EXPECT_LT(audio->Pos.x, input->Pos.x);
            EXPECT_EQ(sys->Pos.y, input->Pos.y);
        }
        // The heading's child takes the next cell: a new row unless there is room.
        const ImGuiWindow* cards = child(gui, "Memory cards");
        ASSERT_NE(cards, nullptr);
        EXPECT_EQ(cards->Pos.x, sys->Pos.x);
        // General's cards fill the first row at these widths, so the heading's child starts in the
        // first column again, below the cards beside it.
        EXPECT_GE(cards->Pos.y, std::max(sys->Pos.y + sys->Size.y, input->Pos.y + input->Size.y));
        EXPECT_TRUE(gui.stacks_empty());
    }
    EXPECT_FALSE(g_psx_compact_settings);
}

// The row layout is the compact one while the page draws, and only then.
bool g_seen_compact;
// The provider's own slot, saved before the watcher replaces it. The watcher calls through it, so
// it must be set first.
int (*g_real_option_get)(void*, const char*, const RecompLauncherCModFeature*, int, RecompLauncherCModOption*);
// Id of the option whose read is to fail, or null for none.
const char* g_failing_option;
// Passes the read on to the real slot and notes whether the compact layout was set at that moment.
// For the failing option it returns 0 although the output has already been filled, so a caller
// that ignored the result would still see the row. The id is compared only after a successful
// read.
int watched_option_get(void* user, const char* package_id, const RecompLauncherCModFeature* f, int index,
                       RecompLauncherCModOption* out) {
    g_seen_compact = g_seen_compact || g_psx_compact_settings;
    const int r = g_real_option_get(user, package_id, f, index, out);
    return r && !(g_failing_option && !std::strcmp(out->id, g_failing_option));
}

TEST(PsxCards, CompactLayoutSetAndCleared) {
    PsxCase c;
    // Saved before the next line overwrites the slot; in the other order the watcher would call
    // itself without end.
    g_real_option_get = c.provider.option_get;
    c.provider.option_get = watched_option_get;
    g_failing_option = nullptr;
    g_seen_compact = false;
    ImguiHeadless gui;
    page(gui, c, 1);
    EXPECT_TRUE(g_seen_compact);
    EXPECT_FALSE(g_psx_compact_settings);
    page(gui, c, 7); // no such page: nothing drawn, nothing set
    EXPECT_FALSE(g_psx_compact_settings);
    EXPECT_TRUE(gui.stacks_empty());
}

TEST(PsxCards, TabsFollowThePgxpFeature) {
    for (bool pgxp : {false, true}) {
        PsxCase c(nullptr, pgxp);
        ImguiHeadless gui;
        for (int i = 0; i < 3; ++i) gui.window_text([&] { draw_settings(c.m.get(), c.th); }, ImVec2(1000, 860));
        std::vector<std::string> tabs;
        // The names are asked in a fixed order, so the comparison shows which tabs exist, not
        // where they stand on screen.
        for (const char* name : {"psx.tab.general", "psx.tab.display", "psx.tab.pgxp", "psx.tab.hotkeys"})
            if (has_item(name)) tabs.push_back(name);
        const std::vector<std::string> want =
            pgxp ? std::vector<std::string>{"psx.tab.general", "psx.tab.display", "psx.tab.pgxp", "psx.tab.hotkeys"}
                 : std::vector<std::string>{"psx.tab.general", "psx.tab.display", "psx.tab.hotkeys"};
        EXPECT_EQ(tabs, want);
        EXPECT_TRUE(gui.stacks_empty());
    }
}

// --- presets

TEST(PsxPresets, Availability) {
    // What a case changes -> available.
    const struct {
        // Cutting the feature list to two entries leaves no preset row, so the outcome rests on
        // the resolution list: "1,1080" is enough, while the host's 1, 2, 4 is not, since it lacks
        // 1080.
        const char* what;
        const char* resolutions;
        // A plain function pointer, so the lambdas in the table cannot capture and have to reach
        // everything through the case.
        void (*change)(PsxCase&);
        bool available;
    } kCases[] = {
        {"everything", "1,2,4,1080", [](PsxCase&) {}, true},
        {"no set_feature_enabled", "1,2,4,1080", [](PsxCase& c) { c.provider.set_feature_enabled = nullptr; }, false},
        {"no set_option", "1,2,4,1080", [](PsxCase& c) { c.provider.set_option = nullptr; }, false},
        {"no option_get", "1,2,4,1080", [](PsxCase& c) { c.provider.option_get = nullptr; }, false},
        {"no frame interpolation", "1,2,4,1080", [](PsxCase& c) { c.m->frame_interp_offered = 0; }, false},
        {"no renderer choice", "1,2,4,1080", [](PsxCase& c) { c.m->renderer_offered = 0; }, false},
        {"disc not checked", "1,2,4,1080", [](PsxCase& c) { c.m->disc_check.status = 0; }, false},
        {"1 and 1080 without a passing row", "1,1080",
         [](PsxCase& c) { c.mods.features.resize(2); }, true},
        {"no 1080, rows pass", nullptr, [](PsxCase&) {}, true},
        {"no 1080, no row", nullptr, [](PsxCase& c) { c.mods.features.resize(2); }, false},
        {"no offer, only the resolution package", "1,1080",
         [](PsxCase& c) {
             // With the offer gone the 1 and 1080 in the list no longer count, so the package's
             // own resolution option has to make the presets available.
             c.no_resolution_offer();
             std::vector<RecompLauncherCModFeature> keep;
             for (const RecompLauncherCModFeature& f : c.mods.features)
                 if (!std::strcmp(f.id, "internal-resolution")) keep.push_back(f);
             c.mods.features = keep;
         },
         true},
    };
    for (const auto& k : kCases) {
        // Built anew for each entry, since the change before it may have removed slots or
        // features.
        PsxCase c(k.resolutions);
        k.change(c);
        EXPECT_EQ(psx_preset_available(c.m.get()), k.available) << k.what;
        if (!k.available) {
            // Applying an unavailable preset must do nothing at all, not write the part that would
            // still work.
            psx_apply_preset(c.m.get(), true);
            EXPECT_TRUE(c.writes().empty()) << k.what;
            EXPECT_STREQ(psx_current_preset(c.m.get()), "Custom") << k.what;
        }
    }
}

TEST(PsxPresets, EntryRules) {
    PsxCase c;
    LauncherModel* m = c.m.get();
    RecompLauncherCModFeature f;
    RecompLauncherCModOption o;
    // With the fake complete, each row of the preset table finds its feature and option, so the
    // failures further down come from the changes made there.
    for (const PsxPresetValue& row : kPsxPreset) EXPECT_TRUE(psx_preset_entry(m, row, &f, &o)) << row.option_id;
    ASSERT_TRUE(psx_preset_entry(m, kPsxPreset[3], &f, &o));
    EXPECT_STREQ(f.id, "display"); // a row naming no feature finds the option in any
    EXPECT_STREQ(o.id, "video.geometry_correction");
    EXPECT_TRUE(psx_preset_entry(m, kPsxPresetModResolution, &f, &o));

    // A choice lacking a preset value, a read-only option, a row naming
    // another feature, no choice_get: none passes.
    c.mods.choices["video.antialiasing_mode"].pop_back(); // "fxaa_hq"
    // Entry 0 is geometry correction, the option row 3 of the preset table looks for.
    c.mods.options["psx.runtime.settings/display"][0].read_only = 1;
    // The option "smoothing" does exist in this package, but under the feature "image-filtering".
    // A row that names a feature must not find it elsewhere. The last two values are the faithful
    // and the best one.
    const PsxPresetValue elsewhere = {"psx.enhancement.image-filtering", "crt-filter", "smoothing", "sharp", "smooth"};
    EXPECT_FALSE(psx_preset_entry(m, kPsxPreset[5], &f, &o));
    EXPECT_FALSE(psx_preset_entry(m, kPsxPreset[3], &f, &o));
    EXPECT_FALSE(psx_preset_entry(m, elsewhere, &f, &o));
    // Row 0 is untouched by the changes above and still passes, so one bad row does not spoil the
    // others.
    EXPECT_TRUE(psx_preset_entry(m, kPsxPreset[0], &f, &o));
    // A choice row is checked against the list of allowed values, so without the slot that reads
    // them it cannot pass.
    c.provider.choice_get = nullptr;
    EXPECT_FALSE(psx_preset_entry(m, kPsxPreset[0], &f, &o));
    EXPECT_TRUE(psx_preset_entry(m, kPsxPreset[4], &f, &o)); // a boolean needs no choices
}

// Builds the setter lines expected for the first n preset rows, in table order. A null rows array
// takes all n; otherwise a null entry skips that row and the text of the others is not used. The
// tail, when given, goes last.
std::vector<std::string> set_options(const char* const* rows, int n, bool best, const char* tail = nullptr) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
        const PsxPresetValue& r = kPsxPreset[i];
        if (rows && !rows[i]) continue;
        // The feature is worked out from the package, because some rows name none: a package
        // starting with the 11 characters "psx.runtime" gives "display", another gives
        // "image-filtering". The smoothing row for Best reads "set_option
        // psx.enhancement.image-filtering image-filtering smoothing smooth".
        std::string line = std::string("set_option ") + r.package_id + " " +
                           (std::strncmp(r.package_id, "psx.runtime", 11) ? "image-filtering" : "display") + " " +
                           r.option_id + " " + (best ? r.best : r.faithful);
        out.push_back(line);
    }
    if (tail) out.push_back(tail);
    return out;
}

TEST(PsxPresets, ApplyBestWritesInTableOrder) {
    PsxCase c;
    // Turned on first, as the check that the preset cleared them would otherwise prove nothing.
    c.picture_switches_on();
    g_bios_checks = 0;
    c.m->verify_bios = count_bios_check;
    psx_apply_preset(c.m.get(), true);
    // Fourteen option writes come before the three feature switches, 17 in all. A new preset row
    // changes this count and the ones in the tests below.
    std::vector<std::string> want = set_options(nullptr, 14, true);
    want.push_back("set_feature_enabled psx.enhancement.image-filtering image-filtering 1");
    want.push_back("set_feature_enabled psx.enhancement.pgxp pgxp 0");
    want.push_back("set_feature_enabled psx.enhancement.crt-filter crt-filter 0");
    EXPECT_EQ(c.writes(), want);
    const LauncherSettings& s = c.m->settings;
    EXPECT_EQ(s.InternalResolution, 1080);
    EXPECT_EQ(s.renderer_index, 1);
    // One sum covers the four switches: a single one left at 1 makes it nonzero.
    EXPECT_EQ(s.ViewMode + s.widescreen + s.frame_interp + s.smooth_motion, 0);
    // However many settings a preset changes, one application asks for the BIOS check once.
    EXPECT_EQ(g_bios_checks, 1);
    EXPECT_STREQ(psx_current_preset(c.m.get()), "Best");
    EXPECT_STREQ(c.value("psx.runtime.settings/display", "video.dithering"), "fine");

    psx_apply_preset(c.m.get(), false);
    EXPECT_EQ(c.m->settings.InternalResolution, 1);
    EXPECT_STREQ(psx_current_preset(c.m.get()), "Faithful");
    // Another renderer: "Custom" whatever the options hold.
    c.m->settings.renderer_index = 2;
    EXPECT_STREQ(psx_current_preset(c.m.get()), "Custom");
    // Put back before the next field is changed, so that each "Custom" has a single cause.
    c.m->settings.renderer_index = 1;
    c.m->settings.widescreen = 1;
    EXPECT_STREQ(psx_current_preset(c.m.get()), "Custom");
    c.m->settings.widescreen = 0;
    // One option moved away from both: "Custom".
    snprintf(c.mods.options["psx.runtime.settings/display"][0].value_text, 128, "%s", "maybe");
    // "maybe" equals neither the faithful nor the best value, so one option is enough to lose the
    // preset's name while renderer and switches still match.
    EXPECT_STREQ(psx_current_preset(c.m.get()), "Custom");
}

TEST(PsxPresets, WithoutResolutionOfferTheResolutionPackage) {
    PsxCase c;
    c.no_resolution_offer();
    // Neither 1 nor 1080, so a write by either preset would show.
    c.m->settings.InternalResolution = 2;
    psx_apply_preset(c.m.get(), true);
    std::vector<std::string> want =
        set_options(nullptr, 14, true, "set_option psx.enhancement.internal-resolution internal-resolution resolution 4x");
    want.push_back("set_feature_enabled psx.enhancement.image-filtering image-filtering 1");
    want.push_back("set_feature_enabled psx.enhancement.pgxp pgxp 0");
    want.push_back("set_feature_enabled psx.enhancement.crt-filter crt-filter 0");
    want.push_back("set_feature_enabled psx.enhancement.internal-resolution internal-resolution 1");
    EXPECT_EQ(c.writes(), want);
    EXPECT_EQ(c.m->settings.InternalResolution, 2); // not the launcher's to change here
    // The name now follows the package's "4x"; the launcher's own resolution, still 2, does not
    // count.
    EXPECT_STREQ(psx_current_preset(c.m.get()), "Best");
    psx_apply_preset(c.m.get(), false);
    EXPECT_STREQ(c.value("psx.enhancement.internal-resolution/internal-resolution", "resolution"), "1x");
    EXPECT_STREQ(psx_current_preset(c.m.get()), "Faithful");
}

TEST(PsxPresets, ChoiceLackingTheValueIsNeverWritten) {
    PsxCase c;
    c.mods.choices["video.antialiasing_mode"].pop_back(); // "fxaa_hq"
    snprintf(c.mods.options["psx.runtime.settings/display"][2].value_text, 128, "%s", "fxaa");
    // Only null or not matters here. The null at index 5 is the antialiasing row, which leaves 13
    // expected lines.
    const char* const rows[14] = {"", "", "", "", "", nullptr, "", "", "", "", "", "", "", ""};
    psx_apply_preset(c.m.get(), true);
    std::vector<std::string> got = c.writes();
    // Cuts off the feature switches that follow the 13 option writes, since this test is about the
    // options.
    got.resize(13);
    EXPECT_EQ(got, set_options(rows, 14, true));
    // The value set above is neither preset's, so it shows the row was skipped rather than given
    // some nearby choice.
    EXPECT_STREQ(c.value("psx.runtime.settings/display", "video.antialiasing_mode"), "fxaa");
    EXPECT_STREQ(psx_current_preset(c.m.get()), "Best"); // the row is not asked
}

TEST(PsxPresets, RefusalStopsAndKeepsWhatWasWritten) {
    // The refused write -> the writes attempted.
    for (int refuse : {3, 15}) {
        SCOPED_TRACE(refuse);
        PsxCase c;
        c.picture_switches_on();
        c.mods.refuse_write = refuse;
        psx_apply_preset(c.m.get(), true);
        const std::vector<std::string> w = c.writes();
        // The refused write is counted as an attempt: with 3, two writes succeed and the third is
        // the last one made.
        EXPECT_EQ((int)w.size(), refuse); // nothing after the refusal
        EXPECT_STREQ(c.m->mod_message, "The fake provider refused.");
        // Written before the refusal stays written; the settings steps never ran.
        EXPECT_STREQ(c.value("psx.enhancement.image-filtering/image-filtering", "smoothing"), "smooth");
        // FMV filtering is the third write. Refusing 3 leaves its starting "nearest", while
        // refusing 15 comes after it was set to "bicubic".
        EXPECT_STREQ(c.value("psx.enhancement.image-filtering/image-filtering", "fmv_filtering"),
                     refuse > 3 ? "bicubic" : "nearest");
        // Renderer, view switches and resolution are changed only after the provider has taken all
        // its writes, so a refusal leaves them at their starting values.
        EXPECT_EQ(c.m->settings.renderer_index, 0);
        EXPECT_EQ(c.m->settings.ViewMode, 1);
        EXPECT_NE(c.m->settings.InternalResolution, 1080);
    }
}

TEST(PsxPresets, HeaderButtonsApplyAndNameThePreset) {
    PsxCase c;
    ImguiHeadless gui;
    std::string text;
    auto draw = [&] { text = page(gui, c, 1); };
    for (int i = 0; i < 2; ++i) draw();
    EXPECT_NE(text.find("Picture preset"), std::string::npos);
    EXPECT_NE(text.find("Custom"), std::string::npos);
    click_item(gui, "psx.preset_best", draw);
    // 14 options and 3 feature switches from one click.
    EXPECT_EQ(c.writes().size(), 17u);
    // Another frame is drawn so that the header text reflects the preset just applied.
    draw();
    EXPECT_NE(text.find("Best"), std::string::npos);
    EXPECT_EQ(text.find("Custom"), std::string::npos);
    click_item(gui, "psx.preset_faithful", draw);
    // The second preset adds 17 more writes to the same record, 2 x 17 = 34.
    EXPECT_EQ(c.writes().size(), 34u);
    EXPECT_STREQ(psx_current_preset(c.m.get()), "Faithful");
    // Unavailable: the buttons are disabled and write nothing.
    c.provider.set_feature_enabled = nullptr;
    draw();
    click_item(gui, "psx.preset_best", draw);
    // Still 34, so the click on the disabled button reached no setter.
    EXPECT_EQ(c.writes().size(), 34u);
    EXPECT_TRUE(gui.stacks_empty());
}

// --- what a provider lacks

TEST(PsxBadInput, MissingSlotsLeaveRowsGroupsAndPresetsOut) {
    // slot removed -> rows, the image group and the presets still there; a
    // preset without the feature slots still has the resolution and renderer.
    const struct {
        const char* slot;
        void (*drop)(RecompLauncherCModProvider&);
        // Rows are the runtime options, group is the image-filtering package's. Dropping a setter
        // leaves both on the page, since reading still works, but takes the presets away.
        bool rows, group, presets;
    } kCases[] = {
        {"feature_count", [](RecompLauncherCModProvider& p) { p.feature_count = nullptr; }, false, false, true},
        {"feature_get", [](RecompLauncherCModProvider& p) { p.feature_get = nullptr; }, false, false, true},
        {"option_get", [](RecompLauncherCModProvider& p) { p.option_get = nullptr; }, false, false, false},
        {"set_option", [](RecompLauncherCModProvider& p) { p.set_option = nullptr; }, true, true, false},
        {"set_feature_enabled", [](RecompLauncherCModProvider& p) { p.set_feature_enabled = nullptr; }, true, true,
         false},
    };
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.slot);
        // The list has both 1 and 1080, which keeps the presets available when the features cannot
        // be read.
        PsxCase c("1,2,1080");
        k.drop(c.provider);
        EXPECT_EQ(psx_runtime_rows(c.m.get(), "display", "Image", nullptr, false) > 0, k.rows);
        EXPECT_EQ(psx_preset_available(c.m.get()), k.presets);
        ImguiHeadless gui;
        for (int i = 0; i < 2; ++i) page(gui, c, 1);
        EXPECT_EQ(has_item("modopt.video.dithering"), k.rows);
        EXPECT_EQ(has_item("modopt.smoothing"), k.group);
        EXPECT_TRUE(gui.stacks_empty());
        psx_apply_preset(c.m.get(), true);
        // The resolution shows whether the preset ran even where no provider write can be
        // expected.
        EXPECT_EQ(c.m->settings.InternalResolution == 1080, k.presets);
        if (!k.rows) {
            // Without readable rows there is nothing to write to, even when the preset itself went
            // ahead.
            EXPECT_TRUE(c.writes().empty());
        }
    }
    // No provider at all: the page draws its panels and nothing of the mods.
    PsxCase c;
    c.m->mod_provider = nullptr;
    ImguiHeadless gui;
    for (int i = 0; i < 2; ++i) page(gui, c, 0);
    EXPECT_FALSE(has_item("modopt.video.fast_boot"));
    // The BIOS button comes from the page's own panels, which proves the page was drawn and the
    // missing row is not just an empty frame.
    EXPECT_TRUE(has_item("system.bios_browse"));
    EXPECT_FALSE(psx_has_pgxp_page(c.m.get()));
    EXPECT_TRUE(gui.stacks_empty());
}

TEST(PsxBadInput, AnOptionThatFailsToReadTakesNoPart) {
    PsxCase c;
    g_real_option_get = c.provider.option_get;
    c.provider.option_get = watched_option_get;
    g_failing_option = "video.dithering";
    // The "Image" card has 5 rows when all options can be read; the failing one is left out and
    // the count goes to 4.
    EXPECT_EQ(psx_runtime_rows(c.m.get(), "display", "Image", nullptr, false), 4);
    RecompLauncherCModFeature f;
    RecompLauncherCModOption o;
    // Row 6 is dithering, whose option can no longer be found by the lookup.
    EXPECT_FALSE(psx_preset_entry(c.m.get(), kPsxPreset[6], &f, &o));
    psx_apply_preset(c.m.get(), true);
    // The preset still runs for the other rows, so the unreadable option must be missing from the
    // writes rather than stop them.
    for (const std::string& w : c.writes()) EXPECT_EQ(w.find("video.dithering"), std::string::npos) << w;
    // Cleared because the variable outlives this test and would make the same option fail for a
    // later user of the watcher.
    g_failing_option = nullptr;
}

} // namespace
