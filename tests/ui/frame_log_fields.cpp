// The frame log's field groups: one row per word, each written by one
// function of the issue that added it.
#include "tests/ui/frame_log.h"

namespace {

// The window in logical units and in pixels.
void write_window(FrameLogJson& j, const LauncherModel*, const LauncherPlatform* p) {
    if (!p) return;
    j.key("logical_width");
    j.integer(p->logical_width);
    j.key("logical_height");
    j.integer(p->logical_height);
    j.key("drawable_width");
    j.integer(p->drawable_width);
    j.key("drawable_height");
    j.integer(p->drawable_height);
}

} // namespace

const FrameLogField kFrameLogFields[] = {
    {"window", write_window},
};
const int kFrameLogFieldCount = sizeof kFrameLogFields / sizeof kFrameLogFields[0];
