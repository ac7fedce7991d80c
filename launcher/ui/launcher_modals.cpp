// The launcher's own confirmation modals. Each opens while its request flag
// is set and calls one model operation per button.
#include <cstdio>
#include <cstring>

#include "launcher/model/launcher_bios.h"
#include "launcher/model/launcher_capture.h"
#include "launcher/model/launcher_cards.h"
#include "launcher/model/launcher_content.h"
#include "launcher/model/launcher_display.h"
#include "launcher/model/launcher_jobs.h"
#include "launcher/model/launcher_launch.h"
#include "launcher/model/launcher_rom_select.h"
#include "launcher/model/launcher_saves.h"
#include "launcher/model/launcher_services.h"
#include "launcher/ui/launcher_panels.h"
#include "launcher/ui/ui_items.h"

namespace {

// Draws the launcher's confirmation popups, one function per title, all reached through
// launcher_modal, which first stores the theme here for them to read. Each function passes its
// request flag from the model to begin_modal, which reopens the popup on every frame the flag is
// set, so a popup goes away for good only once that flag is cleared. The BIOS, PGO and FMV timing
// popups close themselves on a frame where they find the flag cleared, while the others close from
// their buttons. When begin_modal returns true the function must reach EndPopup on every path.
const LauncherTheme* s_th;

// Opens the popup while `flag` is set, centred when it appears.
bool begin_modal(const char* title, bool flag, bool* p_open = nullptr, ImGuiWindowFlags extra = 0) {
    // Runs each frame while the flag is set, so CloseCurrentPopup alone does not end a modal: the
    // next frame would open it again.
    if (flag) ImGui::OpenPopup(title);
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    // The pivot of 0.5, 0.5 puts the window's middle on the viewport's middle: at 640, 360 for a
    // 1280 by 720 viewport at the origin. The position is applied on appearing only, so the user
    // can move the popup afterwards.
    ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x * 0.5f, vp->Pos.y + vp->Size.y * 0.5f),
                            ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    return ImGui::BeginPopupModal(title, p_open, ImGuiWindowFlags_AlwaysAutoResize | extra);
}

// `wrap` as PushTextWrapPos takes it; by default one line. A popup's first
// frame is narrow: text wrapped at its edge would size it too tall.
void wrapped(const char* text, float wrap) {
    // The wrap position is a stack, so push and pop must pair. TextUnformatted does no format
    // parsing, so a path with a percent sign is shown as it is.
    ImGui::PushTextWrapPos(wrap);
    ImGui::TextUnformatted(text);
    ImGui::PopTextWrapPos();
}

bool named_button(const char* item, const char* label, const ImVec2& size) {
    // The name is noted straight after the button, pressed or not, while the button is still
    // ImGui's last item. `item` is a fixed name that does not change with the translated label.
    const bool pressed = ImGui::Button(label, size);
    ui_note_item(item);
    return pressed;
}

void gap(float h) {
    // ImGui adds its normal item spacing around the dummy, so the visible gap is larger than `h`.
    ImGui::Dummy(ImVec2(0, h));
}

void custom_content(LauncherModel* m) {
    // A height of 0 leaves that axis to the auto-fit, so only the width is fixed.
    if (m->content_name_prompt) ImGui::SetNextWindowSize(ImVec2(520, 0));
    bool open = true;
    if (!begin_modal("Import custom content", m->content_name_prompt != 0, &open)) {
        // The title bar's close button sets `open` to false and makes begin_modal return false.
        // The request has to be withdrawn here, or the flag would open the popup again on the next
        // frame.
        if (!open) m->content_name_prompt = 0;
        return;
    }
    ImGui::TextUnformatted(launcher_i18n_text("Content name"));
    // Gives the focus to the name field below, on the first frame only; doing so every frame would
    // keep pulling it back from the buttons.
    if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
    ImGui::SetNextItemWidth(-1.0f);
    ImGui::InputText("##content_name", m->content_pending_name, sizeof m->content_pending_name);
    ui_text_wrapped_in(s_th->text_muted, m->content_pending_path, 0.0f);
    ImGui::TextUnformatted(launcher_i18n_text("This content will be checked before anything is installed."));
    // Import is blocked while the model is busy with custom content and while the name is empty. A
    // disabled button never reports a press, so the import call after the && is not reached.
    ImGui::BeginDisabled(launcher_model_custom_content_busy(m) || !m->content_pending_name[0]);
    if (named_button("content.import", launcher_i18n_text("Import"), ImVec2(120, 34)) &&
        launcher_model_custom_content_import(m, m->content_pending_type, m->content_pending_path,
                                             m->content_pending_name)) {
        // Reached only when the import call returned true. Otherwise the modal stays open with the
        // typed name, and content_message, if set, is shown below the buttons.
        m->content_name_prompt = 0;
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndDisabled();
    ImGui::SameLine();
    if (named_button("content.cancel", launcher_i18n_text("Cancel"), ImVec2(120, 34))) {
        m->content_name_prompt = 0;
        ImGui::CloseCurrentPopup();
    }
    if (m->content_message[0]) ui_text_wrapped_in(s_th->warn, m->content_message, 0.0f);
    ImGui::EndPopup();
}

// The three operations in which the BIOS modals differ, so bios_buttons can serve both. They are
// filled by position and share one type, so the compiler will not notice a swapped pair; none may
// be null, since the buttons call them unchecked.
struct BiosOps {
    void (*generate)(LauncherModel*);
    void (*use_openbios)(LauncherModel*);
    void (*cancel)(LauncherModel*);
};

void bios_cancel_then_openbios(LauncherModel* m) {
    // The pending switch is cancelled before the new request is made, so the cancel cannot touch
    // that request.
    launcher_model_bios_confirm_cancel(m);
    launcher_model_request_bios_path(m, "");
}

// The shared tail of the two BIOS modals: the detail line and the buttons.
void bios_buttons(LauncherModel* m, const BiosOps& ops, float wrap) {
    if (m->bios_missing_detail[0]) {
        gap(6);
        ui_text_wrapped_in(s_th->warn, m->bios_missing_detail, wrap);
    }
    gap(12);
    // When the model can prepare the BIOS itself, it also supplies the button text and the button
    // needs no disc. The other branch needs a chosen image with a path and at least one of the two
    // prepare callbacks.
    const bool prepare = launcher_model_bios_prepare_available(m) != 0;
    if (prepare) {
        if (named_button("bios.generate", launcher_model_bios_prepare_button(m), ImVec2(200, 32))) ops.generate(m);
    } else {
        const bool chosen = m->image_chosen && m->image_path[0];
        const bool cb = m->prepare_disc || m->prepare_disc_progress;
        ImGui::BeginDisabled(!(chosen && cb));
        if (named_button("bios.generate", "Generate & rebuild\xE2\x80\xA6", ImVec2(200, 32))) ops.generate(m);
        ImGui::EndDisabled();
        // Asked after EndDisabled but still about the button, the last item. Without
        // AllowWhenDisabled a disabled button does not count as hovered, and the reason would
        // never show.
        if (!(chosen && cb) && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
            // A missing callback is reported before a missing disc, because choosing a disc would
            // not enable the button in that case.
            if (!cb)
                ImGui::SetTooltip("Generate is unavailable (project/SDK not found).\nLaunch from Vescor Launcher, or "
                                  "run the game from its source tree (src/current).");
            else if (chosen) ImGui::SetTooltip("Generate is unavailable.");
            else ImGui::SetTooltip("Select a disc image first");
        }
    }
    // The same test picks the text in both modals, so the wording mentions OpenBIOS just when this
    // button is there.
    if (launcher_model_bundled_bios_offered(m)) {
        ImGui::SameLine();
        if (named_button("bios.openbios", "Use OpenBIOS", ImVec2(130, 32))) ops.use_openbios(m);
    }
    ImGui::SameLine();
    if (named_button("bios.cancel", launcher_i18n_text("Cancel"), ImVec2(100, 32))) ops.cancel(m);
}

void bios_switch(LauncherModel* m) {
    if (!begin_modal("Switch BIOS?", m->bios_confirm_open != 0)) return;
    // The buttons below do not close the popup. Once an operation has cleared the flag, this
    // closes it on the next frame; the rest is still drawn once, because EndPopup must be reached.
    if (!m->bios_confirm_open) ImGui::CloseCurrentPopup();
    const float wrap = 420.0f;
    // The tests run in the same order of preference as in bios_buttons, so the explanation matches
    // the buttons under it.
    if (launcher_model_bios_prepare_available(m)) wrapped(launcher_model_bios_prepare_note(m), wrap);
    else if (launcher_model_bundled_bios_offered(m))
        wrapped("This retail BIOS is not compiled into the current build yet. Generate & rebuild will emit its BIOS C "
                "and rebuild the game binary with your current disc and toolchain. OpenBIOS switches never need "
                "this \xE2\x80\x94 use Use OpenBIOS instead.",
                wrap);
    else
        wrapped("This retail BIOS is not compiled into the current build yet. Generate & rebuild will emit its BIOS C "
                "and rebuild the game binary with your current disc and toolchain.",
                wrap);
    gap(8);
    // Shows the path waiting for confirmation, not the one in the settings.
    if (!m->bios_pending_path[0]) {
        ui_text_wrapped_in(s_th->text_muted, "Selected: OpenBIOS", -1.0f);
    } else {
        ui_text_wrapped_in(s_th->text_muted, "Selected:", -1.0f);
        wrapped(m->bios_pending_path, wrap);
    }
    bios_buttons(m, {launcher_model_bios_confirm_accept, bios_cancel_then_openbios, launcher_model_bios_confirm_cancel},
                 wrap);
    ImGui::EndPopup();
}

void bios_play(LauncherModel* m) {
    if (!begin_modal("BIOS not ready to Play", m->bios_play_prompt != 0)) return;
    // Same closing rule as in bios_switch: the operations act on the model, and the popup follows
    // the flag.
    if (!m->bios_play_prompt) ImGui::CloseCurrentPopup();
    const float wrap = 440.0f;
    if (launcher_model_bios_prepare_available(m)) wrapped(launcher_model_bios_prepare_note(m), wrap);
    else if (launcher_model_bundled_bios_offered(m))
        wrapped("The selected retail BIOS is not compiled into this build. Generate & rebuild with it (same disc and "
                "toolchain), switch to OpenBIOS to Play without rebuilding, or cancel and keep the current selection.",
                wrap);
    else
        wrapped("The selected retail BIOS is not compiled into this build. Generate & rebuild with it (same disc and "
                "toolchain), or cancel and keep the current selection.",
                wrap);
    gap(8);
    // Shows the BIOS already in the settings; this modal has no pending path, and its buttons lead
    // to the operations for a blocked Play.
    if (!m->settings.bios_path[0]) {
        ui_text_wrapped_in(s_th->text_muted, "Current selection: OpenBIOS", -1.0f);
    } else {
        ui_text_wrapped_in(s_th->text_muted, "Current selection:", -1.0f);
        wrapped(m->settings.bios_path, wrap);
    }
    bios_buttons(
        m, {launcher_model_bios_play_generate, launcher_model_bios_play_use_openbios, launcher_model_bios_play_cancel},
        wrap);
    ImGui::EndPopup();
}

void pgo(LauncherModel* m) {
    if (!begin_modal("Optimize FMV Playback?", m->pgo_confirm_open != 0)) return;
    // Neither button closes the popup, so both confirm operations rely on this line to close it
    // once the flag is cleared.
    if (!m->pgo_confirm_open) ImGui::CloseCurrentPopup();
    const float wrap = 460.0f;
    wrapped("This will rebuild an instrumented binary, run the intro FMV in PGO training mode (video window open "
            "\xE2\x80\x94 do not close or interact with it), then rebuild the game with those profiles. Existing "
            "generated C is reused; the setup wizard is not run.",
            wrap);
    gap(8);
    ui_text_wrapped_in(
        s_th->warn,
        "Expect several minutes. Keep this launcher open until training finishes, then the optimized binary "
        "relaunches.",
        wrap);
    gap(6);
    ui_text_wrapped_in(s_th->text_muted,
                       "Each peer may run this independently for rollback netplay. Digests must still match.", wrap);
    gap(12);
    // The press is only handed to the model; nothing in this function waits for the training.
    if (named_button("pgo.start", "Start training", ImVec2(160, 32))) launcher_model_pgo_confirm_accept(m);
    ImGui::SameLine();
    if (named_button("pgo.cancel", launcher_i18n_text("Cancel"), ImVec2(100, 32))) launcher_model_pgo_confirm_cancel(m);
    ImGui::EndPopup();
}

void fmv_timing(LauncherModel* m) {
    if (!begin_modal("Apply FMV Timing Opt?", m->fmv_timing_confirm_open != 0)) return;
    // Closes the popup after the model has dropped the request, as in pgo.
    if (!m->fmv_timing_confirm_open) ImGui::CloseCurrentPopup();
    const float wrap = 460.0f;
    wrapped("This regenerates game C from game.toml (including load_charge_batch for VLC leaves), then rebuilds. It "
            "does not disable load-delay and does not run PGO training.",
            wrap);
    gap(8);
    ui_text_wrapped_in(
        s_th->warn, "Expect a few minutes for generate + rebuild. The launcher will relaunch the new binary when done.",
        wrap);
    gap(6);
    ui_text_wrapped_in(s_th->text_muted,
                       "Both peers need the same load_charge_batch setting for matching rollback digests.", wrap);
    gap(12);
    if (named_button("fmv.accept", "Generate & rebuild", ImVec2(180, 32))) launcher_model_fmv_timing_confirm_accept(m);
    ImGui::SameLine();
    if (named_button("fmv.cancel", launcher_i18n_text("Cancel"), ImVec2(100, 32)))
        launcher_model_fmv_timing_confirm_cancel(m);
    ImGui::EndPopup();
}

void skip_launcher(LauncherModel* m) {
    if (!begin_modal("Skip the launcher on boot?", m->skip_prompt_open != 0)) return;
    ImGui::TextUnformatted("The launcher will no longer appear - the game boots straight in. Run with "
                           "\"--launcher\" to bring it back.");
    // A height of 0 gives the button ImGui's default height for its text.
    if (named_button("skip.cancel", launcher_i18n_text("Cancel"), ImVec2(120, 0))) {
        // The model is called before the popup closes, and both buttons close it themselves. A
        // flag still set on the next frame would open it again.
        launcher_model_skip_cancel(m);
        ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    if (named_button("skip.confirm", launcher_i18n_text("Skip on Boot"), ImVec2(140, 0))) {
        launcher_model_skip_confirm(m);
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

void restore_defaults(LauncherModel* m) {
    if (!begin_modal("Restore default settings?", m->restore_prompt_open != 0)) return;
    ImGui::TextUnformatted("This resets display, audio, controller, and launcher choices. Your selected ROM, SRAM, "
                           "and save states are not changed.");
    if (named_button("restore.cancel", launcher_i18n_text("Cancel"), ImVec2(120, 0))) {
        // Each button makes its model call and closes the popup in the same frame, as in
        // skip_launcher.
        launcher_model_cancel_restore_defaults(m);
        ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    if (named_button("restore.confirm", launcher_i18n_text("Restore Defaults"), ImVec2(150, 0))) {
        launcher_model_restore_defaults(m);
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

void import_save(LauncherModel* m) {
    // 430 wide every frame: the auto-fit would otherwise take the width over.
    if (m->save_import_confirm) ImGui::SetNextWindowSize(ImVec2(430, 0));
    if (!begin_modal("Import save?", m->save_import_confirm != 0)) return;
    const int index = m->save_import_source;
    RecompLauncherCRomSource src;
    RecompLauncherCSaveImportSource rec;
    memset(&src, 0, sizeof src);
    // The index is checked first, because the lookups and save_import_slot[index] below depend on
    // it. If a source or its preview can no longer be read, the import is cancelled, and EndPopup
    // is still called since begin_modal returned true.
    if (index < 0 || index >= 8 || !launcher_model_rom_source_get(m, index, &src) ||
        !launcher_model_save_import_get(m, index, &rec)) {
        launcher_model_save_import_cancel(m);
        ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
        return;
    }
    // The list appears only when there is a choice to make. With a single file the selection must
    // already be in save_import_slot, or the confirm button stays disabled.
    if (rec.slot_count > 1) {
        for (int i = 0; i < rec.slot_count; ++i) {
            const RecompLauncherCSaveImportSlot& f = rec.slots[i];
            char label[160];
            // ImGui hides the text after "##" but counts it in the id, so two files with the same
            // label, such as "Save##slot1" and "Save##slot2", remain separate radio buttons.
            if (f.label[0]) snprintf(label, sizeof label, "%s##slot%d", f.label, f.id);
            else snprintf(label, sizeof label, "Save %d##slot%d", f.id, f.id);
            ImGui::BeginDisabled(!f.usable);
            // The model keeps each source's chosen file in save_import_slot.
            if (ImGui::RadioButton(label, m->save_import_slot[index] == f.id))
                launcher_model_save_import_select_file(m, index, f.id);
            char item[40];
            snprintf(item, sizeof item, "save_import.file.%d", f.id);
            ui_note_item(item);
            ImGui::EndDisabled();
            // Drawn after EndDisabled, so the detail of an unusable file is not dimmed.
            if (f.detail[0]) ImGui::TextWrapped("%s", f.detail);
        }
        gap(4);
    }
    const char* name = src.name[0] ? src.name : "this game";
    // A slot of 0 means that no file is chosen yet: the text then asks for one, and the confirm
    // button below is disabled by the same value.
    if (m->save_import_slot[index]) ImGui::TextWrapped("Use this save for %s?", name);
    else ImGui::TextWrapped("Choose a saved file for %s.", name);
    // Decides both the warning text and the button label, so the two always agree on whether a
    // save is replaced.
    const bool replaces = rec.kind == 2;
    ImGui::TextWrapped("%s", replaces ? "This replaces the selected destination save. Other saved progress is preserved."
                                      : "Other saved progress is preserved.");
    if (named_button("save_import.cancel", launcher_i18n_text("Cancel"), ImVec2(120, 0))) {
        launcher_model_save_import_cancel(m);
        ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    ImGui::BeginDisabled(m->save_import_slot[index] == 0);
    if (named_button("save_import.confirm", replaces ? "Replace Save" : "Import Save", ImVec2(150, 0))) {
        // A refused confirm leaves its reason in save_import_message, which this modal does not
        // draw. The cancel and the close follow in either case, so the user has to start again
        // from the source file.
        if (!launcher_model_save_import_confirm(m, index))
            snprintf(m->save_import_message, sizeof m->save_import_message, "%s",
                     "The save preview changed. Choose the source file again.");
        launcher_model_save_import_cancel(m);
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndDisabled();
    ImGui::EndPopup();
}

} // namespace

void launcher_modal(const char* title, LauncherModel* m, const LauncherTheme& th) {
    // Set before any draw function runs, since they use the pointer unchecked. It is renewed on
    // each call, so the theme only has to live as long as this call.
    s_th = &th;
    static const struct {
        const char* title;
        void (*draw)(LauncherModel*);
    } kModals[] = {
        {"Import custom content", custom_content}, {"Switch BIOS?", bios_switch},
        {"BIOS not ready to Play", bios_play},     {"Optimize FMV Playback?", pgo},
        {"Apply FMV Timing Opt?", fmv_timing},     {"Skip the launcher on boot?", skip_launcher},
        {"Restore default settings?", restore_defaults}, {"Import save?", import_save},
    };
    // Titles are compared by content, not by pointer. They differ from row to row, so at most one
    // modal is drawn, and an unknown title draws nothing.
    for (const auto& row : kModals)
        if (strcmp(row.title, title) == 0) row.draw(m);
}
