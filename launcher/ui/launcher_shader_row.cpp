// The video panel's "Shader" row: a preset from the shader folder, a file
// picked anywhere, or none. The folder is rescanned whenever the row draws.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "launcher/model/launcher_display.h"
#include "launcher/model/launcher_platform.h"
#include "launcher/model/launcher_services.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/launcher_settings_page.h"
#include "launcher/ui/launcher_shader_presets.h"
#include "launcher/ui/ui_assets.h"

namespace fs = std::filesystem;

namespace {

// The nes and SNES hosts keep the preset as "assets/shaders/<rel>"; the
// others relative to the working folder; the listed path when that fails.
std::string stored_form(const LauncherModel* m, const std::string& path) {
    std::error_code ec;
    // Either test is enough, both are case-sensitive, and a missing profile or name simply fails
    // its half.
    const bool in_assets = (m->profile && m->profile->console_id && !std::strcmp(m->profile->console_id, "nes")) ||
                           (m->system_name && !std::strcmp(m->system_name, "SUPER NINTENDO"));
    if (in_assets) {
        const fs::path rel = fs::relative(path, shader_presets_root(), ec);
        // With the shader folder as root, its file crt/a.glsl is stored as
        // "assets/shaders/crt/a.glsl", wherever the launcher is installed.
        if (!ec && !rel.empty()) return (fs::path("assets/shaders") / rel).generic_string();
        return path;
    }
    const fs::path cwd = fs::current_path(ec);
    if (ec) return path;
    const fs::path rel = fs::relative(path, cwd, ec);
    // The relative path comes out empty when none exists, for instance between two Windows drives;
    // the listed path is stored then.
    return !ec && !rel.empty() ? rel.generic_string() : path;
}

} // namespace

void draw_shader_row(LauncherModel* m, const LauncherTheme& th) {
    if (!m->shader_offered) return;
    ImGui::PushID("shader");
    row_label("Shader", th);
    const float g = th.space_sm;
    const float a = ImGui::GetContentRegionAvail().x;
    // Scanned before the preview is worked out, because the preview takes its name from the list.
    refresh_shader_presets();
    const char* stored = m->settings.Shader;
    const bool has = stored[0] != '\0';
    std::string preview = launcher_i18n_text("None");
    // Any stored path counts as custom until a listed preset matches it; nothing stored leaves
    // this false and the preview at "None".
    bool custom = has;
    if (has) {
        preview = launcher_i18n_text("Custom");
        for (const ShaderPresetEntry& e : shader_presets())
            if (shader_path_matches(e.path, stored)) {
                preview = e.name;
                custom = false;
                break;
            }
    }
    // Leaves room for the three buttons and the gaps before them. With 500 available and a gap of
    // 8 that is 500 - 214 - 24 = 262; with 300 it would be 62, so the minimum of 120 applies.
    ImGui::SetNextItemWidth(std::max(120.0f, a - 78.0f - 72.0f - 64.0f - 3.0f * g));
    if (ImGui::BeginCombo("##shader_preset", preview.c_str())) {
        // Runs on each frame the list is open, so files added meanwhile show up. It must stay
        // ahead of the list reference and the loop, since chosen is an index into this very scan.
        refresh_shader_presets();
        int chosen = -1;
        bool none = false;
        if (ImGui::Selectable(launcher_i18n_text("None"), !has)) none = true;
        const std::vector<ShaderPresetEntry>& list = shader_presets();
        for (size_t i = 0; i < list.size(); ++i) {
            ImGui::PushID((int)i);
            if (ImGui::Selectable(list[i].name.c_str(), shader_path_matches(list[i].path, stored))) chosen = (int)i;
            if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", list[i].path.c_str());
            ImGui::PopID();
        }
        // Shows that a file outside the list is in use. It is disabled because there is nothing to
        // pick: the path is already stored.
        if (custom) {
            ImGui::BeginDisabled(true);
            ImGui::Selectable(launcher_i18n_text("Custom"), true);
            ImGui::EndDisabled();
        }
        ImGui::EndCombo();
        // The choice is applied after the loop because stored points at the setting itself;
        // changing it earlier would alter the comparison for the remaining rows.
        if (none)
            launcher_model_clear_shader_path(m);
        else if (chosen >= 0)
            launcher_model_set_shader_path(m, stored_form(m, list[(size_t)chosen].path).c_str());
    }
    if (m->settings.Shader[0] && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", m->settings.Shader);
    ImGui::SameLine(0.0f, g);
    if (ImGui::Button(launcher_i18n_text("Browse"), ImVec2(78.0f, 30.0f)))
        ui_pick_file(m, "Select GLSL shader", {"*.glsl", "*.glslp"}, "GLSL shader (.glsl .glslp)",
                     [m](const char* path) {
                         // A browsed file is stored as picked, without going through stored_form.
                         // A null path leaves the setting as it was.
                         if (path) launcher_model_set_shader_path(m, path);
                     });
    ImGui::SameLine(0.0f, g);
    if (ImGui::Button(launcher_i18n_text("Folder"), ImVec2(72.0f, 30.0f))) {
        std::error_code ec;
        // Creates the folder first, so there is something to open on a fresh install; a failure is
        // ignored and the open is still tried.
        fs::create_directories(shader_presets_root(), ec);
        if (launcher_platform_open_folder) launcher_platform_open_folder(shader_presets_root().c_str());
    }
    ui_item_tooltip(UI_DELAY_NORMAL, "Open assets/shaders to add presets.");
    ImGui::SameLine(0.0f, g);
    // Reads the setting again, so a preset chosen or cleared above already counts in this frame.
    ImGui::BeginDisabled(!m->settings.Shader[0]);
    if (ImGui::Button(launcher_i18n_text("Clear"), ImVec2(64.0f, 30.0f))) launcher_model_clear_shader_path(m);
    ImGui::EndDisabled();
    ImGui::PopID();
}
