// The motion meter and its pad lookup, the camera key table and the Zapper
// section of the controller page.
#include <algorithm>
#include <cfloat>
#include <cstring>
#include <string>
#include <vector>

#include "launcher/model/launcher_seats.h"
#include "launcher/ui/launcher_controller_page.h"
#include "launcher/ui/launcher_motion_view.h"
#include "tests/ui/capture/capture_fixture.h"
#include "tests/ui/ctrlpage/fake_features.h"

using namespace cap;

namespace {

LauncherPhysicalSource pad(int instance, const char* name, const char* guid, int gyro, float value = 0.0f) {
    LauncherPhysicalSource p{};
    p.instance_id = instance;
    snprintf(p.name, sizeof p.name, "%s", name);
    snprintf(p.guid, sizeof p.guid, "%s", guid);
    p.gyro_valid = gyro;
    p.gyro_value = value;
    return p;
}

// The snes test host's page (it offers motion and the Zapper).
struct Snes {
    FakeBridge fake;
    ImguiHeadless gui;
    LauncherTheme th{};
    Model model{"snes"};
    Snes() {
        launcher_theme_for_game(&th, "snes");
        g_th = &th;
    }
    LauncherModel* m() { return model.get(); }
    std::string draw(const std::function<void()>& body) {
        frame(gui, body);
        return frame(gui, body); // the regions take their height from the frame before
    }
    std::string page() {
        return draw([&] { draw_controller_config_view(model.get(), th); });
    }
    int children(const char* id) {
        int n = 0;
        for (ImGuiWindow* w : gui.context()->Windows)
            if (w->Active && std::strstr(w->Name, "/") && std::strstr(w->Name, id)) ++n;
        return n;
    }
};

} // namespace

TEST(Motion, GyroMeter) {
    const auto good = &LauncherTheme::good, warn = &LauncherTheme::warn;
    struct Case {
        float reading, sensitivity;
        bool found, sensor;
        float output, shown, needle;
        RezColor LauncherTheme::*colour;
    };
    const Case cases[] = {
        {1.0f, 2.0f, true, true, -256, 1.0f, 0.5f - 256.0f / 3072, good}, // a bar left of the centre
        {-4.0f, 4.0f, true, true, 1536, -4.0f, 1.0f, good},              // clamped, at the right edge
        {20.0f, 1.0f, true, true, -1536, 20.0f, 0.0f, good},             // the left edge
        {0.0f, 1.0f, true, true, 0, 0.0f, 0.5f, good},
        {3.0f, 2.0f, false, false, 0, 0.0f, 0.5f, warn}, // no pad (a keyboard source)
        {3.0f, 2.0f, true, false, 0, 0.0f, 0.5f, warn},  // a pad without a sensor
    };
    for (const Case& c : cases) {
        const GyroMeter g = gyro_meter(c.reading, c.sensitivity, c.found, c.sensor);
        EXPECT_FLOAT_EQ(g.output, c.output) << c.reading << " x " << c.sensitivity;
        EXPECT_FALSE(std::signbit(g.output) && g.output == 0) << "no -0";
        EXPECT_FLOAT_EQ(g.reading, c.shown);
        EXPECT_FLOAT_EQ(g.needle, c.needle) << c.reading;
        EXPECT_EQ(g.colour, c.colour) << c.reading;
    }
}

TEST(Motion, PadLookup) {
    Model m("snes");
    const char* g1 = "030000005e0400008e02000010010000";
    const char* g2 = "050000004c050000cc09000000810000";
    const LauncherPhysicalSource pads[] = {pad(5, "First", g1, 1), pad(9, "Second", g2, 0), pad(12, "Third", "", 1)};
    struct Case {
        int source, instance;
        const char* guid;
        int count;
        const char* expect; // the pad's name, null for none
    };
    const Case cases[] = {
        {LAUNCHER_SRC_GAMEPAD, 9, "", 3, "Second"},    // by instance
        {LAUNCHER_SRC_GAMEPAD, 77, g2, 3, "Second"},   // instance gone, the GUID still matches
        {LAUNCHER_SRC_GAMEPAD, 12, g1, 3, "First"},    // the first pad matching either way
        {LAUNCHER_SRC_GAMEPAD, 77, "", 3, nullptr},    // no GUID to fall back on
        {LAUNCHER_SRC_GAMEPAD, 0, g2, 3, "Second"},    // no instance: the GUID
        {LAUNCHER_SRC_GAMEPAD, 0, "", 3, nullptr},     // an empty GUID never matches the empty one
        {LAUNCHER_SRC_GAMEPAD, 9, "", 0, nullptr},     // no pads connected
        {LAUNCHER_SRC_KEYBOARD, 9, g2, 3, nullptr},    // not a gamepad source
    };
    for (const Case& c : cases) {
        m->settings.SourceP[0] = c.source;
        m->pad_instance[0] = c.instance;
        snprintf(m->settings.GuidP[0], sizeof m->settings.GuidP[0], "%s", c.guid);
        const LauncherPhysicalSource* p = gyro_pad(m.get(), pads, c.count);
        EXPECT_STREQ(p ? p->name : nullptr, c.expect) << c.instance << " " << c.guid;
    }
}

TEST(Motion, SectionTextsAndNeedle) {
    Snes s;
    LauncherModel* m = s.m();
    auto section = [&] { draw_motion_section(m, s.th); };
    m->settings.SourceP[0] = LAUNCHER_SRC_KEYBOARD;
    m->settings.gyro_sensitivity = 2.0f;
    std::string text = s.draw(section);
    EXPECT_TRUE(has(text, "No gyro controller detected")) << text;
    EXPECT_TRUE(has(text, "Output +0 / 1536   Sensor +0.00 rad/s")) << text;
    EXPECT_TRUE(has(text, "2.00x"));
    ImRect box;
    EXPECT_TRUE(s.gui.colour_bounds(ui_col(s.th.warn), &box));
    EXPECT_FALSE(s.gui.colour_bounds(ui_col(s.th.good), &box));

    // Player 1's pad without a sensor, then with one reading 1.0 rad/s.
    m->settings.SourceP[0] = LAUNCHER_SRC_GAMEPAD;
    m->pad_instance[0] = 4;
    g_pads[0] = pad(4, "Motion Pad", "0300", 0, 1.0f);
    g_pad_count = 1;
    text = s.draw(section);
    EXPECT_TRUE(has(text, "Selected controller has no gyro sensor")) << text;
    EXPECT_TRUE(s.gui.colour_bounds(ui_col(s.th.warn), &box));
    g_pads[0].gyro_valid = 1;
    text = s.draw(section);
    EXPECT_TRUE(has(text, "Motion Pad")) << text;
    EXPECT_TRUE(has(text, "Output -256 / 1536   Sensor +1.00 rad/s")) << text;
    // The needle in `good` and the bar between it and the centre, left of it.
    ImRect needle;
    ASSERT_TRUE(s.gui.colour_bounds(ui_col(s.th.accent), &needle)); // the accent is drawn
    ASSERT_TRUE(s.gui.colour_bounds(ui_col(s.th.good), &needle));
    ImRect bar(FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX);
    for (const ImDrawVert& v : s.gui.vertices())
        if (v.col == ui_col(s.th.accent) && v.pos.y > needle.Min.y && v.pos.y < needle.Max.y) bar.Add(v.pos);
    ASSERT_LT(bar.Min.x, bar.Max.x);
    EXPECT_NEAR(bar.Min.x, needle.GetCenter().x, 2.0f);
    EXPECT_GT(bar.Max.x - bar.Min.x, 10.0f); // from the needle right to the centre
    EXPECT_FALSE(s.gui.colour_bounds(ui_col(s.th.warn), &box));
    EXPECT_TRUE(s.gui.stacks_empty());
}

TEST(Motion, MeterStaysOutOfNavigation) {
    Snes s;
    s.m()->settings.SourceP[0] = LAUNCHER_SRC_KEYBOARD;
    ImGuiIO& io = ImGui::GetIO();
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableGamepad;
    io.BackendFlags |= ImGuiBackendFlags_HasGamepad;
    ImGuiID meter = 0;
    std::vector<ImGuiID> seen;
    auto body = [&] {
        draw_motion_section(s.m(), s.th);
        for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
            if (w->Active && std::strstr(w->Name, "cfg_motion")) meter = w->GetID("##gyro_meter");
    };
    s.draw(body);
    // A step to show the cursor, into the section, then steps down through it.
    const ImGuiNavInput steps[] = {ImGuiNavInput_DpadDown, ImGuiNavInput_Activate, ImGuiNavInput_DpadDown,
                                   ImGuiNavInput_DpadDown, ImGuiNavInput_DpadDown, ImGuiNavInput_DpadDown};
    for (ImGuiNavInput in : steps) {
        s.gui.nav_input(in, 1.0f);
        frame(s.gui, body);
        s.gui.nav_input(in, 0.0f);
        frame(s.gui, body);
        seen.push_back(s.gui.context()->NavId);
    }
    ASSERT_NE(meter, 0u);
    EXPECT_NE(seen[1], seen[0]); // inside the section (on its slider)
    EXPECT_EQ(std::count(seen.begin(), seen.end(), meter), 0);
}

TEST(Camera, OneSectionForPlayerOne) {
    Snes s;
    Features mods;
    mods.rows = {{1, 0, 1}, {1, 1, 1}, {1, 1, 1}};
    s.m()->mod_provider = &mods.table;
    std::string text = s.page();
    EXPECT_EQ(s.children("cfg_camera"), 1);
    const size_t first = text.find("Active while the enabled Voxel mod is running.");
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find("Active while", first + 1), std::string::npos);
    for (const char* label : kActionLabels) EXPECT_TRUE(has(text, label)) << label;
    EXPECT_TRUE(has(text, "Right stick right"));
    EXPECT_TRUE(has(text, "Gamepad default"));
    EXPECT_FALSE(has(text, "[ press a key... ]"));
    // A capture on row 3.
    launcher_model_begin_camera_capture(s.m(), 3);
    text = s.page();
    EXPECT_TRUE(has(text, "[ press a key... ]")) << text;
    EXPECT_TRUE(has(text, "Listening... (Esc cancels, Backspace unbinds)"));
    EXPECT_TRUE(s.gui.stacks_empty());
    s.m()->camera_capture_active = 0;
    // Player 2: no section.
    s.m()->controller_tab = 1;
    s.page();
    EXPECT_EQ(s.children("cfg_camera"), 0);
}

TEST(Camera, FeatureRecords) {
    Model m("snes");
    Features mods;
    m->mod_provider = &mods.table;
    // Texts without their end are read safely; the flags decide.
    mods.fill = true;
    mods.rows = {{0, 1, 1}, {1, 1, 1}};
    EXPECT_EQ(controller_page_camera_feature(m.get()), 1);
    // A provider whose every query fails: no section.
    mods.rows = {{1, 1, 0}, {1, 1, 0}};
    EXPECT_EQ(controller_page_camera_feature(m.get()), -1);
    mods.table.feature_get = nullptr;
    EXPECT_EQ(controller_page_camera_feature(m.get()), -1);
}

TEST(Camera, KeyLabelsComeFromTheNesKeyFile) {
    Scratch dir;
    FakeBridge fake;
    ImguiHeadless gui;
    LauncherTheme th{};
    launcher_theme_for_game(&th, "nes");
    g_th = &th;
    Model m("snes", nullptr, false);
    m.prof.console_id = "nes";
    snprintf(m->camera_key_label[0], 32, "stale");
    frame(gui, [&] { draw_camera_section(m.get(), th); });
    EXPECT_STRNE(m->camera_key_label[0], "stale");
    EXPECT_STRNE(m->camera_key_label[0], "");
    EXPECT_TRUE(gui.stacks_empty());
}

TEST(Zapper, Checkboxes) {
    Scratch dir; // the toggles write the NES key file here
    Snes s;
    LauncherModel* m = s.m();
    m->zapper_mouse = 1;
    m->zapper_crosshair = 0;
    auto section = [&] { draw_zapper_section(m, s.th); };
    const std::string text = s.draw(section);
    EXPECT_TRUE(has(text, "ZAPPER (LIGHT GUN)"));
    EXPECT_TRUE(has(text, "The mouse is the Zapper: move to aim, left-click to fire."));
    EXPECT_TRUE(has(text, "[x] Mouse acts as the Zapper")) << text;
    EXPECT_TRUE(has(text, "[ ] Show crosshair (hides the OS cursor)")) << text;
    EXPECT_EQ(s.children("cfg_zapper"), 1);
    // The two check boxes are the section's only frames: click each.
    ImRect boxes;
    ASSERT_TRUE(s.gui.colour_bounds(ImGui::GetColorU32(ImGuiCol_FrameBg), &boxes));
    for (float y : {boxes.Min.y + 4, boxes.Max.y - 4}) click_at(s.gui, boxes.Min.x + 4, y, section);
    EXPECT_EQ(m->zapper_mouse, 0);
    EXPECT_EQ(m->zapper_crosshair, 1);
    EXPECT_TRUE(s.gui.stacks_empty());
}
