// The toast of the ImGui renderer: an auto-sized box that takes no input.
#include "launcher/runtime_ui/runtime_ui_imgui.h"

// Turns the theme's spacings, roundings and bar height into sizes multiplied by the UI scale, and
// draws the toast from such a record. The toast takes text and opacity from the handle and colours
// from the theme. draw_toast only reads the handle and checks no timer, so the caller decides
// whether a toast is due.
RuntimeUiMetrics runtime_ui_metrics(const LauncherTheme& t, float scale) {
    return RuntimeUiMetrics{t.space_sm * scale,         t.space_md * scale,        t.space_lg * scale,
                            t.control_rounding * scale, t.window_rounding * scale, t.bar_height * scale};
}

void draw_toast(const RecompRuntimeUi* ui, const LauncherTheme& theme, const RuntimeUiMetrics& m) {
    const ImGuiIO& io = ImGui::GetIO();
    // The pivot (0.5, 0) pins the window's top centre, so the box stays centred whatever width
    // auto-resize gives it.
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, m.gap_large), ImGuiCond_Always, ImVec2(0.5f, 0.0f));
    ImGui::SetNextWindowBgAlpha(0.92f * ui->opacity);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, m.panel_rounding);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(m.gap_large, m.gap_medium));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
    ImGui::PushStyleColor(ImGuiCol_Border, runtime_ui_vec(theme.accent2, 0.85f));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, runtime_ui_vec(theme.panel));
    ImGui::PushStyleColor(ImGuiCol_Text, runtime_ui_vec(theme.text));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoFocusOnAppearing |
                                   ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoMove;
    if (ImGui::Begin("##recomp-runtime-ui-toast", nullptr, flags)) {
        // Printed through "%s", so a percent sign in the title is not read as a format.
        if (ui->toast_title[0]) ImGui::TextColored(runtime_ui_vec(theme.accent2), "%s", ui->toast_title);
        if (ui->toast_title[0] && ui->toast_body[0]) ImGui::Separator();
        if (ui->toast_body[0]) ImGui::TextUnformatted(ui->toast_body);
    }
    // End must follow Begin even when Begin returns false.
    ImGui::End();
    // The counts must match the three colours and three style variables pushed above, or the
    // styles leak into later windows.
    ImGui::PopStyleColor(3);
    ImGui::PopStyleVar(3);
}
