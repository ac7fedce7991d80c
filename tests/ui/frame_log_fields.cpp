// The frame log's field groups: one row per word, each written by one
// function of the issue that added it.
#include "tests/ui/frame_log.h"

#include "launcher/ui/launcher_picks.h"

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

// The built-in browser's pick.
void write_picker(FrameLogJson& j, const LauncherModel*, const LauncherPlatform*) {
    j.key("open");
    j.boolean(g_picker.open);
    j.key("folder");
    j.text(g_picker.folder);
    j.key("selected");
    j.text(g_picker.selected);
    j.key("message");
    j.text(g_picker.message);
    j.key("overwrite_armed");
    j.boolean(g_picker.overwrite_armed);
}

} // namespace

const FrameLogField kFrameLogFields[] = {
    {"window", write_window},
    {"picker", write_picker},
};
const int kFrameLogFieldCount = sizeof kFrameLogFields / sizeof kFrameLogFields[0];
