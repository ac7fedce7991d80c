// The frame loop's placeholders (see ui_pending.cpp for their rows).
#include "launcher/ui/ui_pending_steps.h"

#include "launcher/model/launcher_launch_pending.h"
#include "launcher/model/launcher_rom_select.h"
#include "launcher/model/launcher_saves.h"
#include "launcher/ui/launcher_bind_tables.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/ui_backdrop.h"
#include "launcher/ui/ui_shared.h"

namespace {

void backdrop() {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    draw_crt_background(vp->Pos, vp->Size);
}

} // namespace

void ui_pending_draw_setup_wizard_modal(LauncherModel* m, const LauncherTheme&) {
    backdrop();
    if (m) launcher_model_poll_prepare_disc(m);
}

void ui_pending_panel_input_draw(LauncherModel*, const LauncherTheme&) {}
void ui_pending_panel_solar_draw(LauncherModel*, const LauncherTheme&) {}
void ui_pending_panel_hotkeys_draw(LauncherModel*, const LauncherTheme&) {}
void ui_pending_draw_psx_settings_page(LauncherModel*, const LauncherTheme&, int) {}
bool ui_pending_psx_has_pgxp_page(const LauncherModel*) {
    return false;
}
void ui_pending_draw_assist_tools(LauncherModel*, const LauncherTheme&) {}
void ui_pending_draw_lobby(LauncherModel*, const LauncherTheme&) {}
LobbySnapshot ui_pending_np_lobby_snapshot(LauncherModel*) {
    return LobbySnapshot{};
}
void ui_pending_lobby_pick_game_rom(LauncherModel*) {}

// Until the controller page lands, view 2 is its binding section alone.
void ui_pending_panel_controller_config_draw(LauncherModel* m, const LauncherTheme& th) {
    if (ImGui::BeginChild("cfg_binds", ImVec2(0.0f, 0.0f), false)) draw_bind_section(m, th);
    ImGui::EndChild();
}

void ui_pending_pak_kind_picker(LauncherModel*, int, float) {}
void ui_pending_pak_body_transfer(LauncherModel*, const LauncherTheme&, int) {}
