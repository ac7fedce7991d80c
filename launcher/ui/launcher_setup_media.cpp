// The setup wizard's media step: header, BIOS block, the disc set or the
// single image, the generate/convert step, messages and the button row.
#include <cstdio>
#include <cstring>

#include "launcher/model/launcher_bios.h"
#include "launcher/model/launcher_discs.h"
#include "launcher/model/launcher_jobs.h"
#include "launcher/model/launcher_launch.h"
#include "launcher/ui/imgui_compat.h"
#include "launcher/ui/launcher_panels.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/launcher_settings_page.h"
#include "launcher/ui/launcher_setup_wizard.h"
#include "launcher/ui/launcher_verdict.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/ui_items.h"

namespace {

// Draws one frame of the wizard's media step inside a popup the caller has already begun.
// draw_setup_media_step stacks the blocks from top to bottom, numbering the image and generate
// headings through one step value. The blocks write what they show into the shared
// SetupWizardView, while settings, job state and messages live in LauncherModel. Clicks are mostly
// kept in local flags and acted on after the widgets are drawn, either as model calls or as file
// picks that report back through a callback. Once a prepare job runs or setup finishes,
// close_popup ends the popup and the step returns true.
const char kRedumperUrl[] = "https://github.com/superg/redumper";
const char* const kDiscPatterns[6] = {"*.cue", "*.bin", "*.img", "*.iso", "*.car", "*.chd"};

void space(float h) {
    ImGui::Dummy(ImVec2(0.0f, h));
}

void elided(const RezColor& c, const char* text, float width) {
    // Holds the shortened copy; the caller's full string is left as it is.
    char shown[1100];
    elide_left(text, width, shown, sizeof shown);
    ui_text_in(c, shown);
}

void header(const LauncherTheme& th, const SetupHeader& h) {
    ui_text_in(th.accent, h.title.c_str());
    ui_text_wrapped_in(th.text_muted, h.note.c_str());
    space(10);
}

void bios_block(LauncherModel* m, const LauncherTheme& th, SetupWording w) {
    // True when the model offers a bundled BIOS. It affects the texts, and together with the PSX
    // wording it decides whether the OpenBIOS button appears.
    const bool own = launcher_model_bundled_bios_offered(m) != 0;
    const SetupBiosTexts t = setup_bios_texts(w, own);
    setup_wizard_view_mut().bios_heading = t.heading;
    ImGui::TextUnformatted(t.heading);
    ui_text_wrapped_in(th.text_muted, t.hint);
    ui_text_in(m->bios_ok ? th.good : th.warn, m->bios_ok ? "OK" : "Needed");
    ImGui::SameLine();
    const bool set = m->settings.bios_path[0] != '\0';
    elided(set ? th.text : th.text_muted, set ? m->settings.bios_path : t.placeholder, 300.0f);
    ImGui::SameLine();
    // The larger padding covers both buttons, so the matching pop comes only after the optional
    // second one.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(12, 6));
    const bool browse = ImGui::Button("Browse BIOS##setup", ImVec2(120, 32));
    ui_note_item("setup.bios_browse");
    bool openbios = false;
    if (w == SETUP_PSX && own) {
        ImGui::SameLine();
        // Without a stored BIOS path there is nothing to switch away from, so the button is greyed
        // out and the tooltip says OpenBIOS is already selected.
        ImGui::BeginDisabled(!set);
        openbios = ImGui::Button("Use OpenBIOS##setup", ImVec2(128, 32));
        ImGui::EndDisabled();
        ui_item_tooltip(UI_DELAY_SHORT,
                        set ? "Switch to bundled OpenBIOS (no rebuild)." : "OpenBIOS is already selected.");
    }
    ImGui::PopStyleVar();
    if (m->bios_missing_detail[0])
        ui_text_wrapped_in(m->bios_warning || m->bios_needs_build ? th.warn : th.text_muted, m->bios_missing_detail);
    space(12);
    // Both clicks are handled after the last widget, so the whole block is drawn from the same
    // BIOS state.
    if (browse) request_bios_picker(m, t.pick_title, true);
    if (openbios) launcher_model_request_bios_path(m, "");
}

void disc_set_block(LauncherModel* m, const LauncherTheme& th, int step) {
    SetupWizardView& v = setup_wizard_view_mut();
    const int count = launcher_model_disc_count(m);
    const int ready = launcher_model_discs_ready_count(m);
    char text[160];
    snprintf(text, sizeof text, "%d. Disc images (%d)", step, count);
    v.images_heading = text;
    ImGui::TextUnformatted(text);
    snprintf(text, sizeof text, "%d of %d located", ready, count);
    v.located = text;
    // Warn colour holds until every disc is found: 2 of 3 located is a warning, 3 of 3 is good.
    v.located_warn = ready < count;
    ui_text_in(ready < count ? th.warn : th.good, text);
    ImGui::SameLine();
    ui_text_in(th.text_muted, "- all discs are required.");
    ImGui::SameLine();
    ui_text_in(th.text_muted, "(?)");
    if (ui_item_tooltip_due(UI_DELAY_SHORT)) {
        ImGui::BeginTooltip();
        ImGui::PushTextWrapPos(ImGui::GetFontSize() * 32.0f);
        ImGui::TextUnformatted(
            "kestrune games need a .cue + .bin dump of the disc, a .chd compressed dump or an official re-release "
            "image (.car). A single-track .bin or .iso cannot be converted to multitrack. Redump-style dumps are the "
            "usual source; you can make one from your own disc with redumper. Always point Generate at the .cue "
            "when one exists.");
        ImGui::PopTextWrapPos();
        ImGui::EndTooltip();
    }
    const ImGuiStyle& st = ImGui::GetStyle();
    // Tall enough for one framed row per disc plus the padding above and below, because the child
    // shows no scrollbar. With a padding of 8, rows of 27 and 3 discs this gives 16 + 81 = 97.
    const float h = 2.0f * st.WindowPadding.y + count * ImGui::GetFrameHeightWithSpacing();
    int browse = -1;
    if (begin_container("##setup_discs", ImVec2(0.0f, h), true, ImGuiWindowFlags_NoScrollbar)) {
        // The second bound keeps j below LAUNCHER_MAX_DISCS, since j also indexes the view's
        // per-disc entries.
        for (int j = 0; j < count && j < LAUNCHER_MAX_DISCS; ++j) {
            // Each row has a button labelled "Browse"; the pushed index gives each one its own
            // ImGui ID, without which the rows would clash.
            ImGui::PushID(j);
            ImGui::AlignTextToFramePadding();
            ui_text_in(th.text, launcher_model_disc_label(m, j));
            ImGui::SameLine(72.0f);
            // Width left for the name after reserving the 88 wide button and a gap of 12: with 400
            // available the text gets 300.
            const float col = ImGui::GetContentRegionAvail().x - 88.0f - 12.0f;
            const char* suggested = launcher_model_disc_suggested_name(m, j);
            char shown[1100];
            // A located disc shows its path, a missing one with a suggested name shows that name
            // muted, and otherwise the row reads "(not selected)". The first two are shortened to
            // the column, so their tooltips carry the full text.
            if (launcher_model_disc_ready(m, j)) {
                const char* path = launcher_model_disc_path(m, j);
                elide_left(path, col, shown, sizeof shown);
                ui_text_in(th.text, shown);
                ui_item_tooltip(UI_DELAY_SHORT, path);
                v.disc_text[j] = shown;
                v.disc_tooltip[j] = path;
            } else if (suggested && *suggested) {
                elide_left(suggested, col, shown, sizeof shown);
                ui_text_in(th.text_muted, shown);
                char tip[1100];
                snprintf(tip, sizeof tip, "Look for a file named:\n%s", suggested);
                ui_item_tooltip(UI_DELAY_SHORT, tip);
                v.disc_text[j] = shown;
                v.disc_tooltip[j] = tip;
            } else {
                ui_text_in(th.text_muted, "(not selected)");
                v.disc_text[j] = "(not selected)";
            }
            ImGui::SameLine();
            const float avail = ImGui::GetContentRegionAvail().x;
            // Pushes the button to the right edge: with 150 left the cursor moves by 62. When 88
            // or less remains, the button simply follows the text.
            if (avail > 88.0f) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + avail - 88.0f);
            // Only the row index is kept here; the pick is made after the child has ended and the
            // row's ID is popped. The value stays -1 when no row was clicked.
            if (ImGui::Button("Browse", ImVec2(88, 0))) browse = j;
            char name[32];
            snprintf(name, sizeof name, "setup.disc_browse.%d", j);
            ui_note_item(name);
            ImGui::PopID();
        }
    }
    // Called outside the if, because ImGui wants a begun child ended even when its contents are
    // skipped.
    ImGui::EndChild();
    // The search starts from a disc already located and needs something left to find. With 3 discs
    // it is enabled at 1 or 2 ready, and disabled at 0 or 3.
    const bool can_find = ready >= 1 && ready < count;
    v.find_enabled = can_find;
    ImGui::BeginDisabled(!can_find);
    const bool find = ImGui::Button("Find other discs", ImVec2(150, 28));
    ImGui::EndDisabled();
    ui_note_item("setup.find_discs");
    // Only the case with no disc gets an explanation; when all are located the button is just
    // disabled.
    if (ready == 0) {
        v.find_tooltip = "Pick one disc first, then this looks for the rest.";
        ui_item_tooltip(UI_DELAY_SHORT, v.find_tooltip.c_str());
    }
    if (browse >= 0) {
        char title[96];
        setup_format_cut(title, sizeof title, "Select %s (.cue/.bin/.car/.chd)", launcher_model_disc_label(m, browse));
        PickRequest r =
            rom_pick_request(m, title, kDiscPatterns, 6, "Disc image (.cue .bin .img .iso .car .chd)", true);
        // The row index is captured by value because the callback can run after this function has
        // returned. The model is captured as a pointer and must outlive the pick. A null or empty
        // path leaves the disc slot unchanged.
        r.on_done = [m, browse](const char* path) {
            if (path && *path) launcher_model_set_disc_path(m, browse, path);
        };
        ui_pick(m, std::move(r));
    }
    if (find) {
        // The outcome goes into job_status whether or not anything was found, so the click always
        // leaves a message.
        const int found = launcher_model_autofill_sibling_discs(m);
        if (found > 0)
            snprintf(m->job_status, sizeof m->job_status, "Located %d more disc image(s).", found);
        else
            snprintf(m->job_status, sizeof m->job_status, "%s",
                     "No sibling disc images found next to the one you picked -- browse for them.");
    }
}

void image_block(LauncherModel* m, const LauncherTheme& th, SetupWording w, int step) {
    SetupWizardView& v = setup_wizard_view_mut();
    const char* noun = setup_noun_of(m);
    char text[192];
    snprintf(text, sizeof text, "%d. %s image", step, noun);
    v.images_heading = text;
    ImGui::TextUnformatted(text);
    // Only the hint text depends on the wording, apart from the redumper link, which belongs to
    // the PSX case. Wordings without a case of their own get the generic ROM hint.
    switch (w) {
    case SETUP_PSX:
        ui_text_wrapped_in(th.text_muted,
                "kestrune games need a .cue + .bin dump of the disc, a .chd compressed dump or an official "
                "re-release image (.car). The number of tracks matters: multitrack discs are usually Redump-style "
                "dumps, which you can make from your own disc with redumper. A single-track .bin or .iso cannot be "
                "converted to multitrack.");
        ui_text_link("Open redumper", kRedumperUrl);
        break;
    case SETUP_GBA: ui_text_wrapped_in(th.text_muted, "Select your verified Game Boy Advance ROM (.gba)."); break;
    case SETUP_SNES: ui_text_wrapped_in(th.text_muted, "Select your Super Nintendo ROM (.sfc / .smc)."); break;
    default: ui_text_wrapped_in(th.text_muted, "Select your game ROM file."); break;
    }
    // A missing profile counts as one that does not verify.
    const bool verifies = m->profile && m->profile->verify_media == 1;
    // An image is still needed when none is chosen, when its size text is the "--" placeholder, or
    // when a verifying profile has check status 0 or 3. A chosen image with a real size and status
    // 0 is thus "Needed" under a verifying profile but "OK" under any other.
    const bool needed = !m->image_chosen || strcmp(m->image_size_text, "--") == 0 ||
                        (verifies && (m->disc_check.status == 0 || m->disc_check.status == 3));
    v.image_needed = needed;
    ui_text_in(needed ? th.warn : th.good, needed ? "Needed" : "OK");
    ImGui::SameLine();
    elided(th.text, m->image_chosen && m->image_path[0] ? m->image_path : "(none selected)", 360.0f);
    ImGui::SameLine();
    char label[48];
    setup_format_cut(label, sizeof label, "Browse %s##setup", noun);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(12, 6));
    const bool browse = ImGui::Button(label, ImVec2(128, 32));
    ImGui::PopStyleVar();
    ui_note_item("setup.image_browse");
    if (verifies) draw_verdict_block(m, th, ImGui::GetContentRegionAvail().x, true, false);
    // Stays null for other wordings or without a chosen image, which skips the warning below. The
    // warning is advice only and does not change the needed state.
    const char* ext = w == SETUP_PSX && m->image_chosen ? setup_track_extension(m->image_path) : nullptr;
    if (ext) {
        char warn[256];
        snprintf(warn, sizeof warn,
                 "You picked a track image (%s). Prefer the matching .cue in the same folder so multitrack discs are "
                 "handled correctly.",
                 ext);
        v.track_warning = warn;
        ui_text_wrapped_in(th.warn, warn);
    }
    if (browse) {
        char title[96];
        if (w == SETUP_PSX) setup_format_cut(title, sizeof title, "Select %s (.cue/.bin/.car/.chd)", noun);
        else setup_format_cut(title, sizeof title, "Select %s", noun);
        request_image_picker(m, title, true);
    }
}

void generate_step(LauncherModel* m, const LauncherTheme& th, SetupWording w, int step) {
    SetupWizardView& v = setup_wizard_view_mut();
    space(12);
    char title[128];
    const bool psx = w == SETUP_PSX;
    // Title, note and button label follow the same rule: a non-empty text set in the model wins,
    // otherwise the default depends on whether the wording is PSX.
    if (m->setup_generate_title && *m->setup_generate_title)
        setup_format_cut(title, sizeof title, "%d. %s", step, m->setup_generate_title);
    else
        snprintf(title, sizeof title, psx ? "%d. Generate from disc" : "%d. Convert raw dump (optional)", step);
    v.generate_title = title;
    ui_text_in(th.accent, title);
    const char* note = m->setup_generate_note && *m->setup_generate_note ? m->setup_generate_note
                       : psx ? "Uses the selected disc image (.cue + track .bin files, or a single-file .bin/.car) "
                               "with the local SDK, then verifies digests against the game identity. Always point "
                               "Generate at the .cue when one exists."
                             : "If your disc image is a raw dump that this game cannot boot directly, convert it "
                               "here. Output is written next to the game.";
    ui_text_wrapped_in(th.text_muted, note);
    // Between the model's own label and the wording default sits one more case: when a build
    // follows the preparation and rebuild_game is set, the label mentions the rebuild.
    const char* label = m->setup_generate_button && *m->setup_generate_button ? m->setup_generate_button
                        : m->build_after_prepare && m->rebuild_game       ? "Generate & rebuild\xE2\x80\xA6"
                        : psx                                              ? "Prepare disc\xE2\x80\xA6"
                                                                           : "Convert raw dump\xE2\x80\xA6";
    v.generate_shown = true;
    // Two modes: with this flag the job uses the image chosen above, otherwise the click opens a
    // picker for a separate source file.
    if (m->setup_generate_from_image) {
        const bool blocks = launcher_model_setup_bios_blocks_generate(m) != 0;
        // Needs a chosen image with a path and a real size text, and no BIOS requirement in the
        // way. While this is false the button is disabled and cannot start the job.
        const bool enabled =
            m->image_chosen && m->image_path[0] && strcmp(m->image_size_text, "--") != 0 && !blocks;
        v.generate_enabled = enabled;
        ImGui::BeginDisabled(!enabled);
        const bool go = ImGui::Button(label, ImVec2(240, 32));
        ImGui::EndDisabled();
        ui_note_item("setup.generate");
        if (!enabled) {
            char tip[96];
            // The BIOS reason comes first, so a user lacking both BIOS and image is told about the
            // BIOS.
            if (blocks) snprintf(tip, sizeof tip, "%s", "Select a PlayStation BIOS first");
            else setup_format_cut(tip, sizeof tip, "Select a verified %s first", setup_noun_of(m));
            ui_item_tooltip(UI_DELAY_SHORT, tip);
        }
        if (go) launcher_model_start_prepare_disc(m, m->image_path);
        return;
    }
    // This mode needs no earlier selection, since the file is asked for after the click.
    v.generate_enabled = true;
    const bool go = ImGui::Button(label, ImVec2(240, 32));
    ui_note_item("setup.generate");
    if (!go) return;
    PickRequest r;
    r.kind = 0;
    r.in_wizard = true;
    if (psx) {
        r.title = "Select disc (.cue/.bin/.car)";
        r.patterns = {"*.cue", "*.bin", "*.car"};
        r.filter_label = "PlayStation disc (.cue/.bin/.car)";
    } else {
        r.title = "Select raw disc dump to convert";
        // The last pattern admits any file name, unlike the PSX list, which is limited to three
        // extensions.
        r.patterns = {"*.cue", "*.iso", "*.bin", "*.img", "*.car", "*.chd", "*.*"};
        r.filter_label = "Disc dump";
    }
    // Runs when the pick completes, possibly in a later frame, so it captures only the model
    // pointer and nothing local.
    r.on_done = [m](const char* path) { pick_done_prepare_disc(m, path); };
    ui_pick(m, std::move(r));
}

// Closes and ends the popup; the progress modal follows when a job runs.
bool close_popup(LauncherModel* m, const LauncherTheme& th) {
    // CloseCurrentPopup has to run while the popup is still being drawn, so it precedes EndPopup.
    // The progress modal is drawn after both, outside the ended popup. The result is always true
    // so that callers can return it directly.
    ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
    if (m->prepare_running) {
        setup_wizard_view_mut().step = 3;
        draw_setup_progress_modal(m, th);
    }
    return true;
}

// The button row; true when setup finished (the popup was closed).
bool button_row(LauncherModel* m, bool regen, bool confirm) {
    SetupWizardView& v = setup_wizard_view_mut();
    const char* noun = setup_noun_of(m);
    // Clicks are collected first and applied after the whole row is drawn, so a state change
    // cannot alter the row halfway through.
    bool back = false, regen_go = false, openbios = false, finish = false, quit = false;
    if (m->toolchain_step) {
        back = ImGui::Button("Back", ImVec2(100, 34));
        ui_note_item("setup.back");
        ImGui::SameLine();
    }
    const bool own = launcher_model_bundled_bios_offered(m) != 0;
    const char* console = m->profile ? m->profile->console_id : nullptr;
    // A finished preparation on these two consoles skips the automatic finish below and shows the
    // continue button instead. A null console id is possible here when there is no profile.
    const bool gc_done =
        m->prepare_done && (launcher_console_is_gamecube(console) || launcher_console_is_wii(console));
    if (regen) {
        v.regen_row = true;
        const char* label =
            launcher_model_bios_prepare_available(m) ? launcher_model_bios_prepare_button(m) : "Generate & rebuild";
        // A non-null text both disables the button and serves as its tooltip; null means
        // regeneration may start.
        const char* blocker = launcher_model_setup_bios_regen_blocker(m);
        ImGui::BeginDisabled(blocker != nullptr);
        regen_go = ImGui::Button(label, ImVec2(220, 34));
        ImGui::EndDisabled();
        ui_note_item("setup.regen");
        if (blocker) ui_item_tooltip(UI_DELAY_SHORT, blocker);
        if (own) {
            ImGui::SameLine();
            openbios = ImGui::Button("Use OpenBIOS", ImVec2(130, 34));
            ui_note_item("setup.openbios");
            ui_item_tooltip(UI_DELAY_SHORT, "Play now with the bundled OpenBIOS (no rebuild).");
        }
        ImGui::SameLine();
    } else if (m->prepare_required && !gc_done) {
        // Setup ends by itself once everything is ready.
        if (launcher_model_can_finish_setup(m) && m->exit_request != 3) finish = true;
    } else {
        char label[64];
        // Outside confirm-only mode the label is fixed. In that mode it names what is being
        // confirmed: with the noun "disc" it reads "Confirm BIOS and disc" if a BIOS is used, else
        // "Confirm disc".
        if (!confirm) setup_copy_cut(label, sizeof label, "Continue to launcher");
        else if (m->bios_used) setup_format_cut(label, sizeof label, "Confirm BIOS and %s", noun);
        else setup_format_cut(label, sizeof label, "Confirm %s", noun);
        const bool can = launcher_model_can_finish_setup(m) != 0;
        v.continue_shown = true;
        v.continue_enabled = can;
        v.continue_label = label;
        ImGui::BeginDisabled(!can);
        finish = ImGui::Button(label, ImVec2(220, 34));
        ImGui::EndDisabled();
        ui_note_item("setup.continue");
        if (!can) {
            v.continue_tooltip = setup_continue_blocker(m);
            ui_item_tooltip(UI_DELAY_SHORT, v.continue_tooltip.c_str());
        }
        ImGui::SameLine();
    }
    quit = ImGui::Button("Quit", ImVec2(100, 34));
    ui_note_item("setup.quit");
    // Must follow the Quit button, because the scroll target is the position of the last item; 1.0
    // aligns it with the bottom of the visible area.
    if (launcher_model_setup_error_reveal(m)) ImGui::SetScrollHereY(1.0f);

    if (quit) m->exit_request = 2;
    // Clears the toolchain flags together with both job texts, so that messages from this step do
    // not linger. The popup stays open.
    if (back) {
        m->toolchain_ready = 0;
        m->toolchain_update_skipped = 0;
        m->job_error[0] = m->job_status[0] = '\0';
    }
    if (openbios) launcher_model_request_bios_path(m, "");
    // If this starts a job, the caller notices through prepare_running and closes the popup; this
    // function itself still returns false.
    if (regen_go) launcher_model_setup_start_bios_regen(m);
    if (finish) {
        launcher_model_finish_setup(m);
        // Finishing may leave setup active; the row then reports false and the wizard stays open.
        if (!m->setup_active) return true;
    }
    return false;
}

} // namespace

// Must be called inside an open popup. On true the popup has already been closed and ended, so the
// caller must not end it again; on false it is still open and remains the caller's to end.
bool draw_setup_media_step(LauncherModel* m, const LauncherTheme& th) {
    SetupWizardView& v = setup_wizard_view_mut();
    const SetupHeader h = setup_header(m);
    const SetupWording w = setup_wording(m->system_name);
    const bool confirm = launcher_model_setup_media_confirm_only(m) != 0;
    v.header_title = h.title;
    // The wrap position is a window-local x, hence cursor plus available width: 8 + 560 wraps at
    // 568. It must be popped before any close_popup call, as that ends the window it belongs to.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x);
    header(th, h);
    if (m->bios_used) bios_block(m, th, w);
    const int step = setup_images_step(m);
    // A count of 0 or 1 uses the single-image block.
    if (launcher_model_disc_count(m) > 1) disc_set_block(m, th, step);
    else image_block(m, th, w, step);
    // Takes the number after the images step and is left out when the media only needs confirming.
    if (!confirm && (m->prepare_disc || m->prepare_disc_progress)) generate_step(m, th, w, step + 1);
    ImGui::PopTextWrapPos();
    // Covers a job that is already running or was just started by the generate step; messages and
    // buttons are then skipped for this frame.
    if (m->prepare_running) return close_popup(m, th);
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x);
    setup_messages(m, th);
    ImGui::PopTextWrapPos();
    space(14);
    if (button_row(m, h.regen, confirm)) return close_popup(m, th);
    // Checked again because the button row can start a regeneration job without reporting that
    // setup finished.
    if (m->prepare_running) return close_popup(m, th);
    return false;
}
