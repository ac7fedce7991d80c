// The motion, camera and Zapper sections of the controller page.
#include "launcher/ui/launcher_motion_view.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstring>

#include "launcher/bindings/launcher_binds.h"
#include "launcher/model/launcher_capture.h"
#include "launcher/model/launcher_extras.h"
#include "launcher/model/launcher_seats.h"
#include "launcher/model/launcher_services.h"
#include "launcher/ui/imgui_compat.h"
#include "launcher/ui/launcher_settings_page.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/ui_shared.h"

// The position in this table is the action's number. It also indexes kPadDefaults and the model's
// camera_key_label and is what a key capture is started with, so a new order here must be made in
// all of them.
const char* const kActionLabels[12] = {"Look up",     "Look down",       "Look left",       "Look right",
                                       "Roll left",   "Roll right",      "Zoom in",         "Zoom out",
                                       "Sprites smaller", "Sprites larger", "Reset view", "Toggle Voxel 3D"};
// Only the first four actions, the look directions, have a gamepad default; "-" marks the rest.
const char* const kPadDefaults[12] = {"Right stick up", "Right stick down", "Right stick left", "Right stick right",
                                      "-", "-", "-", "-", "-", "-", "-", "-"};

namespace {

// Limit of the meter's output in both directions. draw_motion_section prints 1536 as plain text
// beside the output, so the two have to change together.
const float kFullScale = 1536.0f;

// An empty id matches nothing, not even another empty one, so a player without a stored id isn't
// given a pad that reports none. At most 40 characters are compared.
bool same_guid(const char* a, const char* b) {
    return a[0] && std::strncmp(a, b, 40) == 0;
}

void draw_meter(const GyroMeter& g, const LauncherTheme& th) {
    const float w = std::min(ImGui::GetContentRegionAvail().x, 360.0f), h = 26.0f;
    const ImVec2 a = ImGui::GetCursorScreenPos(), b(a.x + w, a.y + h);
    ui_push_no_nav();
    // The invisible button reserves the meter's space in the layout; the draw list calls alone
    // would not move the cursor, and the next text would land on top.
    ImGui::InvisibleButton("##gyro_meter", ImVec2(w, h));
    ui_pop_no_nav();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddRectFilled(a, b, ui_col(th.control), th.control_rounding);
    dl->AddRect(a, b, ui_col(th.border), th.control_rounding, 0, 1.0f);
    const float c = a.x + w * 0.5f;
    // Five ticks, a fifth of the width apart. At the full 360 they sit 72 and 144 to each side of
    // the centre, so one tick step stands for about 614 of output.
    for (int i = -2; i <= 2; ++i) {
        const float x = c + (float)i * 0.2f * w;
        dl->AddLine(ImVec2(x, a.y + 7), ImVec2(x, b.y - 7), ui_col(i == 0 ? th.text_muted : th.border),
                    i == 0 ? 2.0f : 1.0f);
    }
    const float n = a.x + w * g.needle;
    // The bar runs from the centre to the needle. min and max put its corners in order when the
    // needle is left of the centre, and at zero there is no bar.
    if (g.output != 0.0f)
        dl->AddRectFilled(ImVec2(std::min(n, c), a.y + 9), ImVec2(std::max(n, c), b.y - 9), ui_col(th.accent), 3.0f);
    dl->AddLine(ImVec2(n, a.y + 3), ImVec2(n, b.y - 3), ui_col(th.*g.colour), 3.0f);
}

} // namespace

// Turns a reading into output and needle position; a positive reading moves the needle left. At 1
// rad/s and sensitivity 2 the output is -256 and the needle about 0.417. At sensitivity 1 the
// scale is full from 12 rad/s on. Without a pad or sensor the reading counts as 0 and the needle
// rests in the centre.
GyroMeter gyro_meter(float reading, float sensitivity, bool found, bool has_sensor) {
    GyroMeter g{};
    g.reading = found && has_sensor ? reading : 0.0f;
    float o = std::clamp(-128.0f * g.reading * sensitivity, -kFullScale, kFullScale);
    // A zero reading times -128 gives negative zero, which compares equal to zero but would be
    // printed with a minus sign.
    if (o == 0.0f) o = 0.0f; // no "-0"
    g.output = o;
    g.needle = 0.5f + 0.5f * (o / kFullScale);
    g.colour = found && has_sensor ? &LauncherTheme::good : &LauncherTheme::warn;
    return g;
}

// The result points into the caller's array and is valid only as long as that is.
const LauncherPhysicalSource* gyro_pad(const LauncherModel* m, const LauncherPhysicalSource* pads, int count) {
    if (!m || !pads || count <= 0 || m->settings.SourceP[0] != LAUNCHER_SRC_GAMEPAD) return nullptr;
    const int instance = m->pad_instance[0];
    const char* guid = m->settings.GuidP[0];
    for (int i = 0; i < count; ++i) {
        const LauncherPhysicalSource& p = pads[i];
        // With a remembered instance, a pad fits by instance or by id; with instance 0, by id
        // alone. The first fit in list order is returned.
        if (instance != 0 ? (p.instance_id == instance || same_guid(guid, p.guid)) : same_guid(p.guid, guid))
            return &p;
    }
    return nullptr;
}

void draw_motion_section(LauncherModel* m, const LauncherTheme& th) {
    if (ui_begin_panel("cfg_motion", 0.0f, true)) {
        eyebrow_tracked(launcher_i18n_text("MOTION"));
        row_label("Gyro sensitivity", th);
        float sens = m->settings.gyro_sensitivity;
        ImGui::SetNextItemWidth(200.0f);
        if (ImGui::SliderFloat("##gyrosens", &sens, 0.25f, 4.0f, "%.2fx"))
            launcher_model_set_gyro_sensitivity(m, sens);
        const LauncherPhysicalSource* pad = gyro_pad(m, g_pads, g_pad_count);
        const bool sensor = pad && pad->gyro_valid;
        // Uses the model's sensitivity, not the slider's local copy, so the meter shows the value
        // the model kept. A missing pad and a pad without a sensor both give a meter at rest, but
        // the text below tells them apart.
        const GyroMeter g = gyro_meter(pad ? pad->gyro_value : 0.0f, m->settings.gyro_sensitivity, pad != nullptr, sensor);
        ImGui::TextUnformatted(!pad ? "No gyro controller detected"
                               : sensor ? pad->name
                                        : "Selected controller has no gyro sensor");
        draw_meter(g, th);
        ImGui::Text("Output %+.0f / 1536   Sensor %+.2f rad/s", g.output, g.reading);
        ui_text_wrapped_in(th.text_muted, "A compatible controller motion sensor is used automatically. Mouse drag "
                                          "remains available as a fallback.");
    }
    // Stands outside the if because the panel must be ended even when its body isn't drawn.
    ui_end_panel();
}

void draw_camera_section(LauncherModel* m, const LauncherTheme& th) {
    launcher_binds_refresh_camera(m);
    if (ui_begin_panel("cfg_camera", 0.0f, true)) {
        eyebrow_tracked(launcher_i18n_text("3D CAMERA"));
        ui_text_in(th.text_muted, "Active while the enabled Voxel mod is running. Right-stick look is the gamepad "
                                  "default; keyboard actions use the numpad.");
        const ImGuiTableFlags flags = ImGuiTableFlags_SizingStretchProp | ImGuiTableFlags_RowBg;
        // Remembers the clicked row, -1 for none. The capture starts only after the table has
        // ended, so all rows of this frame are drawn with the same capture state.
        int begin = -1;
        if (ImGui::BeginTable("camera_binds", 3, flags)) {
            ImGui::TableSetupColumn("Action", ImGuiTableColumnFlags_WidthStretch, 1.2f);
            ImGui::TableSetupColumn("Keyboard", ImGuiTableColumnFlags_WidthStretch, 1.0f);
            ImGui::TableSetupColumn("Gamepad default", ImGuiTableColumnFlags_WidthStretch, 1.0f);
            ImGui::TableHeadersRow();
            for (int j = 0; j < 12; ++j) {
                ImGui::PushID(j);
                ImGui::TableNextRow();
                ImGui::TableNextColumn();
                ImGui::TextUnformatted(kActionLabels[j]);
                ImGui::TableNextColumn();
                const bool live = m->camera_capture_active && m->camera_capture_index == j;
                char label[64];
                // "###key" keeps the button's id fixed while its text changes between key name and
                // prompt, and PushID(j) keeps the twelve rows apart. The text is cut to 31
                // characters, so the suffix always fits in the 64 bytes.
                std::snprintf(label, sizeof label, "%.31s###key", live ? "[ press a key... ]" : m->camera_key_label[j]);
                if (live) ImGui::PushStyleColor(ImGuiCol_Button, ui_col(th.accent));
                // A width of -FLT_MIN stretches the button to the right edge of its cell.
                if (ImGui::Button(label, ImVec2(-FLT_MIN, 0))) begin = j;
                if (live) ImGui::PopStyleColor();
                ImGui::TableNextColumn();
                ui_text_in(th.text_muted, kPadDefaults[j]);
                ImGui::PopID();
            }
            ImGui::EndTable();
        }
        if (begin >= 0) launcher_model_begin_camera_capture(m, begin);
        if (ImGui::Button("Reset Camera Bindings")) launcher_binds_reset_camera(m);
        if (m->camera_capture_active) ui_text_in(th.warn, "Listening... (Esc cancels, Backspace unbinds)");
    }
    ui_end_panel();
}

void draw_zapper_section(LauncherModel* m, const LauncherTheme& th) {
    if (ui_begin_panel("cfg_zapper", 0.0f, true)) {
        ui_text_in(th.accent, "ZAPPER (LIGHT GUN)");
        ui_text_in(th.text_muted, "The mouse is the Zapper: move to aim, left-click to fire.");
        ImGui::Dummy(ImVec2(0, 4));
        // The checkbox needs a bool, while the model's flag is set through a toggle. The toggle is
        // called only on a click, so the local copy can be dropped.
        bool mouse = m->zapper_mouse != 0;
        if (ImGui::Checkbox("Mouse acts as the Zapper", &mouse)) launcher_model_toggle_zapper_mouse(m);
        bool crosshair = m->zapper_crosshair != 0;
        if (ImGui::Checkbox("Show crosshair (hides the OS cursor)", &crosshair))
            launcher_model_toggle_zapper_crosshair(m);
    }
    ui_end_panel();
}
