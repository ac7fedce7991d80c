// The in-game menu's heap use: creation fails cleanly at every allocation,
// and the per-frame calls allocate nothing.
#include <gtest/gtest.h>

#include <cstring>

#include "launcher/runtime_ui/recomp_runtime_ui.h"
#include "tests/support/alloc_count.h"

namespace {

// A host that allocates nothing itself.
int32_t s_value = 1;
// The item argument is ignored: reads share one integer, so a value stored through one item is
// what the others show next.
int get_value(void*, const RecompRuntimeUiItem*, int32_t* out) {
    *out = s_value;
    return 1;
}
int set_value(void*, const RecompRuntimeUiItem*, int32_t v) {
    s_value = v;
    return 1;
}
int activate(void*, const RecompRuntimeUiItem*) {
    return 1;
}
int get_text(void*, const RecompRuntimeUiItem*, char* buf, size_t size) {
    strncpy(buf, "text", size);
    return 1;
}

RecompRuntimeUiDesc host_desc() {
    RecompRuntimeUiDesc d{};
    d.get_value = get_value;
    d.set_value = set_value;
    d.activate = activate;
    d.get_text = get_text;
    return d;
}

RecompRuntimeUiItem extra(const char* key, const char* section, uint32_t kind) {
    RecompRuntimeUiItem it{};
    it.key = key;
    it.section = section;
    it.label = key;
    it.kind = kind;
    it.max = 4;
    return it;
}

// One item sits directly in a section, one lies two folders below the same section, and one has no
// section.
RecompRuntimeUiItem kExtras[] = {extra("x.text", "Input", RECOMP_RUNTIME_UI_TEXT),
                                 extra("x.deep", "Input/Pads/Left", RECOMP_RUNTIME_UI_RANGE),
                                 extra("x.plain", nullptr, RECOMP_RUNTIME_UI_TOGGLE)};

RecompRuntimeUi* create_plain() {
    RecompRuntimeUiDesc d = host_desc();
    d.items = kExtras;
    d.item_count = 3;
    return recomp_runtime_ui_create(&d);
}

RecompRuntimeUi* create_standard() {
    RecompRuntimeUiStandardDesc s{};
    s.base = host_desc();
    s.item_mask = 0x3FFFFF;
    s.view_modes = 6;
    s.extra_items = kExtras;
    s.extra_item_count = 3;
    return recomp_runtime_ui_create_standard(&s);
}

} // namespace

TEST(RuntimeUiMemory, EveryFailedAllocationFailsCreation) {
    if (!alloc_count_available()) GTEST_SKIP() << "sanitizer tree: the allocator is the sanitizer's";
    for (RecompRuntimeUi* (*create)() : {create_plain, create_standard}) {
        alloc_count_reset();
        RecompRuntimeUi* ui = create();
        // The total is taken before destroy and before the checks, so it counts creation alone and
        // sets the range of the loop below.
        const uint64_t total = alloc_count();
        recomp_runtime_ui_destroy(ui);
        EXPECT_EQ(0, alloc_live());
        ASSERT_NE(nullptr, ui);
        // With two or more allocations, at least one failing run has an earlier block that
        // creation must free again.
        ASSERT_GE(total, 2u);
        for (uint64_t n = 1; n <= total; ++n) {
            alloc_count_reset();
            alloc_fail_at((long)n);
            RecompRuntimeUi* failed = create();
            // Disarming comes before the expectations, because building a failure message can
            // itself allocate. The live count is read early for the same reason.
            alloc_fail_at(0);
            const int64_t live = alloc_live();
            EXPECT_EQ(nullptr, failed) << "allocation " << n << " of " << total;
            EXPECT_EQ(0, live) << "allocation " << n << " of " << total;
            recomp_runtime_ui_destroy(failed);
        }
    }
}

TEST(RuntimeUiMemory, FrameCallsAllocateNothing) {
    if (!alloc_count_available()) GTEST_SKIP() << "sanitizer tree: the allocator is the sanitizer's";
    RecompRuntimeUi* ui = create_standard();
    ASSERT_NE(nullptr, ui);
    RecompRuntimeUiRow row;
    // Resetting here leaves the allocations of creation out of the count.
    alloc_count_reset();
    for (uint32_t action = 0; action < 8; ++action)
        for (int step = 0; step < 6; ++step) {
            // Step 0 sends action 0, which toggles the menu, so the other actions run against both
            // an open and a closed menu. Odd steps are repeats.
            recomp_runtime_ui_handle_input(ui, step == 0 ? 0u : action, 1, step & 1);
            recomp_runtime_ui_adjust_current(ui, step < 3 ? -1 : 1, step & 1, 0);
            // The extra index asks for one row past the end, so the refusal is counted too.
            for (size_t i = 0; i < recomp_runtime_ui_view_row_count(ui) + 1; ++i)
                recomp_runtime_ui_view_row(ui, i, &row);
        }
    recomp_runtime_ui_open_section(ui, "Input");
    recomp_runtime_ui_handle_input(ui, 6, 1, 0); // the text item
    recomp_runtime_ui_handle_input(ui, 3, 1, 0);
    recomp_runtime_ui_handle_input(ui, 6, 1, 0); // into a folder
    recomp_runtime_ui_view_row(ui, 0, &row);
    recomp_runtime_ui_handle_input(ui, 1, 1, 0);
    const uint64_t count = alloc_count();
    EXPECT_EQ(0u, count);
    // Shows that the first accept really reached the text item; otherwise a count of zero could
    // come from calls that did nothing.
    EXPECT_EQ(1, ui->text_editing);
    recomp_runtime_ui_destroy(ui);
}
