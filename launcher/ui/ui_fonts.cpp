// Font atlas and style from the theme.
#include "launcher/ui/ui_fonts.h"

#include <SDL2/SDL_video.h>
#include <backends/imgui_impl_opengl3.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "launcher/ui/ui_emoji.h"

// Only to check a font file before the atlas sees it: ImGui's builder
// asserts on data that is not a font.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

// Builds ImGui's font atlas, the emoji sprite glyphs and the global style from a theme and four
// font paths. apply_scale drives the steps in a fixed order: sprites are rendered again when their
// pixel size changed, build_atlas adds the fonts and reserves a rectangle for each usable sprite,
// and copy_sprites writes the pictures into the packed texture before the renderer uploads it. The
// records in g_emoji_sprites carry results between the steps through ok and atlas_rect.
// ui_fonts_rebuild_due tells the frame loop when another run is needed.
const ImWchar kRanges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0};
const ImWchar kSymbolRanges[] = {0x2000, 0x206F, 0x2190, 0x21FF, 0x2300, 0x23FF, 0x2460, 0x24FF, 0x25A0,
                                 0x25FF, 0x2600, 0x26FF, 0x2700, 0x27BF, 0x2B00, 0x2BFF, 0};
const uint32_t kEmojiRanges[] = {0x1F300, 0x1F5FF, 0x1F600, 0x1F64F, 0x1F680, 0x1F6FF, 0x1F900, 0x1F9FF, 0};

namespace {

// The limit also keeps the file size inside an int, which read_font casts it to.
constexpr long kMaxFontBytes = 64L * 1024 * 1024;
int g_builds;

struct StyleColour {
    ImGuiCol col;
    // A pointer to member, so one constant table serves whichever theme object apply_style is
    // given.
    RezColor LauncherTheme::*slot;
};
const StyleColour kStyleColours[] = {
    {ImGuiCol_Text, &LauncherTheme::text},
    {ImGuiCol_TextDisabled, &LauncherTheme::text_muted},
    {ImGuiCol_WindowBg, &LauncherTheme::background},
    {ImGuiCol_ChildBg, &LauncherTheme::panel},
    {ImGuiCol_PopupBg, &LauncherTheme::panel},
    {ImGuiCol_ScrollbarBg, &LauncherTheme::panel},
    {ImGuiCol_Border, &LauncherTheme::border},
    {ImGuiCol_ScrollbarGrab, &LauncherTheme::border},
    {ImGuiCol_Separator, &LauncherTheme::border},
    {ImGuiCol_FrameBg, &LauncherTheme::control},
    {ImGuiCol_FrameBgHovered, &LauncherTheme::control_hovered},
    {ImGuiCol_FrameBgActive, &LauncherTheme::control_hovered},
    {ImGuiCol_ScrollbarGrabHovered, &LauncherTheme::control_hovered},
    {ImGuiCol_Button, &LauncherTheme::control},
    {ImGuiCol_ButtonHovered, &LauncherTheme::control_hovered},
    {ImGuiCol_Header, &LauncherTheme::control_hovered},
    {ImGuiCol_HeaderHovered, &LauncherTheme::control_hovered},
    {ImGuiCol_CheckMark, &LauncherTheme::accent},
    {ImGuiCol_ButtonActive, &LauncherTheme::accent},
    {ImGuiCol_HeaderActive, &LauncherTheme::accent},
    {kUiColNavCursor, &LauncherTheme::focus_ring},
};

ImVec4 vec(const RezColor& c) {
    return ImVec4(c.r, c.g, c.b, c.a);
}

// The file's bytes in ImGui's allocator when they hold a TrueType or
// OpenType font (collections included); null otherwise.
void* read_font(const char* path, int* size) {
    if (!path || !*path) return nullptr;
    FILE* f = fopen(path, "rb");
    if (!f) return nullptr;
    void* data = nullptr;
    long n = -1;
    if (fseek(f, 0, SEEK_END) == 0) n = ftell(f);
    // n is still -1 when seeking failed, so this also rejects that case, and it guarantees that
    // the four-byte tag checks below stay inside the buffer.
    if (n >= 12 && n <= kMaxFontBytes && fseek(f, 0, SEEK_SET) == 0) {
        data = IM_ALLOC((size_t)n);
        // A short read counts as failure; nobody else owns the buffer yet, so it is freed here.
        if (fread(data, 1, (size_t)n, f) != (size_t)n) {
            IM_FREE(data);
            data = nullptr;
        }
    }
    fclose(f);
    if (!data) return nullptr;
    const unsigned char* b = (const unsigned char*)data;
    bool magic = memcmp(b, "\x00\x01\x00\x00", 4) == 0 || memcmp(b, "true", 4) == 0 || memcmp(b, "OTTO", 4) == 0 ||
                 memcmp(b, "ttcf", 4) == 0;
    stbtt_fontinfo info;
    // For a collection this is the offset of its first font, for a single font 0; a negative value
    // means no font was found.
    int offset = magic ? stbtt_GetFontOffsetForIndex(b, 0) : -1;
    if (offset < 0 || offset >= n || !stbtt_InitFont(&info, b, offset)) {
        IM_FREE(data);
        return nullptr;
    }
    *size = (int)n;
    return data;
}

ImFont* add_font(const char* path, float px, const ImFontConfig& cfg, const ImWchar* ranges) {
    int size = 0;
    void* data = read_font(path, &size);
    if (!data) return nullptr;
    // The atlas keeps the ranges pointer instead of copying the list, so the array must live until
    // the build has run.
    return ImGui::GetIO().Fonts->AddFontFromMemoryTTF(data, size, px, &cfg, ranges); // the atlas frees it
}

// Renders every sprite again at px, keeping to the byte budget.
void render_sprites(int px) {
    g_emoji_px = px;
    g_emoji_sprite_bytes = 0;
    for (EmojiSprite& s : g_emoji_sprites) {
        // The check comes before the rendering, so the total may pass the budget by one sprite. A
        // dropped record keeps its key and code point, and ok = false makes build_atlas leave it
        // out.
        if (g_emoji_sprite_bytes >= kEmojiSpriteBudget) {
            s.rgba.clear();
            s.rgba.shrink_to_fit();
            s.width = s.height = 0;
            s.ok = false;
            continue;
        }
        if (ui_emoji_render_sprite(s, px)) g_emoji_sprite_bytes += s.rgba.size();
    }
}

// Fonts and sprite rectangles into the atlas, then the build. With
// use_files false only the built-in font is added.
bool build_atlas(const LauncherTheme& theme, float s, const char* const paths[4], bool use_files) {
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    // Drops the fonts and custom rectangles of the previous build; without it the fallback attempt
    // would add to the failed one.
    atlas->Clear();
    const float px = theme.font_size * s;
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    cfg.OversampleV = 2;
    // The text font has to go in first: the merged fonts join it, and copy_sprites finds it again
    // as Fonts[0].
    ImFont* main = use_files ? add_font(paths[0], px, cfg, kRanges) : nullptr;
    if (!main) {
        ImFontConfig d = cfg;
        // Without a size here the built-in font would come out at its default 13 pixels, whatever
        // the theme and scale ask for.
        d.SizePixels = px;
        main = atlas->AddFontDefault(&d);
    }
    if (use_files) {
        ImFontConfig merged = cfg;
        // Merged fonts only fill in glyphs that earlier ones lack, so the order of the calls is
        // the order of preference. A font that fails to load is simply skipped.
        merged.MergeMode = true;
        add_font(paths[1], px, merged, atlas->GetGlyphRangesJapanese());
        merged.PixelSnapH = true;
        add_font(paths[2], px, merged, kSymbolRanges);
        // Static because the atlas still reads the list in Build, after this block has ended.
        static ImVector<ImWchar> emoji_ranges;
        ui_glyph_ranges(kEmojiRanges, &emoji_ranges);
        // Size 1 is the terminating zero alone, which leaves nothing to load.
        if (emoji_ranges.Size > 1) add_font(paths[3], px, merged, emoji_ranges.Data);
    }
    for (EmojiSprite& sp : g_emoji_sprites) {
        // The old index died with Clear; a sprite skipped below stays at -1, and copy_sprites
        // passes over it.
        sp.atlas_rect = -1;
        if (!sp.ok) continue;
        // The advance leaves one pixel of space after the picture, and the offset centres it in
        // the line: px 26 and height 20 move it down by 3.
        sp.atlas_rect = atlas->AddCustomRectFontGlyph(main, (ImWchar)sp.codepoint, sp.width, sp.height,
                                                      (float)(sp.width + 1), ImVec2(0.0f, (px - sp.height) / 2.0f));
    }
    return atlas->Build();
}

void copy_sprites() {
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    unsigned char* pixels = nullptr;
    int tw = 0, th = 0;
    ImFont* main = atlas->Fonts.Size > 0 ? atlas->Fonts[0] : nullptr;
    for (const EmojiSprite& sp : g_emoji_sprites) {
        if (!sp.ok || sp.atlas_rect < 0) continue;
        // Fetched once, and only if a sprite needs it. ImGui hands out the same buffer on later
        // calls, so the renderer's upload sees the pixels written here.
        if (!pixels) atlas->GetTexDataAsRGBA32(&pixels, &tw, &th);
        const ImFontAtlasCustomRect* r = atlas->GetCustomRectByIndex(sp.atlas_rect);
        if (!pixels || !r || !r->IsPacked()) continue;
        int rows = r->Height < sp.height ? r->Height : sp.height;
        int cols = r->Width < sp.width ? r->Width : sp.width;
        // Copies row by row because the atlas is wider than the sprite: with tw 512, a rectangle
        // at X 10, Y 5 starts at byte (5 * 512 + 10) * 4 = 10280.
        for (int y = 0; y < rows && r->Y + y < th; ++y)
            memcpy(pixels + ((size_t)(r->Y + y) * (size_t)tw + r->X) * 4u, sp.rgba.data() + (size_t)y * sp.width * 4u,
                   (size_t)cols * 4u);
        // The picture keeps its own colours under any text colour.
        if (main) {
            // The lookup without fallback matters: marking the shared fallback glyph as coloured
            // would affect every missing character.
            ImFontGlyph* g = (ImFontGlyph*)main->FindGlyphNoFallback((ImWchar)sp.codepoint);
            if (g) g->Colored = 1;
        }
    }
    // Cleared even when no sprite was copied, or ui_fonts_rebuild_due would ask for a rebuild on
    // every frame.
    g_emoji_atlas_dirty = false;
}

void apply_style(const LauncherTheme& t) {
    // Starts from a fresh style, so nothing of an earlier theme stays behind; colours absent from
    // kStyleColours keep ImGui's dark values.
    ImGuiStyle st;
    ImGui::StyleColorsDark(&st);
    st.WindowPadding = ImVec2(t.space_lg, t.space_lg);
    st.WindowRounding = t.window_rounding;
    st.ChildRounding = t.window_rounding;
    st.ChildBorderSize = 1.0f;
    st.FramePadding = ImVec2(t.space_md, t.space_sm);
    st.FrameRounding = t.control_rounding;
    st.FrameBorderSize = 1.0f;
    st.ItemSpacing = ImVec2(t.space_md, t.space_sm);
    st.GrabRounding = t.control_rounding;
    for (const StyleColour& c : kStyleColours) st.Colors[c.col] = vec(t.*c.slot);
    ImGui::GetStyle() = st;
    ui_set_link_color(vec(t.accent2));
}

} // namespace

int ui_fonts_sprite_px(float font_size, float scale) {
    // The cast truncates, so adding a half rounds positive sizes: 13 at 1.5 gives 19.5 and becomes
    // 20, 13 at 1.25 gives 16.25 and becomes 16.
    return (int)(font_size * scale + 0.5f);
}

bool ui_fonts_rebuild_due(float scale, float built_scale) {
    return scale != built_scale || g_emoji_atlas_dirty;
}

int ui_fonts_build_count() {
    return g_builds;
}

void apply_scale(const LauncherTheme& theme, float scale, const char* text_font, const char* japanese_font,
                 const char* symbol_font, const char* emoji_font) {
    static bool s_logged;
    if (!ImGui::GetCurrentContext()) return;
    // Before its first frame the renderer has no font texture yet and makes
    // one itself; afterwards a rebuild replaces it here.
    const bool had_texture = ImGui::GetIO().Fonts->TexID != (ImTextureID)0;
    const float s = ui_font_scale(scale);
    LauncherTheme t = theme;
    // Written as a negated comparison so that NaN fails it too; infinity is caught by the second
    // test.
    if (!(t.font_size > 0.0f) || !std::isfinite(t.font_size)) t.font_size = 13.0f;
    const int px = ui_fonts_sprite_px(t.font_size, s);
    // At an unchanged pixel size the existing pictures are kept and only the atlas is built again.
    if (px != g_emoji_px) render_sprites(px);
    const char* const paths[4] = {text_font, japanese_font, symbol_font, emoji_font};
    if (!build_atlas(t, s, paths, true)) build_atlas(t, s, paths, false);
    ++g_builds;
    copy_sprites();
    if (!s_logged) {
        s_logged = true;
        const UiEmojiBackend& b = ui_emoji_backend();
        fprintf(stderr, "[rui] color emoji backend: %s; flags: %s\n", b.backend_name(),
                b.flags_available() ? "bundled sheet" : "provider");
    }
    // Must come after copy_sprites, since creating the texture uploads the atlas pixels as they
    // are at that moment.
    if (had_texture && ImGui::GetIO().BackendRendererUserData && SDL_GL_GetCurrentContext()) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    apply_style(t);
}
