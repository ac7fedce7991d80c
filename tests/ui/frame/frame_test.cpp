// The frame's header and footer on the CD-i test host, in the headless
// fixture: buttons from the host's flags, back targets, the lobby label, the
// disabled PLAY's reasons and labels, the setup-mode click, the compact
// netplay row.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "launcher/model/launcher_model_init.h"
#include "launcher/ui/launcher_frame.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/ui_items.h"
#include "launcher/ui/ui_shared.h"
#include "tests/support/launcher_hosts.h"
#include "tests/ui/imgui_headless.h"

namespace {

// A model and theme set up from the CD-i test host. The global theme pointer refers into this
// object, so frames may be drawn only while it is alive.
struct Cdi {
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    LauncherTheme th;
    LauncherTestPrefs prefs{};  // the host's persistence record, alive for the case
    Cdi() {
        RecompLauncherCHost host;
        launcher_test_host_cdi(&host, nullptr, &prefs);
        launcher_model_init(m.get(), nullptr, &host, nullptr);
        launcher_theme_for_game(&th, "cdi");
        g_th = &th;
    }
    // A disc that verified and a good BIOS: PLAY is enabled.
    void ready() {
        // Sets only the fields that hold PLAY back. Others, such as opened_over_game or
        // setup_mode, keep what a test gave them when this is called a second time.
        m->image_chosen = m->image_loaded = 1;
        snprintf(m->image_path, sizeof m->image_path, "%s", "/games/d.cue");
        snprintf(m->image_size_text, sizeof m->image_size_text, "%s", "650 MB");
        snprintf(m->image_message, sizeof m->image_message, "%s", "Verified.");
        m->disc_check.status = 1;
        m->bios_ok = 1;
    }
};

// Item lookups answer from what was drawn, so a test runs frames after each change to the model
// and before it calls item().
void run_frames(ImguiHeadless& gui, Cdi& c, int n) {
    gui.frames(n, [&] { draw_ui(c.m.get(), c.th, 1100); });
}

// The position is optional: without an out pointer the result lands in a local, and only whether
// the item exists is reported.
bool item(const char* name, UiNamedItem* out = nullptr) {
    UiNamedItem it;
    return ui_item_find(name, out ? out : &it) != 0;
}

// A provider that is there but lists nothing, which is what disables the Mods button.
int mod_count(void*) {
    return 0;
}

int g_features;
// Reads the global on each call, so a test can change the number of features between two labels
// without a new provider.
int feature_count(void*) {
    return g_features;
}
int feature_get(void*, int i, RecompLauncherCModFeature* f) {
    // Features are named A, B, C by index, and all of them are enabled.
    snprintf(f->name, sizeof f->name, "%c", 'A' + i);
    f->enabled = 1;
    return 1;
}

TEST(FrameHeader, ButtonsFromHostFlags) {
    Cdi c;
    const char* names[5];
    int n = frame_view_buttons(c.m.get(), names);
    ASSERT_GE(n, 1);
    EXPECT_STREQ(names[0], "Settings");
    // Takes away the mod provider, the assist tools and the credits text, so that Settings is the
    // only button left.
    c.m->mod_provider = nullptr;
    c.m->assist_tools_offered = 0;
    c.m->credits_text = "";
    n = frame_view_buttons(c.m.get(), names);
    EXPECT_EQ(n, 1);
    ImguiHeadless gui;
    run_frames(gui, c, 3);
    UiNamedItem s;
    ASSERT_TRUE(item("header.settings", &s));
    EXPECT_FALSE(item("header.mods"));
    const ImGuiWindow* w = gui.drawn_window("##launcher");
    ASSERT_NE(w, nullptr);
    // With one button left, its right edge has to meet the window's inner edge, that is, the
    // window's right side less the padding.
    EXPECT_NEAR(s.x + s.w, w->Pos.x + w->Size.x - w->WindowPadding.x, 1.0f); // right-aligned
    EXPECT_TRUE(gui.stacks_empty());
}

TEST(FrameHeader, ModsDisabledShowsWhy) {
    Cdi c;
    static RecompLauncherCModProvider provider{};
    provider.feature_count = mod_count;
    c.m->mod_provider = &provider;
    ImguiHeadless gui;
    run_frames(gui, c, 2);
    UiNamedItem mods;
    // The button is still drawn and can be found; being disabled must not hide it.
    ASSERT_TRUE(item("header.mods", &mods));
    gui.mouse_move(mods.x + mods.w / 2, mods.y + mods.h / 2);
    // The mouse rests for 40 frames, which leaves room for a hover delay before the tooltip is
    // looked for.
    run_frames(gui, c, 40);
    bool found = false;
    // ImGui keeps windows of earlier frames in this list, so only active ones count. The tooltip
    // is known by its flag, whatever its name.
    for (ImGuiWindow* w : gui.context()->Windows)
        if (w->Active && (w->Flags & ImGuiWindowFlags_Tooltip)) found = true;
    EXPECT_TRUE(found);
    // Press and release fall in separate frames, as a real click would. The view staying 0 shows
    // that the disabled button took no action.
    gui.mouse_button(0, true);
    run_frames(gui, c, 1);
    gui.mouse_button(0, false);
    run_frames(gui, c, 1);
    EXPECT_EQ(c.m->view, 0);
}

TEST(FrameHeader, BackTargetsAndLobbyLabel) {
    EXPECT_EQ(frame_back_target(3), 8);
    EXPECT_EQ(frame_back_target(9), 8);
    EXPECT_EQ(frame_back_target(6), 0);
    EXPECT_EQ(frame_back_target(1), 0);

    Cdi c;
    char label[192];
    c.m->mod_provider = nullptr;
    frame_lobby_label(c.m.get(), label, sizeof label);
    EXPECT_STREQ(label, "LOBBY");
    // Every callback is null here, so a provider without a feature list must read as no mods
    // rather than be called.
    RecompLauncherCModProvider p{};
    c.m->mod_provider = &p;
    frame_lobby_label(c.m.get(), label, sizeof label);
    EXPECT_STREQ(label, "Mods: vanilla match");
    p.feature_count = feature_count;
    p.feature_get = feature_get;
    g_features = 1;
    frame_lobby_label(c.m.get(), label, sizeof label);
    EXPECT_STREQ(label, "Mods: A");
    // The first name is written out and the rest are counted: 3 features give A and 2 more.
    g_features = 3;
    frame_lobby_label(c.m.get(), label, sizeof label);
    EXPECT_STREQ(label, "Mods: A +2 more");
}

TEST(FrameBody, SmallWindowKeepsEightyAndCredits) {
    Cdi c;
    // Too low for header, body and footer together, so the body's minimum height of 80 has to win.
    // The missing title is drawn in the same pass.
    ImguiHeadless gui(300, 120);
    c.m->title = nullptr;
    run_frames(gui, c, 2);
    const ImGuiWindow* body = nullptr;
    for (ImGuiWindow* w : gui.context()->Windows) {
        // ImGui names a child window after its parent, a slash, its own name and an id, so only
        // the part after the last slash tells which child it is.
        const char* last = strrchr(w->Name, '/');
        if (w->Active && last && strncmp(last, "/body_", 6) == 0) body = w; // the body itself, not a panel in it
    }
    ASSERT_NE(body, nullptr);
    EXPECT_GE(body->Size.y, 80.0f);
    c.m->view = 6;
    // The credits view with no text must still close all it opens.
    c.m->credits_text = "";
    run_frames(gui, c, 2);
    EXPECT_TRUE(gui.stacks_empty());
}

// Each step adds one more obstacle and leaves the earlier ones in place, so the number returned
// falls from 13 to 4 and proves that the newest obstacle outranks those before it. Reordering the
// steps would lose that proof.
TEST(FrameFooter, ReasonsInOrder) {
    Cdi c;
    c.ready();
    char text[256];
    EXPECT_EQ(footer_play_reason(c.m.get(), text, sizeof text), 13);
    EXPECT_NE(strstr(text, "Verified."), nullptr);
    c.m->image_message[0] = '\0';
    EXPECT_EQ(footer_play_reason(c.m.get(), text, sizeof text), 12);
    c.m->prepare_running = 1;
    EXPECT_EQ(footer_play_reason(c.m.get(), text, sizeof text), 11);
    EXPECT_STREQ(text, "Wait for the current setup job to finish");
    c.m->disc_check.status = 3;
    EXPECT_EQ(footer_play_reason(c.m.get(), text, sizeof text), 8);
    snprintf(c.m->image_size_text, sizeof c.m->image_size_text, "%s", "--");
    EXPECT_EQ(footer_play_reason(c.m.get(), text, sizeof text), 7);
    c.m->bios_ok = 0;
    // The file name has to be cleared to reach reasons 6 and 5, because a named BIOS takes over
    // with reason 4, as the last step shows.
    c.m->bios_file_name = nullptr;
    c.m->builtin_bios = 0;
    EXPECT_EQ(footer_play_reason(c.m.get(), text, sizeof text), 6);
    EXPECT_STREQ(text, "Select a valid BIOS first.");
    c.m->builtin_bios = 1;
    EXPECT_EQ(footer_play_reason(c.m.get(), text, sizeof text), 5);
    c.m->bios_file_name = "cdimono1.rom";
    EXPECT_EQ(footer_play_reason(c.m.get(), text, sizeof text), 4);
    EXPECT_STREQ(text, "Select the cdimono1.rom first");
}

TEST(FrameFooter, Labels) {
    Cdi c;
    c.ready();
    bool enabled = false;
    EXPECT_STREQ(footer_play_state(c.m.get(), &enabled), "PLAY");
    EXPECT_TRUE(enabled);
    c.m->system_media_title = "System media";
    EXPECT_STREQ(footer_play_state(c.m.get(), &enabled), "LAUNCH");
    c.m->system_media_title = nullptr;
    c.m->opened_over_game = 1;
    EXPECT_STREQ(footer_play_state(c.m.get(), &enabled), "RESUME");
    // The model still counts as opened over a game, so this also shows that a running launch goes
    // before RESUME and disables the button.
    c.m->launch_state = 1;
    EXPECT_STREQ(footer_play_state(c.m.get(), &enabled), "Launching...");
    EXPECT_FALSE(enabled);
    c.m->launch_state = 0;
    c.m->opened_over_game = 0;
    // A retail BIOS that is valid but not built in: not launchable, yet PLAY
    // is enabled and leads to the BIOS prompt.
    c.m->bios_ok = 0;
    c.m->bios_file_name = nullptr;
    c.m->bios_needs_build = 1;
    snprintf(c.m->settings.bios_path, sizeof c.m->settings.bios_path, "%s", "/bios/cdimono1.rom");
    EXPECT_STREQ(footer_play_state(c.m.get(), &enabled), "PLAY");
    EXPECT_TRUE(enabled);
    // Brings bios_ok back to 1; the BIOS path and bios_needs_build stay as set above.
    c.ready();
    c.m->opened_over_game = 1;

    ImguiHeadless gui;
    run_frames(gui, c, 2);
    EXPECT_TRUE(item("footer.quit"));
    EXPECT_TRUE(item("footer.play"));
    // View 8 has no PLAY button, while Quit remains.
    c.m->view = 8;
    run_frames(gui, c, 2);
    EXPECT_FALSE(item("footer.play"));
    EXPECT_TRUE(item("footer.quit"));
}

TEST(FrameFooter, DisabledPlayInSetupModeOpensTheWizard) {
    Cdi c;
    // ready() is not called, so PLAY is drawn disabled, and the click must still be noticed and
    // start the setup.
    c.m->setup_mode = 1;
    ImguiHeadless gui;
    run_frames(gui, c, 2);
    UiNamedItem play;
    ASSERT_TRUE(item("footer.play", &play));
    gui.mouse_move(play.x + play.w / 2, play.y + play.h / 2);
    // A frame with the mouse already in place lets ImGui settle which window is hovered before the
    // button goes down.
    run_frames(gui, c, 1);
    gui.mouse_button(0, true);
    run_frames(gui, c, 1);
    gui.mouse_button(0, false);
    run_frames(gui, c, 1);
    EXPECT_EQ(c.m->setup_active, 1);
}

TEST(FrameFooter, CompactNetplayRowHasTheActionsPopup) {
    Cdi c;
    // All callbacks are null, so drawing the row must not depend on one being set. It is static
    // because the model keeps only the pointer.
    static RecompLauncherCNetplayCallbacks cb{};
    c.m->netplay_offered = 1;
    c.m->netplay_callbacks = &cb;
    c.m->view = 3;
    // The narrower window below is what makes the footer fold its buttons into the actions menu.
    ImguiHeadless gui(700, 600);
    run_frames(gui, c, 2);
    UiNamedItem a;
    ASSERT_TRUE(item("footer.actions", &a));
    gui.mouse_move(a.x + a.w / 2, a.y + a.h / 2);
    run_frames(gui, c, 1);
    gui.mouse_button(0, true);
    run_frames(gui, c, 1);
    gui.mouse_button(0, false);
    run_frames(gui, c, 1);
    // With AnyPopupId ImGui passes over the name and accepts any open popup. A popup's own id
    // depends on the current window, which is not there to ask between frames.
    EXPECT_TRUE(ImGui::IsPopupOpen("##netplay_footer_menu", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel) ||
                gui.drawn_window("##netplay_footer_menu") != nullptr);
}

} // namespace
