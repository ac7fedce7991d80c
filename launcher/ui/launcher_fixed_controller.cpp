// The fixed-controller card: heading, picture, the device combo, caption and
// description, the microphone boost and the host's microphone test.
#include "launcher/ui/launcher_fixed_controller.h"

#include <imgui.h>

#include <cstdio>
#include <cstring>

#include "launcher/model/launcher_services.h"
#include "launcher/ui/imgui_compat.h"
#include "launcher/ui/launcher_player_card.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/ui_items.h"
#include "launcher/ui/ui_shared.h"

namespace {

// Null and empty host texts both count as absent.
bool set(const char* s) { return s && *s; }

void muted(const LauncherTheme& th, const char* text) {
    ImGui::PushStyleColor(ImGuiCol_Text, ui_col(th.text_muted));
    ImGui::TextUnformatted(text);
    ImGui::PopStyleColor();
}

// A wrap position of 0 wraps at the right edge of the content region. The text is not a format
// string, so a percent sign in it is printed as it stands.
void wrapped(const char* text) {
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(text);
    ImGui::PopTextWrapPos();
}

void device_combo(const RecompLauncherCFixedController& f, const LauncherTheme& th) {
    if (!f.devices || f.device_count < 1 || !f.device_choice) return;
    if (set(f.device_label)) muted(th, launcher_i18n_text(f.device_label));
    // A reference into the host's own variable: the clamping below is written back even if the
    // combo is never opened. With three devices, 5 becomes 2 and -3 becomes 0.
    int& choice = *f.device_choice;
    if (choice < 0) choice = 0;
    if (choice > f.device_count - 1) choice = f.device_count - 1;
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x);
    const char* preview = f.devices[choice] ? f.devices[choice] : "";
    if (ImGui::BeginCombo("##fixed_device_choice", preview)) {
        // Applied after the loop, so all rows are compared with the same choice.
        int chosen = -1;
        for (int i = 0; i < f.device_count; ++i) {
            // The index keeps rows apart that have the same device name, which would otherwise
            // share one ImGui id.
            ImGui::PushID(i);
            const bool selected = i == choice;
            if (ImGui::Selectable(f.devices[i] ? f.devices[i] : "", selected)) chosen = i;
            char name[32];
            snprintf(name, sizeof name, "fixed.device.%d", i);
            ui_note_item(name);
            if (selected) ImGui::SetItemDefaultFocus();
            ImGui::PopID();
        }
        ImGui::EndCombo();
        if (chosen >= 0) choice = chosen;
    }
    ui_note_item("fixed.device");
}

void boost(const RecompLauncherCFixedController& f, const LauncherTheme& th) {
    if (!f.input_gain_db) return;
    ImGui::Spacing();
    muted(th, launcher_i18n_text("Microphone boost"));
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x);
    int& gain = *f.input_gain_db;
    ImGui::SliderInt("##fixed_input_gain", &gain, 0, 30, "+%d dB");
    ui_note_item("fixed.gain");
    // The slider's limits bind dragging, but a number typed with Ctrl+click can lie outside them,
    // as can the host's initial value; a typed 45 ends as 30.
    if (gain < 0) gain = 0;
    if (gain > 30) gain = 30;
}

// Drives the host through one function: command 0 reads the status on each frame, 1 starts the
// test and 2 stops it.
void mic_test(const RecompLauncherCFixedController& f, const LauncherTheme& th) {
    if (!f.test) return;
    const int device = f.device_choice ? *f.device_choice : 0;
    LauncherMicTestStatus status;
    // Zeroed, so fields the host leaves alone read as inactive and empty.
    memset(&status, 0, sizeof status);
    f.test(f.user, 0, device, &status);
    ImGui::Spacing();
    const char* label = status.active ? "Stop microphone test" : "Test microphone";
    // The second call refills status, so the level and texts below already show the result of the
    // click.
    if (ImGui::Button(launcher_i18n_text(label))) f.test(f.user, status.active ? 2 : 1, device, &status);
    ui_note_item("fixed.test");
    // The host fills both texts; ending them here keeps the reads below inside the arrays.
    status.message[sizeof status.message - 1] = '\0';
    status.note[sizeof status.note - 1] = '\0';
    if (status.active) {
        float level = status.level;
        // Written as a negation so that NaN, which fails every comparison, also becomes 0.
        if (!(level >= 0.0f)) level = 0.0f;
        if (level > 1.0f) level = 1.0f;
        ImGui::ProgressBar(level, ImVec2(-1.0f, 10.0f), "");
        ui_note_item("fixed.level");
    }
    if (status.note[0]) muted(th, status.note);
    if (status.message[0]) wrapped(status.message);
}

} // namespace

void draw_fixed_controller(const RecompLauncherCFixedController& f, const LauncherTheme& th, float width) {
    ui_begin_panel("fixed_controller", width, true);
    eyebrow_tracked(launcher_i18n_text(f.name ? f.name : ""));
    if (g_fixed_controller.id) {
        image_fit_centered(g_fixed_controller, 120, 78, ImGui::GetContentRegionAvail().x);
        ImGui::Dummy(ImVec2(0, 6));
    }
    // Comes before mic_test, which reads the same device choice and so gets the clamped and newly
    // picked value.
    device_combo(f, th);
    if (set(f.caption)) muted(th, launcher_i18n_text(f.caption));
    if (set(f.description)) wrapped(launcher_i18n_text(f.description));
    boost(f, th);
    mic_test(f, th);
    ui_end_panel();
}
