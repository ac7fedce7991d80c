// N64 controller paks: the kind chooser and the Transfer Pak body. The
// cartridge checks are the model's; with the host's cartridge-sharing record
// a port may hold only one of its shared cartridges.
#include "launcher/ui/launcher_paks_view.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "launcher/model/launcher_paks.h"
#include "launcher/model/launcher_services.h"
#include "launcher/ui/imgui_compat.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/launcher_player_card.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/ui_items.h"
#include "launcher/ui/ui_shared.h"

// Draws the pak controls of one port: pak_kind_picker chooses the kind, and pak_body_transfer
// shows the cartridge and its battery save. Without a sharing record the user browses for a
// cartridge file; with one, shared_cartridge offers the host's slots and empties a port that holds
// anything else. The model keeps the settings, and pak_transfer_state derives from them, on each
// call, which buttons are enabled. The body calls it after the shared chooser, because the chooser
// can change the port. File picks finish in callbacks, which capture the model and port and write
// back through the model's setters.
const PakKind kPakKinds[3] = {
    {0, "None", nullptr},
    {1, "Transfer Pak", pak_body_transfer},
    {2, "Rumble Pak", nullptr},
};

const PakKind& pak_kind_row(int kind) {
    for (const PakKind& k : kPakKinds)
        if (k.kind == kind) return k;
    // An unknown kind gets a real row, so callers can read the label without a null check.
    return kPakKinds[0];
}

namespace {

const char kCartTitle[] = "Select Game Boy cartridge";
const char kCartLabel[] = "Game Boy cartridge (.gb .gbc)";
const char kRefused[] = "That file is not this cartridge.";

struct Slot {
    char name[96];
    char path[4096];
    int verified;
};

// Callers test this before read_slot, which calls get_slot unchecked. A null record counts as
// having no slots.
bool record_has_slots(const RecompLauncherCCartridgeShare* r) {
    return r && r->get_slot && r->slot_count > 0;
}

// Slot i of the record; false when the record does not fill it.
bool read_slot(const RecompLauncherCCartridgeShare* r, int i, Slot* s) {
    // Zeroed first, so a field the host leaves alone reads as empty text or unverified.
    std::memset(s, 0, sizeof *s);
    if (!r->get_slot(r->user, i, s->name, sizeof s->name, s->path, sizeof s->path, &s->verified)) return false;
    // The host may fill a buffer to its last byte, so both strings are terminated here before they
    // are compared or printed.
    s->name[sizeof s->name - 1] = '\0';
    s->path[sizeof s->path - 1] = '\0';
    return true;
}

// The part after the last "/" or "\".
const char* file_part(const char* path) {
    // "C:\gb\a.gb" gives "a.gb". Text without a separator comes back whole, and a trailing
    // separator gives an empty string. The result points into the argument.
    const char* out = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\') out = p + 1;
    return out;
}

void elided(const RezColor& c, const char* text, float w) {
    char out[320];
    elide_left(text, w, out, sizeof out);
    ui_text_in(c, out);
}

void set_message(LauncherModel* m, int port, const char* text) {
    std::snprintf(m->tpak_message[port], sizeof m->tpak_message[port], "%s", text);
}

// Empty, and still a Transfer Pak.
void empty_port(LauncherModel* m, int port) {
    // The kind is set last, so the port ends as a Transfer Pak whatever clearing did to it.
    launcher_model_clear_tpak(m, port);
    launcher_model_set_n64_pak_kind(m, port, 1);
}

void picture(const LauncherModel* m, int port, bool shared_art, float w) {
    // Only a cartridge that came from the shared record gets its own art number; everything else
    // shows picture 0.
    int art = shared_art && m->tpak_shared[port] ? m->tpak_info[port].art : 0;
    // The number indexes g_cart, so it is held to 0..4: an art value of 7 shows picture 4.
    art = std::clamp(art, 0, 4);
    image_fit_centered(g_cart[art], 120, 78, w);
}

// An unverified slot: the user finds its file, the record decides.
void locate(LauncherModel* m, int port, int slot, const char* name) {
    char title[128];
    std::snprintf(title, sizeof title, "Locate %s", name);
    // The slot name is copied into the callback, since the caller's buffer is a local of the frame
    // that opened the dialog and the callback may outlive it.
    ui_pick_file(m, title, {"*.gb", "*.gbc"}, kCartLabel, [m, port, slot, name = std::string(name)](const char* path) {
        if (!path) {
            // Cancelling leaves the port empty; the cartridge held before the pick is not kept.
            empty_port(m, port);
            return;
        }
        // The record is read again from the model when the pick ends, not captured when the dialog
        // opens.
        const RecompLauncherCCartridgeShare* r = m->cart_share;
        // The host decides whether the file belongs to the slot. Only an accepted path reaches the
        // model, together with the slot's name.
        if (r && r->set_slot_path && r->set_slot_path(r->user, slot, path)) {
            launcher_model_set_tpak_shared_rom(m, port, name.c_str(), path);
            return;
        }
        empty_port(m, port);
        // The host's own reason is preferred; the fixed sentence stands in when there is no status
        // function or it returns null or empty text.
        const char* status = r && r->status_text ? r->status_text(r->user) : nullptr;
        set_message(m, port, status && status[0] ? status : kRefused);
    });
}

// The shared cartridge chooser; true when the port holds one of the slots.
bool shared_cartridge(LauncherModel* m, int port, float w) {
    const RecompLauncherCCartridgeShare* r = m->cart_share;
    const char* rom = m->settings.tpak_rom_path[port];
    // Readability counts only when the host has the files checked; otherwise a set path is taken
    // as present.
    const bool checked = m->tpak_file_check != 0;
    char preview[96] = "No Cartridge";
    bool found = false;
    Slot s;
    // The port keeps its cartridge only if it came from the record, no slot is pending, its name
    // is known and its file is readable where checked. One failed test leaves found false, and the
    // port is emptied below.
    if (rom[0] && m->tpak_shared[port] && m->tpak_slot_pending[port] == 0 && m->tpak_slot_name[port][0] &&
        (!checked || m->tpak_rom_readable[port]) && record_has_slots(r)) {
        // The whole name: "Quest" is not "Quest II".
        for (int i = 0; i < r->slot_count && !found; ++i) {
            if (!read_slot(r, i, &s) || std::strcmp(s.name, m->tpak_slot_name[port]) != 0) continue;
            std::snprintf(preview, sizeof preview, "%s", s.name);
            found = true;
        }
    }
    // With a sharing record a port may not keep a freely chosen or vanished cartridge, so it is
    // dropped during drawing, before the combo is shown.
    if (!found && rom[0]) empty_port(m, port);

    // -2 means nothing was clicked this frame. The pick is applied after the combo has closed, so
    // the model does not change while its rows are being drawn.
    int pick = -2; // -1 "No Cartridge", else a slot
    Slot chosen{};
    ImGui::SetNextItemWidth(w);
    if (ImGui::BeginCombo("##cartridge", preview)) {
        if (ImGui::Selectable("No Cartridge", !found)) pick = -1;
        for (int i = 0; record_has_slots(r) && i < r->slot_count; ++i) {
            if (!read_slot(r, i, &s)) continue;
            // The index keeps two slots with the same name apart for ImGui.
            ImGui::PushID(i);
            // An unverified slot needs a file from the user, so it can be chosen only when the
            // host can take a path for it.
            const bool can = s.verified || r->set_slot_path;
            if (ImGui::Selectable(s.name, found && std::strcmp(s.name, preview) == 0,
                                  can ? 0 : ImGuiSelectableFlags_Disabled)) {
                pick = i;
                // A copy, because the next turns of the loop overwrite s.
                chosen = s;
            }
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    if (pick == -1) empty_port(m, port);
    else if (pick >= 0 && chosen.verified) launcher_model_set_tpak_shared_rom(m, port, chosen.name, chosen.path);
    else if (pick >= 0) locate(m, port, pick, chosen.name);
    // This is the state from before the pick: after "No Cartridge" is clicked on a held slot it is
    // still true for this frame.
    return found;
}

void cartridge_buttons(LauncherModel* m, int port, const ImVec2& size, float gap, bool clear) {
    // The battery save has buttons with the same "Browse" and "Clear" labels; separate ID scopes
    // stop ImGui from treating them as one.
    ImGui::PushID("cartridge");
    if (ImGui::Button(launcher_i18n_text("Browse"), size))
        ui_pick_file(m, kCartTitle, {"*.gb", "*.gbc"}, kCartLabel, [m, port](const char* path) {
            // A cancelled dialog leaves the present cartridge alone, unlike the cancel in locate.
            if (path) launcher_model_set_tpak_rom(m, port, path);
        });
    ui_note_item("pak.cartridge_browse");
    ImGui::SameLine(0, gap);
    ImGui::BeginDisabled(!clear);
    if (ImGui::Button(launcher_i18n_text("Clear"), size)) empty_port(m, port);
    ImGui::EndDisabled();
    ImGui::PopID();
}

void save_buttons(LauncherModel* m, int port, const ImVec2& size, float gap, const PakTransferState& st) {
    ImGui::PushID("battery-save");
    ImGui::BeginDisabled(!st.save_browse);
    if (ImGui::Button(launcher_i18n_text("Browse"), size))
        ui_pick_file(m, "Select battery save", {"*.sav", "*.srm"}, "Game Boy battery save (.sav .srm)",
                     [m, port](const char* path) {
                         if (path) launcher_model_set_tpak_save(m, port, path);
                     });
    ImGui::EndDisabled();
    ImGui::SameLine(0, gap);
    ImGui::BeginDisabled(!st.save_clear);
    // An empty path removes the save and leaves the cartridge set.
    if (ImGui::Button(launcher_i18n_text("Clear"), size)) launcher_model_set_tpak_save(m, port, "");
    ImGui::EndDisabled();
    ImGui::PopID();
}

} // namespace

PakTransferState pak_transfer_state(const LauncherModel* m, int port) {
    PakTransferState s{};
    // A null model or a port outside the range yields all false, so nothing is offered.
    if (!m || port < 0 || port >= LAUNCHER_PAK_PORTS) return s;
    s.rom_set = m->settings.tpak_rom_path[port][0] != '\0';
    s.save_set = m->settings.tpak_save_path[port][0] != '\0';
    // Example: a set cartridge that the check finds unreadable gives rom_ok false and unavailable
    // true. Its own Clear stays enabled, while both save buttons are disabled, even with a save
    // set.
    s.rom_ok = s.rom_set && (!m->tpak_file_check || m->tpak_rom_readable[port]);
    s.unavailable = s.rom_set && !s.rom_ok;
    s.cart_clear = s.rom_set || s.save_set;
    s.save_browse = s.rom_ok;
    s.save_clear = s.save_set && !s.unavailable;
    return s;
}

void pak_kind_picker(LauncherModel* m, int port, float width) {
    if (!m) return;
    const int mask = launcher_model_n64_pak_options();
    const int current = launcher_model_n64_pak_kind(m, port);
    int pick = -1;
    ImGui::PushID("pak");
    ImGui::SetNextItemWidth(width);
    // The label comes from the full table, so a current kind that is not offered is still named
    // here although it has no row in the list.
    if (ImGui::BeginCombo("##pakkind", launcher_i18n_text(pak_kind_row(current).label))) {
        for (const PakKind& k : kPakKinds) {
            // Kind values double as mask bits: with mask 2, Transfer Pak gives 1 & 2 = 0 and is
            // skipped, while Rumble Pak gives 2 & 2 and is listed. Kind 0 has no bit, so it is let
            // through by name.
            if (k.kind != 0 && !(mask & k.kind)) continue;
            if (ImGui::Selectable(launcher_i18n_text(k.label), k.kind == current)) pick = k.kind;
        }
        ImGui::EndCombo();
    }
    ImGui::PopID();
    if (pick >= 0) launcher_model_set_n64_pak_kind(m, port, pick);
}

void pak_body_transfer(LauncherModel* m, const LauncherTheme& th, int port) {
    if (!m || port < 0 || port >= LAUNCHER_PAK_PORTS) return;
    const float w = std::min(ImGui::GetContentRegionAvail().x, 340.0f);
    const float gap = th.space_sm;
    // Two buttons and the gap fill the width exactly: 340 with a gap of 8 gives 166 each.
    const ImVec2 button((w - gap) / 2, 32);
    const char* rom = m->settings.tpak_rom_path[port];
    const char* save = m->settings.tpak_save_path[port];
    const bool share = m->cart_share != nullptr;

    if (share) {
        const bool found = shared_cartridge(m, port, w);
        picture(m, port, found, w);
        // Without a shared cartridge there is no title or save to show, only the message, such as
        // the refusal that locate leaves.
        if (!found) {
            if (m->tpak_message[port][0]) ui_text_wrapped_in(th.warn, m->tpak_message[port]);
            return;
        }
    } else {
        picture(m, port, true, w);
    }
    // After the shared chooser, which may have emptied the port.
    const PakTransferState st = pak_transfer_state(m, port);
    if (!share) {
        // The slot name wins over the file name, and the file name over "No cartridge".
        const char* line = m->tpak_slot_name[port][0] ? m->tpak_slot_name[port]
                           : st.rom_set               ? file_part(rom)
                                                      : launcher_i18n_text("No cartridge");
        elided(st.rom_ok ? th.text : th.text_muted, line, w);
    }
    const RecompLauncherCTpakInfo& info = m->tpak_info[port];
    if (info.title[0]) {
        char title[80];
        if (info.id[0]) std::snprintf(title, sizeof title, "%s  \xC2\xB7  ID %s", info.title, info.id);
        else std::snprintf(title, sizeof title, "%s", info.title);
        elided(th.text_muted, title, w);
    }
    if (st.unavailable) ui_text_in(th.text_muted, launcher_i18n_text("Cartridge file unavailable"));
    if (!share) cartridge_buttons(m, port, button, gap, st.cart_clear);

    ImGui::Dummy(ImVec2(0, 6));
    ImGui::TextUnformatted(launcher_i18n_text("Battery save"));
    if (st.save_set) {
        elided(th.text_muted, file_part(save), w);
        if (m->tpak_file_check && !m->tpak_save_readable[port])
            ui_text_in(th.text_muted, launcher_i18n_text("Battery save file unavailable"));
    } else {
        ui_text_in(th.text_muted, launcher_i18n_text("No save selected"));
    }
    // The port's own message hides the shared one, which shows only while the slot is pending or
    // has a nonzero state.
    if (m->tpak_message[port][0]) {
        ui_text_wrapped_in(th.warn, m->tpak_message[port]);
    } else if (m->tpak_shared[port] && (m->tpak_slot_pending[port] || m->tpak_slot_state[port]) &&
               m->tpak_shared_message[port][0]) {
        ui_text_wrapped_in(th.warn, m->tpak_shared_message[port]);
    }
    save_buttons(m, port, button, gap, st);
}

bool avail_tpak(const LauncherModel* m) {
    if (!m || !m->fixed_controller) return false;
    // One port with a Transfer Pak is enough to show the Home panel.
    for (int port = 0; port < launcher_model_pak_ports(m); ++port)
        if (launcher_model_n64_pak_kind(m, port) == 1) return true;
    return false;
}
