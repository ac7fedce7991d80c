// The Settings view (view 1): the PlayStation tab bar or the column layout
// of the profile's panels, the page's registry rows and the row widgets.
#include "launcher/ui/launcher_settings_page.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "launcher/model/launcher_bios.h"
#include "launcher/model/launcher_display.h"
#include "launcher/model/launcher_seats.h"
#include "launcher/model/launcher_services.h"
#include "launcher/ui/launcher_backend.h"
#include "launcher/ui/launcher_panels.h"
#include "launcher/ui/settings_input.h"
#include "launcher/ui/settings_psx.h"
#include "launcher/ui/ui_items.h"

// Lays out the Settings view and supplies the row widgets its panels share. For the "psx" console
// draw_settings shows a tab bar; for others it puts video and audio side by side when both columns
// are wide enough, stacks further panels under audio and draws hotkeys last across the page. Rows
// pair a label with a control, and the width helpers must run before the label is drawn because
// they measure the whole space left. This flag records the latest column decision, while
// g_psx_compact_settings changes how labels and controls share a row.
bool g_settings_two_col = false;
// When set, row_label_right puts controls at a fixed column and settings_fit_w sizes them to
// match.
bool g_psx_compact_settings = false;

// True when at least one optional video row is on offer. draw_settings then lets the panel size
// itself instead of giving it the fixed height of 240.
bool settings_video_tall(const LauncherModel* m) {
    return m->window_size_offered || m->renderer_offered || m->resolution_offered || m->auto_quality_offered ||
           m->antialiasing_offered || m->texture_filter_offered || m->screen_kind_offered || m->scanlines_offered ||
           m->fmv_filter_offered || m->frame_interp_offered || m->skip_fmv_offered || m->rewind_offered ||
           m->view_mode_label_count > 0 || m->aspect_mask || m->shader_offered || m->scaling_filter_offered ||
           m->affine_filter_offered || m->frame_blend_offered || m->vsync_offered || m->run_ahead_offered ||
           m->layout_label_count > 0 || m->integer_scale_offered || m->hdpack_offered;
}

bool settings_audio_tall(const LauncherModel* m) {
    return m->music_choice_provider || m->msu1_pack_count > 0 || m->spu_hq_offered || m->language_count > 0 ||
           m->audio_device_count > 0;
}

namespace {

// Reads the rectangle of the last ImGui item, so it must be called straight after a child ends,
// before anything else is drawn.
float child_bottom() {
    return ImGui::GetItemRectMax().y;
}

void draw_psx_tabs(LauncherModel* m, const LauncherTheme& th) {
    static int last_settings_frame = 0;
    const int n = ImGui::GetFrameCount();
    const int prev = last_settings_frame;
    // Stored before the early return below, so a frame in which the tab bar is not drawn still
    // counts as a visit.
    last_settings_frame = n;
    if (!ImGui::BeginTabBar("Settings tabs")) return;
    // A gap in the frame numbers means the page was not on screen in the last frame, so General is
    // selected afresh. Drawn at frames 100 and 101, it keeps its tab; coming back at 250, it
    // starts at General.
    const ImGuiTabItemFlags first = n != prev + 1 ? ImGuiTabItemFlags_SetSelected : 0;
    // Each tab is noted before its page draws, as the page's items follow it.
    bool open = ImGui::BeginTabItem(launcher_i18n_text("General"), nullptr, first);
    ui_note_item("psx.tab.general");
    if (open) {
        draw_psx_settings_page(m, th, 0);
        ImGui::EndTabItem();
    }
    open = ImGui::BeginTabItem(launcher_i18n_text("Display"));
    ui_note_item("psx.tab.display");
    if (open) {
        draw_psx_settings_page(m, th, 1);
        ImGui::EndTabItem();
    }
    // This tab exists only while its page has something to offer for the model.
    if (psx_has_pgxp_page(m)) {
        open = ImGui::BeginTabItem(launcher_i18n_text("PGXP"));
        ui_note_item("psx.tab.pgxp");
        if (open) {
            draw_psx_settings_page(m, th, 2);
            ImGui::EndTabItem();
        }
    }
    open = ImGui::BeginTabItem(launcher_i18n_text("Hotkeys"));
    ui_note_item("psx.tab.hotkeys");
    if (open) {
        panel_hotkeys_draw(m, th);
        ImGui::EndTabItem();
    }
    ImGui::EndTabBar();
}

// Contents are drawn only if the panel reports itself open, but the end call is made in both
// cases, as ImGui requires for child windows.
void auto_child(const char* id, float w, const LauncherPanel* p, LauncherModel* m, const LauncherTheme& th) {
    if (ui_begin_panel(id, w)) p->draw(m, th);
    ui_end_panel();
}

} // namespace

void draw_settings(LauncherModel* m, const LauncherTheme& th) {
    const LauncherSystemProfile* prof = m->profile;
    if (prof && prof->console_id && std::strcmp(prof->console_id, "psx") == 0) {
        draw_psx_tabs(m, th);
        return;
    }
    const char* const* list = prof ? prof->settings_panels : nullptr;
    const float gap = th.space_md;
    const float avail = ImGui::GetContentRegionAvail().x;
    const float half = (avail - gap) * 0.5f;
    // The least width of one column: a long label, the 150 that settings_fit_w keeps as its
    // smallest control, and three gaps. With a label of 190 and gaps of 12 that is 376, so 812
    // available gives halves of 400 and two columns.
    const float need = ImGui::CalcTextSize("Affine background smoothing").x + 150.0f + 3.0f * gap;
    g_settings_two_col = half >= need;
    const bool two = g_settings_two_col;
    const float w = two ? half : avail;
    const bool tall_v = settings_video_tall(m), tall_a = settings_audio_tall(m);
    // Each lookup can give null, and every use below is guarded for that.
    const LauncherPanel* video = find_composed(kPanelRegistry, list, "video", m);
    const LauncherPanel* audio = find_composed(kPanelRegistry, list, "audio", m);
    const LauncherPanel* hotkeys = find_composed(kPanelRegistry, list, "hotkeys", m);
    const float x0 = ImGui::GetCursorScreenPos().x;
    float left_bottom = ImGui::GetCursorScreenPos().y, right_bottom = left_bottom, right_x = x0;
    if (video) {
        // Two short panels side by side get the same height of 240 so that their bottoms line up.
        // A tall panel, or a single column, is left to size itself.
        if (two && !tall_v) {
            if (begin_container("set_l", ImVec2(w, 240.0f), false, 0)) video->draw(m, th);
            ImGui::EndChild();
        } else {
            auto_child("set_l", w, video, m, th);
        }
        left_bottom = child_bottom();
    }
    if (audio) {
        if (two && video)
            ImGui::SameLine(0.0f, gap);
        else if (video)
            ImGui::SetCursorScreenPos(ImVec2(x0, left_bottom + gap));
        // Remembers where the audio panel begins, whether beside video or below it, so that
        // further panels can line up under it.
        right_x = ImGui::GetCursorScreenPos().x;
        if (two && !tall_a) {
            if (begin_container("set_r", ImVec2(w, 240.0f), false, 0)) audio->draw(m, th);
            ImGui::EndChild();
        } else {
            auto_child("set_r", w, audio, m, th);
        }
        right_bottom = child_bottom();
    }
    bool further = false;
    for (const char* const* it = list; it && *it; ++it) {
        const char* id = *it;
        // These three have places of their own in the layout, and would be drawn twice if the loop
        // took them too.
        if (!id[0] || !std::strcmp(id, "video") || !std::strcmp(id, "audio") || !std::strcmp(id, "hotkeys")) continue;
        const LauncherPanel* p = find_composed(kPanelRegistry, list, id, m);
        if (!p || p->zone != 1) continue;
        if (audio) {
            // ImGui would put the next panel back at the left edge, so the cursor is set under the
            // previous one in the audio column. Without an audio panel there is no such column and
            // panels follow the normal flow.
            ImGui::SetCursorScreenPos(ImVec2(right_x, right_bottom + gap));
            char name[48];
            // The id becomes part of the child's name, so panels stacked in the same column stay
            // separate for ImGui.
            std::snprintf(name, sizeof name, "set_r_%s", id);
            auto_child(name, w, p, m, th);
        } else {
            p->draw(m, th);
        }
        right_bottom = child_bottom();
        further = true;
    }
    // The loop leaves the cursor under the right column, which may end higher than the left. With
    // bottoms at 500 and 620 and a gap of 12, hotkeys start at 632.
    if (audio && further) ImGui::SetCursorScreenPos(ImVec2(x0, std::max(left_bottom, right_bottom) + gap));
    if (hotkeys) hotkeys->draw(m, th);
}

bool avail_input(const LauncherModel* m) {
    return launcher_model_multitap_available(m) || launcher_model_multitap_analog_available(m) ||
           launcher_model_virtual_stylus_available(m);
}

// Rows supplied by the host are enough on their own; only without them does the BIOS decide.
bool avail_system(const LauncherModel* m) {
    const RecompLauncherCHostControls* hc = launcher_backend_host_controls();
    if (hc && hc->row_count > 0) return true;
    return launcher_model_bios_applies(m) != 0;
}

bool avail_solar(const LauncherModel* m) {
    return m->solar_offered != 0;
}

// Finds the group for an exact id. A null or unknown id gives null, so callers must be ready for
// that.
const char* launcher_settings_group(const char* id) {
    static const struct {
        const char* id;
        const char* group;
    } kGroups[] = {
        {"psx.enhancement.crt-filter", "Display"},         {"psx.enhancement.image-filtering", "Display"},
        {"psx.enhancement.internal-resolution", "Display"}, {"psx.enhancement.pgxp", "Display"},
        {"psx.enhancement.enhanced-audio", "General"},      {"psx.feature.rewind", "General"},
        {"psx.runtime.settings", "Runtime"},
    };
    if (!id) return nullptr;
    for (const auto& g : kGroups)
        if (!std::strcmp(g.id, id)) return g.group;
    return nullptr;
}

void row_label(const char* label, const LauncherTheme& th) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextColored(ImGui::ColorConvertU32ToFloat4(ui_col(th.text_muted)), "%s", launcher_i18n_text(label));
    ImGui::SameLine(0.0f, th.space_md);
}

namespace {
// The key is the untranslated label, as the caller looks it up before translating. Changing a
// label's wording here or at the row therefore loses its tooltip.
const char* row_tooltip(const char* key) {
    static const char* const kTips[][2] = {
        {"Volume", "Adjust output volume without changing game speed."},
        {"Sample rate", "Choose the host audio output sample rate; game speed is unchanged."},
        {"High-quality SPU", "Enhanced audio processing where supported; audible differences can be subtle."},
        {"VSync", "Synchronize presentation with the display to reduce tearing. This does not increase game "
                  "simulation speed."},
        {"Renderer", "Choose the graphics backend. OpenGL is needed for external texture replacements."},
        {"Internal resolution", "Choose the resolution used to draw the game; higher settings require more GPU work."},
        {"Dynamic resolution", "Allow internal resolution to decrease when the GPU cannot keep up."},
        {"Lowest resolution", "Lowest resolution permitted by dynamic resolution."},
        {"Antialiasing", "Smooth polygon edges; higher quality can require more GPU work."},
        {"FMV filtering", "Choose how original video frames are scaled. This does not add video detail."},
        {"Language", "Select the launcher interface language. The game's own language may be selected separately."},
    };
    for (const auto& t : kTips)
        if (!std::strcmp(t[0], key)) return t[1];
    return nullptr;
}
} // namespace

void row_label_right(const char* label, const LauncherTheme& th, float control_width) {
    const ImVec4 muted = ImGui::ColorConvertU32ToFloat4(ui_col(th.text_muted));
    if (g_psx_compact_settings) {
        const ImVec2 p = ImGui::GetCursorPos();
        // Controls start at 48% of the width, but no further than 190: a width of 300 puts them at
        // 144. settings_fit_w repeats this sum, so the two must stay equal or controls will
        // overrun the row.
        const float c = std::min(ImGui::GetContentRegionAvail().x * 0.48f, 190.0f);
        ImGui::AlignTextToFramePadding();
        ImGui::PushTextWrapPos(p.x + c - th.space_sm);
        ImGui::TextColored(muted, "%s", launcher_i18n_text(label));
        ImGui::PopTextWrapPos();
        // A wrapped label can take several lines, so the cursor returns to the row's top for the
        // control.
        ImGui::SetCursorPos(ImVec2(p.x + c, p.y));
        return;
    }
    ImGui::AlignTextToFramePadding();
    ImGui::TextColored(muted, "%s", launcher_i18n_text(label));
    if (const char* tip = row_tooltip(label))
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", launcher_i18n_text(tip));
    // Moves back onto the label's line first, so that the space measured next is what lies to its
    // right.
    ImGui::SameLine(0.0f, 0.0f);
    // Pushes the control to the right edge but keeps at least one gap after the label. With 260
    // left and a control of 150 the step is 110.
    const float step = std::max(th.space_md, ImGui::GetContentRegionAvail().x - control_width);
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + step);
}

// Gives the width for a row's control. In compact mode it is what the label column leaves, up to
// 230: 156 for a width of 300. Otherwise it is the content plus padding and any arrow, at least
// 150, reduced to the room beside the label when that is tighter. The floor of 150 holds even if
// the room is smaller.
float settings_fit_w(const char* label, const LauncherTheme& th, float content_width, bool with_arrow) {
    const float a = ImGui::GetContentRegionAvail().x;
    if (g_psx_compact_settings) return std::min(a - std::min(a * 0.48f, 190.0f), 230.0f);
    const ImGuiStyle& st = ImGui::GetStyle();
    const float want =
        std::max(150.0f, content_width + 2.0f * st.FramePadding.x + (with_arrow ? ImGui::GetFrameHeight() : 0.0f));
    const float room = a - ImGui::CalcTextSize(launcher_i18n_text(label)).x - th.space_md;
    if (want <= room) return want;
    return room > 150.0f ? room : 150.0f;
}

// Callback for launcher_model_each_cycle_label; user must point to a float, which keeps the
// largest width seen. Labels are measured after translation, as they are drawn.
void settings_measure_label(const char* label, void* user) {
    float* widest = static_cast<float*>(user);
    *widest = std::max(*widest, ImGui::CalcTextSize(launcher_i18n_text(label)).x);
}

// Sizes the button for the widest label in the whole cycle, so it doesn't change width as the user
// steps through.
float settings_cycle_w(LauncherModel* m, const char* label, const LauncherTheme& th, void (*cycle_fn)(LauncherModel*),
                       const char* (*label_fn)(const LauncherModel*)) {
    float widest = 0.0f;
    launcher_model_each_cycle_label(m, cycle_fn, label_fn, settings_measure_label, &widest);
    return settings_fit_w(label, th, widest, false);
}

void settings_cycle_row(LauncherModel* m, const LauncherTheme& th, const char* label, void (*cycle_fn)(LauncherModel*),
                        const char* (*label_fn)(const LauncherModel*)) {
    const float w = settings_cycle_w(m, label, th, cycle_fn, label_fn);
    row_label_right(label, th, w);
    // The label is fetched before the click is handled, so the new value appears in the next
    // frame.
    if (ImGui::Button(launcher_i18n_text(label_fn(m)), ImVec2(w, 30.0f))) cycle_fn(m);
}

// The checkbox changes only the local copy. The return value says it was clicked, and the caller
// has to apply the change.
bool settings_check_row(const char* label, const char* id, bool on, const LauncherTheme& th) {
    row_label_right(label, th, ImGui::GetFrameHeight());
    return ImGui::Checkbox(id, &on);
}

// Takes SDL's name for the button and replaces five of them with PlayStation terms, such as "back"
// with "select". A number SDL has no name for gives "button".
const char* settings_pad_button_label(int b) {
    const char* n = SDL_GameControllerGetStringForButton((SDL_GameControllerButton)b);
    if (!n || !n[0]) return "button";
    static const char* const kMap[][2] = {{"back", "select"},
                                          {"leftstick", "l3"},
                                          {"rightstick", "r3"},
                                          {"leftshoulder", "l1"},
                                          {"rightshoulder", "r1"}};
    for (const auto& p : kMap)
        if (!std::strcmp(p[0], n)) return p[1];
    return n;
}

// Turns a binding code into text and returns the length of the full text, even if buffer is null
// or too small and the copy is cut. Zero or below is unbound, 1 to 99 is a button plus one, 100 to
// 999 an axis with a direction, and from 1000 a set of button bits.
int settings_pad_label(int code, char* buffer, size_t size) {
    char work[96];
    int r = 0;
    if (code <= 0) {
        r = std::snprintf(work, sizeof work, "(unbound)");
    } else if (code < 100) {
        r = std::snprintf(work, sizeof work, "%s", settings_pad_button_label(code - 1));
    } else if (code < 1000) {
        // Two codes share each axis and the low bit gives the sign: 100 is axis 0 with "-", 101 is
        // axis 0 with "+", and 105 is axis 2 with "+".
        const char* n = SDL_GameControllerGetStringForAxis((SDL_GameControllerAxis)((code >> 1) - 50));
        r = std::snprintf(work, sizeof work, "%s%s", n && n[0] ? n : "axis", (code & 1) ? "+" : "-");
    } else {
        // What remains after 1000 is a bit set: 1003 leaves 3, bits 0 and 1, shown as "a + b". A
        // code of exactly 1000 has no bits and reads as unbound.
        const unsigned bits = (unsigned)(code - 1000);
        size_t len = 0;
        work[0] = '\0';
        for (int i = 0; i < 32; ++i) {
            if (!(bits & (1u << i))) continue;
            const char* n = settings_pad_button_label(i);
            // Counts the three bytes of " + " for every name but the first, so the check below
            // covers all that would be written.
            const size_t need = std::strlen(n) + (len ? 3 : 0);
            if (len + need >= sizeof work) break; // end at the last whole name
            len += (size_t)std::snprintf(work + len, sizeof work - len, "%s%s", len ? " + " : "", n);
        }
        if (!len) len = (size_t)std::snprintf(work, sizeof work, "(unbound)");
        r = (int)len;
    }
    if (buffer && size) std::snprintf(buffer, size, "%s", work);
    return r;
}

bool is_ps2_host(const LauncherModel* m) {
    return m && m->profile && m->profile->console_id && !std::strcmp(m->profile->console_id, "ps2");
}

// Either id counts, and null gives false. The comparison goes through lps_streq_ci, while
// is_ps2_host needs an exact match.
bool launcher_console_is_gamecube(const char* id) {
    return id && (lps_streq_ci(id, "gamecube") || lps_streq_ci(id, "gcn"));
}

bool launcher_console_is_wii(const char* id) {
    return id && id[0] && (lps_streq_ci(id, "wii") || lps_streq_ci(id, "nintendowii"));
}
