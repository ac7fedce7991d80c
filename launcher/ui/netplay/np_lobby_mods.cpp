// The lobby's mods and files over the host's netplay record and the mod
// provider.
#include "launcher/ui/netplay/np_lobby_mods.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "launcher/model/launcher_services.h"
#include "launcher/ui/launcher_mod_job.h"
#include "launcher/ui/launcher_mod_options.h"
#include "launcher/ui/launcher_mod_resources.h"
#include "launcher/ui/launcher_mod_widgets.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/netplay/np_host.h"
#include "launcher/ui/netplay/np_lobby.h"
#include "launcher/ui/ui_items.h"

// Draws the two lobby popups that deal with mods and builds the lists and texts of the local files
// those mods need. The mods popup shows the host's checkboxes or the guest's plan, and a guest's
// click on a download only records a request that the nested confirmation must accept before
// anything starts. The files popup recomputes the missing files while it follows the room and
// compares their signature with the last one seen, so it comes up by itself when the set grows.
// These wishes live in file-level variables between frames, and lobby_mods_state_reset clears them
// together.
std::string s_lobby_files_seen;
// The wish to show the files popup, not its ImGui state: it can stay true while the picker or
// "Lobby Mods" hides the popup, which then returns by itself.
bool s_lobby_files_open;

namespace {

// The three titles are also the ImGui popup ids, so the open test, the open call and the begin
// call must all receive the same string.
const char kModsTitle[] = "Lobby Mods";
const char kFilesTitle[] = "Mod files needed";
const char kConfirmTitle[] = "Download mods from the host?";
const char kHostCodeWarning[] =
    "Downloading runs the host's code on your machine \xE2\x80\x94 only accept mods from a host you trust.";

// The download the confirmation asks about: one host mod, or all missing.
struct DownloadConfirm {
    // The index counts only while this is true; resetting the whole struct is how a request is
    // dropped.
    bool wanted = false;
    int index = -1; // -1: every missing mod
};
DownloadConfirm s_confirm;

// Null when there is no model or netplay is not offered, so callers test one pointer instead of
// both conditions.
const RecompLauncherCNetplayCallbacks* record_of(const LauncherModel* m) {
    return m && m->netplay_offered ? m->netplay_callbacks : nullptr;
}

const char* tr(const char* s) { return launcher_i18n_text(s); }

void spacing() { ImGui::Dummy(ImVec2(0.0f, 6.0f)); }

// Acts on the last submitted item, so it must follow that item before another one is drawn. The
// text goes through "%s" so that a percent sign in a mod's text is not read as a format.
void tooltip(const char* text) {
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", text);
}

// The host mod's texts in their display form.
struct ShownMod {
    RecompLauncherCNetplayHostMod rec;
    char title[256], version[128], status[384];
};
// On false the display texts are left unset, so callers skip the row and do not read them.
bool read_shown(const RecompLauncherCNetplayCallbacks* np, int index, ShownMod* out) {
    if (!np_read_host_mod(np, index, &out->rec)) return false;
    np_display_text(out->rec.title, out->title, sizeof out->title);
    np_display_text(out->rec.version, out->version, sizeof out->version);
    np_display_text(out->rec.local_status, out->status, sizeof out->status);
    return true;
}

// Replaces the first "%s" by plain string work rather than printf, so percent signs in arg stay as
// they are: "get %s." with "A 100%" gives "get A 100%.". A format without "%s" comes back
// unchanged.
std::string message_with(const char* format, const char* arg) {
    std::string s(format);
    const size_t at = s.find("%s");
    if (at != std::string::npos) s.replace(at, 2, arg);
    return s;
}

void set_mod_message(LauncherModel* m, const std::string& text) {
    np_text_copy(text.c_str(), m->mod_message, sizeof m->mod_message);
}

// Opens a modal while it is wanted (centred when it appears); false when it
// is not showing this frame.
bool begin_wanted_modal(const char* title, bool wanted, bool* open) {
    if (wanted && !ImGui::IsPopupOpen(title)) ImGui::OpenPopup(title);
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x * 0.5f, vp->Pos.y + vp->Size.y * 0.5f),
                            ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    if (!ImGui::BeginPopupModal(title, open, ImGuiWindowFlags_AlwaysAutoResize)) return false;
    if (!wanted) {
        // The begin call succeeded, so the popup must be ended here as well; the caller sees false
        // and will not do it.
        ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
        return false;
    }
    return true;
}

// --- the host's view

struct FeatureToggle {
    // A copy of the clicked feature, since the record it came from is a local of the list loop and
    // is gone when the toggle is applied.
    RecompLauncherCModFeature feature;
    bool enable = false;
};

void draw_host_feature(LauncherModel* m, const LauncherTheme& th, const RecompLauncherCModFeature& f, int index,
                       FeatureToggle* toggle, bool* toggled) {
    const RecompLauncherCModProvider* p = m->mod_provider;
    // Both ids are pushed because every row uses the same "##en" label; package and feature
    // together keep the checkboxes apart.
    ImGui::PushID(f.package_id);
    ImGui::PushID(f.id);
    bool on = f.enabled != 0;
    // The click is only noted here. apply_toggle runs after the list has ended, so the provider's
    // features do not change while they are being walked by index.
    if (ImGui::Checkbox("##en", &on)) {
        toggle->feature = f;
        toggle->enable = on;
        *toggled = true;
    }
    char item[48];
    // The number is the provider's index, not the row's position, so the names skip numbers where
    // features are not listed.
    snprintf(item, sizeof item, "lobby_mods.en.%d", index);
    ui_note_item(item);
    if (f.notice_is_warning) {
        ImGui::SameLine();
        ui_text_in(th.text_muted, "!");
        if (f.notice[0]) tooltip(f.notice);
    }
    ImGui::SameLine();
    ImGui::TextUnformatted(f.name);
    if (f.package_name[0] || f.version[0]) {
        ImGui::SameLine();
        char pkg[300];
        snprintf(pkg, sizeof pkg, "(%s %s)", f.package_name[0] ? f.package_name : f.package_id, f.version);
        ui_text_in(th.text_muted, pkg);
    }
    // Uses the enabled state read from the provider this frame, so a box ticked now shows its
    // options once a later frame reads the feature as enabled.
    if (f.enabled && f.option_count > 0 && p->option_get) {
        ImGui::Indent(24.0f);
        for (int i = 0; i < f.option_count; ++i) {
            RecompLauncherCModOption o;
            if (!mod_read_option(p, f.package_id, &f, i, &o)) continue;
            ImGui::PushID(i);
            draw_mod_feature_option(m, f, o);
            ImGui::PopID();
        }
        ImGui::Unindent(24.0f);
    }
    ImGui::Separator();
    ImGui::PopID();
    ImGui::PopID();
}

void apply_toggle(LauncherModel* m, const RecompLauncherCNetplayCallbacks* np, const FeatureToggle& t) {
    const RecompLauncherCModProvider* p = m->mod_provider;
    const RecompLauncherCModFeature& f = t.feature;
    // A provider without the setter is treated like one that refuses: the error is noted, and
    // neither the lobby nor the file prompt hears of the change.
    if (!p->set_feature_enabled || !p->set_feature_enabled(p->user, f.package_id, f.id, t.enable ? 1 : 0)) {
        mod_note_error(m);
        return;
    }
    // The lobby is told once the provider has accepted the change and before the prompt for
    // missing files, so the change is announced whatever the player does with that prompt.
    if (np->lobby_mods_changed) np->lobby_mods_changed(np->user);
    if (t.enable) prompt_missing_mod_resources(m, f.package_id, f.id, 0);
}

void draw_host_view(LauncherModel* m, const LauncherTheme& th, const RecompLauncherCNetplayCallbacks* np) {
    const RecompLauncherCModProvider* p = m->mod_provider;
    ui_text_in(th.text_muted, tr("Everyone in this lobby runs the mods you pick here."));
    spacing();
    ImGui::BeginChild("##lobby_mod_list", ImVec2(520.0f, 300.0f), true);
    // Without both callbacks the count is 0 and the loop does not run, so feature_get is not
    // needed past this point.
    const int count = p->feature_count && p->feature_get ? p->feature_count(p->user) : 0;
    int listed = 0;
    FeatureToggle toggle;
    bool toggled = false;
    for (int i = 0; i < count; ++i) {
        RecompLauncherCModFeature f;
        if (!mod_read_feature(p, i, &f)) continue;
        if (!launcher_mod_feature_listed(p, &f)) continue;
        ++listed;
        draw_host_feature(m, th, f, i, &toggle, &toggled);
    }
    if (listed == 0)
        ui_text_in(th.text_muted, launcher_mod_listed_feature_count(p) > 0 ? tr("No mods enabled \xE2\x80\x94 vanilla match.")
                                                                           : tr("No mod features installed."));
    ImGui::EndChild();
    if (toggled) apply_toggle(m, np, toggle);
}

// --- the guest's view

void draw_arrow(const ImRect& r, ImU32 colour) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const float cx = (r.Min.x + r.Max.x) * 0.5f, w = r.GetWidth();
    const float top = r.Min.y + w * 0.18f, tip = r.Min.y + w * 0.68f, base = r.Min.y + w * 0.84f;
    dl->AddLine(ImVec2(cx, top), ImVec2(cx, tip - w * 0.08f), colour, 1.6f);
    dl->AddTriangleFilled(ImVec2(cx - w * 0.22f, tip - w * 0.22f), ImVec2(cx + w * 0.22f, tip - w * 0.22f),
                          ImVec2(cx, tip), colour);
    dl->AddLine(ImVec2(r.Min.x + w * 0.2f, base), ImVec2(r.Max.x - w * 0.2f, base), colour, 1.6f);
}

// The square at the row's right edge; true when the arrow was clicked.
bool row_action(const LauncherTheme& th, const ShownMod& mod, int index, int progress, bool can_download) {
    const float sq = ImGui::GetTextLineHeight() + 4.0f;
    // An offset passed to SameLine counts from the window's left edge, so the square lands at the
    // right border however long the row's text is.
    ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - sq);
    char text[640];
    if (progress >= 0 && progress <= 99) {
        ImGui::ProgressBar((float)progress / 100.0f, ImVec2(sq, sq), "");
        snprintf(text, sizeof text, "Downloading\xE2\x80\xA6 %d%%", progress);
        tooltip(text);
        return false;
    }
    char item[48];
    snprintf(item, sizeof item, "lobby_mods.get.%d", index);
    if (!can_download) {
        // Takes the same room as the button and gives the tooltip an item to hover, but cannot be
        // clicked.
        ImGui::Dummy(ImVec2(sq, sq));
        ui_note_item(item);
        draw_arrow(ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()), ui_col(th.text_muted, 0.45f));
        snprintf(text, sizeof text, "%s %s cannot be downloaded from the host in this build", mod.title, mod.version);
        tooltip(text);
        return false;
    }
    const bool clicked = ImGui::InvisibleButton("##get", ImVec2(sq, sq));
    ui_note_item(item);
    // Hover state and rectangle are taken right after the button because ImGui reports them for
    // the last item only.
    const bool hovered = ImGui::IsItemHovered();
    const ImRect r(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    if (hovered) ImGui::GetWindowDrawList()->AddRectFilled(r.Min, r.Max, ui_col(th.text, 0.10f), 3.0f);
    draw_arrow(r, ui_col(hovered ? th.accent : th.text));
    if (mod.rec.installed_locally)
        snprintf(text, sizeof text,
                 "Get %s %s from the host again (replaces your copy \xE2\x80\x94 use this if the mod is not working)",
                 mod.title, mod.version);
    else
        snprintf(text, sizeof text, "Download %s %s from the host", mod.title, mod.version);
    tooltip(text);
    return clicked;
}

// Gives each line of the host's text its own "host runs:" prefix: "a\nb" becomes two rows.
// Splitting comes before the display conversion, so the line breaks are found in the raw text. An
// empty text draws nothing.
void draw_host_runs(const LauncherTheme& th, const char* runs) {
    if (!runs[0]) return;
    ImGui::Indent(24.0f);
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 460.0f);
    for (const char* part = runs;;) {
        const char* end = strchr(part, '\n');
        const size_t n = end ? (size_t)(end - part) : strlen(part);
        std::string raw(part, n);
        char shown[512];
        np_display_text(raw.c_str(), shown, sizeof shown);
        // Large enough for the 11 character prefix, the longest shown text of 511 characters and
        // the terminator.
        char line[540];
        snprintf(line, sizeof line, "host runs: %.*s", (int)strlen(shown), shown);
        ui_text_in(th.text_muted, line);
        if (!end) break;
        part = end + 1;
    }
    ImGui::PopTextWrapPos();
    ImGui::Unindent(24.0f);
}

// One row of the host's list; true when its arrow asks for a download.
bool draw_plan_row(const LauncherTheme& th, const RecompLauncherCNetplayCallbacks* np, const ShownMod& mod, int index,
                   bool can_download) {
    const RecompLauncherCNetplayHostMod& hm = mod.rec;
    // Without the callback the value is -1, which neither draws a bar nor reads as a failure.
    const int progress = np->mod_download_progress ? np->mod_download_progress(np->user, index) : -1;
    ImGui::PushID(index);
    if (hm.installed_locally) ui_text_in(th.good, "OK");
    else ui_text_in(th.text_muted, "--");
    ImGui::SameLine();
    ImGui::TextUnformatted(mod.title);
    // The order sets the priority: a failed download hides the mod's own status, and that status
    // hides the built-in wording. An installed mod with no status gets an empty text, which also
    // drops the dash below.
    const char* state = progress == -2         ? "download failed"
                        : mod.status[0]         ? mod.status
                        : hm.installed_locally  ? ""
                                                : "not installed";
    char detail[640];
    // For version "1.2", a mod that is built in but not installed reads "1.2 — not installed
    // [built-in]".
    snprintf(detail, sizeof detail, "%s%s%s%s", mod.version, state[0] ? "  \xE2\x80\x94 " : "", state,
             hm.built_in ? "  [built-in]" : "");
    ImGui::SameLine();
    ui_text_in(th.text_muted, detail);
    const bool asked = row_action(th, mod, index, progress, can_download);
    draw_host_runs(th, hm.host_runs);
    ImGui::Separator();
    ImGui::PopID();
    return asked;
}

void draw_guest_view(LauncherModel* m, const LauncherTheme& th, const RecompLauncherCNetplayCallbacks* np) {
    void* u = np->user;
    ui_text_in(th.text_muted,
               tr("The host picks this lobby's mods. You will run this set when the match starts."));
    spacing();
    const int n = np->host_mod_count ? np->host_mod_count(u) : 0;
    const int missing = np->missing_mod_count ? np->missing_mod_count(u, 1) : 0;
    const int overall = np->mod_download_progress_all ? np->mod_download_progress_all(u) : -1;
    // A host record without this callback counts as able to download; only an explicit 0 brings
    // the dimmed arrows and the text about installing by hand.
    const bool can_download = np->can_download_mods ? np->can_download_mods(u) != 0 : true;
    bool wrong_dump = false;
    // -2 means nothing was asked, -1 all missing mods, and 0 or more one row; the last two are
    // passed on unchanged as the confirmation's index.
    int ask = -2;
    ImGui::BeginChild("##lobby_plan_list", ImVec2(520.0f, 260.0f), true);
    if (n <= 0) ui_text_in(th.text_muted, tr("The host has not enabled any mods \xE2\x80\x94 vanilla match."));
    for (int i = 0; i < n; ++i) {
        ShownMod mod;
        if (!read_shown(np, i, &mod)) continue;
        // Looks for the word in the raw status, not in its display form. It only adds a warning
        // below; the download controls stay as they are.
        if (!mod.rec.installed_locally && strstr(mod.rec.local_status, "image")) wrong_dump = true;
        // Hides installed packages that the provider does not list. Mods that are not installed
        // pass this test, so a missing one keeps its row.
        if (mod.rec.installed_locally && !launcher_mod_package_listed(m->mod_provider, mod.rec.package_id)) continue;
        if (draw_plan_row(th, np, mod, i, can_download)) ask = i;
    }
    ImGui::EndChild();

    char text[400];
    // n must be at least 1, or an empty list would claim success right under the vanilla match
    // line.
    if (missing <= 0 && n >= 1) ui_text_in(th.good, tr("You have every mod this lobby needs."));
    if (missing > 0) {
        snprintf(text, sizeof text, "%d mod(s) unavailable. The match cannot start until they are.", missing);
        ui_text_in(th.text_muted, text);
        if (wrong_dump)
            ui_text_in(th.warn, tr("One or more mods target a different dump of this game than yours. Downloading "
                                   "will not help \xE2\x80\x94 the host and you need the same disc image."));
        if (can_download) {
            snprintf(text, sizeof text,
                     "Download All fetches the %d missing mod(s) one after another; the arrow beside a row fetches "
                     "just that one. %s",
                     missing, kHostCodeWarning);
            ui_text_in(th.text_muted, text);
            // While the whole batch is between 0 and 99, Cancel takes the place of the download
            // button, so a second batch cannot be asked for from here.
            if (overall >= 0 && overall <= 99) {
                ImGui::ProgressBar((float)overall / 100.0f, ImVec2(320.0f, 0.0f));
                ImGui::SameLine();
                if (ui_named_button("lobby_mods.cancel_downloads", tr("Cancel"), ImVec2(100.0f, 0.0f)) &&
                    np->cancel_mod_downloads)
                    np->cancel_mod_downloads(u);
            } else if (ui_named_button("lobby_mods.download_all", missing == 1 ? tr("Download") : tr("Download All"),
                                    ImVec2(200.0f, 0.0f))) {
                ask = -1;
            }
        } else {
            ui_text_in(th.text_muted,
                       tr("This build cannot download mods from the host yet. Install them yourself to play. You can "
                          "stay in the lobby \xE2\x80\x94 the match simply will not start until every player has "
                          "them."));
        }
    }
    char error[256] = "";
    if (np->mod_transfer_error && np->mod_transfer_error(u, error, sizeof error)) {
        // Ends the buffer whatever the callback wrote, so the test and the conversion below stop
        // inside it.
        error[sizeof error - 1] = '\0';
        if (error[0]) {
            char shown[256];
            np_display_text(error, shown, sizeof shown);
            snprintf(text, sizeof text, "Transfer failed: %s", shown);
            ui_text_in(th.text_muted, text);
        }
    }
    // Records the request only. The confirmation is drawn later in the same popup and is what
    // calls start_download.
    if (ask != -2) s_confirm = {true, ask};
}

// --- the confirmation before any download

void host_name(const LobbySnapshot& s, char* out, size_t size) {
    const RecompLauncherCNetplayMember* host = nullptr;
    for (int i = 0; i < 8 && !host; ++i)
        if (s.seat_taken[i] && s.seats[i].is_host) host = &s.seats[i];
    for (int i = 0; i < 4 && !host; ++i)
        if (s.spectator_taken[i] && s.spectators[i].is_host) host = &s.spectators[i];
    if (!host) {
        snprintf(out, size, "%s", "the host");
        return;
    }
    // One byte longer than the record's field, so a name that fills the field completely still
    // gets a terminator.
    char name[sizeof host->name + 1];
    memcpy(name, host->name, sizeof host->name);
    name[sizeof host->name] = '\0';
    np_display_text(name, out, size);
}

// A negative index starts all missing mods, any other a single one; title is used only in the
// messages. Success is 0 and clears the old message. For one mod, -2 means a download is already
// running, and a missing callback counts as -1, the general failure.
void start_download(LauncherModel* m, const RecompLauncherCNetplayCallbacks* np, int index, const char* title) {
    if (index < 0) {
        if (np->download_all_mods && np->download_all_mods(np->user) == 0) m->mod_message[0] = '\0';
        else
            set_mod_message(m, "The download did not start. Leave and re-join to be offered these mods, or install "
                               "them yourself.");
        return;
    }
    const int r = np->download_mod ? np->download_mod(np->user, index) : -1;
    if (r == 0) m->mod_message[0] = '\0';
    else if (r == -2) set_mod_message(m, message_with("Already downloading \xE2\x80\x94 let it finish, then get %s.", title));
    else set_mod_message(m, message_with("Could not start the download for %s.", title));
}

// The modal names the host and every package from this frame's records, so
// what "Download" fetches is what it shows.
void draw_download_confirm(LauncherModel* m, const LauncherTheme& th, const RecompLauncherCNetplayCallbacks* np,
                           const LobbySnapshot& s) {
    if (!begin_wanted_modal(kConfirmTitle, s_confirm.wanted, nullptr)) return;
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 480.0f);
    char who[256], line[400];
    host_name(s, who, sizeof who);
    snprintf(line, sizeof line, "From %s, the host of this lobby:", who);
    ImGui::TextUnformatted(line);
    // Keeps the last title drawn. For a single mod that is the mod itself; for a batch
    // start_download does not use it.
    std::string title;
    int shown = 0;
    const int n = np->host_mod_count ? np->host_mod_count(np->user) : 0;
    for (int i = 0; i < n; ++i) {
        if (s_confirm.index >= 0 && i != s_confirm.index) continue;
        ShownMod mod;
        if (!read_shown(np, i, &mod)) continue;
        // Installed mods are left out of a batch only. A single request may name an installed one,
        // because its arrow offers to replace the local copy.
        if (s_confirm.index < 0 && mod.rec.installed_locally) continue;
        snprintf(line, sizeof line, "    %s %s", mod.title, mod.version);
        ImGui::TextUnformatted(line);
        title = mod.title;
        ++shown;
    }
    spacing();
    ui_text_in(th.warn, tr(kHostCodeWarning));
    spacing();
    ImGui::PopTextWrapPos();
    bool cancel = ui_named_button("download_confirm.cancel", tr("Cancel"), ImVec2(120.0f, 0.0f));
    // Applies to the item just drawn, so it must stay directly behind the Cancel button. Keyboard
    // focus then starts on Cancel and not on Download.
    if (ImGui::IsWindowAppearing()) ImGui::SetItemDefaultFocus();
    ImGui::SameLine();
    const bool download = ui_named_button("download_confirm.download", tr("Download"), ImVec2(120.0f, 0.0f));
    // The modal was begun without an open flag and has no close button, so Escape is handled here
    // as a second way to cancel.
    cancel = cancel || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false);
    // A single mod that is gone from the host's list has nothing to show.
    if (s_confirm.index >= 0 && shown == 0) cancel = true;
    if (download && !cancel) start_download(m, np, s_confirm.index, title.c_str());
    if (download || cancel) {
        // The request must be dropped along with the popup; with wanted still true, the next frame
        // would open it again.
        s_confirm = DownloadConfirm{};
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

// --- "Mod files needed"

std::string signature_part(const LobbyMissingFile& f) { return f.package_id + "/" + f.resource.id + ";"; }

void draw_missing_file(LauncherModel* m, const LauncherTheme& th, const LobbyMissingFile& f, int index) {
    const RecompLauncherCModResource& r = f.resource;
    ImGui::PushID(signature_part(f).c_str());
    ImGui::Separator();
    ImGui::TextUnformatted(r.label);
    ImGui::SameLine();
    char title[256], text[300];
    np_display_text(f.title.c_str(), title, sizeof title);
    snprintf(text, sizeof text, "(%s)", title);
    ui_text_in(th.text_muted, text);
    if (r.description[0]) ui_text_in(th.text_muted, r.description);
    ui_text_in(th.warn, r.status[0] ? r.status : tr("Not selected"));
    char item[48];
    snprintf(item, sizeof item, "lobby_files.pick.%d", index);
    if (ui_named_button(item, r.path[0] ? tr("Change file") : tr("Select file")))
        pick_mod_feature_resource(m, f.package_id.c_str(), f.feature_id.c_str(), r, {});
    ImGui::PopID();
}

} // namespace

// Turns a "package/feature;package/feature" list into labels for display, in order and without
// repeats. If "p/a;p/b" both require a file labelled "Disc", the result is "Disc". Items without a
// slash are skipped, and a null list gives "".
std::string lobby_files_labels(const LauncherModel* m, const char* items) {
    const RecompLauncherCModProvider* p = m ? m->mod_provider : nullptr;
    const bool resources = p && p->resource_count && p->resource_get;
    std::vector<std::string> labels;
    auto add = [&](const std::string& label) {
        if (!label.empty() && std::find(labels.begin(), labels.end(), label) == labels.end()) labels.push_back(label);
    };
    for (const char* at = items ? items : ""; *at;) {
        const char* end = strchr(at, ';');
        const std::string item(at, end ? (size_t)(end - at) : strlen(at));
        // Steps past the separator, or onto the terminator after the last item, which ends the
        // loop.
        at = end ? end + 1 : at + item.size();
        const size_t slash = item.find('/');
        if (slash == std::string::npos) continue;
        const std::string package = item.substr(0, slash), feature = item.substr(slash + 1);
        bool any = false;
        const int n = resources ? p->resource_count(p->user, package.c_str(), feature.c_str()) : 0;
        for (int i = 0; i < n; ++i) {
            RecompLauncherCModResource r;
            // Cleared first, so fields the provider does not fill read as zero or empty.
            memset(&r, 0, sizeof r);
            if (!p->resource_get(p->user, package.c_str(), feature.c_str(), i, &r)) continue;
            mod_end_texts(&r);
            if (!r.required) continue;
            any = true;
            add(r.label);
        }
        // Names the feature itself when the provider cannot answer or lists no required file, so
        // the item does not vanish from the text.
        if (!any) add(feature);
    }
    std::string out;
    for (const std::string& l : labels) out += (out.empty() ? "" : ", ") + l;
    return out;
}

// Walks the host's mods that are installed here, splits each one's comma list of features, and
// asks the local provider which required files are not yet installed. Mods not installed are left
// out, as they belong to the download list. Without the needed callbacks the result is empty.
std::vector<LobbyMissingFile> lobby_local_missing_files(LauncherModel* m, const RecompLauncherCNetplayCallbacks* np) {
    std::vector<LobbyMissingFile> out;
    const RecompLauncherCModProvider* p = m ? m->mod_provider : nullptr;
    if (!p || !np || !np->host_mod_count || !np->host_mod_get || !p->resource_count || !p->resource_get) return out;
    const int n = np->host_mod_count(np->user);
    for (int i = 0; i < n; ++i) {
        RecompLauncherCNetplayHostMod hm;
        if (!np_read_host_mod(np, i, &hm) || !hm.installed_locally || !hm.features_need_files[0]) continue;
        for (const char* at = hm.features_need_files; *at;) {
            const char* end = strchr(at, ',');
            const std::string feature(at, end ? (size_t)(end - at) : strlen(at));
            at = end ? end + 1 : at + feature.size();
            if (feature.empty()) continue;
            const int count = p->resource_count(p->user, hm.package_id, feature.c_str());
            for (int k = 0; k < count; ++k) {
                LobbyMissingFile f;
                memset(&f.resource, 0, sizeof f.resource);
                if (!p->resource_get(p->user, hm.package_id, feature.c_str(), k, &f.resource)) continue;
                mod_end_texts(&f.resource);
                if (!f.resource.required || f.resource.installed) continue;
                // Compares labels across all mods, so a file wanted by two of them is asked for
                // once, under the first mod that named it.
                const bool known = std::any_of(out.begin(), out.end(), [&](const LobbyMissingFile& o) {
                    return strcmp(o.resource.label, f.resource.label) == 0;
                });
                if (known) continue;
                f.package_id = hm.package_id;
                f.feature_id = feature;
                f.title = hm.title;
                out.push_back(std::move(f));
            }
        }
    }
    return out;
}

// The number returned is that of the whole list and does not depend on how much of the joined text
// fits into out.
int lobby_missing_files_text(const std::vector<LobbyMissingFile>& files, char* out, size_t size) {
    std::string joined;
    for (const LobbyMissingFile& f : files) joined += (joined.empty() ? "" : ", ") + std::string(f.resource.label);
    np_text_copy(joined.c_str(), out, size);
    return (int)files.size();
}

void draw_lobby_mods_popup(LauncherModel* m, const LauncherTheme& th, const LobbySnapshot& s) {
    const RecompLauncherCNetplayCallbacks* np = record_of(m);
    if (!np || !m->mod_provider) return;
    // The picker hides the popup without clearing lobby_mods_open, so the popup comes back when
    // the picker closes.
    const bool wanted = m->lobby_mods_open && !g_picker.open;
    bool open = true;
    if (!begin_wanted_modal(kModsTitle, wanted, &open)) {
        // The title bar's close button makes the begin call return false with open cleared.
        // Without passing that on, the popup would reopen on the next frame.
        if (!open) m->lobby_mods_open = 0;
        return;
    }
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 520.0f);
    if (s.is_host) draw_host_view(m, th, np);
    else draw_guest_view(m, th, np);
    if (m->mod_message[0]) ui_text_in(th.text_muted, m->mod_message);
    spacing();
    ImGui::PopTextWrapPos();
    if (ui_named_button("lobby_mods.close", tr("Close"), ImVec2(120.0f, 0.0f))) open = false;
    // Must be drawn before this popup ends, so that the confirmation is nested in it and stacks on
    // top instead of replacing it.
    if (!s.is_host) draw_download_confirm(m, th, np, s);
    if (!open) {
        m->lobby_mods_open = 0;
        // Closing the list also withdraws a pending request, which would otherwise ask again when
        // the list is next opened.
        s_confirm = DownloadConfirm{};
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

void draw_lobby_mod_files_popup(LauncherModel* m, const LauncherTheme& th, const LobbySnapshot& s) {
    // The room calls this every frame: the set is only followed while the
    // local player can launch and "Lobby Mods" is not wanted, and in the
    // other frames an open popup closes.
    const bool followed = m && !s.cannot_launch && !m->lobby_mods_open;
    std::vector<LobbyMissingFile> files;
    if (followed) {
        files = lobby_local_missing_files(m, record_of(m));
        std::string signature;
        for (const LobbyMissingFile& f : files) signature += signature_part(f);
        if (signature != s_lobby_files_seen) {
            // Only growth opens the popup: going from "p/a;" to "p/a;p/b;" does, while picking a
            // file shortens the signature and merely updates it.
            if (signature.size() > s_lobby_files_seen.size() || (s_lobby_files_seen.empty() && !signature.empty()))
                s_lobby_files_open = true;
            s_lobby_files_seen = signature;
        }
        // Once the last file is found there is nothing to list, so the popup closes by itself.
        if (files.empty()) s_lobby_files_open = false;
    }

    bool open = true;
    if (!begin_wanted_modal(kFilesTitle, followed && s_lobby_files_open && !g_picker.open, &open)) {
        if (!open) s_lobby_files_open = false;
        return;
    }
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 520.0f);
    ImGui::TextUnformatted(s.is_host ? tr("Mods enabled for this lobby use files from your own copy of other games. "
                                          "Select them before you start the match.")
                                     : tr("The host enabled mods that use files from your own copy of other games. "
                                          "Select them so the match can start."));
    spacing();
    for (size_t i = 0; i < files.size(); ++i) draw_missing_file(m, th, files[i], (int)i);
    ImGui::Separator();
    spacing();
    ImGui::PopTextWrapPos();
    if (ui_named_button("lobby_files.later", tr("Later"), ImVec2(120.0f, 0.0f))) open = false;
    if (!open) {
        // The signature is kept, so after "Later" the same set does not bring the popup back.
        s_lobby_files_open = false;
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

bool lobby_download_confirm_open() { return s_confirm.wanted; }

// Forgetting the signature makes the next non-empty set count as new, so the popup opens again
// even for files already shown in an earlier room.
void lobby_mods_state_reset() {
    s_lobby_files_seen.clear();
    s_lobby_files_open = false;
    s_confirm = DownloadConfirm{};
}
