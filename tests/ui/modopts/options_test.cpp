// The option controls in the headless fixture over the fake provider: the
// label layout, booleans, choices, the path option's row, the integer
// control's edit and commit rules, and the binding capture.
#include <gtest/gtest.h>

#include <cstring>

#include "launcher/model/launcher_platform.h"
#include "launcher/ui/launcher_mod_options.h"
#include "launcher/ui/launcher_mod_widgets.h"
#include "launcher/ui/launcher_settings_page.h"
#include "launcher/ui/ui_items.h"
#include "tests/ui/modopts/modopts_fixture.h"

namespace {

// Looks up a widget by the name it registered when drawn. A function that returns a value can't
// hold an ASSERT, so a miss fails the case but lets it run on with the item as it stands.
UiNamedItem item(const char* name) {
    UiNamedItem it{};
    EXPECT_TRUE(ui_item_find(name, &it)) << name;
    return it;
}

// Takes three frames, as ImGui reads input once per frame: the first makes the widget hovered, the
// second sees the press and the third the release. The mouse stays where it clicked, so later
// frames still hover that spot.
void click(ImguiHeadless& gui, float x, float y, const std::function<void()>& frame, int button = 0) {
    gui.mouse_move(x, y);
    frame();
    gui.mouse_button(button, true);
    frame();
    gui.mouse_button(button, false);
    frame();
}

TEST(ModOptionLayout, LabelColumnAndWidth) {
    ImguiHeadless gui;
    std::string fits;
    // Grows the label to the longest run of x that measures 240 pixels or less, so one more x is
    // just too wide. Measuring needs a current font, hence the frame around it.
    in_window(gui, [&] {
        while (ImGui::CalcTextSize((fits + "x").c_str()).x <= 240.0f) fits += "x";
    });
    // A label shares the line when it is at most 240 wide and the content holds the 260 label
    // column plus the 230 control: 260 + 230 = 490 passes, 489 doesn't. At 700 the label alone is
    // one x too wide. At 100 the control also shrinks to the content.
    const struct {
        float content;
        std::string label;
        bool same_line;
        float width;
    } kCases[] = {
        {490.0f, fits, true, 230.0f},  {489.0f, fits, false, 230.0f},       {700.0f, fits + "x", false, 230.0f},
        {600.0f, fits, true, 230.0f},  {495.0f, "Short", true, 230.0f}, {100.0f, "Short", false, 100.0f},
    };
    for (const auto& c : kCases) {
        ImVec2 start, at;
        float w = 0.0f, next = 0.0f;
        in_window(
            gui,
            [&] {
                start = ImGui::GetCursorScreenPos();
                w = mod_option_control(c.label.c_str());
                // Read before the button is drawn, since a width set for the next item is used up
                // by that item.
                next = ImGui::CalcItemWidth();
                ImGui::Button("control");
                at = ImGui::GetItemRectMin();
            },
            c.content);
        SCOPED_TRACE(testing::Message() << c.content << " " << c.label.size());
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(next, c.width);
        if (c.same_line) {
            EXPECT_EQ(at.x, start.x + 260.0f);
            EXPECT_EQ(at.y, start.y);
        } else {
            EXPECT_EQ(at.x, start.x);
            EXPECT_GT(at.y, start.y + 5.0f);
        }
    }
}

TEST(ModFeatureOption, BooleansWriteThroughSetOption) {
    ModsCase c;
    ImguiHeadless gui;
    auto draw = [&] { in_window(gui, [&] { draw_mod_feature_option(c.m.get(), c.feature(), c.option("flag")); }); };
    snprintf(c.option("flag").value_text, 128, "TRUE"); // only "true" is checked
    draw();
    UiNamedItem b = item("modopt.flag");
    click(gui, b.x + 8, b.y + b.h / 2, draw);
    EXPECT_EQ(c.fake.calls_of("set_option"), (std::vector<std::string>{"set_option fake.pkg fake.feature flag true"}));
    // This click can write false only if the first write reached the option's text, which is what
    // the control is drawn from.
    click(gui, b.x + 8, b.y + b.h / 2, draw);
    EXPECT_EQ(c.fake.calls_of("set_option").back(), "set_option fake.pkg fake.feature flag false");

    // Read-only: drawn, hover shows the description, a click writes nothing.
    c.fake.calls.clear();
    c.option("flag").read_only = 1;
    click(gui, b.x + 8, b.y + b.h / 2, draw);
    // The mouse still rests on the box after the click; thirty frames let the tooltip's hover
    // delay run out.
    for (int i = 0; i < 30; ++i) draw();
    EXPECT_TRUE(c.fake.calls_of("set_option").empty());
    EXPECT_NE(gui.drawn_window("##Tooltip_00"), nullptr);
    EXPECT_TRUE(gui.stacks_empty());

    // A refusal leaves the provider's error in the mod message.
    c.option("flag").read_only = 0;
    c.fake.set_option_answer = 0;
    click(gui, b.x + 8, b.y + b.h / 2, draw);
    EXPECT_STREQ(c.m->mod_message, "The fake provider refused.");
}

TEST(ModFeatureOption, ChoicePreview) {
    ModsCase c;
    ImguiHeadless gui;
    const struct {
        const char* value;
        const char* preview;
    } kCases[] = {{"b", "Beta"}, {"a", "Alpha"}, {"zzz", "zzz"}};
    // The value "zzz" matches no choice, so the preview falls back to the raw value.
    for (const auto& k : kCases) {
        snprintf(c.option("mode").value_text, 128, "%s", k.value);
        const std::string text =
            in_window(gui, [&] { draw_mod_feature_option(c.m.get(), c.feature(), c.option("mode")); });
        EXPECT_NE(text.find(k.preview), std::string::npos) << text;
    }
    // A choice with an empty label previews its value.
    c.fake.choices["mode"][1].label[0] = '\0';
    snprintf(c.option("mode").value_text, 128, "b");
    const std::string text = in_window(gui, [&] { draw_mod_feature_option(c.m.get(), c.feature(), c.option("mode")); });
    EXPECT_EQ(text.find("Beta"), std::string::npos);
}

TEST(ModTextOption, PathRowSharesTheLineFromItsWidth) {
    ModsCase c;
    ImguiHeadless gui;
    float need = 0.0f;
    in_window(gui, [&] {
        const ImGuiStyle& st = ImGui::GetStyle();
        // Room for a 96 pixel field, two buttons and the two gaps between the three. A button is
        // its text plus frame padding on both sides, hence four paddings.
        need = 96.0f + ImGui::CalcTextSize("Browse").x + ImGui::CalcTextSize("Clear").x + 4.0f * st.FramePadding.x +
               2.0f * st.ItemSpacing.x;
    });
    float rows[2] = {};
    // The first pass gets exactly the needed width and the second one pixel less, so the two row
    // heights show both sides of the limit.
    for (int i = 0; i < 2; ++i) {
        const std::string text = in_window(
            gui, [&] { draw_mod_feature_option(c.m.get(), c.feature(), c.option("path")); }, need - (float)i);
        EXPECT_NE(text.find("Browse"), std::string::npos);
        rows[i] = item("modopt.path").h;
    }
    const float line = ImGui::GetFrameHeightWithSpacing();
    EXPECT_NEAR(rows[1] - rows[0], line, 0.5f); // the buttons went to a line of their own

    // A plain text option has no buttons.
    const std::string text = in_window(gui, [&] { draw_mod_feature_option(c.m.get(), c.feature(), c.option("name")); });
    EXPECT_EQ(text.find("Browse"), std::string::npos);
}

// Rebuilds the id of the control's input field by pushing the option id and hashing the same
// label. ImGui ids depend on the window and the id stack, so this must be called inside the frame,
// at the same stack level as the draw.
ImGuiID integer_id(const char* option_id) {
    ImGui::PushID(option_id);
    const ImGuiID id = ImGui::GetCurrentWindow()->GetIDNoKeepAlive("##integer");
    ImGui::PopID();
    return id;
}

// Follows one edit from keystrokes to commit: while the field is active only the edit state
// changes, and the provider hears of it once, on Enter.
TEST(ModIntegerOption, TypingCommitsOnlyOnLeaving) {
    ModsCase c;
    ImguiHeadless gui;
    ImGuiID id = 0;
    auto draw = [&] {
        in_window(gui, [&] {
            id = integer_id("count");
            draw_mod_feature_option(c.m.get(), c.feature(), c.option("count"));
        });
    };
    draw();
    const UiNamedItem g = item("modopt.count");
    // The field starts after the 260 pixel label column, so 270 lands 10 pixels inside it.
    click(gui, g.x + 270, g.y + g.h / 2, draw); // into the field
    ImGui::GetIO().AddInputCharacter('4');
    draw();
    ImGui::GetIO().AddInputCharacter('2');
    draw();
    draw();
    // An ASSERT, because the lines below dereference the state.
    ASSERT_NE(mod_integer_edit(id), nullptr);
    EXPECT_EQ(mod_integer_edit(id)->value, 42);
    EXPECT_TRUE(c.fake.calls_of("set_option").empty());
    gui.key(ImGuiKey_Enter, true);
    draw();
    gui.key(ImGuiKey_Enter, false);
    draw();
    // The typed 42 is adjusted before it is written: the provider gets 40, and the edit state
    // takes the adjusted text as its source too.
    EXPECT_EQ(c.fake.calls_of("set_option"), (std::vector<std::string>{"set_option fake.pkg fake.feature count 40"}));
    EXPECT_STREQ(c.option("count").value_text, "40");
    EXPECT_EQ(mod_integer_edit(id)->source, "40");

    // A new value text from the provider reseeds the state.
    snprintf(c.option("count").value_text, 128, "30");
    draw();
    // The state remembers the text it was seeded from. "30" differs from the remembered "40", so
    // the value is read again; with equal texts a half-typed number would be left alone.
    EXPECT_EQ(mod_integer_edit(id)->value, 30);
    EXPECT_EQ(mod_integer_edit(id)->source, "30");
    EXPECT_TRUE(gui.stacks_empty());
}

// The step buttons need no Enter. The option starts at 10, so "+" writes 15 and "-" goes back to
// 10.
TEST(ModIntegerOption, StepButtonCommitsAtOnce) {
    ModsCase c;
    ImguiHeadless gui;
    auto draw = [&] { in_window(gui, [&] { draw_mod_feature_option(c.m.get(), c.feature(), c.option("count")); }); };
    draw();
    const UiNamedItem g = item("modopt.count");
    const float h = ImGui::GetFrameHeight();
    // The buttons are squares of one frame height at the row's right end: half a height in is the
    // middle of "+", and one and a half heights plus the inner spacing is the middle of "-".
    click(gui, g.x + g.w - h / 2, g.y + g.h / 2, draw); // "+"
    EXPECT_EQ(c.fake.calls_of("set_option"), (std::vector<std::string>{"set_option fake.pkg fake.feature count 15"}));
    click(gui, g.x + g.w - h * 1.5f - ImGui::GetStyle().ItemInnerSpacing.x, g.y + g.h / 2, draw); // "-"
    EXPECT_EQ(c.fake.calls_of("set_option").back(), "set_option fake.pkg fake.feature count 10");
}

TEST(ModIntegerOption, AudioBufferCaseOnlyFor20To180By5) {
    ModsCase c;
    ImguiHeadless gui;
    // Works on copies, so the fake's own feature keeps its ids and can serve as the third case,
    // where only the feature differs.
    RecompLauncherCModFeature audio = c.feature();
    snprintf(audio.package_id, sizeof audio.package_id, "psx.audio.low-latency");
    snprintf(audio.id, sizeof audio.id, "low-latency-audio");
    RecompLauncherCModOption o = c.option("count");
    snprintf(o.id, sizeof o.id, "target_ms");
    o.minimum = 20;
    o.maximum = 180;
    const struct {
        const RecompLauncherCModFeature* feature;
        int64_t step;
        const char* scope;
        bool audio;
    } kCases[] = {
        {&audio, 5, "a5", true},
        {&audio, 10, "a10", false},
        {&c.feature(), 5, "other", false},
    };
    for (const auto& k : kCases) {
        o.step = k.step;
        ImGuiID id = 0;
        in_window(gui, [&] {
            // A scope per case gives each control an id of its own. Without it the last case would
            // find the state left by the "a10" case and pass whatever it drew.
            ImGui::PushID(k.scope);
            id = integer_id("target_ms");
            draw_mod_feature_option(c.m.get(), *k.feature, o);
            ImGui::PopID();
        });
        // The generic integer control creates an edit state under this id and the audio control
        // doesn't, so a null state tells which of the two was drawn.
        EXPECT_EQ(mod_integer_edit(id) == nullptr, k.audio) << k.scope;
    }
}

TEST(ModBindingOption, CaptureRebindClearAndEnd) {
    ModsCase c;
    ImguiHeadless gui;
    bool drawn = true;
    auto draw = [&] {
        in_window(gui, [&] {
            if (drawn) draw_mod_feature_option(c.m.get(), c.feature(), c.option("keys"));
        });
    };
    UiModBindingCapture& cap = s_mod_binding_capture;
    // The capture is global state shared by the binding widgets, so one left by another case must
    // not leak in.
    ui_mod_binding_capture_reset();
    draw();
    const UiNamedItem g = item("modopt.keys");
    // The middles of three 120 pixel slots after the 260 label column: 60 into the first, then one
    // slot width and one item spacing further for each next one.
    const float slot_x[3] = {g.x + 260 + 60, g.x + 260 + 120 + ImGui::GetStyle().ItemSpacing.x + 60,
                             g.x + 260 + 240 + 2 * ImGui::GetStyle().ItemSpacing.x + 60};
    const float y = g.y + g.h / 2;

    click(gui, slot_x[0], y, draw);
    ASSERT_NE(cap.id, 0);
    EXPECT_EQ(cap.slot, 0);
    EXPECT_TRUE(cap.wheel);
    // Stands in for a pressed key: the next draw takes the result, puts it in slot 0, leaves slot
    // 1 as it was, and ends the capture.
    cap.result = "key:5";
    draw();
    EXPECT_EQ(cap.id, 0);
    EXPECT_EQ(c.fake.calls_of("set_option"), (std::vector<std::string>{"set_option fake.pkg fake.feature keys key:5,mouse:1"}));

    // A right click clears a slot; the trailing "none" goes.
    click(gui, slot_x[1], y, draw, 1);
    EXPECT_EQ(c.fake.calls_of("set_option").back(), "set_option fake.pkg fake.feature keys key:5");
    snprintf(c.option("keys").value_text, 128, "key:5,mouse:1");
    click(gui, slot_x[0], y, draw, 1);
    // A cleared slot before a filled one must stay as "none", or mouse:1 would slide from slot 1
    // into slot 0.
    EXPECT_EQ(c.fake.calls_of("set_option").back(), "set_option fake.pkg fake.feature keys none,mouse:1");

    // A frame without the widget ends the capture.
    click(gui, slot_x[2], y, draw);
    ASSERT_NE(cap.id, 0);
    // Slot 2 can be captured although the value holds only two bindings.
    EXPECT_EQ(cap.slot, 2);
    // One frame skips the widget and the next draws it again; the capture must not survive that
    // gap.
    drawn = false;
    draw();
    drawn = true;
    draw();
    EXPECT_EQ(cap.id, 0);

    // So does a frame without a focused launcher window.
    click(gui, slot_x[2], y, draw);
    ASSERT_NE(cap.id, 0);
    in_window(gui, [&] {
        // Focus is dropped inside the frame, before the widget is drawn, so the widget itself sees
        // that no window has it.
        ImGui::FocusWindow(nullptr);
        draw_mod_feature_option(c.m.get(), c.feature(), c.option("keys"));
    });
    EXPECT_EQ(cap.id, 0);

    // Reset writes the default.
    const size_t before = c.fake.calls_of("set_option").size();
    click(gui, g.x + g.w - 8, y, draw);
    ASSERT_EQ(c.fake.calls_of("set_option").size(), before + 1);
    EXPECT_EQ(c.fake.calls_of("set_option").back(), "set_option fake.pkg fake.feature keys key:4,mouse:1");
    EXPECT_TRUE(gui.stacks_empty());
    ui_mod_binding_capture_reset();
}

} // namespace

namespace {

// The opener is a plain function pointer without a user argument, so its stub has to record into a
// global.
std::vector<std::string> g_urls;
int record_url(const char* url) {
    g_urls.push_back(url);
    return 1;
}

TEST(ModAuthorLine, OnlyWebAddressesAreLinks) {
    ModsCase c;
    ImguiHeadless gui;
    int (*saved)(const char*) = launcher_platform_open_url;
    launcher_platform_open_url = record_url;
    // Pure green serves as a marker: the link text is found by looking for this colour in what was
    // drawn.
    const ImVec4 link_colour(0.0f, 1.0f, 0.0f, 1.0f);
    ui_set_link_color(link_colour);
    const ImU32 packed = ImGui::ColorConvertFloat4ToU32(link_colour);
    RecompLauncherCModFeature& f = c.feature();
    auto draw = [&] { in_window(gui, [&] { draw_linkified_mod_author(f.authors, f.links, f.link_count, c.th); }); };

    const std::string text = in_window(gui, [&] { draw_linkified_mod_author(f.authors, f.links, f.link_count, c.th); });
    EXPECT_NE(text.find("by: "), std::string::npos);
    ImRect box;
    ASSERT_TRUE(gui.colour_bounds(packed, &box));
    // Clicks 3 pixels in from the left edge of the green area, which is where the first link
    // begins.
    click(gui, box.Min.x + 3, (box.Min.y + box.Max.y) / 2, draw); // "Ann"
    EXPECT_EQ(g_urls, (std::vector<std::string>{"https://example.com/ann"}));

    // A file:// address (or any other scheme) is muted text, never opened.
    for (auto& l : f.links) snprintf(l.url, sizeof l.url, "file:///etc/passwd");
    draw();
    EXPECT_FALSE(gui.colour_bounds(packed, &box));
    click(gui, 40, 8, draw);
    EXPECT_EQ(g_urls.size(), 1u);
    EXPECT_TRUE(gui.stacks_empty());
    // The opener and the link colour are global, so both are put back for the cases that follow.
    launcher_platform_open_url = saved;
    ui_set_link_color(ImVec4(0.35f, 0.65f, 1.0f, 1.0f));
}

} // namespace

namespace {

TEST(ModOptionLayout, CompactRowsUseTheSettingsColumn) {
    ModsCase c;
    ImguiHeadless gui;
    // Switches the label column from 260 to 190 pixels while the control keeps its 230. The flag
    // is global and is cleared again below.
    g_psx_compact_settings = true;
    ImVec2 start, at;
    float w = 0.0f;
    in_window(gui, [&] {
        start = ImGui::GetCursorScreenPos();
        w = mod_option_control("Some label");
        ImGui::Button("control");
        at = ImGui::GetItemRectMin();
    });
    EXPECT_EQ(w, 230.0f);
    EXPECT_EQ(at.x, start.x + 190.0f);
    EXPECT_EQ(at.y, start.y);
    in_window(gui, [&] { draw_mod_feature_option(c.m.get(), c.feature(), c.option("flag")); });
    const UiNamedItem b = item("modopt.flag");
    g_psx_compact_settings = false;
    EXPECT_EQ(b.w, 190.0f + ImGui::GetFrameHeight()); // the label column, then the bare box
}

// Draws two text options in one frame while the first is being edited. If they shared a text
// buffer carelessly, the second one's "zzzzz" would end up in the first one's write.
TEST(ModTextOption, TheFieldBeingEditedKeepsItsText) {
    ModsCase c;
    ImguiHeadless gui;
    // Pushing an element of the same vector is allowed, even when the vector has to grow.
    c.fake.options[kFakeModFeature].push_back(c.option("name"));
    RecompLauncherCModOption& other = c.fake.options[kFakeModFeature].back();
    snprintf(other.id, sizeof other.id, "other");
    snprintf(other.value_text, sizeof other.value_text, "zzzzz");
    auto draw = [&] {
        in_window(gui, [&] {
            draw_mod_feature_option(c.m.get(), c.feature(), c.option("name"));
            draw_mod_feature_option(c.m.get(), c.feature(), *c.fake.option(kFakeModFeature, "other"));
        });
    };
    draw();
    const UiNamedItem g = item("modopt.name");
    // 300 is 40 pixels into the field, past the 260 label column.
    click(gui, g.x + 300, g.y + g.h / 2, draw);
    ImGui::GetIO().AddInputCharacter('X');
    draw();
    draw();
    gui.key(ImGuiKey_Enter, true);
    draw();
    gui.key(ImGuiKey_Enter, false);
    draw();
    const std::vector<std::string> sets = c.fake.calls_of("set_option");
    ASSERT_EQ(sets.size(), 1u);
    // Everything after the last space is the written value; this works because the value itself
    // holds no space.
    const std::string value = sets[0].substr(sets[0].rfind(' ') + 1);
    // The first 36 characters end in "nam", which shows that the write went to "name" and not to
    // "other".
    EXPECT_EQ(sets[0].compare(0, 36, "set_option fake.pkg fake.feature nam"), 0) << sets[0];
    // Six characters are the typed X and five others, none of which may be a z.
    EXPECT_EQ(value.size(), 6u) << value;
    EXPECT_NE(value.find('X'), std::string::npos) << value;
    EXPECT_EQ(value.find('z'), std::string::npos) << value;
}

} // namespace
