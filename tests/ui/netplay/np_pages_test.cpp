// The mode and sign-in pages in the headless fixture, clock stepped by 0.25 s.
#include <cstring>

#include "tests/ui/netplay/np_fixture.h"

namespace {

// Each page can be drawn in two ways: mode() and signin() run one frame, while the two body
// functions hand the same drawing to click(), which runs the frames itself. Timers and the state
// of the card are not in the model but in np_page_state(), which tests read after a frame.
class NpPages : public NpFixture {
public:
    void mode() {
        frame([&] { draw_netplay_mode_page(m, theme); });
    }
    void signin() {
        frame([&] { draw_netplay_signin_page(m, theme); });
    }
    std::function<void()> mode_body() {
        return [&] { draw_netplay_mode_page(m, theme); };
    }
    std::function<void()> signin_body() {
        return [&] { draw_netplay_signin_page(m, theme); };
    }
};

// The limit is strict. Frame 21 has waited exactly 5.0 s and is still disabled; frame 22 has
// waited 5.25 s and enables the card.
TEST_F(NpPages, CheckingCardEnablesOnlyAfterFiveSecondsAndRestarts) {
    state("sign_in_state = 1\nsign_in_available = 1\n");
    init_model();
    // First frame at 0.25 s: the check starts; at 5.25 s it has lasted exactly 5.0 s.
    for (int i = 0; i < 21; ++i) {
        mode();
        EXPECT_FALSE(np_page_state().card.enabled) << "frame " << i;
        // The count is 1 after each frame, not a growing total, so the recorded calls are those of
        // the latest frame and the page polls once per draw.
        EXPECT_EQ(1, calls("poll"));
        EXPECT_EQ(1, calls("sign_in_state"));
    }
    EXPECT_STREQ("Checking your saved sign-in…", np_page_state().card.text);
    mode();
    EXPECT_TRUE(np_page_state().card.enabled);
    EXPECT_EQ(NP_LINE_STILL_CHECKING, np_page_state().card.line);
    // Another state, then state 1 again: the check runs from zero.
    launcher_test_netplay_set(&fake, "sign_in_state", "3");
    mode();
    // Zero means that no check is running; the next frame in state 1 stores a new start time.
    EXPECT_EQ(0.0, np_page_state().quiet_signin_since);
    launcher_test_netplay_set(&fake, "sign_in_state", "1");
    for (int i = 0; i < 21; ++i) mode();
    EXPECT_FALSE(np_page_state().card.enabled);
    mode();
    EXPECT_TRUE(np_page_state().card.enabled);
}

TEST_F(NpPages, LanCardGoesToTheListInLanMode) {
    init_model();
    // Leftovers from an earlier visit: the card must clear both the status and the request mark on
    // the way to the list.
    m->list_requested = 1;
    strcpy(m->netplay_status, "old");
    // One frame first, so that the card has a place on screen before it is clicked.
    mode();
    click("np.lan", mode_body());
    EXPECT_EQ(3u, m->view);
    EXPECT_EQ(1, m->netplay_mode);
    EXPECT_STREQ("", m->netplay_status);
    EXPECT_EQ(0, m->list_requested);
}

TEST_F(NpPages, OnlineCardSignedInGoesToTheListElseToSignIn) {
    // No sign_in_available while signed in: the unavailable text, no line,
    // and the click still reaches the list.
    state("sign_in_state = 2\naccount_name = Ann\nabsent = sign_in_available\n");
    init_model();
    mode();
    EXPECT_STREQ("Online play requires Discord sign-in. Sign-in is currently unavailable.",
                 np_page_state().card.text);
    EXPECT_EQ(NP_LINE_NONE, np_page_state().card.line);
    click("np.online", mode_body());
    EXPECT_EQ(3u, m->view);
    EXPECT_EQ(2, m->netplay_mode);
    EXPECT_STREQ("Connecting to lobby server…", m->netplay_status);

    launcher_test_netplay_set(&fake, "sign_in_state", "0");
    // Goes back to the mode page, since the first click has already moved the view to the list.
    // Signed out, the same card now leads to view 9.
    launcher_model_set_view(m, 8);
    mode();
    click("np.online", mode_body());
    EXPECT_EQ(9u, m->view);
}

// A user who is already signed in gets the same result as from the online card: list view, mode 2
// and the connecting text. Neither button may be registered in the frame that moves on.
TEST_F(NpPages, SignInPageAtStateTwoMovesOnAndDrawsNothing) {
    state("sign_in_state = 2\n");
    init_model();
    launcher_model_set_view(m, 9);
    signin();
    EXPECT_EQ(3u, m->view);
    EXPECT_EQ(2, m->netplay_mode);
    EXPECT_STREQ("Connecting to lobby server…", m->netplay_status);
    UiNamedItem it;
    EXPECT_FALSE(ui_item_find("np.signin", &it));
    EXPECT_FALSE(ui_item_find("np.back", &it));
}

TEST_F(NpPages, RetryShowsAfterMoreThanTenSecondsAndRestartsTheWait) {
    state("sign_in_state = 1\nsign_in_available = 1\n");
    init_model();
    UiNamedItem it;
    // Waiting since 0.25 s; at 10.25 s it is exactly 10.0 s.
    for (int i = 0; i < 41; ++i) {
        signin();
        EXPECT_EQ(1, calls("poll"));
    }
    EXPECT_FALSE(ui_item_find("np.retry", &it));
    // This frame has waited 10.25 s, the first past the limit, so the button appears here.
    signin();
    signin();
    ASSERT_TRUE(ui_item_find("np.retry", &it));
    int begins = 0;
    // A click takes several frames and the recorded calls cover just one, so the count is added up
    // inside the body. The total must be 1.
    click("np.retry", [&] {
        draw_netplay_signin_page(m, theme);
        begins += calls("begin_sign_in");
    });
    EXPECT_EQ(1, begins);
    // GetTime stands still between frames, so the two are equal when the button acted in the last
    // frame of the click.
    EXPECT_EQ(ImGui::GetTime(), np_page_state().s_signin_waiting_since);
    signin();
    EXPECT_EQ(0, calls("begin_sign_in")) << "nothing retries by itself";
    EXPECT_FALSE(ui_item_find("np.retry", &it)) << "the wait starts again from zero";
}

TEST_F(NpPages, NullModelRecordOrEntriesDrawTheUnavailableState) {
    frame([&] { draw_netplay_mode_page(nullptr, theme); });
    EXPECT_FALSE(np_page_state().card.enabled);
    frame([&] { draw_netplay_signin_page(nullptr, theme); });
    EXPECT_TRUE(ui.stacks_empty());
    // Every entry null: nothing is called and the card is off.
    fake.cb = RecompLauncherCNetplayCallbacks{};
    init_model();
    mode();
    signin();
    EXPECT_STREQ("Online play is not available in this build.", np_page_state().card.text);
    EXPECT_FALSE(np_page_state().card.enabled);
    EXPECT_TRUE(fake.calls.empty());
    // The CD-i host gives no record.
    LauncherTestPrefs prefs{};
    launcher_test_host_cdi(&host, "", &prefs);
    init_model();
    mode();
    EXPECT_STREQ("Online play is not available in this build.", np_page_state().card.text);
    EXPECT_EQ(NP_LINE_NONE, np_page_state().card.line);
}

TEST_F(NpPages, SignedInAndAvailableShowsTheLine) {
    // The double backslash keeps the line break in the name as an escape; a real newline would end
    // the entry, because state() takes one entry per line.
    state("sign_in_state = 2\nsign_in_available = 1\naccount_name = A\\x0aB\n");
    init_model();
    mode();
    EXPECT_EQ(NP_LINE_SIGNED_IN, np_page_state().card.line);
}

} // namespace
