// The disc verdict block and the disc selector: the verdict is worked out
// from the model's disc check by verdict_of, then drawn.
#include "launcher/ui/launcher_verdict.h"

#include <cstdio>
#include <cstring>

#include "launcher/model/launcher_discs.h"
#include "launcher/model/launcher_services.h"
#include "launcher/ui/launcher_frame.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/ui_items.h"
#include "launcher/ui/ui_shared.h"

// Turns the model's disc check into a short list of rows and paints it with Dear ImGui. verdict_of
// reads the model and returns a Verdict by value: the check's status picks text, tone and icon,
// and one of two row helpers fills the checklist through add. draw_verdict_block takes that value
// once, then draws the icon line, the disc selector if asked, the checklist and the note. A disc
// picked in the selector changes the model after the verdict was taken, so the checklist follows
// at the next draw. The position of a revealed note leaves through the g_disc_note globals.
const RezColor kVerdictRed = {0.945f, 0.322f, 0.322f, 1.0f};

namespace {

const char kDash[] = "\xE2\x80\x94"; // —

// Appends without a bounds check, so callers must stay within the eight slots of Verdict::rows.
// The longest list today has six: Serial, Region, ISO header, Disc image, SBI File and Tracks. The
// value is copied and cut to 63 characters, so callers may pass local buffers; the key is kept as
// a pointer and must outlive the Verdict, which string literals do.
void add(Verdict& v, const char* key, const char* value, bool marked, bool ok, bool red = false) {
    VerdictRow& r = v.rows[v.row_count++];
    r.key = key;
    snprintf(r.value, sizeof r.value, "%s", value);
    r.marked = marked;
    r.ok = ok;
    r.red = red;
}

// Both rows are present even before a disc is chosen, as dashes without a mark, so the list keeps
// its height when a disc arrives.
void whole_image_rows(Verdict& v, const RecompLauncherCDiscCheck& c, bool region_set) {
    const bool chosen = v.chosen;
    add(v, "Region", chosen && region_set ? c.region : kDash, chosen, region_set);
    add(v, "Disc image", !chosen ? kDash : c.identified ? "Matches" : "Mismatch", chosen, c.identified != 0);
}

void serial_rows(Verdict& v, const LauncherModel* m, const RecompLauncherCDiscCheck& c, bool region_set) {
    const bool chosen = v.chosen;
    // The serial field need not end in a NUL: the precision stops the copy at the field's size,
    // and the extra byte leaves room for the terminator.
    char serial[sizeof c.serial + 1];
    snprintf(serial, sizeof serial, "%.*s", (int)sizeof c.serial, c.serial);
    add(v, "Serial", chosen && serial[0] ? serial : kDash, chosen, launcher_model_disc_serial_ok(m) != 0,
        launcher_model_disc_serial_refused(m) != 0);
    add(v, "Region", chosen && region_set ? c.region : kDash, chosen, region_set);
    add(v, "ISO header", !chosen ? kDash : c.identified ? "OK" : "Mismatch", chosen, c.identified != 0);
    // Added only on a refusal, and marked regardless of v.chosen. At 38 characters its text passes
    // the 24-character limit in draw_verdict_block, so it takes the wrapped layout.
    if (launcher_model_disc_refused_by_setup(m))
        add(v, "Disc image", "Not the image this build was made from", true, false, true);
    // State 2 reads OK and 1 reads Missing; any other state reads N/A. With a disc chosen, state 0
    // gives N/A without a mark, while a different nonzero state gives N/A with a cross.
    if (c.sbi_state == 2)
        add(v, "SBI File", chosen ? "OK" : kDash, chosen, true);
    else if (c.sbi_state == 1)
        add(v, "SBI File", chosen ? "Missing" : kDash, chosen, false);
    else
        add(v, "SBI File", chosen ? "N/A" : kDash, chosen && c.sbi_state != 0, false);
}

const RezColor& tone_colour(VerdictTone t, const LauncherTheme& th) {
    switch (t) {
    case kToneGood: return th.good;
    case kToneWarn: return th.warn;
    case kToneRed: return kVerdictRed;
    default: return th.text_muted;
    }
}

const LauncherTexture& icon_texture(VerdictIcon i) {
    switch (i) {
    case kIconOk: return g_verdict_ok;
    case kIconWarn: return g_verdict_warn;
    case kIconBad: return g_verdict_bad;
    default: return g_verdict_none;
    }
}

void muted(const LauncherTheme& th, const char* text) {
    ImGui::PushStyleColor(ImGuiCol_Text, ui_col(th.text_muted));
    ImGui::TextUnformatted(text);
    ImGui::PopStyleColor();
}

// The combo of the discs; a choice is applied after the list is drawn.
void disc_combo(LauncherModel* m, float width) {
    const int count = launcher_model_disc_count(m);
    const int selected = launcher_model_disc_selected(m);
    const char* preview = selected >= 0 ? launcher_model_disc_label(m, selected) : "";
    // Stays -1 unless an entry is clicked in this frame. Clicking the entry that is already
    // selected also counts, so the model can be told to select the same disc again.
    int chosen = -1;
    ImGui::SetNextItemWidth(width);
    if (ImGui::BeginCombo("##disc_selection", preview ? preview : "")) {
        for (int i = 0; i < count; ++i) {
            // The index keeps entries apart for ImGui, since two discs may carry the same label or
            // none at all.
            ImGui::PushID(i);
            const char* label = launcher_model_disc_label(m, i);
            if (ImGui::Selectable(label ? label : "", i == selected)) chosen = i;
            if (i == selected) ImGui::SetItemDefaultFocus();
            char name[32];
            snprintf(name, sizeof name, "game.disc_item.%d", i);
            ui_note_item(name);
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    ui_note_item("game.disc_selection");
    if (chosen >= 0) launcher_model_select_disc(m, chosen);
}

} // namespace

// Works for a model without a disc too: the rows are still built, with dashes for the missing
// values. Text and keys are string literals and row values are copies, so the result holds no
// pointer into the model.
Verdict verdict_of(const LauncherModel* m) {
    Verdict v{};
    const RecompLauncherCDiscCheck& c = m->disc_check;
    v.chosen = m->image_chosen != 0;
    if (!v.chosen) {
        v.text = "No disc selected";
        v.tone = kToneMuted;
        v.icon = kIconNone;
    } else if (c.status == 1) {
        v.text = "Disc verified";
        v.tone = kToneGood;
        v.icon = kIconOk;
        v.mark_ok = true;
    } else if (c.status == 2) {
        v.text = "Disc verified (warnings)";
        v.tone = kToneWarn;
        v.icon = kIconWarn;
    } else if (c.status == 3) {
        v.text = "Disc verification failed";
        v.tone = kToneRed;
        v.icon = kIconBad;
    } else {
        v.text = "Disc not recognized";
        v.tone = kToneWarn;
        v.icon = kIconNone;
    }
    // The rows print the region with %s, so a NUL must lie inside the array. A field filled to its
    // last byte counts as not set and shows a dash.
    const bool region_set = strnlen(c.region, sizeof c.region) > 0 && memchr(c.region, 0, sizeof c.region);
    if (m->profile && m->profile->verdict_details)
        whole_image_rows(v, c, region_set);
    else
        serial_rows(v, m, c, region_set);
    if (m->netplay_offered && v.chosen) {
        char count[16];
        snprintf(count, sizeof count, "%d", (int)c.track_count);
        // A positive count is shown as a number. With a count of zero, the row appears as a dash
        // only if the check left a message; otherwise there is no Tracks row.
        if (c.track_count > 0)
            add(v, "Tracks", count, true, c.tracks_ok != 0);
        else if (c.message[0])
            add(v, "Tracks", kDash, true, c.tracks_ok != 0);
    }
    return v;
}

void draw_disc_selector(LauncherModel* m, const LauncherTheme& th, float width, bool framed) {
    // With fewer than two discs there is nothing to choose, and a locked image must not be
    // changed, so neither layout draws anything, spacing included.
    if (m->image_locked || launcher_model_disc_count(m) < 2) return;
    if (!framed) {
        muted(th, launcher_i18n_text("Disc Selection"));
        ImGui::Dummy(ImVec2(0, 4));
        disc_combo(m, width);
        ImGui::Dummy(ImVec2(0, 10));
        return;
    }
    ImGui::Dummy(ImVec2(0, 10));
    // The 16 extra pixels are the 8 above and 8 below the combo. The box is painted in screen
    // coordinates before its contents, so that they land on top, while the widgets are placed in
    // window coordinates.
    const float box_h = ImGui::GetFrameHeight() + 16;
    const ImVec2 a = ImGui::GetCursorScreenPos();
    const ImVec2 b(a.x + width, a.y + box_h);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const float rounding = ImGui::GetStyle().ChildRounding;
    dl->AddRectFilled(a, b, ui_col(th.panel_hovered), rounding);
    dl->AddRect(a, b, ui_col(th.border), rounding, 0, 1);
    const ImVec2 start = ImGui::GetCursorPos();
    ImGui::SetCursorPos(ImVec2(start.x + 12, start.y + 8));
    ImGui::AlignTextToFramePadding();
    muted(th, launcher_i18n_text("Disc to boot"));
    ImGui::SameLine(0, 12);
    // What is left after the label, less the 12 pixel right margin. It is held at 1 or more
    // because ImGui gives zero and negative item widths other meanings.
    float combo_w = start.x + width - 12 - ImGui::GetCursorPosX();
    disc_combo(m, combo_w < 1 ? 1 : combo_w);
    // Moves below the box whatever the combo's own height was; the empty item then makes the
    // layout count the box's full width.
    ImGui::SetCursorPos(ImVec2(start.x, start.y + box_h));
    ImGui::Dummy(ImVec2(width, 0));
}

void draw_verdict_block(LauncherModel* m, const LauncherTheme& th, float width, bool show_selector, bool reveal) {
    const Verdict v = verdict_of(m);
    const char* text = launcher_i18n_text(v.text);
    const LauncherTexture& icon = icon_texture(v.icon);
    const float line = ImGui::GetTextLineHeight();
    const float ih = 1.35f * line;
    // Keeps the texture's proportions: with a 20 pixel text line the icon is 27 high, and a 64x32
    // texture becomes 54 wide. Without a texture or a height the slot is square, which also avoids
    // dividing by zero.
    const float iw = icon.id && icon.height > 0 ? ih * (float)icon.width / (float)icon.height : ih;
    const float tw = ImGui::CalcTextSize(text).x;
    const ImVec2 start = ImGui::GetCursorPos();
    // Centres icon, 6 pixel gap and text as one group: width 400 with a 27 pixel icon and 120
    // pixel text starts at 123.5. Text too wide for the block starts at the left edge instead.
    float shift = (width - (iw + 6 + tw)) * 0.5f;
    if (shift < 0) shift = 0;
    ImGui::SetCursorPos(ImVec2(start.x + shift, start.y));
    if (icon.id) {
        ImGui::Image(ui_tex(icon.id), ImVec2(iw, ih));
    } else if (v.chosen) {
        ImGui::SetCursorPos(ImVec2(start.x + shift + (iw - line) * 0.5f, start.y + (ih - line) * 0.5f));
        state_mark(v.mark_ok, th);
    } else {
        ImGui::Dummy(ImVec2(iw, ih));
    }
    ImGui::SetCursorPos(ImVec2(start.x + shift + iw + 6, start.y + (ih - line) * 0.5f));
    ImGui::PushStyleColor(ImGuiCol_Text, ui_col(tone_colour(v.tone, th)));
    ImGui::TextUnformatted(text);
    ImGui::PopStyleColor();
    ui_note_item("game.verdict");
    ImGui::SetCursorPos(ImVec2(start.x, start.y + ih));
    ImGui::Dummy(ImVec2(0, 8));
    if (show_selector) draw_disc_selector(m, th, width, false);

    if (ImGui::BeginTable("verdict_checklist", 3, ImGuiTableFlags_SizingStretchProp, ImVec2(width, 0))) {
        float k = ImGui::CalcTextSize(launcher_i18n_text("ISO header")).x + 18;
        ImGui::TableSetupColumn("k", ImGuiTableColumnFlags_WidthFixed, k > 96 ? k : 96);
        ImGui::TableSetupColumn("v", ImGuiTableColumnFlags_WidthStretch);
        ImGui::TableSetupColumn("m", ImGuiTableColumnFlags_WidthFixed, 28);
        for (int i = 0; i < v.row_count; ++i) {
            const VerdictRow& r = v.rows[i];
            if (strlen(r.value) <= 24) {
                kv_row(r.key, r.value, th, r.marked, r.ok, r.red ? &kVerdictRed : nullptr);
                continue;
            }
            // A long value wraps in its column.
            ImGui::TableNextRow();
            ImGui::TableSetColumnIndex(0);
            muted(th, launcher_i18n_text(r.key));
            ImGui::TableSetColumnIndex(1);
            ImGui::TextWrapped("%s", r.value);
            ImGui::TableSetColumnIndex(2);
            if (r.marked) state_mark(r.ok, th, r.red ? &kVerdictRed : nullptr);
        }
        ImGui::EndTable();
    }

    char note[256];
    int is_error = 0;
    launcher_model_disc_note(m, note, sizeof note, &is_error);
    // The model is asked only when the caller wants a reveal, and before the return for an empty
    // note, so the question is put even if no note is drawn.
    const bool show = reveal && launcher_model_disc_note_reveal(m);
    if (!note[0]) return;
    ImGui::Dummy(ImVec2(0, 4));
    const float top = ImGui::GetCursorScreenPos().y;
    // The wrap position is relative to the window, hence the cursor's window x here and not the
    // screen position used for top.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
    ImGui::PushStyleColor(ImGuiCol_Text, ui_col(is_error ? kVerdictRed : th.warn));
    ImGui::TextUnformatted(note);
    ImGui::PopStyleColor();
    ImGui::PopTextWrapPos();
    if (show) {
        g_disc_note_reveal = true;
        g_disc_note_top = top;
        // Reads the rectangle of the last item, so no other item may be submitted between the
        // note's text and this line.
        g_disc_note_bottom = ImGui::GetItemRectMax().y;
    }
}
