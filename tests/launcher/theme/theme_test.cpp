// Console palettes, metrics and the game folder's colour overrides.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "launcher/model/launcher_theme.h"

namespace {

// A palette is known by its accent colour.
bool same(RezColor a, RezColor b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The theme is declared without a value, so the accent returned is the one launcher_theme_for_game
// wrote. A null id is passed on as it is and serves as the default palette.
RezColor accent_of(const char* id) {
    LauncherTheme t;
    launcher_theme_for_game(&t, id);
    return t.accent;
}

} // namespace

// The reference accents are read by exact id, then the table checks aliases and fallbacks against
// them. "psvita" shares the psx palette, and "nesx" and "gbz" take those of nes and gb. Letter
// case is ignored for "CDI" and "VB" but not for "PS2" or "Dreamcast", which fall back to the
// default.
TEST(Theme, PaletteByConsoleId) {
    const RezColor def = accent_of(nullptr), cdi = accent_of("cdi"), vb = accent_of("vb"), ps2 = accent_of("ps2"),
                   psx = accent_of("psx"), nes = accent_of("nes"), gb = accent_of("gb"), gba = accent_of("gba"),
                   genesis = accent_of("genesis"), dc = accent_of("dreamcast");
    // Without this check the table would also pass if each id simply gave the default palette.
    EXPECT_FALSE(same(def, cdi));
    EXPECT_FLOAT_EQ(0.29f, cdi.r);
    const struct {
        const char* id;
        RezColor want;
    } cases[] = {{"CDI", cdi},   {"snes", def},    {"VB", vb},   {"ps2", ps2},         {"psx", psx},
                 {"psvita", psx}, {"nesx", nes},   {"gb", gb},   {"gbz", gb},          {"gba", gba},
                 {"genesis", genesis}, {"dc", dc}, {"Dreamcast", def}, {"wii", def}, {"PS2", def}};
    for (const auto& c : cases) EXPECT_TRUE(same(c.want, accent_of(c.id))) << c.id;
}

// Rounding, style and variant depend on the console id. The metrics and colours compared with
// constants in the loop must come out the same for each row.
TEST(Theme, MetricsAndStyles) {
    const struct {
        const char* id;
        float rounding;
        int style, variant;
    } cases[] = {{nullptr, 14, 0, 1}, {"cdi", 14, 0, 0}, {"psp", 16, 2, 0}, {"dreamcast", 16, 3, 0},
                 {"gamecube", 14, 2, 0}, {"ps2", 14, 1, 0}, {"nes", 14, 0, 1}, {"genesis", 14, 0, 1}};
    for (const auto& c : cases) {
        LauncherTheme t;
        launcher_theme_for_game(&t, c.id);
        // The first row has a null id, so the label swaps in the word "null". The trace names the
        // row for each expectation that fails below it.
        SCOPED_TRACE(c.id ? c.id : "null");
        EXPECT_EQ(c.rounding, t.window_rounding);
        EXPECT_EQ(c.style, t.theme_style);
        EXPECT_EQ(c.variant, t.theme_variant);
        EXPECT_EQ(8, t.space_sm);
        EXPECT_EQ(16, t.space_md);
        EXPECT_EQ(6, t.control_rounding);
        EXPECT_EQ(44, t.bar_height);
        EXPECT_EQ(18, t.font_size);
        EXPECT_FLOAT_EQ(2.5f, t.focus_ring_width);
        EXPECT_TRUE(same(RezColor{0, 0, 0, 0.18f}, t.shadow));
        EXPECT_TRUE(same(RezColor{0.275f, 0.89f, 0.608f, 1}, t.good));
    }
}

// Bit n of the mask stands for colors[n]: accent is 7, text is 11. Six hex digits give alpha 1,
// eight carry it last, so 80 becomes 128/255. Lines outside [colors], comments and lines without
// an equals sign are passed over silently; an unknown key or bad value is reported.
TEST(Theme, OverrideLines) {
    const struct {
        const char* text;
        int accepted;
        unsigned mask;
        float accent_alpha;
        bool reported;
    } cases[] = {
        {"accent = #102030\n", 0, 0, 0, false},
        {"[colors]\naccent = #102030\n", 1, 1u << 7, 1.0f, false},
        {"[colors]\naccent = #10203080\n", 1, 1u << 7, 128.0f / 255.0f, false},
        {"[colors]\nACCENT = #102030\n", 0, 0, 0, true},
        {"[colors]\naccent = #ff0000 # x\n", 1, 1u << 7, 1.0f, false},
        {"[colors]\naccent = #ff0000#x\n", 0, 0, 0, true},
        {"[colors]\n; accent = #ff0000\nno equals here\n", 0, 0, 0, false},
        {"[colors]\r\ntext = #010203\r\n[other]\naccent = #ffffff\n", 1, 1u << 11, 0, false},
        {"[ colors]\naccent = #102030\n", 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        LauncherThemeOverrides o;
        // Skipped lines are reported on stderr, so the capture has to start before the parse.
        testing::internal::CaptureStderr();
        int n = launcher_theme_overrides_parse(c.text, &o);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(c.accepted, n) << c.text;
        EXPECT_EQ(c.mask, o.mask) << c.text;
        // A zero alpha marks rows that set no accent; colors[7] is not looked at there.
        if (c.accent_alpha) {
            EXPECT_FLOAT_EQ(c.accent_alpha, o.colors[7].a) << c.text;
        }
        // The report must open the output. An empty capture gives npos, which is not 0 and so
        // counts as not reported.
        EXPECT_EQ(c.reported, err.find("ruveva-ze: theme_game.ini: skipped \"") == 0) << c.text << err;
    }
    LauncherThemeOverrides twice;
    // Both lines count as accepted, and the later one wins: green, not red.
    EXPECT_EQ(2, launcher_theme_overrides_parse("[colors]\naccent = #ff0000\naccent = #00ff00\n", &twice));
    EXPECT_FLOAT_EQ(1.0f, twice.colors[7].g);
    EXPECT_FLOAT_EQ(0.0f, twice.colors[7].r);
    testing::internal::CaptureStderr();
    launcher_theme_overrides_parse("[colors]\naccent = #12345\n", &twice);
    EXPECT_EQ("ruveva-ze: theme_game.ini: skipped \"accent = #12345\"\n", testing::internal::GetCapturedStderr());
    EXPECT_EQ(0, launcher_theme_overrides_parse(nullptr, &twice));
}

// The process-wide set: loaded once, applied to every theme built after.
TEST(Theme, GameOverridesLoadOnce) {
    // In this style the child starts the test binary afresh and runs just this test, so no other
    // test can have filled the process-wide set.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit code tells which step failed. The unloaded state must be checked before the first
    // load, and loading a missing file afterwards returns 0 and leaves an empty mask.
    EXPECT_EXIT(
        {
            char tmpl[] = "/tmp/launcher_theme_XXXXXX";
            std::string path = std::string(mkdtemp(tmpl)) + "/theme_game.ini";
            FILE* f = fopen(path.c_str(), "wb");
            fputs("[colors]\nbackground = #ff0000\n", f);
            fclose(f);
            if (launcher_theme_game_overrides_loaded()) exit(1);
            if (launcher_theme_load_game_overrides(path.c_str()) != 1) exit(2);
            LauncherTheme t;
            launcher_theme_for_game(&t, "cdi");
            if (t.background.r != 1.0f || !launcher_theme_game_overrides_loaded()) exit(3);
            if (launcher_theme_load_game_overrides((path + ".missing").c_str()) != 0) exit(4);
            if (launcher_theme_game_overrides()->mask != 0) exit(5);
            exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
