// Named items: the last frame's rectangles by name, for the script driver
// and the frame log.
#include <gtest/gtest.h>

#include <string>

#include "launcher/ui/ui_items.h"
#include "tests/ui/imgui_headless.h"

namespace {

// Checks the table that maps names to the screen rectangles of interface items. A name is noted
// right after its item is submitted, and it becomes visible to lookups once that frame has
// finished. During a frame, lookups still answer from the frame before. The tests also cover a
// full table, names that are refused or repeated, and the change from one ImGui context to
// another.
TEST(UiItems, KeepsTheLastFinishedFrame) {
    UiNamedItem item;
    EXPECT_EQ(ui_items_count(), 0) << "no context";
    // Noting without a context must have no effect. The count of 0 seen during the first frame
    // below confirms that nothing was left behind.
    ui_note_item("footer.play");
    ImguiHeadless gui;
    ImRect button;
    bool note = true;
    int seen_during_frame = -1;
    auto body = [&] {
        seen_during_frame = ui_items_count();
        ImGui::SetNextWindowPos(ImVec2(10, 20));
        ImGui::Begin("page", nullptr, ImGuiWindowFlags_NoSavedSettings);
        ImGui::Button("Play");
        // This has to follow the button directly, because the rectangle stored is that of the last
        // item submitted.
        if (note) ui_note_item("footer.play");
        button = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
        ImGui::End();
    };
    gui.frame(body);
    EXPECT_EQ(seen_during_frame, 0);
    ASSERT_TRUE(ui_item_find("footer.play", &item));
    EXPECT_EQ(std::string(item.name), "footer.play");
    EXPECT_FLOAT_EQ(item.x, button.Min.x);
    EXPECT_FLOAT_EQ(item.y, button.Min.y);
    EXPECT_FLOAT_EQ(item.w, button.GetWidth());
    EXPECT_FLOAT_EQ(item.h, button.GetHeight());
    EXPECT_FALSE(ui_item_find("footer.other", &item));

    note = false;
    gui.frame(body);
    EXPECT_EQ(seen_during_frame, 1) << "the previous frame's items during a frame";
    EXPECT_FALSE(ui_item_find("footer.play", &item)) << "a frame that notes nothing clears the table";
}

TEST(UiItems, TableLimits) {
    ImguiHeadless gui;
    const std::string long_name(UI_ITEM_NAME_MAX + 1, 'n');
    gui.frame([&] {
        ImGui::Begin("page");
        for (int i = 0; i < UI_ITEMS_MAX + 5; ++i) {
            // Each row gets its own height, 10 plus its number, so row 3 is first noted with 13
            // and the later 5 can be told apart from it.
            ImGui::Dummy(ImVec2(10.0f, 10.0f + (float)i));
            ui_note_item(("list.row" + std::to_string(i)).c_str());
        }
        ImGui::Dummy(ImVec2(5, 5));
        ui_note_item("list.row3"); // noted again: the later rectangle
        ui_note_item(long_name.c_str());
        ui_note_item("");
        ui_note_item(nullptr);
        ImGui::End();
    });
    EXPECT_EQ(ui_items_count(), UI_ITEMS_MAX);
    UiNamedItem item;
    // Rows 0 to 63 fill the table and the five after them are dropped. Row 3 is noted again when
    // the table is already full, and is still updated because its name has an entry.
    EXPECT_TRUE(ui_item_find("list.row63", &item));
    EXPECT_FALSE(ui_item_find("list.row64", &item));
    ASSERT_TRUE(ui_item_find("list.row3", &item));
    EXPECT_FLOAT_EQ(item.h, 5.0f);
    EXPECT_FALSE(ui_item_find(long_name.c_str(), &item));
}

TEST(UiItems, ANewContextStartsEmpty) {
    {
        ImguiHeadless gui;
        gui.frame([] {
            ImGui::Begin("page");
            ImGui::Button("x");
            ui_note_item("page.x");
            ImGui::End();
        });
        EXPECT_EQ(ui_items_count(), 1);
    }
    ImguiHeadless next;
    // The first context ended with its block, and its items must be gone before the new one has
    // run any frame.
    EXPECT_EQ(ui_items_count(), 0);
    next.frame([] {});
    EXPECT_EQ(ui_items_count(), 0);
}

} // namespace
