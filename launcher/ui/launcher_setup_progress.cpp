// The "Setup progress" modal shown while the setup wizard's prepare job runs.
#include <cstdio>
#include <cstring>

#include "launcher/ui/launcher_panels.h"

namespace {

// Draws a centred modal with heading, status, progress bar and any error for the running job,
// reading it all from LauncherModel on each call. The status is copied and cut to two wrapped
// lines by measuring candidate prefixes, so the layout below it keeps its place. The popup is
// opened again if it is found closed while the job runs.
const char kEllipsis[] = "\xE2\x80\xA6";

// Matches are case-sensitive; the result only selects the status colour.
bool is_warning(const char* s) {
    return strncmp(s, "WARNING", 7) == 0 || strstr(s, "Do not close") || strstr(s, "DO NOT");
}

float wrapped_h(const char* s, float wrap) {
    return ImGui::CalcTextSize(s, nullptr, false, wrap).y;
}

} // namespace

// Cuts `buf` (zero-terminated) to the longest prefix that, followed by "…",
// wraps within `max_h`; a text that already fits stays whole.
void setup_progress_cut(char* buf, size_t size, float wrap, float max_h) {
    // Text that already fits gets no ellipsis.
    if (wrapped_h(buf, wrap) <= max_h) return;
    const size_t len = strlen(buf);
    char cand[264];
    auto fits = [&](size_t n) {
        // sizeof counts the ellipsis's 3 bytes plus the terminator, so at most 260 bytes of text
        // fit in the candidate.
        if (n + sizeof kEllipsis > sizeof cand) return false;
        memcpy(cand, buf, n);
        memcpy(cand + n, kEllipsis, sizeof kEllipsis);
        return wrapped_h(cand, wrap) <= max_h;
    };
    // Steps back over UTF-8 continuation bytes so no character is split: in "aé", offset 2 moves
    // to 1.
    auto char_start = [&](size_t n) {
        while (n > 0 && ((unsigned char)buf[n] & 0xC0) == 0x80) --n;
        return n;
    };
    // Largest byte length whose cut (back to a character start) still fits.
    size_t lo = 0, hi = len;
    while (lo < hi) {
        // Rounds up so that lo = mid always advances; with lo 4 and hi 5, rounding down would
        // repeat 4 forever.
        const size_t mid = lo + (hi - lo + 1) / 2;
        if (fits(char_start(mid))) lo = mid;
        else hi = mid - 1;
    }
    // The search tested rounded offsets, so lo itself may still lie inside a character. If nothing
    // fitted it is 0 and only the ellipsis remains.
    lo = char_start(lo);
    // Leaves room for ellipsis and terminator: with size 260 the text ends at 256 or earlier.
    if (lo + sizeof kEllipsis > size) lo = char_start(size - sizeof kEllipsis);
    memcpy(buf + lo, kEllipsis, sizeof kEllipsis);
}

void draw_setup_progress_modal(LauncherModel* m, const LauncherTheme& th) {
    ImGui::OpenPopup("Setup progress");
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x * 0.5f, vp->Pos.y + vp->Size.y * 0.5f), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(480, 0));
    if (ImGui::BeginPopupModal("Setup progress", nullptr,
                               ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                                   ImGuiWindowFlags_AlwaysAutoResize)) {
        const char* heading = m->job_title[0]                                        ? m->job_title
                              : m->setup_generate_title && *m->setup_generate_title ? m->setup_generate_title
                                                                                     : "Setup";
        ImGui::PushStyleColor(ImGuiCol_Text, ui_col(th.accent));
        ImGui::TextUnformatted(heading);
        ImGui::PopStyleColor();
        const char* game = m->title && *m->title ? m->title : "this game";
        ImGui::PushStyleColor(ImGuiCol_Text, ui_col(th.text_muted));
        ImGui::PushTextWrapPos(0.0f);
        ImGui::Text("Please wait \xE2\x80\x94 %s is working. Do not close this window.", game);
        ImGui::PopTextWrapPos();
        ImGui::PopStyleColor();
        ImGui::Dummy(ImVec2(0, 14));

        char status[260];
        // A copy, since the cut below edits in place and job_status must stay whole.
        snprintf(status, sizeof status, "%s", m->job_status[0] ? m->job_status : "Working\xE2\x80\xA6");
        // Tested before the cut, so a marker in the removed tail still counts.
        const bool warn = is_warning(status);
        // Two lines plus 1 of slack for rounding: a line height of 13 gives 27, which a third line
        // exceeds.
        const float block_h = ImGui::GetTextLineHeight() * 2.0f + 1.0f;
        const float wrap_w = ImGui::GetContentRegionAvail().x;
        setup_progress_cut(status, sizeof status, wrap_w, block_h);
        const ImVec2 top = ImGui::GetCursorPos();
        ImGui::PushStyleColor(ImGuiCol_Text, ui_col(warn ? th.warn : th.accent));
        ImGui::PushTextWrapPos(0.0f);
        ImGui::TextUnformatted(status);
        ImGui::PopTextWrapPos();
        ImGui::PopStyleColor();
        // Moves to a fixed offset whatever the status height, so the bar does not jump between one
        // and two lines.
        ImGui::SetCursorPos(ImVec2(top.x, top.y + block_h));
        ImGui::Dummy(ImVec2(0, 8));
        // A negative job_progress means no measured value, so the estimate is shown.
        const float frac = m->job_progress >= 0.0f ? m->job_progress : m->prepare_progress_estimate;
        ImGui::ProgressBar(frac, ImVec2(-1.0f, 14.0f), "");
        if (m->job_error[0]) {
            ImGui::Dummy(ImVec2(0, 8));
            ImGui::PushStyleColor(ImGuiCol_Text, ui_col(th.warn));
            ImGui::TextWrapped("%s", m->job_error);
            ImGui::PopStyleColor();
        }
        ImGui::EndPopup();
    }
    if (m->prepare_running && !ImGui::IsPopupOpen("Setup progress")) ImGui::OpenPopup("Setup progress");
}
