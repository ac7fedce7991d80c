// The loading screen without a display: no callback, a refused window (the
// callback driven with cancel set, 16 ms apart, its buffer zeroed once), and
// the pure rules for the label, the window width and the image scale.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "launcher/ui/launcher_backend.h"
#include "launcher/ui/ui_loading.h"

namespace {

using Clock = std::chrono::steady_clock;

// What record() logs, and when it stops: by default it returns 0 three times and value 9 on the
// fourth call.
struct Calls {
    std::vector<int> cancels;
    std::vector<Clock::time_point> at;
    std::vector<std::string> seen; // the buffer as the call found it
    int end_at = 4;
    int value = 9;
};

// Copies the buffer before overwriting it, so seen[i] holds what call i - 1 left there. A result
// of 0 asks to be called again; another value ends the loading.
int record(void* user, int cancel, char* status, int size) {
    Calls* c = (Calls*)user;
    c->cancels.push_back(cancel);
    c->at.push_back(Clock::now());
    // The length is bounded by size, so a buffer without a NUL is not read past its end.
    c->seen.emplace_back(status, strnlen(status, (size_t)size));
    snprintf(status, (size_t)size, "step %d", (int)c->cancels.size());
    return (int)c->cancels.size() >= c->end_at ? c->value : 0;
}

// Leaves SDL no X11 or Wayland session to connect to and no driver forced by the environment. The
// change lasts for the whole process.
void no_display() {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
}

TEST(LoadingScreen, NoCallbackOpensNoWindow) {
    no_display();
    const auto start = Clock::now();
    EXPECT_EQ(recomp_launcher_run_loading("T", nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(50));
}

TEST(LoadingScreen, RefusedWindowStillDrivesTheCallback) {
    no_display();
    Calls c;
    EXPECT_EQ(recomp_launcher_run_loading("T", nullptr, nullptr, record, &c), -1) << "not the callback's 9";
    ASSERT_EQ(c.cancels.size(), 4u);
    for (int cancel : c.cancels) EXPECT_EQ(cancel, 1);
    // 10 ms is a looser bound than the nominal 16 ms, which leaves room for timer jitter.
    for (size_t i = 1; i < c.at.size(); ++i)
        EXPECT_GE(c.at[i] - c.at[i - 1], std::chrono::milliseconds(10)) << i;
    EXPECT_EQ(c.seen[0], "");
    EXPECT_EQ(c.seen[1], "step 1") << "the buffer is zeroed once, before the first call";
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST(LoadingScreen, LabelWidthAndImageRules) {
    RecompLauncherCHost named{}, nameless{};
    named.system_name = "PHILIPS CD-I";
    const struct {
        const char* title;
        const RecompLauncherCHost* host;
        const char* label;
    } labels[] = {{"Orvane Pellin", &named, "Orvane Pellin"},
                  {nullptr, &named, "PHILIPS CD-I"},
                  {nullptr, &nameless, "Nintendo 64"},
                  {nullptr, nullptr, "Nintendo 64"},
                  {"", &named, ""}};
    // A title that is not null wins even when empty; next comes the host's system name, then the
    // fixed fallback for a null name or a null host.
    for (const auto& l : labels) EXPECT_STREQ(loading_label(l.title, l.host), l.label);

    // Width follows the window up to a limit of 560, already reached at 760.
    EXPECT_FLOAT_EQ(loading_window_width(400), 368);
    EXPECT_FLOAT_EQ(loading_window_width(760), 560);
    EXPECT_FLOAT_EQ(loading_window_width(1920), 560);

    const struct {
        int w, h;
        float drawn_w, drawn_h;
    } images[] = {{440, 480, 220, 240}, {100, 100, 220, 220}, {1000, 100, 220, 22}};
    // The scales are 0.5, 2.2 and 0.22: small images are enlarged, and the aspect ratio is kept.
    for (const auto& i : images) {
        const float k = loading_image_scale(i.w, i.h);
        EXPECT_FLOAT_EQ(i.w * k, i.drawn_w) << i.w << "x" << i.h;
        EXPECT_FLOAT_EQ(i.h * k, i.drawn_h) << i.w << "x" << i.h;
    }
    // A zero width gives scale 0 instead of a division by zero.
    EXPECT_EQ(loading_image_scale(0, 10), 0.0f);
}

} // namespace
