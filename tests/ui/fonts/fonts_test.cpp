// The font atlas and style on the headless fixture (no OpenGL).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "launcher/ui/ui_fonts.h"
#include "tests/ui/fonts/fake_emoji.h"
#include "tests/ui/imgui_headless.h"

namespace {

namespace fs = std::filesystem;

// Not present on every machine, so the test that loads it skips itself when the file is missing.
const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kGrin = utf8(0x1F600);

LauncherTheme cdi_theme(float font_size = 18.0f) {
    LauncherTheme t;
    launcher_theme_for_game(&t, "cdi");
    t.font_size = font_size;
    return t;
}

// Owns one file in the temp directory for the length of a scope. The process id keeps test
// processes running side by side apart, and the counter keeps files within one process apart.
struct TempFile {
    fs::path path;
    explicit TempFile(const std::string& bytes) {
        path = fs::temp_directory_path() / ("ui_fonts_" + std::to_string(::getpid()) + "_" +
                                            std::to_string(counter()++));
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before the path is handed on.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    ~TempFile() { fs::remove(path); }
    static int& counter() {
        static int n;
        return n;
    }
};

// ImGui names its embedded font's config after ProggyClean. The size test comes first, so entry 0
// is read only when it exists, and a font merged on top also makes this false.
bool uses_default_font() {
    const ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    return atlas->ConfigData.Size == 1 && strstr(atlas->ConfigData[0].Name, "ProggyClean") != nullptr;
}

TEST(ApplyScale, WithoutFontFilesTheBuiltInFontAtTheThemeSize) {
    ImguiHeadless gui;
    fake_emoji_reset(0);
    TempFile text("not a font at all, just some text bytes");
    // The lengths are given because the bytes begin with a NUL, where a plain C string would end.
    // The first four are the usual TrueType version tag, so this file gets past a look at the tag
    // alone and has to be turned down for what follows.
    TempFile bad_magic(std::string("\x00\x01\x00\x00", 4) + std::string(64, '\0'));
    const std::string missing = (fs::temp_directory_path() / "ui_fonts_no_such_file.ttf").string();
    // The same bad path goes in for all four fonts at once. The cast on the null entry gives the
    // list a single element type.
    for (const char* path : {(const char*)nullptr, "", missing.c_str(), text.path.c_str(), bad_magic.path.c_str()}) {
        apply_scale(cdi_theme(), 1.0f, path, path, path, path);
        EXPECT_TRUE(uses_default_font()) << (path ? path : "(null)");
        EXPECT_FLOAT_EQ(ImGui::GetIO().Fonts->Fonts[0]->FontSize, 18.0f);
        gui.frames(2, [] {
            ImGui::Begin("w");
            ImGui::TextUnformatted("Orvane");
            ImGui::End();
        });
        // Vertices prove that the fallback atlas can be drawn with, beyond merely being
        // configured.
        EXPECT_FALSE(gui.vertices().empty());
    }
}

TEST(ApplyScale, FontFilesLoadAndMerge) {
    if (!fs::exists(kDejaVu)) GTEST_SKIP() << kDejaVu << " not installed";
    ImguiHeadless gui;
    fake_emoji_reset(0);
    // The arguments are the text, Japanese, symbol and emoji fonts in that order; the null
    // Japanese path adds no source.
    apply_scale(cdi_theme(), 1.0f, kDejaVu, nullptr, kDejaVu, kDejaVu);
    const ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    // The text font and the merged symbol font; the emoji font has no range left.
    ASSERT_EQ(atlas->ConfigData.Size, 2);
    // A merged source adds its glyphs to the font before it, so two configs still make one font.
    EXPECT_EQ(atlas->Fonts.Size, 1);
    EXPECT_TRUE(atlas->ConfigData[1].MergeMode);
    EXPECT_TRUE(atlas->ConfigData[1].PixelSnapH);
    EXPECT_EQ(atlas->ConfigData[0].OversampleH, 2);
    EXPECT_EQ(atlas->ConfigData[0].OversampleV, 2);
    // U+2192 lies outside the text ranges, so it can only have come in with the merged font. The
    // lookup without fallback matters in both checks: the plain one would return the replacement
    // glyph and hide that a character is absent.
    EXPECT_NE(atlas->Fonts[0]->FindGlyphNoFallback(0x2192), nullptr) << "an arrow from the symbol font";
    EXPECT_EQ(atlas->Fonts[0]->FindGlyphNoFallback(0x0100), nullptr) << "outside the text ranges";
}

TEST(ApplyScale, ScaleRaisesDensityOnly) {
    ImguiHeadless gui;
    fake_emoji_reset(0);
    struct Case {
        float scale, factor;
    };
    // Zero, negative, NaN and infinite scales all count as 1. For a good scale the two factors
    // cancel out: at 2 the font is built at 36 pixels and drawn at 0.5, which is 18 units again
    // with twice the detail.
    for (Case c : {Case{0.0f, 1.0f}, Case{-1.0f, 1.0f}, Case{NAN, 1.0f}, Case{INFINITY, 1.0f}, Case{2.0f, 2.0f},
                   Case{1.5f, 1.5f}}) {
        apply_scale(cdi_theme(), c.scale, nullptr, nullptr, nullptr, nullptr);
        EXPECT_FLOAT_EQ(ImGui::GetIO().Fonts->Fonts[0]->FontSize, 18.0f * c.factor) << c.scale;
        EXPECT_FLOAT_EQ(ImGui::GetIO().FontGlobalScale, 1.0f / c.factor) << c.scale;
        EXPECT_FLOAT_EQ(ImGui::GetStyle().FramePadding.x, 16.0f) << "the style is not scaled";
        EXPECT_FLOAT_EQ(ImGui::GetStyle().WindowPadding.y, 24.0f);
    }
}

TEST(ApplyScale, SpritePixelSize) {
    struct Case {
        float font, scale;
        int px;
    };
    // The product is rounded to the nearest whole pixel: 18.4 x 2 = 36.8 gives 37, and the half in
    // 18.5 goes up to 19.
    for (Case c : {Case{18.4f, 1, 18}, Case{18.5f, 1, 19}, Case{18.4f, 2, 37}, Case{18, 2, 36}})
        EXPECT_EQ(ui_fonts_sprite_px(c.font, c.scale), c.px) << c.font << " x " << c.scale;
    ImguiHeadless gui;
    fake_emoji_reset(0);
    apply_scale(cdi_theme(18.5f), 1.0f, nullptr, nullptr, nullptr, nullptr);
    // Ties the helper to the real path, as apply_scale has to leave the same rounded size in the
    // cache's global.
    EXPECT_EQ(g_emoji_px, 19);
}

// A sprite's glyph: its size, advance width + 1, centred on the line box in
// atlas pixels, its pixels copied into the atlas and drawn untinted.
TEST(ApplyScale, SpriteGlyphsAtScalesOneAndTwo) {
    struct Case {
        float scale;
        int side;
        float offset;
    };
    // The offset is half of line height less sprite side: (18 - 20) / 2 = -1 at scale 1 and (36 -
    // 40) / 2 = -2 at scale 2. A sprite taller than the line sticks out evenly above and below.
    for (Case c : {Case{1, 20, -1}, Case{2, 40, -2}}) {
        ImguiHeadless gui;
        fake_emoji_reset(0);
        // The order counts here. The reset leaves the pixel size at 0, this call sets it,
        // emoji_display then renders at that size and marks the atlas dirty, and the second
        // apply_scale packs the sprite. The side is set after the reset, which would have cleared
        // it.
        apply_scale(cdi_theme(18), c.scale, nullptr, nullptr, nullptr, nullptr);
        g_fake.side = c.side;
        char out[16];
        emoji_display(kGrin.c_str(), out, sizeof out);
        EXPECT_EQ(g_fake.last_px, 18 * (int)c.scale);
        ASSERT_TRUE(g_emoji_atlas_dirty);
        apply_scale(cdi_theme(18), c.scale, nullptr, nullptr, nullptr, nullptr);
        EXPECT_FALSE(g_emoji_atlas_dirty);
        EXPECT_EQ(g_fake.renders, 1) << "same pixel size, no new render";
        ImFontAtlas* atlas = ImGui::GetIO().Fonts;
        const ImFontGlyph* g = atlas->Fonts[0]->FindGlyphNoFallback(0xE000);
        ASSERT_NE(g, nullptr) << c.scale;
        EXPECT_FLOAT_EQ(g->X1 - g->X0, (float)c.side);
        EXPECT_FLOAT_EQ(g->Y1 - g->Y0, (float)c.side);
        EXPECT_FLOAT_EQ(g->Y0, c.offset);
        // The extra pixel keeps neighbouring sprites from touching.
        EXPECT_FLOAT_EQ(g->AdvanceX, (float)c.side + 1);
        EXPECT_TRUE(g->Colored);
        // A sprite that was not packed holds -1 here, which must not reach the rectangle lookup
        // below.
        ASSERT_GE(g_emoji_sprites[0].atlas_rect, 0);
        const ImFontAtlasCustomRect* r = atlas->GetCustomRectByIndex(g_emoji_sprites[0].atlas_rect);
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        atlas->GetTexDataAsRGBA32(&pixels, &w, &h);
        // Looks at the last column of the first and last rows, where a copy with a wrong row
        // length or a missing edge would show.
        for (int y : {0, c.side - 1}) {
            const unsigned char* p = pixels + ((size_t)(r->Y + y) * w + r->X + c.side - 1) * 4;
            EXPECT_EQ(p[0], 250);
            EXPECT_EQ(p[1], 20);
            EXPECT_EQ(p[3], 255);
        }
        gui.frame([] {
            ImGui::Begin("w");
            // These three bytes are U+E000, the code given to the first sprite.
            ImGui::TextUnformatted("\xEE\x80\x80");
            ImGui::End();
        });
        EXPECT_TRUE(gui.stacks_empty());
    }
}

TEST(ApplyScale, SpritesRenderAgainOnlyWhenThePixelSizeChanges) {
    ImguiHeadless gui;
    fake_emoji_reset(0);
    apply_scale(cdi_theme(18), 1.0f, nullptr, nullptr, nullptr, nullptr);
    g_fake.side = 1;
    char out[32];
    // Twelve different characters make twelve cache records. With a side of 1 each takes 4 bytes,
    // so the byte limit plays no part yet.
    for (unsigned cp = 0x1F600; cp < 0x1F60C; ++cp) emoji_display(utf8(cp).c_str(), out, sizeof out);
    ASSERT_EQ(g_fake.renders, 12);
    apply_scale(cdi_theme(18), 1.02f, nullptr, nullptr, nullptr, nullptr); // 18.36 px: still 18
    EXPECT_EQ(g_fake.renders, 12);
    // At 36 px each sprite is 921,600 bytes: the tenth carries the total
    // past 8 MiB, the last two stay without pixels.
    g_fake.side = 480;
    apply_scale(cdi_theme(18), 2.0f, nullptr, nullptr, nullptr, nullptr);
    // 12 earlier renders plus 10 new ones. Nine sprites come to 8,294,400 bytes, still under
    // 8,388,608, so the tenth is rendered; the total is then 9,216,000 and the last two are not
    // even tried.
    EXPECT_EQ(g_fake.renders, 22);
    EXPECT_EQ(g_emoji_px, 36);
    ASSERT_EQ(g_emoji_sprites.size(), 12u);
    EXPECT_TRUE(g_emoji_sprites[9].ok);
    EXPECT_FALSE(g_emoji_sprites[10].ok);
    EXPECT_TRUE(g_emoji_sprites[11].rgba.empty());
    EXPECT_EQ(g_emoji_sprites[11].atlas_rect, -1);
    EXPECT_EQ(g_emoji_sprite_bytes, 10u * 480 * 480 * 4);
    // Codes follow the record index from 0xE000, so 0xE009 is the tenth sprite and 0xE00A the
    // eleventh, the first one left without pixels.
    EXPECT_NE(ImGui::GetIO().Fonts->Fonts[0]->FindGlyphNoFallback(0xE009), nullptr);
    EXPECT_EQ(ImGui::GetIO().Fonts->Fonts[0]->FindGlyphNoFallback(0xE00A), nullptr);
    // 0x1F60A is record 10. The record is still in the cache, so finding it is not enough for a
    // sprite code to be written out.
    emoji_display(utf8(0x1F60A).c_str(), out, sizeof out);
    EXPECT_EQ(std::string(out), utf8(0x1F60A)) << "a sprite without pixels shows its own bytes";
}

// The loop's trigger over 100 frames: one build, and one more after a new
// sprite marks the atlas dirty.
TEST(ApplyScale, BuiltOnceWhileTheScaleStays) {
    ImguiHeadless gui;
    fake_emoji_reset(0);
    const LauncherTheme theme = cdi_theme();
    // No scale has been built yet, so the first pass is due.
    float built = 0.0f;
    // The build counter runs for the whole process, so only differences from here mean anything.
    const int before = ui_fonts_build_count();
    auto loop = [&](int frames, const char* text) {
        for (int i = 0; i < frames; ++i) {
            // Checked before the frame starts, because ImGui locks the atlas between NewFrame and
            // the end of the frame.
            if (ui_fonts_rebuild_due(1.0f, built)) {
                apply_scale(theme, 1.0f, nullptr, nullptr, nullptr, nullptr);
                built = 1.0f;
            }
            gui.frame([&] {
                char out[64];
                emoji_display(text, out, sizeof out);
                ImGui::Begin("w");
                ImGui::TextUnformatted(out);
                ImGui::End();
            });
        }
    };
    loop(100, "Orvane");
    EXPECT_EQ(ui_fonts_build_count() - before, 1);
    loop(100, kGrin.c_str());
    // The first frame with the emoji renders it and marks the atlas dirty, the second rebuilds,
    // and the other 98 find nothing to do.
    EXPECT_EQ(ui_fonts_build_count() - before, 2);
    EXPECT_EQ(g_fake.renders, 1);
}

TEST(ApplyScale, RangeTablesAvoidTheSpriteBlock) {
    ImguiHeadless gui;
    EXPECT_TRUE(ui_range_avoids_sprites(kRanges));
    EXPECT_TRUE(ui_range_avoids_sprites(kSymbolRanges));
    EXPECT_TRUE(ui_range_avoids_sprites(ImGui::GetIO().Fonts->GetGlyphRangesJapanese()));
    ImVector<ImWchar> emoji;
    ui_glyph_ranges(kEmojiRanges, &emoji);
    // The one entry left is the terminating zero.
    EXPECT_EQ(emoji.Size, 1) << "nothing of the emoji font's ranges fits 16 bits";
    // Pairs of first and last code, closed by a zero: 0x20 to 0xFF, then 0x2010 to 0x2027. The
    // terminator is compared as well, so an added range fails here.
    const ImWchar want[] = {0x20, 0xFF, 0x2010, 0x2027, 0};
    for (size_t i = 0; i < sizeof want / sizeof want[0]; ++i) EXPECT_EQ(kRanges[i], want[i]);
}

TEST(ApplyScale, StyleFromTheTheme) {
    ImguiHeadless gui;
    fake_emoji_reset(0);
    LauncherTheme t = cdi_theme();
    // Distinct colours per slot, so a wrong row cannot pass by chance.
    RezColor* slots[] = {&t.background, &t.panel,  &t.control, &t.control_hovered, &t.border, &t.accent,
                         &t.accent2,    &t.text,   &t.text_muted, &t.focus_ring};
    // Red rises and blue falls by 0.05 per slot: the first gets 0.05 and 1.0, the tenth 0.5 and
    // 0.55.
    for (size_t i = 0; i < sizeof slots / sizeof slots[0]; ++i)
        *slots[i] = RezColor{0.05f * (float)(i + 1), 0.5f, 1.0f - 0.05f * (float)i, 1.0f};
    t.window_rounding = 14;
    t.control_rounding = 6;
    // Built at scale 2 so that a size multiplied by the scale would show, such as a rounding of 28
    // in place of 14.
    apply_scale(t, 2.0f, nullptr, nullptr, nullptr, nullptr);
    const ImGuiStyle& st = ImGui::GetStyle();
    struct Row {
        ImGuiCol col;
        const RezColor* slot;
    };
    const Row rows[] = {
        {ImGuiCol_Text, &t.text},
        {ImGuiCol_TextDisabled, &t.text_muted},
        {ImGuiCol_WindowBg, &t.background},
        {ImGuiCol_ChildBg, &t.panel},
        {ImGuiCol_PopupBg, &t.panel},
        {ImGuiCol_ScrollbarBg, &t.panel},
        {ImGuiCol_Border, &t.border},
        {ImGuiCol_ScrollbarGrab, &t.border},
        {ImGuiCol_Separator, &t.border},
        {ImGuiCol_FrameBg, &t.control},
        {ImGuiCol_FrameBgHovered, &t.control_hovered},
        {ImGuiCol_FrameBgActive, &t.control_hovered},
        {ImGuiCol_ScrollbarGrabHovered, &t.control_hovered},
        {ImGuiCol_Button, &t.control},
        {ImGuiCol_ButtonHovered, &t.control_hovered},
        {ImGuiCol_Header, &t.control_hovered},
        {ImGuiCol_HeaderHovered, &t.control_hovered},
        {ImGuiCol_CheckMark, &t.accent},
        {ImGuiCol_ButtonActive, &t.accent},
        {ImGuiCol_HeaderActive, &t.accent},
        {ImGuiCol_NavHighlight, &t.focus_ring},
    };
    for (const Row& r : rows) {
        const ImVec4& c = st.Colors[r.col];
        // Exact comparison is meant: the colours should be copied over without arithmetic.
        EXPECT_TRUE(c.x == r.slot->r && c.y == r.slot->g && c.z == r.slot->b && c.w == r.slot->a)
            << ImGui::GetStyleColorName(r.col);
    }
    // Slots the theme does not cover keep ImGui's dark values. They are read from a fresh style,
    // so no numbers need repeating here.
    ImGuiStyle dark;
    ImGui::StyleColorsDark(&dark);
    for (ImGuiCol col : {ImGuiCol_TitleBg, ImGuiCol_SliderGrab, ImGuiCol_Tab, ImGuiCol_ResizeGrip}) {
        EXPECT_EQ(st.Colors[col].x, dark.Colors[col].x) << ImGui::GetStyleColorName(col);
        EXPECT_EQ(st.Colors[col].w, dark.Colors[col].w) << ImGui::GetStyleColorName(col);
    }
    EXPECT_EQ(st.WindowRounding, 14.0f);
    EXPECT_EQ(st.ChildRounding, 14.0f);
    EXPECT_EQ(st.FrameRounding, 6.0f);
    EXPECT_EQ(st.GrabRounding, 6.0f);
    EXPECT_EQ(st.ChildBorderSize, 1.0f);
    EXPECT_EQ(st.FrameBorderSize, 1.0f);
    EXPECT_EQ(st.ItemSpacing.x, t.space_md);
    EXPECT_EQ(st.ItemSpacing.y, t.space_sm);
    EXPECT_EQ(st.FramePadding.y, t.space_sm);
    EXPECT_EQ(st.WindowPadding.x, t.space_lg);
    EXPECT_EQ(st.ScrollbarSize, dark.ScrollbarSize) << "not multiplied by the scale";
    // The text link takes accent2.
    gui.frames(2, [] {
        ImGui::Begin("w");
        ui_text_link("link", "https://example.org/");
        ImGui::End();
    });
    // No row above uses accent2, which leaves the link to put this colour on screen.
    ImRect box;
    EXPECT_TRUE(gui.colour_bounds(ImGui::ColorConvertFloat4ToU32(ImVec4(t.accent2.r, t.accent2.g, t.accent2.b, 1)),
                                  &box));
}

// Each case runs in a process of its own under ctest, so this is the first
// build of the process.
TEST(ApplyScale, BackendLinePrintedOnce) {
    ImguiHeadless gui;
    fake_emoji_reset(0);
    // Capturing has to start before the first build, the one that prints.
    testing::internal::CaptureStderr();
    apply_scale(cdi_theme(), 1.0f, nullptr, nullptr, nullptr, nullptr);
    apply_scale(cdi_theme(), 2.0f, nullptr, nullptr, nullptr, nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    // A count of 2 means the two calls above were the first builds of this process, so the line
    // must appear exactly once. When other cases ran earlier in the same process, it has already
    // been printed and must not come again.
    if (ui_fonts_build_count() == 2)
        EXPECT_EQ(err, "[rui] color emoji backend: fake; flags: provider\n");
    else
        EXPECT_EQ(err.find("[rui]"), std::string::npos);
}

} // namespace
