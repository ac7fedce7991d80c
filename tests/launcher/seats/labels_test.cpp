// Labels and names of model values.
#include "launcher/model/launcher_labels.h"
#include "launcher/model/launcher_model_init.h"
#include "tests/support/launcher_hosts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Checks the texts the launcher shows for model values: fixed name tables, error messages, and
// labels made from the settings of a seat. The table lookups and error texts need no model, while
// the other tests build one from a test host, change its settings directly and ask for the label
// again. Labels are worked out from the current settings at each call, so the order of the changes
// within a test decides which text is expected.
TEST(LauncherLabels, TablesAndTheirEdges) {
    // Each row holds a lookup, its last valid index and the name found there. One loop can then
    // try the index after the end, -1 and the smallest int, which must all give "?".
    struct Case {
        const char* (*lookup)(int);
        int last;
        const char* last_name;
    } cases[] = {
        {launcher_button_name, 11, "Select"},
        {launcher_hotkey_name, 20, "Screenshot"},
        {launcher_view_name, 10, "Custom Content"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.lookup(c.last), c.last_name);
        EXPECT_STREQ(c.lookup(c.last + 1), "?");
        EXPECT_STREQ(c.lookup(-1), "?");
        EXPECT_STREQ(c.lookup(INT32_MIN), "?");
    }
    EXPECT_STREQ(launcher_button_name(0), "Up");
    EXPECT_STREQ(launcher_hotkey_name(3), "Pause (dimmed)");
    EXPECT_STREQ(launcher_view_name(8), "Netplay mode");

    // A null, empty or unknown code yields a null pointer rather than an empty text, so a caller
    // has to test for it.
    EXPECT_EQ(launcher_model_relay_error_text(nullptr, 0), nullptr);
    EXPECT_EQ(launcher_model_relay_error_text("", 1), nullptr);
    EXPECT_EQ(launcher_model_relay_error_text("timeout", 1), nullptr);
    // The second argument picks between two wordings for the same code. Both begin alike, and 60
    // characters are just enough to reach the part where they differ.
    EXPECT_EQ(std::string(launcher_model_relay_error_text("relay_unavailable", 1)).substr(0, 60),
              "Couldn't start through the host. A guest has no connection t");
    EXPECT_EQ(std::string(launcher_model_relay_error_text("relay_unavailable", 0)).substr(0, 60),
              "Couldn't start through the host. A guest can't reach your po");
    EXPECT_STREQ(launcher_model_relay_error_text("host_relay_spectators", 0),
                 "A match carried by the host can't include spectators. Remove them and press Play again.");
    EXPECT_NE(launcher_model_relay_error_text("ice_not_connected", 0), nullptr);
    EXPECT_NE(launcher_model_relay_error_text("host_relay_unproven", 0), nullptr);
}

std::unique_ptr<LauncherModel> model_for(const char* system) {
    // The host and prefs are static so that they outlive this function, as the returned model may
    // still refer to them. Each call overwrites them, so a test releases one model before it
    // builds the next.
    static RecompLauncherCHost host;
    static LauncherTestPrefs prefs;
    memset(&host, 0, sizeof host);
    if (!launcher_test_host_by_name(system, &host, "", &prefs)) return nullptr;
    auto m = std::make_unique<LauncherModel>();
    launcher_model_init(m.get(), nullptr, &host, nullptr);
    return m;
}

TEST(LauncherLabels, ScaleAndRate) {
    auto m = model_for("snes");
    ASSERT_TRUE(m);
    // A scale of 0 is shown as 1x, not 0x.
    m->settings.WindowScale = 0;
    EXPECT_STREQ(launcher_model_scale_label(m.get()), "1x");
    m->settings.WindowScale = 3;
    // The pointer is kept while another label is made, to show that the second call doesn't
    // overwrite the first text.
    const char* first = launcher_model_scale_label(m.get());
    EXPECT_STREQ(first, "3x");
    m->settings.AudioFreq = 48000;
    EXPECT_STREQ(launcher_model_freq_label(m.get()), "48000 Hz");
    EXPECT_STREQ(first, "3x");  // each label has its own buffer
    // The unique_ptr frees only the struct itself; what the model holds has to be released by this
    // call first.
    launcher_model_release(m.get());
}

TEST(LauncherLabels, SeatSources) {
    auto cdi = model_for("cdi");
    ASSERT_TRUE(cdi);
    cdi->settings.mouse_enabled = 1;
    // Both seats use the keyboard with the mouse enabled, yet only the first seat mentions the
    // mouse.
    cdi->settings.SourceP[0] = cdi->settings.SourceP[1] = 1;
    EXPECT_STREQ(launcher_model_player_src_label(cdi.get(), 0), "Keyboard + Mouse");
    EXPECT_STREQ(launcher_model_player_src_label(cdi.get(), 1), "Keyboard");
    cdi->settings.mouse_enabled = 0;
    EXPECT_STREQ(launcher_model_player_src_label(cdi.get(), 0), "Keyboard");
    // Kinds 3 and 4 are not offered on this host, and 9, 0 and -1 name no device, so all of them
    // read "None".
    for (int kind : {3, 4, 9, 0, -1}) {
        cdi->settings.SourceP[0] = kind;
        EXPECT_STREQ(launcher_model_player_src_label(cdi.get(), 0), "None") << kind;
    }
    launcher_model_release(cdi.get());

    auto snes = model_for("snes");
    snes->settings.SourceP[7] = 2;
    // For a pad seat without a label, the GUID is shown.
    snes->pad_label[7][0] = '\0';
    snprintf(snes->settings.GuidP[7], sizeof snes->settings.GuidP[7], "0300abcd");
    EXPECT_STREQ(launcher_model_player_src_label(snes.get(), 12), "0300abcd");  // seat clamped to 7
    // The plain word "Gamepad" counts as no real name, so the GUID still wins over it. It is shown
    // only once the GUID is empty as well.
    snprintf(snes->pad_label[7], sizeof snes->pad_label[7], "Gamepad");
    EXPECT_STREQ(launcher_model_player_src_label(snes.get(), 7), "0300abcd");
    snes->settings.GuidP[7][0] = '\0';
    EXPECT_STREQ(launcher_model_player_src_label(snes.get(), 7), "Gamepad");
    snprintf(snes->pad_label[7], sizeof snes->pad_label[7], "8BitDo Pro 2");
    EXPECT_STREQ(launcher_model_player_src_label(snes.get(), 7), "8BitDo Pro 2");
    launcher_model_release(snes.get());

    auto wii = model_for("wii");
    wii->settings.SourceP[0] = 2;
    // With neither label, name nor GUID, the text asks the user to choose a device. A remembered
    // name replaces that text as soon as there is one.
    wii->pad_label[0][0] = '\0';
    EXPECT_STREQ(launcher_model_player_src_label(wii.get(), 0), "Gamepad (choose device)");
    snprintf(wii->settings.NameP[0], sizeof wii->settings.NameP[0], "Wii Remote");
    EXPECT_STREQ(launcher_model_player_src_label(wii.get(), 0), "Wii Remote");
    launcher_model_release(wii.get());

    auto psx = model_for("psx");
    psx->settings.SourceP[1] = 3;
    // Whether the pointer devices are offered depends on the host, so the expected text follows
    // the model's own flag.
    EXPECT_STREQ(launcher_model_player_src_label(psx.get(), 1), psx->ps1_mouse_offered ? "PS1 Mouse" : "None");
    psx->settings.SourceP[1] = 5;
    EXPECT_STREQ(launcher_model_player_src_label(psx.get(), 1), psx->guncon_offered ? "GunCon" : "None");
    launcher_model_release(psx.get());
    EXPECT_STREQ(launcher_model_player_src_label(nullptr, 0), "None");
}

}  // namespace
