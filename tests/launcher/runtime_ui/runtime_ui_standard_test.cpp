// The standard in-game menu: items picked by bit, the view-mode list, the
// confirmed actions and the host's extra items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/runtime_ui/recomp_runtime_ui.h"
#include "tests/launcher/runtime_ui/fake_host.h"

namespace {

enum { kMenu, kBack, kUp, kDown, kLeft, kRight, kAccept };

struct Standard {
    FakeHost host;
    RecompRuntimeUiStandardDesc desc{};
    RecompRuntimeUi* ui = nullptr;
    Standard() { desc.base = host.desc(nullptr, 0); }
    RecompRuntimeUi* create(uint64_t mask) {
        desc.item_mask = mask;
        recomp_runtime_ui_destroy(ui);
        ui = recomp_runtime_ui_create_standard(&desc);
        return ui;
    }
    ~Standard() { recomp_runtime_ui_destroy(ui); }
    const RecompRuntimeUiItem* find(const char* key) const {
        for (size_t i = 0; i < ui->desc.item_count; ++i)
            if (strcmp(ui->desc.items[i].key, key) == 0) return &ui->desc.items[i];
        return nullptr;
    }
    std::vector<std::string> labels(const char* section) {
        recomp_runtime_ui_open_section(ui, section);
        std::vector<std::string> out;
        for (size_t i = 0; i < recomp_runtime_ui_view_row_count(ui); ++i) {
            RecompRuntimeUiRow r;
            recomp_runtime_ui_view_row(ui, i, &r);
            out.push_back(r.label);
        }
        return out;
    }
    int press(uint32_t action) { return recomp_runtime_ui_handle_input(ui, action, 1, 0); }
};

uint64_t bit(int n) {
    return 1ull << n;
}

} // namespace

TEST(RuntimeUiStandard, EmptyAndExtrasOnly) {
    Standard s;
    EXPECT_EQ(nullptr, s.create(0));
    RecompRuntimeUiItem extras[] = {menu_item("x.one", "Extra"), menu_item("x.two", nullptr)};
    s.desc.extra_items = extras;
    s.desc.extra_item_count = 2;
    ASSERT_NE(nullptr, s.create(0));
    EXPECT_EQ(2u, s.ui->desc.item_count);
    EXPECT_NE(extras, s.ui->desc.items) << "the extras are copied into the handle's table";
    EXPECT_EQ(extras[0].key, s.ui->desc.items[0].key) << "their strings stay the host's";
    EXPECT_EQ((std::vector<std::string>{"Extra", "Settings"}),
              std::vector<std::string>(s.ui->section_names, s.ui->section_names + 2));
    EXPECT_EQ(nullptr, s.ui->confirm_texts);
    EXPECT_EQ(nullptr, s.ui->view_mode_labels);

    // A null extras pointer adds nothing whatever the count says.
    s.desc.extra_items = nullptr;
    EXPECT_EQ(nullptr, s.create(0));
}

TEST(RuntimeUiStandard, DisplayOrderAndBounds) {
    Standard s;
    ASSERT_NE(nullptr, s.create(bit(0) | bit(1) | bit(19)));
    EXPECT_EQ((std::vector<std::string>{"Fullscreen", "Window scale", "Game dimming", "Menu opacity"}),
              s.labels("Display"));
    EXPECT_EQ(1u, s.ui->section_count);
    const RecompRuntimeUiItem* dim = s.find("display.menu_dim");
    EXPECT_EQ((std::vector<int32_t>{0, 100, 10}), (std::vector<int32_t>{dim->min, dim->max, dim->step}));
    const RecompRuntimeUiItem* fs = s.find("display.fullscreen");
    EXPECT_EQ(3u, fs->choice_count);
    EXPECT_EQ(nullptr, fs->choice_values);
    EXPECT_STREQ("Exclusive", fs->choices[2]);
    EXPECT_STREQ("Choose windowed or fullscreen output.", fs->help);

    struct {
        int32_t window, resolution, slot;
        int32_t want_window, want_resolution, want_slot;
    } bounds[] = {{0, 0, 0, 8, 8, 10}, {4, 3, 12, 4, 3, 12}, {-1, -7, -1, 8, 8, 10}};
    for (const auto& b : bounds) {
        s.desc.window_scale_max = b.window;
        s.desc.resolution_scale_max = b.resolution;
        s.desc.state_slot_max = b.slot;
        ASSERT_NE(nullptr, s.create(bit(1) | bit(7) | bit(21)));
        const RecompRuntimeUiItem* w = s.find("display.window_scale");
        const RecompRuntimeUiItem* r = s.find("graphics.resolution_scale");
        const RecompRuntimeUiItem* slot = s.find("system.state_slot");
        EXPECT_EQ((std::vector<int32_t>{1, b.want_window, 1, b.want_resolution, 1, b.want_slot}),
                  (std::vector<int32_t>{w->min, w->max, r->min, r->max, slot->min, slot->max}))
            << b.window << " " << b.resolution << " " << b.slot;
    }
}

TEST(RuntimeUiStandard, ViewModes) {
    Standard s;
    struct {
        uint32_t modes;
        std::vector<std::string> labels;
        std::vector<int32_t> values;
    } cases[] = {{0, {"Native"}, {0}},
                 {2, {"Native", "16:9 fixed"}, {0, 1}},
                 {4, {"Native", "Adaptive"}, {0, 2}},
                 {6, {"Native", "16:9 fixed", "Adaptive"}, {0, 1, 2}}};
    for (const auto& c : cases) {
        s.desc.view_modes = c.modes;
        ASSERT_NE(nullptr, s.create(bit(2)));
        const RecompRuntimeUiItem* v = s.find("display.view_mode");
        ASSERT_EQ(c.labels.size(), v->choice_count) << c.modes;
        EXPECT_EQ(c.labels, std::vector<std::string>(v->choices, v->choices + v->choice_count));
        EXPECT_EQ(c.values, std::vector<int32_t>(v->choice_values, v->choice_values + v->choice_count));
    }

    // Adaptive steps right to Native, and back left to Adaptive.
    s.desc.view_modes = 4;
    s.create(bit(2));
    s.host.values["display.view_mode"] = 2;
    recomp_runtime_ui_open_section(s.ui, "Display");
    s.press(kRight);
    EXPECT_EQ(0, s.host.values["display.view_mode"]);
    s.press(kLeft);
    EXPECT_EQ(2, s.host.values["display.view_mode"]);

    // The host's names for the modes.
    s.desc.view_modes = 6;
    s.desc.native_label = "Original";
    s.desc.fixed_label = "Wide";
    s.desc.adaptive_label = "Fill";
    s.create(bit(2));
    s.host.values["display.view_mode"] = 1;
    recomp_runtime_ui_open_section(s.ui, "Display");
    RecompRuntimeUiRow row;
    recomp_runtime_ui_view_row(s.ui, 0, &row);
    EXPECT_STREQ("Wide", row.value);
}

TEST(RuntimeUiStandard, ConfirmedActions) {
    Standard s;
    ASSERT_NE(nullptr, s.create(bit(12) | bit(17) | bit(18)));
    EXPECT_EQ((std::vector<std::string>{"Resume game", "Return to launcher", "Quit game"}), s.labels("System"));
    s.press(kUp);
    s.press(kAccept);
    EXPECT_STREQ("Press again to quit", s.ui->status_text);
    EXPECT_EQ(180, s.ui->status_ticks);
    EXPECT_TRUE(s.host.calls("activate").empty());
    s.press(kAccept);
    EXPECT_EQ((std::vector<std::string>{"activate system.quit"}), s.host.calls("activate"));
    EXPECT_STREQ("Done", s.ui->status_text);
    EXPECT_EQ(90, s.ui->status_ticks);

    // The second press after the prompt expired starts over.
    s.host.log.clear();
    s.press(kAccept);
    s.ui->status_ticks = 0;
    s.press(kAccept);
    EXPECT_TRUE(s.host.calls("activate").empty());
    EXPECT_STREQ("Press again to quit", s.ui->status_text);
    // The launcher action takes the pending confirmation over.
    s.press(kUp);
    s.press(kAccept);
    EXPECT_STREQ("Press again for the launcher", s.ui->status_text);
    s.press(kDown);
    s.press(kAccept);
    EXPECT_STREQ("Press again to quit", s.ui->status_text);
    EXPECT_TRUE(s.host.calls("activate").empty());
    // Closing during a pending confirmation empties the line.
    s.press(kMenu);
    EXPECT_STREQ("", s.ui->status_text);

    // Unconfirmed actions run at once.
    s.labels("System");
    s.press(kAccept);
    EXPECT_EQ((std::vector<std::string>{"activate system.resume"}), s.host.calls("activate"));

    // Only bit 17 or 18 makes the table of confirmation texts.
    ASSERT_NE(nullptr, s.create(bit(12)));
    EXPECT_EQ(nullptr, s.ui->confirm_texts);
    ASSERT_NE(nullptr, s.create(bit(17)));
    ASSERT_NE(nullptr, s.ui->confirm_texts);
    EXPECT_STREQ("Press again for the launcher", s.ui->confirm_texts[0]);
}

TEST(RuntimeUiStandard, ExtrasAndSections) {
    Standard s;
    RecompRuntimeUiItem extras[] = {menu_item("x.display", "Display"), menu_item("x.input", "Input")};
    extras[0].label = "Host row";
    extras[1].label = "Deadzone";
    s.desc.extra_items = extras;
    s.desc.extra_item_count = 2;
    ASSERT_NE(nullptr, s.create(0x3FFFFF));
    EXPECT_EQ((std::vector<std::string>{"Display", "Graphics", "Audio", "System", "Input"}),
              std::vector<std::string>(s.ui->section_names, s.ui->section_names + s.ui->section_count));
    EXPECT_EQ((std::vector<std::string>{"Fullscreen", "Window scale", "View mode", "Edge HUD", "Game dimming",
                                        "Menu opacity", "Host row"}),
              s.labels("Display"));
    EXPECT_EQ(23u + 2u, s.ui->desc.item_count);

    // Bits with no item only enlarge the table.
    s.desc.extra_items = nullptr;
    s.desc.extra_item_count = 0;
    EXPECT_EQ(nullptr, s.create(bit(40))) << "nothing to show";
    ASSERT_NE(nullptr, s.create(bit(40) | bit(63) | bit(10)));
    EXPECT_EQ(1u, s.ui->desc.item_count);
    EXPECT_EQ((std::vector<std::string>{"Audio"}), s.labels("Audio"));
}
