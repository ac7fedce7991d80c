// The "First-run setup" modal: the prepare poll, the progress modal while a
// job runs, the in-wizard browser, and the build-tools step.
#include "launcher/ui/launcher_setup_wizard.h"

#include <cfloat>
#include <cstdio>

#include "launcher/model/launcher_jobs.h"
#include "launcher/model/launcher_launch.h"
#include "launcher/model/launcher_launch_pending.h"
#include "launcher/ui/imgui_compat.h"
#include "launcher/ui/launcher_panels.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/ui_items.h"

namespace {

// The portable toolchain project: its repository and its releases.
const char kToolchainRepoName[] = "quorrel-toolchains";
const char kToolchainRepoUrl[] = "https://github.com/quorrel/quorrel-toolchains";
const char kToolchainReleasesUrl[] = "https://github.com/quorrel/quorrel-toolchains/releases";

// Reset at the start of each draw_setup_wizard_modal call, with only polls carried over, so a
// field that the frame's path doesn't set reads as its default.
SetupWizardView g_view;

void space(float h) {
    ImGui::Dummy(ImVec2(0.0f, h));
}

// A null or empty path leaves the earlier choice alone. A real one also clears job_error, so
// setup_messages stops showing the last failure beside the new zip.
void zip_done(LauncherModel* m, const char* path) {
    if (!m || !path || !*path) return;
    setup_copy_cut(m->toolchain_zip_path, sizeof m->toolchain_zip_path, path);
    m->job_error[0] = '\0';
}

void request_zip(LauncherModel* m) {
    PickRequest r;
    r.kind = 0;
    r.title = "Select cmake-clang-v1 toolchain zip";
    r.patterns = {"*.zip"};
    r.filter_label = "Toolchain zip archives";
    if (m->toolchain_zip_path[0]) r.start_path = m->toolchain_zip_path;
    // This flag makes draw_setup_wizard_modal draw the browser inside its own popup, in place of
    // the current step. The callback below holds the bare model pointer, so the model must outlive
    // the pick.
    r.in_wizard = true;
    r.on_done = [m](const char* path) { zip_done(m, path); };
    ui_pick(m, std::move(r));
}

void offline_block(LauncherModel* m, const LauncherTheme& th) {
    space(8);
    ImGui::TextUnformatted("Toolchain zip");
    ui_text_wrapped_in(th.text_muted,
                       "Choose a cmake-clang-v1-*.zip downloaded from the toolchain project's releases.");
    ui_text_link("Open quorrel-toolchains releases", kToolchainReleasesUrl);
    space(4);
    const bool set = m->toolchain_zip_path[0] != '\0';
    ui_text_in(set ? th.good : th.warn, set ? "OK" : "Needed");
    ImGui::SameLine();
    char shown[512];
    elide_left(set ? m->toolchain_zip_path : "(none selected)", 320.0f, shown, sizeof shown);
    ui_text_in(set ? th.text : th.text_muted, shown);
    ImGui::SameLine();
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(12, 6));
    const bool browse = ImGui::Button("Browse zip\xE2\x80\xA6##tc", ImVec2(128, 32));
    ImGui::PopStyleVar();
    ui_note_item("setup.zip_browse");
    if (browse) request_zip(m);
}

// True when the step handed over to the toolchain job.
bool toolchain_step(LauncherModel* m, const LauncherTheme& th) {
    // A skipped update falls back to the plain "Build tools" wording. The flag selects texts,
    // colours, button labels and whether the skip button exists.
    const bool update = m->toolchain_installed && m->toolchain_update_available && !m->toolchain_update_skipped;
    g_view.update_variant = update;
    const char* title = setup_title_of(m);
    ui_text_in(th.accent, update ? "Toolchain update" : "Build tools");
    char text[512];
    // Both formats take the title as their only argument, so either can be chosen at run time.
    snprintf(text, sizeof text,
             update ? "%s found a newer portable cmake/clang pack. Update now (recommended), keep your current "
                      "install for this session, or install from an offline zip."
                    : "%s builds game sources on your machine. Install the portable cmake/clang pack "
                      "(cmake-clang-v1), or provide a matching zip for offline setup.",
             title);
    ui_text_wrapped_in(th.text_muted, text);
    space(12);
    ImGui::TextUnformatted("1. Portable toolchain");
    ui_text_wrapped_in(th.text_muted,
            "Automatic download pulls the latest cmake-clang-v1 release and caches it for reuse across titles (no "
            "per-game version pin). Uncheck to browse a local zip instead (for offline machines, grab a release "
            "asset from the repo below).");
    // Without an update the line appears as soon as either version is known, and a dash stands in
    // for the other: with "1.2" installed and no latest, it reads "Installed: 1.2   Latest: —".
    g_view.version_line = update || m->toolchain_installed_version[0] || m->toolchain_latest_version[0];
    if (g_view.version_line) {
        space(4);
        const char* none = "\xE2\x80\x94";
        snprintf(text, sizeof text, "Installed: %s   Latest: %s",
                 m->toolchain_installed_version[0] ? m->toolchain_installed_version : none,
                 m->toolchain_latest_version[0] ? m->toolchain_latest_version : none);
        g_view.version_text = text;
        ui_text_in(update ? th.warn : th.good, text);
    }
    space(4);
    ui_text_in(th.text_muted, "Source / manual download:");
    ImGui::SameLine();
    ui_text_link(kToolchainRepoName, kToolchainRepoUrl);
    space(6);
    bool autodl = m->toolchain_auto_download != 0;
    if (ImGui::Checkbox(update ? "Download toolchain update##tc" : "Download latest portable toolchain##tc", &autodl)) {
        m->toolchain_auto_download = autodl ? 1 : 0;
        // Only ticking the box clears the error; unticking leaves it on show.
        if (autodl) m->job_error[0] = '\0';
    }
    ui_note_item("setup.auto_download");
    // Reads the model after the checkbox has written to it, so the zip block appears in the same
    // frame in which the box is unticked.
    if (!m->toolchain_auto_download) offline_block(m, th);
    setup_messages(m, th);
    space(14);

    // Asked after the checkbox has been handled, so Next follows this frame's choice and not the
    // previous one's.
    const bool can = launcher_model_can_advance_toolchain(m) != 0;
    g_view.next_enabled = can;
    ImGui::BeginDisabled(!can);
    const bool next = ImGui::Button(update ? "Update##tc_next" : "Next##tc_next", ImVec2(140, 34));
    ImGui::EndDisabled();
    ui_note_item("setup.next");
    if (!can) ui_item_tooltip(UI_DELAY_SHORT, "Enable automatic download or select a toolchain zip");
    bool skip = false;
    if (update) {
        ImGui::SameLine();
        skip = ImGui::Button("Skip for now##tc_skip", ImVec2(140, 34));
        ui_note_item("setup.skip");
        ui_item_tooltip(UI_DELAY_SHORT, "Keep the installed toolchain for this session.");
    }
    ImGui::SameLine();
    const bool quit = ImGui::Button("Quit", ImVec2(100, 34));
    ui_note_item("setup.quit");
    if (quit) m->exit_request = 2;
    if (skip) launcher_model_skip_toolchain_update(m);
    if (next) {
        launcher_model_start_ensure_toolchain(m);
        // The start call alone doesn't mean a job exists. Unless prepare_running is set, the step
        // returns false, the popup stays open and the caller goes on to end it as usual.
        if (m->prepare_running) return true;
    }
    return false;
}

// Must be called inside the open popup: CloseCurrentPopup acts on the popup being drawn, so it
// comes before EndPopup. The progress modal is drawn after both, outside the old popup. The caller
// must then return without ending the popup again.
void hand_over(LauncherModel* m, const LauncherTheme& th) {
    ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
    g_view.step = 3;
    draw_setup_progress_modal(m, th);
}

} // namespace

const SetupWizardView& setup_wizard_view() {
    return g_view;
}

// Lets drawing code outside this file record its part of the frame. What it writes lasts until the
// next draw_setup_wizard_modal call resets the view.
SetupWizardView& setup_wizard_view_mut() {
    return g_view;
}

void setup_messages(const LauncherModel* m, const LauncherTheme& th) {
    if (m->job_status[0]) {
        space(8);
        ui_text_wrapped_in(th.good, m->job_status);
    }
    if (m->job_error[0]) {
        space(6);
        ui_text_wrapped_in(th.warn, m->job_error);
    }
}

// One frame runs in this order: reset the view, poll the job, then draw exactly one of progress,
// browser, build tools or media. A null model still resets the view, so step reads 0.
void draw_setup_wizard_modal(LauncherModel* m, const LauncherTheme& th) {
    const int polls = g_view.polls;
    g_view = SetupWizardView{};
    g_view.polls = polls;
    if (!m) return;
    // A running job passes even when setup is not active, so its progress is still polled and
    // drawn.
    if (!(m->setup_mode && m->setup_active) && !m->prepare_running) return;
    // The poll comes before prepare_running is tested, so a job that ends in this poll gives way
    // to the wizard's steps in the same frame.
    launcher_model_poll_prepare_disc(m);
    ++g_view.polls;
    if (m->prepare_running) {
        g_view.step = 3;
        draw_setup_progress_modal(m, th);
        return;
    }
    // Reached without active setup when a job started elsewhere has just ended; there is no wizard
    // to go back to.
    if (!m->setup_active) return;

    const char* popup = "First-run setup";
    ImGui::OpenPopup(popup);
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    const bool browsing = g_picker.open && g_picker.in_wizard;
    ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x * 0.5f, vp->Pos.y + vp->Size.y * 0.5f), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(browsing ? 720.0f : 640.0f, 0.0f), ImGuiCond_Always);
    // The height follows the content but stops at 92% of the work area: 920 for a work height of
    // 1000.
    ImGui::SetNextWindowSizeConstraints(ImVec2(520, 0), ImVec2(FLT_MAX, 0.92f * vp->WorkSize.y));
    // ImGui wants EndPopup only after a true result, so this early return must not call it.
    if (!ImGui::BeginPopupModal(popup, nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_AlwaysAutoResize)) return;
    if (browsing) {
        g_view.step = 4;
        draw_builtin_rom_picker_contents(m, th, false);
        ImGui::EndPopup();
        return;
    }
    if (m->toolchain_step && !m->toolchain_ready) {
        g_view.step = 1;
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x);
        const bool handed = toolchain_step(m, th);
        // Popped before the hand-over is acted on, because hand_over ends the popup and the wrap
        // position has to be popped in the window that pushed it.
        ImGui::PopTextWrapPos();
        if (handed) {
            hand_over(m, th);
            return;
        }
    } else {
        g_view.step = 2;
        // True means the media step has already closed and ended the popup; falling through would
        // call EndPopup a second time.
        if (draw_setup_media_step(m, th)) return;
    }
    ImGui::EndPopup();
    // Outside the popup's scope, so the name means the same popup as above.
    if (m->setup_active && !ImGui::IsPopupOpen(popup)) ImGui::OpenPopup(popup);
}
