// The cartridge library section: one line per shared slot with its Browse,
// the "My game" choice and the battery save, or the host's summary; the
// body is inert while the record is locked, its status never is.
#include "launcher/ui/netplay/cartridge_library.h"

#include <cstdio>
#include <cstring>

#include "launcher/ui/imgui_compat.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/ui_items.h"

namespace {

using Share = RecompLauncherCCartridgeShare;

struct Slot {
    char name[96];
    char path[4096];
    int verified;
};

// False when the record has no such slot. The buffers end terminated even
// when the host filled them to the last byte, so a longer path arrives cut.
bool read_slot(const Share* s, int index, Slot* out) {
    out->name[0] = out->path[0] = '\0';
    out->verified = 0;
    if (!s->get_slot ||
        !s->get_slot(s->user, index, out->name, sizeof out->name, out->path, sizeof out->path, &out->verified))
        return false;
    out->name[sizeof out->name - 1] = '\0';
    out->path[sizeof out->path - 1] = '\0';
    return true;
}

bool is_locked(const Share* s) { return s->locked && s->locked(s->user) != 0; }

void wrapped(const char* text) {
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(text ? text : "");
    ImGui::PopTextWrapPos();
}

void note_indexed(const char* what, int n) {
    char name[64];
    snprintf(name, sizeof name, "room_cartridges.%s.%d", what, n);
    ui_note_item(name);
}

// A pick that ends after the record locked changes nothing: the lock can
// come while the browser is still open.
void pick_slot(LauncherModel* m, int index, const char* title) {
    ui_pick_file(m, title, {"*.gb", "*.gbc"}, "Game Boy cartridge", [m, index](const char* path) {
        const Share* s = m->cart_share;
        if (path && s && s->set_slot_path && !is_locked(s)) s->set_slot_path(s->user, index, path);
    });
}

void pick_save(LauncherModel* m, bool tpak) {
    ui_pick_file(m, tpak ? "Select your Transfer Pak cartridge save" : "Select your battery save", {"*.sav", "*.srm"},
                 "Game Boy battery save", [m](const char* path) {
                     const Share* s = m->cart_share;
                     if (path && s && s->set_save_path && !is_locked(s)) s->set_save_path(s->user, path);
                 });
}

// The slot lines; the index of the Browse pressed (-1 none) and its name.
int draw_slots(const Share* s, char (&browse_name)[96]) {
    int browse = -1;
    Slot slot;
    for (int i = 0; i < s->slot_count; ++i) {
        if (!read_slot(s, i, &slot)) continue;
        ImGui::PushID(i);
        ImGui::Text("%s: %s", slot.name, slot.verified ? "Verified" : "Select cartridge");
        if (s->set_slot_path) {
            ImGui::SameLine();
            if (ImGui::SmallButton("Browse")) {
                browse = i;
                memcpy(browse_name, slot.name, sizeof browse_name);
            }
            note_indexed("browse", i);
        }
        ImGui::PopID();
    }
    return browse;
}

// The "My game" combo; the choice made (0 none, k slot k) or -1.
int draw_game_combo(const Share* s, int selected) {
    Slot slot;
    const char* preview = "No cartridge";
    if (selected > 0) {
        read_slot(s, selected - 1, &slot);
        preview = slot.name;
    }
    int choice = -1;
    const bool open = ImGui::BeginCombo("My game", preview);
    ui_note_item("room_cartridges.game");
    if (!open) return choice;
    if (ImGui::Selectable("No cartridge", selected <= 0)) choice = 0;
    ui_note_item("room_cartridges.game.none");
    for (int i = 0; i < s->slot_count; ++i) {
        if (!read_slot(s, i, &slot)) continue;
        ImGui::PushID(i);
        if (ImGui::Selectable(slot.name, selected == i + 1)) choice = i + 1;
        note_indexed("game", i + 1);
        ImGui::PopID();
    }
    ImGui::EndCombo();
    return choice;
}

// The battery save of the chosen game; true when its pick was asked for.
bool draw_save(const Share* s) {
    const char* save = s->save_path ? s->save_path(s->user) : nullptr;
    const bool has = save && *save;
    if (s->tpak_mode) {
        ImGui::TextUnformatted("My Transfer Pak cartridge save");
        wrapped(has ? save : "Select your Game Boy cartridge's battery save");
    } else {
        ImGui::PushTextWrapPos(0.0f);
        ImGui::Text("My save: %s", has ? save : "Select a battery save");
        ImGui::PopTextWrapPos();
    }
    if (!s->set_save_path) return false;
    const bool pressed = ImGui::Button(s->tpak_mode ? "Select Transfer Pak save" : "Select my save");
    ui_note_item("room_cartridges.save");
    return pressed;
}

} // namespace

void draw_cartridge_library(LauncherModel* model, bool always_open) {
    const Share* s = model ? model->cart_share : nullptr;
    if (!s) return;
    ImGui::PushID("room_cartridges");
    // The header stays usable while locked: a closed section would
    // otherwise hide the status until the lock ends.
    if (!always_open && !ImGui::CollapsingHeader("Cartridges", ImGuiTreeNodeFlags_DefaultOpen)) {
        ImGui::PopID();
        return;
    }
    const bool locked = is_locked(s);
    ImGui::BeginDisabled(locked);
    char browse_name[96] = "";
    const int browse = draw_slots(s, browse_name);
    int choice = -1;
    bool save_pick = false;
    if (s->summary) {
        ImGui::Spacing();
        ImGui::TextUnformatted("My game and save");
        wrapped(s->summary(s->user));
    } else {
        const int selected = s->selected_game ? s->selected_game(s->user) : 0;
        if (s->select_game) choice = draw_game_combo(s, selected);
        if (selected > 0) save_pick = draw_save(s);
    }
    wrapped("Cartridge saves are updated only when you disconnect.");
    if (s->note && *s->note) wrapped(s->note);
    ImGui::EndDisabled();
    if (s->status_text) wrapped(s->status_text(s->user));
    ImGui::PopID();

    if (choice >= 0) s->select_game(s->user, choice);
    if (browse >= 0) pick_slot(model, browse, browse_name);
    if (save_pick) pick_save(model, s->tpak_mode != 0);
}
