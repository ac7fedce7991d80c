// A fake emoji rasteriser for the sprite cases: every four-byte UTF-8
// character is one sequence (or the real scanner when asked), renders give
// a square of the wanted size filled with one colour, chosen keys fail.
#pragma once
#include <set>
#include <string>

#include "launcher/ui/ui_emoji.h"

struct FakeEmoji {
    enum Mode { kOk, kFail, kZeroSize, kNullPixels };
    int side = 0;              // 0: the requested pixel height
    Mode mode = kOk;
    std::set<std::string> failing;
    int renders = 0;
    int last_px = 0;
    bool flags = false;
};
extern FakeEmoji g_fake;

// Fresh cache at px (0 leaves the sprites off), the fake calls in place;
// real_scan keeps the real scanner.
void fake_emoji_reset(int px, bool real_scan = false);
// The UTF-8 bytes of one code point.
std::string utf8(unsigned cp);
