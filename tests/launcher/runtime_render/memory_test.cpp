// The software renderer allocates nothing once the menu exists.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/launcher/runtime_render/render_menu.h"
#include "tests/support/alloc_count.h"

namespace {

// Answers without the recording host's log, which allocates.
int quiet_value(void*, const RecompRuntimeUiItem*, int32_t* out) {
    *out = 1;
    return 1;
}
int quiet_text(void*, const RecompRuntimeUiItem*, char* buf, size_t size) {
    snprintf(buf, size, "Pellin");
    return 1;
}
// Turns range rows off, so the Video section is drawn with a disabled row as well.
int quiet_enabled(void*, const RecompRuntimeUiItem* item) {
    return item->kind != RECOMP_RUNTIME_UI_RANGE;
}

} // namespace

// The menu, the texts and a first render all come before the counter is reset, so one-time
// allocations are left out and only the loop is measured.
TEST(RuntimeSoftMemory, NoAllocationPerRender) {
    if (!alloc_count_available()) GTEST_SKIP() << "no allocation counter in this tree";
    for (uint32_t touch : {0u, 1u}) {
        RenderMenu m(touch);
        m.ui->desc.get_value = quiet_value;
        m.ui->desc.get_text = quiet_text;
        m.ui->desc.is_enabled = quiet_enabled;
        // Without this callback a click cannot reach the recording host's setter, which logs and
        // so allocates.
        m.ui->desc.set_value = nullptr;
        recomp_runtime_ui_open_section(m.ui, "Video");
        recomp_runtime_ui_set_status(m.ui, "Saved");
        recomp_runtime_ui_set_toast(m.ui, "Title", "a\nb");
        Frame f(640, 480);
        f.render(m.ui);
        alloc_count_reset();
        for (int i = 0; i < 100; ++i) {
            f.render(m.ui);
            // Even passes press and odd ones release at the same point, which makes 50 whole
            // clicks.
            recomp_runtime_ui_handle_pointer(m.ui, 640, 480, 300, 100, i & 1 ? 0 : 1);
        }
        EXPECT_EQ(0u, alloc_count()) << "touch " << touch;
    }
}
