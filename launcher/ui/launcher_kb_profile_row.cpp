// The keyboard-profile row and its three dialogs, on g_kb_profiles.
#include "launcher/ui/launcher_kb_profile_row.h"

#include <imgui.h>

#include <cstdio>
#include <cstring>

#include "launcher/bindings/launcher_binds_kb.h"
#include "launcher/bindings/rui_kbp.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/launcher_player_card.h"
#include "launcher/ui/launcher_sources.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/ui_items.h"

// Draws the profile row, its save, rename and delete dialogs and the result notes, with
// g_kb_profiles as their shared state. Each frame the row refreshes that cache when it is due,
// draws the combo and buttons, then gives the three dialogs their turn. A dialog button only sets
// an open flag; the dialog opens its popup from the flag and clears it on closing. A profile
// call's result code goes to kb_profile_note, which sets the note and marks the cache stale.
// Loading from a file keeps its result apart, in the two variables here.
bool s_kb_profile_load_ok = false;
double s_kb_profile_loaded_until = 0.0;

namespace {

// The titles are also the ImGui popup names: OpenPopup, IsPopupOpen and BeginPopupModal must get
// the same string, or the dialog does not appear.
const char kSaveTitle[] = "Save keyboard profile";
const char kRenameTitle[] = "Rename keyboard profile";
const char kDeleteTitle[] = "Delete keyboard profile?";

bool is_default(const char* name) { return lps_streq_ci(name, "Default") != 0; }

// The listed spelling of `name`, or null.
const char* listed(const char* name) {
    const KbProfileCache& c = g_kb_profiles;
    for (int i = 0; i < c.count; ++i)
        if (lps_streq_ci(c.names[i], name)) return c.names[i];
    return nullptr;
}

// The width the button will take: the text without anything after "##", plus the frame padding on
// both sides.
float button_w(const char* label) {
    return ImGui::CalcTextSize(label, nullptr, true).x + ImGui::GetStyle().FramePadding.x * 2.0f;
}

// Continues the line after an 18 px gap, or starts a new one when `need` does
// not fit.
void gap_or_new_line(float need) {
    // SameLine comes first, because the space left is measured from the cursor after the gap.
    ImGui::SameLine(0.0f, 18.0f);
    if (ImGui::GetContentRegionAvail().x < need) ImGui::NewLine();
}

// Runs each frame but opens the popup just once, since an open popup returns early. The pivot of
// 0.5 puts the dialog's middle on the viewport's middle: 1280 x 720 at 0,0 gives 640,360.
void open_modal(uint8_t flag, const char* title) {
    if (!flag || ImGui::IsPopupOpen(title)) return;
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x * 0.5f, vp->Pos.y + vp->Size.y * 0.5f), ImGuiCond_Appearing,
                            ImVec2(0.5f, 0.5f));
    ImGui::OpenPopup(title);
}

// True means the popup has begun and the caller must end it with EndPopup; after false it must
// not. The flag is cleared when the title bar's close box is used.
bool begin_modal(uint8_t& flag, const char* title) {
    open_modal(flag, title);
    bool open = flag != 0;
    if (!ImGui::BeginPopupModal(title, &open, ImGuiWindowFlags_AlwaysAutoResize)) {
        if (!open) flag = 0;
        return false;
    }
    if (!open) {
        flag = 0;
        ImGui::CloseCurrentPopup();
    }
    return true;
}

// Valid only between begin_modal and EndPopup. The rest of the dialog still runs in this frame, so
// the action branches test the flag again.
void close_modal(uint8_t& flag) {
    flag = 0;
    ImGui::CloseCurrentPopup();
}

// `p` counts from 0, while the texts and the binding calls count players from 1, hence p + 1.
void save_dialog(LauncherModel* m, const LauncherTheme& th, int p) {
    KbProfileCache& c = g_kb_profiles;
    if (!begin_modal(c.save_open, kSaveTitle)) return;
    ImGui::Text("Save Player %d's keys as a profile. Every game lists it.", p + 1);
    char name[KB_PROFILE_NAME];
    const bool ok = kb_profile_name_box(th, "##kb_profile_save", name,
                                        "A profile of that name exists. Saving replaces its keys.", true);
    // A profile that exists is replaced under its listed spelling: typing "arcade" with "Arcade"
    // listed writes to "Arcade" and does not add a second name that differs only in case.
    const char* existing = ok ? listed(name) : nullptr;
    char target[KB_PROFILE_NAME];
    label_copy(target, sizeof target, existing ? existing : name);
    if (ImGui::Button("Cancel", ImVec2(120, 0))) close_modal(c.save_open);
    ImGui::SameLine();
    ImGui::BeginDisabled(!ok);
    const bool act = ImGui::Button(existing ? "Replace" : "Save", ImVec2(120, 0));
    ui_note_item("kbprofile.action");
    ImGui::EndDisabled();
    if (act && ok && c.save_open) {
        const int r = launcher_binds_kb_profile_save_as(m, p + 1, target, existing ? 1 : 0);
        // The selection follows the saved profile only on success; after a failure the combo keeps
        // its old choice.
        if (r == 0) label_copy(c.selected, sizeof c.selected, target);
        kb_profile_note(r, "Profile saved", c.selected);
        close_modal(c.save_open);
    }
    ImGui::EndPopup();
}

void rename_dialog(LauncherModel* m, const LauncherTheme& th) {
    KbProfileCache& c = g_kb_profiles;
    if (!begin_modal(c.rename_open, kRenameTitle)) return;
    ImGui::Text("New name for the profile \"%s\":", c.selected);
    char name[KB_PROFILE_NAME];
    // With `false`, another profile's name blocks the rename, but the profile's own name passes,
    // so "arcade" can become "Arcade".
    const bool ok = kb_profile_name_box(th, "##kb_profile_rename", name, "A profile of that name exists.", false);
    if (ImGui::Button("Cancel", ImVec2(120, 0))) close_modal(c.rename_open);
    ImGui::SameLine();
    ImGui::BeginDisabled(!ok);
    const bool act = ImGui::Button("Rename", ImVec2(120, 0));
    ui_note_item("kbprofile.action");
    ImGui::EndDisabled();
    if (act && ok && c.rename_open) {
        const int r = launcher_binds_kb_profile_rename(m, c.selected, name);
        if (r == 0) label_copy(c.selected, sizeof c.selected, name);
        kb_profile_note(r, "Profile renamed", c.selected);
        close_modal(c.rename_open);
    }
    ImGui::EndPopup();
}

void delete_dialog(LauncherModel* m, const LauncherTheme& th) {
    KbProfileCache& c = g_kb_profiles;
    if (!begin_modal(c.delete_open, kDeleteTitle)) return;
    ImGui::Text("Delete the profile \"%s\"? Every game loses it.", c.selected);
    ui_text_in(th.text_muted, "The keys in use do not change.");
    if (ImGui::Button("Cancel", ImVec2(120, 0))) close_modal(c.delete_open);
    ImGui::SameLine();
    const bool act = ImGui::Button("Delete", ImVec2(120, 0));
    ui_note_item("kbprofile.action");
    if (act && c.delete_open) {
        // The note needs the name after the delete call, so a local copy keeps it independent of
        // the cache.
        char copy[KB_PROFILE_NAME];
        label_copy(copy, sizeof copy, c.selected);
        kb_profile_note(launcher_binds_kb_profile_delete(m, copy), "Profile deleted", copy);
        close_modal(c.delete_open);
    }
    ImGui::EndPopup();
}

} // namespace

// Code 0 shows the message with the name and codes 1 to 5 index kText; any other value gets the
// general read or write failure. Index 0 is null because success never looks it up.
void kb_profile_note(int code, const char* message, const char* name) {
    KbProfileCache& c = g_kb_profiles;
    static const char* const kText[] = {nullptr,
                                        "Not a profile name.",
                                        "Default is built in. It cannot be replaced, renamed or deleted.",
                                        "A profile of that name exists.",
                                        "That profile is no longer in the folder.",
                                        "That file holds no keys; keys unchanged."};
    if (code == 0) snprintf(c.note, sizeof c.note, "%s: %s", message ? message : "", name ? name : "");
    else if (code >= 1 && code <= 5) snprintf(c.note, sizeof c.note, "%s", kText[code]);
    else snprintf(c.note, sizeof c.note, "%s", "The profile could not be read or written.");
    c.note_is_error = code != 0;
    c.note_until = ImGui::GetTime() + 3.0;
    c.stale = 1;
}

// Edits c.edit in place and writes the trimmed name to `out_name` even when it returns false. The
// caller fills c.edit before opening the dialog.
bool kb_profile_name_box(const LauncherTheme& th, const char* id, char* out_name, const char* exists_message,
                         bool allow_existing) {
    KbProfileCache& c = g_kb_profiles;
    if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
    ImGui::SetNextItemWidth(320.0f);
    ImGui::InputText(id, c.edit, sizeof c.edit);
    c.edit[sizeof c.edit - 1] = '\0';
    // Spaces at both ends are dropped before the checks, so "  Duel " is tested and stored as
    // "Duel". Inner spaces stay.
    const char* a = c.edit;
    while (*a == ' ') ++a;
    size_t n = strlen(a);
    while (n > 0 && a[n - 1] == ' ') --n;
    if (n >= KB_PROFILE_NAME) n = KB_PROFILE_NAME - 1;
    memcpy(out_name, a, n);
    out_name[n] = '\0';
    const int check = rui_kbp_check_name(out_name);
    bool exists = false;
    // For a save any listed name counts as existing; for a rename the selected profile itself is
    // left out of the search.
    for (int i = 0; i < c.count && !exists; ++i)
        exists = lps_streq_ci(c.names[i], out_name) && (allow_existing || !lps_streq_ci(c.names[i], c.selected));
    if (!out_name[0]) {
        ui_text_in(th.warn, "");
        return false;
    }
    if (check == 2) {
        ui_text_in(th.warn, "Default is built in and cannot be replaced.");
        return false;
    }
    if (check != 0) {
        ui_text_in(th.warn, "Use letters, digits, spaces and - _ . ( ) +  (32 at most).");
        return false;
    }
    if (exists) {
        // The same message is a hint when replacing is allowed and a warning when it blocks the
        // action.
        ui_text_in(allow_existing ? th.text_muted : th.warn, exists_message);
        return allow_existing;
    }
    ui_text_in(th.text_muted, "");
    return true;
}

void draw_kb_profile_row(LauncherModel* m, const LauncherTheme& th, int p) {
    KbProfileCache& c = g_kb_profiles;
    if (kb_profile_due(m, p)) kb_profile_read(m, p);
    const ImGuiStyle& st = ImGui::GetStyle();
    // Six items on one line have five gaps: the label, the 220 px combo and four buttons.
    const float need = ImGui::CalcTextSize("Profile").x + 220.0f + 5.0f * st.ItemSpacing.x + button_w("Load") +
                       button_w("Save as...") + button_w("Rename") + button_w("Delete");
    gap_or_new_line(need);
    ImGui::AlignTextToFramePadding();
    ui_text_in(th.text_muted, "Profile");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(220.0f);
    // The choice waits in `pick` until the loop ends, so each row is compared with the same
    // selection.
    char pick[KB_PROFILE_NAME] = "";
    if (ImGui::BeginCombo("##kb_profile", c.selected)) {
        // On the list's first frame the folder is read again, before the rows are drawn, so
        // profiles changed meanwhile show up.
        if (ImGui::IsWindowAppearing()) {
            rui_kbp_invalidate();
            kb_profile_read(m, p);
        }
        for (int i = 0; i < c.count; ++i) {
            ImGui::PushID(i);
            if (ImGui::Selectable(c.names[i], strcmp(c.names[i], c.selected) == 0))
                label_copy(pick, sizeof pick, c.names[i]);
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    ui_note_item("kbprofile.combo");
    if (pick[0]) label_copy(c.selected, sizeof c.selected, pick);
    const bool dflt = is_default(c.selected);

    ImGui::SameLine();
    if (ImGui::Button("Load")) kb_profile_note(launcher_binds_kb_profile_load(m, p + 1, c.selected), "Profile loaded",
                                               c.selected);
    ui_note_item("kbprofile.load");
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Put the keys of \"%s\" on Player %d.", c.selected, p + 1);
    ImGui::SameLine();
    if (ImGui::Button("Save as...")) {
        // Default cannot be a target for saving, so the editor starts blank; otherwise it offers
        // the selected name, ready to replace.
        if (dflt) c.edit[0] = '\0';
        else label_copy(c.edit, sizeof c.edit, c.selected);
        c.save_open = 1;
    }
    ui_note_item("kbprofile.save");
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Save Player %d's keys under a name. Every game lists it.\n%s", p + 1,
                          launcher_binds_kb_profiles_dir(m));
    ImGui::SameLine();
    ImGui::BeginDisabled(dflt);
    if (ImGui::Button("Rename")) {
        label_copy(c.edit, sizeof c.edit, c.selected);
        c.rename_open = 1;
    }
    ui_note_item("kbprofile.rename");
    ImGui::SameLine();
    if (ImGui::Button("Delete")) c.delete_open = 1;
    ui_note_item("kbprofile.delete");
    ImGui::EndDisabled();
    // Tests the last item, the Delete button. A disabled item reports no hover without this flag.
    if (dflt && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("Default is built in. It cannot be renamed or deleted.");

    char status[96];
    if (c.in_use[0]) snprintf(status, sizeof status, "Keys in use: %.32s", c.in_use);
    else snprintf(status, sizeof status, "%s", "Keys in use: not saved as a profile");
    gap_or_new_line(ImGui::CalcTextSize(status).x);
    ui_text_in(th.text_muted, status);

    // Drawn every frame, outside the disabled block and at the same ID level, so an open dialog
    // stays usable and its popup name resolves the same way.
    save_dialog(m, th, p);
    rename_dialog(m, th);
    delete_dialog(m, th);
}

// Puts the 140 px button at the right edge of the content; if the line already reaches past that
// point, the button goes on a new line.
void draw_kb_load_file_button(LauncherModel* m, int p) {
    ImGui::SameLine();
    const float at = ImGui::GetWindowContentRegionMax().x - 140.0f;
    if (ImGui::GetCursorPosX() > at) ImGui::NewLine();
    else ImGui::SetCursorPosX(at);
    if (ImGui::Button("Load from file", ImVec2(140, 0))) {
        // The callback captures the player by value, so the keys go to the player whose button was
        // pressed. A null path changes neither the keys nor the note.
        ui_pick_file(m, "Load keyboard profile", {"*.ini"}, "Keybinds profile (*.ini)", [m, p](const char* path) {
            if (!path) return;
            s_kb_profile_load_ok = launcher_binds_load_keyboard_file(m, p + 1, path) == 1;
            s_kb_profile_loaded_until = ImGui::GetTime() + 3.0;
        });
    }
    ui_note_item("kbprofile.load_file");
}

// The two notes have separate end times, so both can show at once.
void draw_kb_profile_notes(const LauncherTheme& th) {
    const KbProfileCache& c = g_kb_profiles;
    const double now = ImGui::GetTime();
    if (now < c.note_until) ui_text_in(c.note_is_error ? th.warn : th.accent2, c.note);
    if (now < s_kb_profile_loaded_until)
        ui_text_in(s_kb_profile_load_ok ? th.accent2 : th.warn,
                s_kb_profile_load_ok ? "Input Profile Loaded!" : "Not a keybinds profile; keys unchanged.");
}
