// The audio settings panel and the audio buffer slider, in the headless
// fixture: the CD-i host, the hosts with every offer, and fake-all's
// devices, MSU-1 packs, soundtrack and low-latency audio feature.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "launcher/model/launcher_display.h"
#include "launcher/ui/settings_audio.h"
#include "tests/support/launcher_hosts.h"
#include "tests/ui/content/content_fixture.h"

namespace {

// Draws the audio settings in a headless ImGui window, reads back the logged text and the named
// items, clicks them, and then checks the model's settings or the calls recorded by the fake
// providers. OtherHost builds a model for one named test host, while ContentCase brings the fakes
// for devices, packs and soundtracks, and BufferRow adds an audio buffer feature to it. Items are
// found where the last frame put them, so a test draws once before it clicks.
struct OtherHost {
    RecompLauncherCHost host;
    LauncherTestPrefs prefs{};
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    LauncherTheme th;
    explicit OtherHost(const char* name) {
        launcher_test_host_by_name(name, &host, nullptr, &prefs);
        launcher_model_init(m.get(), nullptr, &host, nullptr);
        launcher_theme_for_game(&th, name);
        g_th = &th;
    }
    ~OtherHost() {
        // The model is released while it still exists, since members are destroyed after this
        // body. g_th is cleared because the theme it points to goes away with this object.
        launcher_model_release(m.get());
        g_th = nullptr;
    }
};

TEST(AudioPanel, CdiShowsTheHeadingAndVolumeOnly) {
    OtherHost c("cdi");
    ImguiHeadless gui;
    std::string text;
    // The panel is drawn twice and the text of the second frame is kept, so the checks see a
    // settled layout.
    for (int i = 0; i < 2; ++i) text = in_window(gui, [&] { panel_audio_draw(c.m.get(), c.th); });
    EXPECT_TRUE(gui.stacks_empty());
    EXPECT_NE(text.find("Volume"), std::string::npos);
    for (const char* absent : {"Sample rate", "Output device", "High-quality SPU", "MSU-1", "Soundtrack", "Language",
                               "Audio Buffer", "Applies at next game start."})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    const UiNamedItem up = named("audio.volume_up"), down = named("audio.volume_down");
    EXPECT_EQ(up.w, 32.0f);
    EXPECT_EQ(up.h, 30.0f);
    // From the left edge of "-" to that of "+" lie the button's 32, a gap of 6, the value's 74 and
    // another gap of 6, 118 in all.
    EXPECT_FLOAT_EQ(up.x - down.x, 32.0f + 6.0f + 74.0f + 6.0f);
}

// "+" and "-" move by 5 within the model's bounds.
TEST(AudioPanel, VolumeButtons) {
    OtherHost c("cdi");
    ImguiHeadless gui;
    auto draw = [&] { in_window(gui, [&] { panel_audio_draw(c.m.get(), c.th); }); };
    draw();
    c.m->settings.Volume = 50;
    click_item(gui, "audio.volume_up", draw);
    EXPECT_EQ(c.m->settings.Volume, 55);
    click_item(gui, "audio.volume_down", draw);
    click_item(gui, "audio.volume_down", draw);
    EXPECT_EQ(c.m->settings.Volume, 45);
    EXPECT_NE(in_window(gui, [&] { panel_audio_draw(c.m.get(), c.th); }).find("45%"), std::string::npos);
    // At the upper bound a further step must leave 100 rather than store 105.
    c.m->settings.Volume = 100;
    click_item(gui, "audio.volume_up", draw);
    EXPECT_EQ(c.m->settings.Volume, 100);
}

TEST(AudioPanel, SampleRateRowByProfileAndRate) {
    const struct {
        const char* host;
        int freq;
        bool row;
    } kCases[] = {{"snes", -1, true}, {"snes", 0, false}, {"psx", -1, false}, {"cdi", -1, false}};
    for (const auto& k : kCases) {
        SCOPED_TRACE(std::string(k.host) + " " + std::to_string(k.freq));
        OtherHost c(k.host);
        // A frequency of -1 keeps the host's own rate, replaced by 44100 if it is not positive.
        // The row is then missing on psx and cdi because of their profile, not because of a zero
        // rate; on snes a stored 0 hides it.
        if (k.freq >= 0) c.m->settings.AudioFreq = k.freq;
        else if (c.m->settings.AudioFreq <= 0) c.m->settings.AudioFreq = 44100;
        ImguiHeadless gui;
        const std::string text = in_window(gui, [&] { panel_audio_draw(c.m.get(), c.th); });
        EXPECT_EQ(text.find("Sample rate") != std::string::npos, k.row);
    }
}

TEST(AudioPanel, OutputDeviceCombo) {
    ContentCase c;
    ImguiHeadless gui;
    auto draw = [&] { in_window(gui, [&] { draw_audio_controls(c.m.get(), c.th); }); };
    draw();
    pick_combo_row(gui, "audio.device", 2, draw);
    EXPECT_STREQ(c.m->settings.audio_device, "Headphones");
    EXPECT_NE(in_window(gui, [&] { draw_audio_controls(c.m.get(), c.th); }).find("Headphones"), std::string::npos);
    pick_combo_row(gui, "audio.device", 0, draw);
    // Row 0 stores an empty string, not the text shown in the list.
    EXPECT_STREQ(c.m->settings.audio_device, "") << "(system default) stores no device";
}

// The empty-id pack is listed but cannot be chosen; "Custom..." clears the
// pack and asks for an MSU-1 file.
TEST(AudioPanel, MsuPacks) {
    ContentCase c;
    ImguiHeadless gui;
    auto draw = [&] { in_window(gui, [&] { draw_audio_controls(c.m.get(), c.th); }); };
    draw();
    pick_combo_row(gui, "audio.msu_pack", 0, draw);
    EXPECT_STREQ(c.m->settings.msu1_pack, "symphonic");
    EXPECT_FALSE(has_item("audio.msu_browse")) << "a chosen pack hides the folder line";
    // Row 1 is the pack with the empty id: choosing it must neither replace the stored pack nor
    // open the picker.
    pick_combo_row(gui, "audio.msu_pack", 1, draw);
    EXPECT_STREQ(c.m->settings.msu1_pack, "symphonic");
    EXPECT_FALSE(g_picker.open);
    pick_combo_row(gui, "audio.msu_pack", 2, draw);
    EXPECT_STREQ(c.m->settings.msu1_pack, "");
    ASSERT_TRUE(g_picker.open);
    EXPECT_STREQ(g_picker.title, "Select MSU-1 music file");
    EXPECT_EQ(g_picker.patterns, std::vector<std::string>{"*.msu"});
    // Finishing the pick by hand replaces the file dialog. The chosen file's folder has to show up
    // in Msu1Dir.
    builtin_picker_finish("/music/game.msu");
    EXPECT_NE(std::string(c.m->settings.Msu1Dir).find("/music"), std::string::npos);
    draw();
    // With no pack stored the folder line is back.
    EXPECT_TRUE(has_item("audio.msu_browse"));
}

TEST(AudioPanel, SoundtrackPreviewsAndChoice) {
    const struct {
        const char* current;
        const char* preview;
    } kCases[] = {{"", "Installed pack music"},
                  {"chip", "Chiptune"},
                  {"gone", "Previously selected soundtrack (not installed)"}};
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.current);
        ContentCase c;
        // The provider's current id decides the preview: an empty id names the installed pack's
        // music, and an id missing from the list is reported as not installed.
        c.fake.current_music = k.current;
        ImguiHeadless gui;
        const std::string text = in_window(gui, [&] { draw_audio_controls(c.m.get(), c.th); });
        EXPECT_NE(text.find(k.preview), std::string::npos);
        EXPECT_NE(text.find("A soundtrack replaces the game's music."), std::string::npos);
    }
    ContentCase c;
    ImguiHeadless gui;
    auto draw = [&] { in_window(gui, [&] { draw_audio_controls(c.m.get(), c.th); }); };
    draw();
    EXPECT_TRUE(has_item("audio.import_music_pack"));
    EXPECT_TRUE(has_item("audio.import_music_folder"));
    pick_combo_row(gui, "audio.soundtrack", 1, draw);
    pick_combo_row(gui, "audio.soundtrack", 0, draw);
    // Row 0 asks the provider for an empty id, which the fake logs as a pair of quotes, so going
    // back to the default is an explicit call too.
    EXPECT_EQ(c.fake.calls_of("select"), (std::vector<std::string>{"select orchestral", "select \"\""}));
    click_item(gui, "audio.import_music_folder", draw);
    ASSERT_TRUE(g_picker.open);
    EXPECT_EQ(g_picker.kind, 2);
    // The import buttons wait while a pick is open or a name is asked.
    g_picker = BuiltinPickerState{};
    c.m->content_name_prompt = 1;
    click_item(gui, "audio.import_music_pack", draw);
    EXPECT_FALSE(g_picker.open);
}

// The index is (ms - 20) / 5 with the fraction dropped and the result held to 0..32: 73 gives 10,
// 15 is raised to 0, and 200 would be 40 but stops at 32. The caption follows the milliseconds and
// not the index, so 70 and 73 share index 10 under different captions.
TEST(AudioBuffer, IndexAndCaption) {
    const struct {
        int ms, index;
        const char* caption;
    } kCases[] = {{73, 10, "More reserve"}, {15, 0, "Experimental"},           {20, 0, "Experimental / Unstable"},
                  {65, 9, "Experimental"},  {70, 10, "Recommended"},           {180, 32, "More reserve"},
                  {200, 32, "More reserve"}, {0, 0, "Experimental"}};
    for (const auto& k : kCases) {
        const char* caption = nullptr;
        EXPECT_EQ(audio_buffer_slider_index(k.ms, &caption), k.index) << k.ms;
        EXPECT_STREQ(caption, k.caption) << k.ms;
    }
}

// The panel's row over fake-all's feature: the value text, a slider move to
// index 13 storing "85", Reset storing "70", a refusal noted.
class BufferRow : public ::testing::Test {
protected:
    BufferRow() {
        RecompLauncherCModFeature f;
        // The C structs are zeroed first, so fields not set here hold zero or null and not
        // leftover bytes.
        memset(&f, 0, sizeof f);
        snprintf(f.id, sizeof f.id, "%s", "low-latency-audio");
        snprintf(f.package_id, sizeof f.package_id, "%s", "psx.audio.low-latency");
        f.enabled = 1;
        c.mods.features.push_back(f);
        RecompLauncherCModOption o;
        memset(&o, 0, sizeof o);
        snprintf(o.id, sizeof o.id, "%s", "target_ms");
        snprintf(o.value_text, sizeof o.value_text, "%s", "73");
        o.kind = 2;
        // From 20 to 180 in steps of 5 there are 33 positions, indices 0 to 32. The stored 73 lies
        // between two of them on purpose.
        o.minimum = 20;
        o.maximum = 180;
        o.step = 5;
        // Options are looked up by feature id, so this key must equal the id given to the feature
        // above.
        c.mods.options["low-latency-audio"] = {o};
        // Mods can open: the disc is loaded and checked.
        snprintf(c.m->image_path, sizeof c.m->image_path, "%s", "/g/game.cue");
        c.m->image_loaded = 1;
        c.m->disc_check.status = 1;
    }
    // Gives the provider's own option, not a copy, so a change made through it is seen by the next
    // frame.
    RecompLauncherCModOption& target() { return c.mods.options["low-latency-audio"][0]; }
    std::string frame() {
        return in_window(gui, [&] { draw_audio_controls(c.m.get(), c.th); });
    }
    ContentCase c;
    ImguiHeadless gui;
};

TEST_F(BufferRow, SliderTextMoveAndReset) {
    auto draw = [&] { frame(); };
    std::string text = frame();
    EXPECT_NE(text.find("Audio Buffer"), std::string::npos);
    EXPECT_NE(text.find("73 ms - More reserve"), std::string::npos);
    EXPECT_NE(text.find("Applies at next game start."), std::string::npos);
    EXPECT_TRUE(gui.stacks_empty());
    // A click at index 13 of 0..32 on the slider.
    const UiNamedItem s = named("audio.buffer");
    EXPECT_EQ(s.w, 150.0f);
    const ImGuiStyle& st = ImGui::GetStyle();
    // This follows ImGui's slider geometry: 2 px of padding on each side and a grab as wide as one
    // of the 33 positions, but not narrower than the style's minimum. The grab's centre travels
    // over the rest, so index 13 lies 13/32 of the way along.
    const float pad = 2.0f, grab = std::max((s.w - 2 * pad) / 33.0f, st.GrabMinSize);
    const float x = s.x + pad + grab / 2 + (s.w - 2 * pad - grab) * 13.0f / 32.0f;
    c.mods.calls.clear();
    click_at(gui, x, s.y + s.h / 2, draw);
    // Index 13 stands for 20 + 13 * 5 = 85, sent to the provider as text.
    EXPECT_EQ(c.mods.calls_of("set_option"),
              (std::vector<std::string>{"set_option psx.audio.low-latency low-latency-audio target_ms 85"}));
    c.mods.calls.clear();
    click_item(gui, "audio.buffer_reset", draw);
    EXPECT_EQ(c.mods.calls_of("set_option"),
              (std::vector<std::string>{"set_option psx.audio.low-latency low-latency-audio target_ms 70"}));
    // Refused: the provider's error goes to the mod message.
    c.mods.set_option_answer = 0;
    click_item(gui, "audio.buffer_reset", draw);
    EXPECT_STREQ(c.m->mod_message, "The fake provider refused.");
}

TEST_F(BufferRow, NotANumberStepsAndLockedStates) {
    // Text that is not a number is read as 0, which is shown as it is. Drawing the row must not
    // write a corrected value back.
    snprintf(target().value_text, sizeof target().value_text, "%s", "fast");
    EXPECT_NE(frame().find("0 ms - Experimental"), std::string::npos);
    frame();
    EXPECT_TRUE(c.mods.calls_of("set_option").empty()) << "nothing stored until moved";
    // A step other than 5: only the trailing note.
    target().step = 10;
    std::string text = frame();
    EXPECT_EQ(text.find("Audio Buffer"), std::string::npos);
    EXPECT_NE(text.find("Applies at next game start."), std::string::npos);
    target().step = 5;
    // Disabled while mods cannot open or the feature is off: a click does nothing.
    for (int k = 0; k < 2; ++k) {
        // The first pass blocks the row through the disc check alone. The second restores the
        // check and turns the feature off, so each condition is tested by itself.
        if (k == 0) c.m->disc_check.status = 0;
        else c.mods.features.back().enabled = 0, c.m->disc_check.status = 1;
        c.mods.calls.clear();
        auto draw = [&] { frame(); };
        draw();
        click_item(gui, "audio.buffer_reset", draw);
        EXPECT_TRUE(c.mods.calls_of("set_option").empty()) << k;
    }
    // Another package or feature id draws no row.
    snprintf(c.mods.features.back().id, sizeof c.mods.features.back().id, "%s", "other");
    c.mods.features.back().enabled = 1;
    EXPECT_EQ(frame().find("Applies at next game start."), std::string::npos);
}

} // namespace
