// The system-files block: the box art or a drawn home menu, the title and
// import state, the two imports through the media picks, the console keys
// node and the prepare job's texts.
#include "launcher/ui/launcher_system_media.h"

#include <imgui.h>

#include "launcher/model/launcher_identify.h"
#include "launcher/model/launcher_services.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/ui_items.h"
#include "launcher/ui/ui_shared.h"

namespace {

const ImU32 kMenuPanel = IM_COL32(207, 221, 228, 255);
const ImU32 kTileFill = IM_COL32(239, 246, 249, 255);
const ImU32 kTileLine = IM_COL32(54, 183, 221, 255);
const ImU32 kTileInner[3] = {IM_COL32(120, 200, 232, 255), IM_COL32(150, 214, 170, 255), IM_COL32(240, 196, 120, 255)};

// True for text with at least one character; null and "" both count as not set, so callers need no
// null check of their own.
bool set(const char* s) { return s && *s; }

// Wraps at the right edge of the content region, which is what position 0 means to ImGui. The text
// goes out unformatted, so a percent sign in a path or a host message is shown as it stands.
void wrapped(const char* text) {
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(text);
    ImGui::PopTextWrapPos();
}

void coloured_wrapped(const RezColor& c, const char* text) {
    ImGui::PushStyleColor(ImGuiCol_Text, ui_col(c));
    wrapped(text);
    ImGui::PopStyleColor();
}

// A console home menu: a rounded panel of three rows of four tiles.
void home_menu_picture(float width) {
    // The picture is at most 192 wide and keeps a 1.6 ratio. For a block 400 wide, w is 192 and h
    // is 120, and the panel starts 104 to the right of the cursor, which centres it.
    const float w = system_media_picture_width(width), h = w / 1.6f;
    const ImVec2 c = ImGui::GetCursorScreenPos();
    const ImVec2 a(c.x + (width - w) * 0.5f, c.y);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddRectFilled(a, ImVec2(a.x + w, a.y + h), kMenuPanel, w * 0.06f);
    const float pad = w * 0.06f, gap = w * 0.035f;
    // Tile size is what remains after two paddings and the gaps between tiles. With w at 192, pad
    // is 11.52 and gap 6.72, so a tile is 37.2 by 27.84.
    const float tw = (w - 2 * pad - 3 * gap) / 4, th = (h - 2 * pad - 2 * gap) / 3;
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 4; ++k) {
            const ImVec2 t(a.x + pad + k * (tw + gap), a.y + pad + r * (th + gap));
            const ImVec2 u(t.x + tw, t.y + th);
            dl->AddRectFilled(t, u, kTileFill, tw * 0.15f);
            dl->AddRect(t, u, kTileLine, tw * 0.15f, 0, 1.5f);
            const ImVec2 mid((t.x + u.x) * 0.5f, (t.y + u.y) * 0.5f);
            if (r == 0 && k == 0) {
                dl->AddCircle(mid, th * 0.3f, kTileLine, 0, 1.5f);
                dl->AddCircleFilled(mid, th * 0.1f, kTileLine);
            } else {
                // The colour follows the running tile number modulo 3. Row 1, column 2 is tile 6
                // and takes colour 0; since a row has four tiles, each row starts one colour
                // further on than the row above.
                dl->AddRectFilled(ImVec2(t.x + tw * 0.25f, t.y + th * 0.25f), ImVec2(u.x - tw * 0.25f, u.y - th * 0.25f),
                                  kTileInner[(r * 4 + k) % 3], tw * 0.08f);
            }
        }
    // Draw-list shapes take no layout space. This reserves the full block width and the picture's
    // height, so the next widget lands below the picture.
    ImGui::Dummy(ImVec2(width, h));
}

// Needs a non-null console_keys_path, because its first character is read as soon as the node is
// open; draw_system_media checks that before calling. It runs inside that function's disabled
// scope, so the node and its buttons lock together with the imports.
void keys_node(LauncherModel* m) {
    const bool open = ImGui::TreeNode(launcher_i18n_text("Console keys (optional)"));
    // Noted before the early return, so the node is registered whether it is open or closed. A
    // closed node must also skip TreePop, which pairs only with a TreeNode that returned true.
    ui_note_item("system.keys");
    if (!open) return;
    wrapped(launcher_i18n_text("For an encrypted NAND backup without embedded keys, select its matching keys.bin. "
                               "Extracted folders do not need this."));
    wrapped(m->console_keys_path[0] ? m->console_keys_path : launcher_i18n_text("No separate key backup selected."));
    if (ImGui::Button(launcher_i18n_text("Select keys backup..."))) {
        PickRequest r;
        r.kind = 0;
        r.title = "Select console keys backup";
        r.patterns = {"*.bin"};
        r.filter_label = "Console keys backup (keys.bin)";
        // The callback captures the raw buffer pointer and its size, not the model, so the buffer
        // has to stay valid until the pick finishes.
        char* buffer = m->console_keys_path;
        const size_t size = m->console_keys_path_size;
        // A path that does not fit is ignored: the old one stays.
        r.on_done = [buffer, size](const char* path) { pick_done_text_field(buffer, size, path); };
        ui_pick(m, std::move(r));
    }
    ui_note_item("system.keys_select");
    if (m->console_keys_path[0]) {
        ImGui::SameLine();
        // Clearing only empties the string in place. The test above has already passed for this
        // frame, so the button disappears from the next frame on.
        if (ImGui::Button(launcher_i18n_text("Clear"))) m->console_keys_path[0] = '\0';
        ui_note_item("system.keys_clear");
    }
    ImGui::TreePop();
}

} // namespace

// Shared limit for the picture: a block of 150 gives 150, one of 400 gives 192.
float system_media_picture_width(float width) { return width < 192.0f ? width : 192.0f; }

// Draws the block from top to bottom each frame and keeps no state of its own: picture, title,
// status, import controls, then job texts. A null model or a null title draws nothing at all, so
// the title decides whether the block exists. Changes go through request_system_media or the keys
// buffer, and their effect shows when the model is read again.
void draw_system_media(LauncherModel* m, const LauncherTheme& th, float width) {
    if (!m || !m->system_media_title) return;
    if (m->system_media_show_art) {
        if (g_boxart.id) hero_boxart_centered(g_boxart, 120, width);
        else home_menu_picture(width);
        ImGui::Dummy(ImVec2(0, 16));
    }
    coloured_wrapped(th.accent, m->system_media_title);
    const char* status = set(m->system_media_status) ? m->system_media_status
                                                     : launcher_i18n_text("System files have not been imported.");
    // The colour comes from the model's verified state, not from the wording of the status, so a
    // host text is muted until the check holds.
    coloured_wrapped(launcher_model_rom_verified(m) ? th.good : th.text_muted, status);
    if (set(m->system_media_detail)) {
        ImGui::Spacing();
        wrapped(m->system_media_detail);
    }
    ImGui::Dummy(ImVec2(0, 12));

    // One disabled scope covers both import buttons and the keys node. It applies while a job
    // runs, when the launcher was opened over a game, or when the model has no prepare_disc.
    ImGui::BeginDisabled(m->prepare_running || m->opened_over_game || !m->prepare_disc);
    if (ImGui::Button(launcher_i18n_text("Import NAND backup..."), ImVec2(width, 34))) request_system_media(m, false);
    ui_note_item("system.import_backup");
    if (m->system_media_folder_ok) {
        if (ImGui::Button(launcher_i18n_text("Import extracted folder..."), ImVec2(width, 34)))
            request_system_media(m, true);
        ui_note_item("system.import_folder");
    }
    if (m->console_keys_path && m->console_keys_path_size) keys_node(m);
    ImGui::EndDisabled();

    if (m->opened_over_game) wrapped(launcher_i18n_text("System files can be changed from the startup launcher."));
    if (m->job_status[0]) wrapped(m->job_status);
    if (m->job_error[0]) coloured_wrapped(th.warn, m->job_error);
    // TreeNode is evaluated only with an image chosen, so without one no node is drawn. The node
    // sits outside the disabled scope and can be opened while a job runs.
    if (m->image_chosen && ImGui::TreeNode(launcher_i18n_text("System file details"))) {
        wrapped(m->image_path);
        ImGui::TreePop();
    }
}
