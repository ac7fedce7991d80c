// The peripherals box: one row per host peripheral with options, its kind
// combo, the storage image controls and the host's note and error.
#include <imgui.h>

#include <cstring>
#include <filesystem>

#include "launcher/model/launcher_extras.h"
#include "launcher/model/launcher_services.h"
#include "launcher/ui/imgui_compat.h"
#include "launcher/ui/launcher_fixed_controller.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/ui_items.h"

namespace {

// Draws a box with one row for each host peripheral that has options, and sends the user's changes
// to the model. kind_combo and image_controls edit a copy of the row's configuration and hand it
// over whole through launcher_model_set_peripheral. A choice that needs an image but has none goes
// through request_peripheral_image instead, and the model is told only when a path is picked. The
// choice is brought into range once per row, before options are indexed.
bool needs_image(const RecompLauncherCPeripheralRow& r, int choice) {
    return choice >= 0 && choice < r.option_count && r.options[choice].needs_image;
}

// The last component of the image path, read as a UTF-8 file-system path.
std::string image_name(const char* path) {
    // The field may be full without a terminator, so the read stops at 1024 bytes. The char8_t
    // cast makes the path constructor take the bytes as UTF-8 rather than the platform's narrow
    // encoding.
    const size_t n = strnlen(path, 1024);
    return std::filesystem::path(std::u8string((const char8_t*)path, n)).filename().string();
}

bool note_shown(const LauncherModel* m, const RecompLauncherCPeripheralRow& r) {
    if (!r.note[0]) return false;
    // strstr needs a terminated string and the host's field may lack one, so the note is copied
    // into a buffer one byte larger.
    char note[sizeof r.note + 1];
    const size_t n = strnlen(r.note, sizeof r.note);
    memcpy(note, r.note, n);
    note[n] = '\0';
    // While prepare_disc is set, a row on choice 0 shows no note, and neither does a note
    // containing this phrase.
    if (m->prepare_disc && (r.config.choice == 0 || strstr(note, "connects at launch"))) return false;
    return true;
}

void kind_combo(LauncherModel* m, int row, const RecompLauncherCPeripheralRow& r, int current) {
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x);
    const char* preview = r.options[current].label ? r.options[current].label : "";
    // -1 means no row was clicked. Clicking the row that is already current still counts as a
    // choice.
    int chosen = -1;
    if (ImGui::BeginCombo("##kind", launcher_i18n_text(preview))) {
        for (int j = 0; j < r.option_count; ++j) {
            ImGui::PushID(j);
            if (ImGui::Selectable(launcher_i18n_text(r.options[j].label ? r.options[j].label : ""), j == current))
                chosen = j;
            char option[48];
            snprintf(option, sizeof option, "peripherals.kind.%d.%d", row, j);
            ui_note_item(option);
            if (j == current) ImGui::SetItemDefaultFocus();
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    char name[48];
    snprintf(name, sizeof name, "peripherals.kind.%d", row);
    ui_note_item(name);
    if (chosen < 0) return;
    // The model gets a complete configuration, so the edit starts from the present one and changes
    // only what the choice affects.
    RecompLauncherCPeripheralConfig copy = r.config;
    copy.choice = chosen;
    if (!r.options[chosen].needs_image) {
        // A kind without an image must not carry the old path along.
        memset(copy.image_path, 0, sizeof copy.image_path);
        launcher_model_set_peripheral(m, row, &copy);
    } else if (copy.image_path[0]) {
        launcher_model_set_peripheral(m, row, &copy);
    } else {
        // A first image starts read only. The new choice travels in the copy, so cancelling the
        // dialog leaves the old kind in force.
        copy.read_only = 1;
        request_peripheral_image(m, row, copy);
    }
}

void image_controls(LauncherModel* m, int row, const RecompLauncherCPeripheralRow& r) {
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(image_name(r.config.image_path).c_str());
    ImGui::PopTextWrapPos();
    bool read_only = r.config.read_only != 0;
    char name[48];
    if (ImGui::Checkbox(launcher_i18n_text("Read only"), &read_only)) {
        RecompLauncherCPeripheralConfig copy = r.config;
        copy.read_only = read_only ? 1 : 0;
        launcher_model_set_peripheral(m, row, &copy);
    }
    snprintf(name, sizeof name, "peripherals.read_only.%d", row);
    ui_note_item(name);
    // The configuration goes along unchanged, so a new image keeps the read-only setting and the
    // dialog starts from the present path.
    if (ImGui::Button(launcher_i18n_text("Change image..."))) request_peripheral_image(m, row, r.config);
    snprintf(name, sizeof name, "peripherals.change.%d", row);
    ui_note_item(name);
    ImGui::SameLine();
    if (ImGui::Button(launcher_i18n_text("Eject"))) {
        RecompLauncherCPeripheralConfig copy = r.config;
        // Ejecting selects option 0 and clears the path; the read-only flag stays as it was.
        copy.choice = 0;
        memset(copy.image_path, 0, sizeof copy.image_path);
        launcher_model_set_peripheral(m, row, &copy);
    }
    snprintf(name, sizeof name, "peripherals.eject.%d", row);
    ui_note_item(name);
}

} // namespace

void request_peripheral_image(LauncherModel* m, int row, RecompLauncherCPeripheralConfig config) {
    PickRequest r;
    r.kind = 0;
    r.title = "Mount storage image";
    r.patterns = {"*.img", "*.raw", "*.bin", "*.sd"};
    r.filter_label = "Raw storage image (.img, .raw, .bin, .sd)";
    // Bounded by the field size, because the path may fill the array without a terminator.
    r.start_path.assign(config.image_path, strnlen(config.image_path, sizeof config.image_path));
    // The configuration is captured by value: the row can change while the dialog is open, and the
    // pick completes the copy made when it was requested.
    r.on_done = [m, row, config](const char* path) { pick_done_peripheral(m, row, config, path); };
    ui_pick(m, std::move(r));
}

void draw_peripherals(LauncherModel* m, const LauncherTheme& th) {
    // The box is left out when there are no rows, or no setter to receive the changes.
    if (!m || !m->peripherals || !m->peripheral_set || m->peripheral_count < 1) return;
    ImGui::Dummy(ImVec2(0, th.space_md));
    ui_begin_panel("peripherals", ImGui::GetContentRegionAvail().x, true);
    ImGui::PushStyleColor(ImGuiCol_Text, ui_col(th.accent));
    ImGui::TextUnformatted(launcher_i18n_text(m->peripherals_title ? m->peripherals_title : "Peripherals"));
    ImGui::PopStyleColor();
    for (int row = 0; row < m->peripheral_count; ++row) {
        const RecompLauncherCPeripheralRow& r = m->peripherals[row];
        // kind_combo indexes options without a check, so a row with none is skipped here.
        if (!r.options || r.option_count <= 0) continue;
        // The rows repeat the same widget labels, such as "##kind" and "Eject"; the row number
        // keeps their IDs apart.
        ImGui::PushID(row);
        ImGui::Separator();
        const char* label = launcher_i18n_text(r.name ? r.name : "Device");
        if (m->system_media_title) {
            const float start = ImGui::GetCursorPosX();
            ImGui::AlignTextToFramePadding();
            ImGui::TextUnformatted(label);
            // The combo starts 64 pixels after the label's start, so combos line up whatever the
            // label lengths.
            ImGui::SameLine(start + 64);
        } else {
            ImGui::TextUnformatted(label);
        }
        // A choice outside the options falls back to 0: with three options, a choice of 5 shows
        // option 0. The stored value is not changed.
        const int current = r.config.choice >= 0 && r.config.choice < r.option_count ? r.config.choice : 0;
        kind_combo(m, row, r, current);
        if (needs_image(r, current)) image_controls(m, row, r);
        ImGui::PushTextWrapPos(0.0f);
        if (note_shown(m, r)) {
            ImGui::PushStyleColor(ImGuiCol_Text, ui_col(th.text_muted));
            // The end pointer bounds the text, so a note that fills its field needs no terminator.
            ImGui::TextUnformatted(r.note, r.note + strnlen(r.note, sizeof r.note));
            ImGui::PopStyleColor();
        }
        if (r.error[0]) {
            ImGui::PushStyleColor(ImGuiCol_Text, ui_col(th.warn));
            ImGui::TextUnformatted(r.error, r.error + strnlen(r.error, sizeof r.error));
            ImGui::PopStyleColor();
        }
        ImGui::PopTextWrapPos();
        ImGui::PopID();
    }
    ui_end_panel();
}
