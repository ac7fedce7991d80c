// The cover download button: offered while the game has no picture, it
// hands the disc's serials to the cover job and reports its end on the
// status line for eight seconds; cover_show turns the saved file into the
// box art.
#include "launcher/ui/launcher_cover_buttons.h"

#include <imgui_internal.h>

#include <cstring>

#include "launcher/model/launcher_discs.h"
#include "launcher/model/launcher_display.h"
#include "launcher/model/launcher_services.h"
#include "launcher/ui/launcher_artwork.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/ui_items.h"
#include "launcher/ui/ui_shared.h"

// The first draw_cover_buttons call that finds this negative probes for the tool and stores 1 or
// 0, so later frames skip the probe.
int g_cover_tool = -1;
std::string g_cover_path;

namespace {

const char kCoverFile[] = "launcher-cover.jpg";
const double kLineSeconds = 8.0;
const float kButton = 30.0f;

LauncherCoverFetchFn s_fetch = nullptr;
void* s_fetch_user = nullptr;
LauncherTexture* (*s_load)(LauncherTexture*, const char*) = launcher_texture_load;
void (*s_release)(LauncherTexture*) = launcher_texture_free;
// ImGui time at which the pointer came onto the disabled button, or -1 while it is elsewhere.
double s_disabled_hover_since = -1.0;

// Translates and copies the text now, so the line keeps the wording it had when set. Each call
// restarts the eight seconds: a line set at time 100 is due to end at 108, whatever line stood
// there before.
void set_line(int state) {
    snprintf(g_cover_line, sizeof g_cover_line, "%s", launcher_i18n_text(launcher_cover_state_text(state)));
    g_cover_line_until = ImGui::GetTime() + kLineSeconds;
}

// Keeps at most 15 characters plus the terminator, so a 20-character serial loses its last 5.
// strnlen stays within size, so a source field filled to its end without a terminator is not read
// past.
void copy_serial(char out[16], const char* serial, size_t size) {
    const size_t n = strnlen(serial, size < 15 ? size : 15);
    memcpy(out, serial, n);
    out[n] = '\0';
}

bool present() {
    if (g_boxart.id) return true;
    for (const LauncherTexture& t : g_artwork.textures)
        if (t.id) return true;
    return false;
}

// The six 2-pixel lines of the download glyph around (cx, cy).
void glyph(ImDrawList* dl, float cx, float cy, ImU32 c) {
    dl->AddLine(ImVec2(cx, cy - 8), ImVec2(cx, cy + 3), c, 2);
    dl->AddLine(ImVec2(cx - 5, cy - 2), ImVec2(cx, cy + 3.5f), c, 2);
    dl->AddLine(ImVec2(cx + 5, cy - 2), ImVec2(cx, cy + 3.5f), c, 2);
    dl->AddLine(ImVec2(cx - 8, cy + 4), ImVec2(cx - 8, cy + 8), c, 2);
    dl->AddLine(ImVec2(cx - 8, cy + 8), ImVec2(cx + 8, cy + 8), c, 2);
    dl->AddLine(ImVec2(cx + 8, cy + 8), ImVec2(cx + 8, cy + 4), c, 2);
}

void start(LauncherModel* m) {
    char serials[4][16];
    const int count = cover_serials(m, serials);
    if (count == 0) {
        set_line(LAUNCHER_COVER_NO_SERIAL);
        return;
    }
    // list points into the local serials array, so these pointers are good only until start
    // returns.
    const char* list[4];
    for (int i = 0; i < count; ++i) list[i] = serials[i];
    // When no job starts, the status line stays as it was.
    if (launcher_cover_job_start(m->cover_url_template, list, count, g_cover_path.c_str(), s_fetch, s_fetch_user))
        set_line(LAUNCHER_COVER_RUNNING);
}

// Judges the last submitted item, so no other widget may come between the button and this call. An
// enabled button explains itself at once, a disabled one after half a second: hovered from 10.0,
// the text appears at 10.5.
void tooltip(bool folder_known, bool enabled) {
    bool show = false;
    if (enabled) {
        show = ImGui::IsItemHovered();
        s_disabled_hover_since = -1.0;
    } else if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
        if (s_disabled_hover_since < 0) s_disabled_hover_since = ImGui::GetTime();
        show = ImGui::GetTime() - s_disabled_hover_since >= 0.5;
    } else {
        s_disabled_hover_since = -1.0;
    }
    if (!show) return;
    ImGui::SetTooltip("%s", launcher_i18n_text(cover_tooltip_text(folder_known, g_cover_tool)));
}

} // namespace

// The pair is read when a click starts a job, so a change applies from the next job on.
void cover_set_fetch(LauncherCoverFetchFn fetch, void* user) {
    s_fetch = fetch;
    s_fetch_user = user;
}

// Each pointer falls back on its own. Set them as a pair: the release also gets the box art that
// is already loaded when cover_show replaces it.
void cover_set_loader(LauncherTexture* (*load)(LauncherTexture*, const char*), void (*release)(LauncherTexture*)) {
    s_load = load ? load : launcher_texture_load;
    s_release = release ? release : launcher_texture_free;
}

// The folder is tested first, so its message wins when the tool is missing too. A tool value other
// than 1, the unprobed -1 included, gives the missing-tool text.
const char* cover_tooltip_text(bool folder_known, int tool) {
    if (!folder_known) return "The game folder is not known, so a cover cannot be saved.";
    if (tool == 1) return "Downloads this game's cover and saves it in the\ngame folder (launcher-cover.jpg).";
    return launcher_cover_state_text(LAUNCHER_COVER_NO_TOOL);
}

// Fills two entries at most. An empty serial takes no place, so out[0] may hold the first disc's
// serial when the chosen disc has none.
int cover_serials(const LauncherModel* m, char out[4][16]) {
    int n = 0;
    if (!m) return 0;
    if (m->disc_check.serial[0]) copy_serial(out[n++], m->disc_check.serial, sizeof m->disc_check.serial);
    const int selected = launcher_model_disc_selected(m);
    if (launcher_model_disc_count(m) > 1 && selected > 0 && m->verify_disc) {
        const char* first = launcher_model_disc_path(m, 0);
        RecompLauncherCDiscCheck check;
        // Zeroed so that a check which succeeds without writing a serial is skipped as empty.
        memset(&check, 0, sizeof check);
        if (first && *first && m->verify_disc(first, &check) && check.serial[0])
            copy_serial(out[n++], check.serial, sizeof check.serial);
    }
    return n;
}

void cover_show(LauncherModel* m) {
    const char* dir = launcher_model_user_dir(m);
    // No separator is added here, so the folder text has to end in one.
    g_cover_path = dir && *dir ? std::string(dir) + kCoverFile : std::string();
    if (g_cover_path.empty() || !launcher_cover_check_file(g_cover_path.c_str(), nullptr, nullptr)) return;
    // Loaded into a temporary first: the old box art is released only once the new texture has an
    // id, and a failed load leaves the old picture in place.
    LauncherTexture t{};
    s_load(&t, g_cover_path.c_str());
    if (!t.id) return;
    s_release(&g_boxart);
    g_boxart = t;
}

// origin is in window coordinates, as SetCursorPos takes them. Both exits put the cursor back to
// entry, so the button does not shift the layout that follows.
void draw_cover_buttons(LauncherModel* m, const LauncherTheme& th, ImVec2 origin, float width) {
    const ImVec2 entry = ImGui::GetCursorPos();
    if (g_cover_tool < 0) g_cover_tool = launcher_cover_tool_available() ? 1 : 0;
    // Taken before the poll: a job that ends between the two is then seen
    // as finished with its own state, never as still running.
    const bool finished = launcher_cover_job_take_finished();
    const int state = launcher_cover_job_poll(nullptr);
    if (finished) {
        // Done before the offer test below, so present() sees the new box art in this same frame.
        if (state == LAUNCHER_COVER_SAVED) cover_show(m);
        set_line(state);
    }
    const char* dir = launcher_model_user_dir(m);
    const bool folder_known = dir && *dir;
    if (folder_known && g_cover_path.empty()) g_cover_path = std::string(dir) + kCoverFile;
    if (!m || !launcher_cover_fetch_offered(m->cover_url_template, present())) {
        ImGui::SetCursorPos(entry);
        return;
    }

    // Right-aligned: with origin.x 10 and width 200 the button starts at 180.
    ImGui::SetCursorPos(ImVec2(origin.x + width - kButton, origin.y));
    const bool enabled = g_cover_tool == 1 && folder_known && state != LAUNCHER_COVER_RUNNING;
    ImGui::BeginDisabled(!enabled);
    const bool clicked = ImGui::InvisibleButton("##cover_fetch", ImVec2(kButton, kButton));
    ImGui::EndDisabled();
    ui_note_item("game.cover_fetch");
    const bool hovered = ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled);
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddRectFilled(a, b, ui_col(hovered && enabled ? th.control_hovered : th.control), th.control_rounding);
    dl->AddRect(a, b, ui_col(th.border), th.control_rounding, 0, 1);
    const ImU32 ink = !enabled ? ui_col(th.text_muted, 0.45f) : hovered ? ui_col(th.accent) : ui_col(th.text);
    glyph(dl, (a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, ink);
    if (clicked && enabled) start(m);
    tooltip(folder_known, enabled);
    ImGui::SetCursorPos(entry);
}
