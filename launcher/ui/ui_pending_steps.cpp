// The frame loop's placeholders (see ui_pending.cpp for their rows).
#include "launcher/ui/ui_pending_steps.h"

#include "launcher/model/launcher_launch_pending.h"
#include "launcher/model/launcher_rom_select.h"
#include "launcher/model/launcher_saves.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/ui_backdrop.h"
#include "launcher/ui/ui_shared.h"

namespace {

void backdrop() {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    draw_crt_background(vp->Pos, vp->Size);
}

} // namespace

void ui_pending_draw_ui(LauncherModel* m, const LauncherTheme& theme, int) {
    backdrop();
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(vp->Pos);
    ImGui::SetNextWindowSize(vp->Size);
    ImGui::Begin("##launcher", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus);
    ImGui::End();
    draw_builtin_picker_modal(m, theme);
    // Until the views show the progress window, the frame polls the job.
    if (m && m->setup_active) launcher_model_poll_prepare_disc(m);
}

void ui_pending_draw_custom_content(LauncherModel*, const LauncherTheme&) {}

void ui_pending_content_pick(LauncherModel*, const RecompLauncherCCustomContentType*) {}

void ui_pending_draw_setup_wizard_modal(LauncherModel* m, const LauncherTheme&) {
    backdrop();
    if (m) launcher_model_poll_prepare_disc(m);
}

void ui_pending_card_manager_draw(LauncherModel*) {}

void ui_pending_cover_show(LauncherModel*) {}
void ui_pending_artwork_gallery_free() {}

bool ui_pending_try_capture(LauncherModel*, const SDL_Event*) {
    return false;
}
int ui_pending_selected_capture_pad_instance(const LauncherModel*) {
    return 0;
}
int ui_pending_s_automap_i() {
    return -1;
}
