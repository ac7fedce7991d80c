// The netplay mode page (view 8), the sign-in page (view 9) and the small
// functions other pages call: the effective name, the name modal's opening,
// the local seat guess and the "Your display" combo.
#pragma once
#include <imgui.h>
#include <imgui_internal.h>

#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_theme.h"

void draw_netplay_mode_page(LauncherModel* model, const LauncherTheme& theme);
void draw_netplay_signin_page(LauncherModel* model, const LauncherTheme& theme);
// One clickable card at the cursor; true on the frame it is clicked.
bool np_mode_card(const LauncherTheme& theme, const char* id, const char* title, const char* text, float width,
                  bool online);

// The line under the mode cards.
enum NpCardLine { NP_LINE_NONE, NP_LINE_CHECKING, NP_LINE_STILL_CHECKING, NP_LINE_SIGNED_IN, NP_LINE_NOT_SIGNED_IN };

struct NpOnlineInputs {
    bool record = false;          // netplay offered and the record present
    bool has_sign_in_state = false;
    bool has_connect = false;
    bool available = false;       // begin_sign_in, sign_in_available and a nonzero answer
    int state = 0;                // sign_in_state's answer
};
struct NpOnlineCard {
    bool enabled = false;
    const char* text = "";
    NpCardLine line = NP_LINE_NONE;
    bool checking = false; // the case "state 1 and available", which runs the check clock
};
// The online card by the first condition that holds.
NpOnlineCard np_online_card(const NpOnlineInputs& in, double seconds_checked);
// The fixed text of a line kind ("" for the lines built from host texts).
const char* np_card_line_text(NpCardLine line);

// The pages' state on ImGui's clock: the two timers, the last online card
// and the cards' screen rectangles.
struct NpPageState {
    double quiet_signin_since = 0;
    double s_signin_waiting_since = 0;
    NpOnlineCard card;
    ImRect lan_rect, online_rect;
};
NpPageState& np_page_state();
void np_page_state_reset();

const char* np_effective_name(LauncherModel* model);
void np_open_name_modal(LauncherModel* model);
int np_guess_local_seat(const LauncherModel* model);
// "Your display", drawn only with labels and more than one size.
void np_display_combo(LauncherModel* model);
