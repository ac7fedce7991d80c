// The GUI's font atlas and style, rebuilt from the console's theme: the text
// font with the Japanese and symbol fonts merged in, the colour emoji
// sprites as glyphs of the text font, and the theme's metrics and colours.
// Fonts load at font_size x the UI scale and draw at 1/scale, so the layout
// stays in logical units. UI thread only.
#pragma once
#include <cstdint>

#include "launcher/model/launcher_theme.h"
#include "launcher/ui/imgui_compat.h"

// Zero-terminated inclusive pairs; none touches the sprite block.
extern const ImWchar kRanges[];       // the text font
extern const ImWchar kSymbolRanges[]; // the symbol font
// The monochrome emoji font's ranges, all above U+FFFF: with 16-bit ImWchar
// nothing of them is left, so that font is never loaded.
extern const uint32_t kEmojiRanges[];

// Rebuilds atlas and style. Null or empty paths mean no such font; a text
// font that cannot be loaded gives the built-in font. A scale that is not a
// positive finite number counts as 1. The OpenGL 3 back end's font texture
// is made again when one exists; without a GL context, the back end, or
// before its first frame (when it makes the texture itself) it is left.
void apply_scale(const LauncherTheme& theme, float scale, const char* text_font, const char* japanese_font,
                 const char* symbol_font, const char* emoji_font);

// The frame loop's rebuild trigger: the scale differs from the one last
// built (0 before the first build) or sprites wait for the atlas.
bool ui_fonts_rebuild_due(float scale, float built_scale);

// How many times apply_scale built the atlas in this process.
int ui_fonts_build_count();

// The sprite pixel size for a font size and UI scale: rounded to the
// nearest whole pixel.
int ui_fonts_sprite_px(float font_size, float scale);
