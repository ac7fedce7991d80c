// The frame log's field groups: one row per word, each written by one
// function of the issue that added it.
#include "tests/ui/frame_log.h"

#include "launcher/model/launcher_seats.h"
#include "launcher/ui/launcher_artwork.h"
#include "launcher/ui/card_manager.h"
#include "launcher/ui/launcher_cover_buttons.h"
#include "launcher/ui/ui_shared.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/launcher_setup_wizard.h"
#include "launcher/ui/launcher_verdict.h"
#include "launcher/ui/launcher_job_steps.h"
#include "launcher/ui/netplay/np_host_modal.h"
#include "launcher/ui/launcher_frame.h"
#include "launcher/ui/netplay/np_lobby.h"
#include "launcher/ui/netplay/np_pages.h"
#include "launcher/ui/netplay/np_lobby_mods.h"
#include "launcher/ui/launcher_bind_tables.h"

#include <cstdio>
#include <cstring>
#include <string>

// Borrowed, not owned: the vector must stay alive for as long as frames are logged, or the pointer
// must be set back to null. Null gives an empty "calls" array.
const std::vector<std::string>* g_frame_log_np_calls = nullptr;

namespace {

// The window in logical units and in pixels.
void write_window(FrameLogJson& j, const LauncherModel*, const LauncherPlatform* p) {
    // Without a platform the group stays an empty object, {}, rather than a set of null members.
    if (!p) return;
    j.key("logical_width");
    j.integer(p->logical_width);
    j.key("logical_height");
    j.integer(p->logical_height);
    j.key("drawable_width");
    j.integer(p->drawable_width);
    j.key("drawable_height");
    j.integer(p->drawable_height);
}

// The built-in browser's pick.
void write_picker(FrameLogJson& j, const LauncherModel*, const LauncherPlatform*) {
    j.key("open");
    j.boolean(g_picker.open);
    j.key("folder");
    j.text(g_picker.folder);
    j.key("selected");
    j.text(g_picker.selected);
    j.key("message");
    j.text(g_picker.message);
    j.key("overwrite_armed");
    j.boolean(g_picker.overwrite_armed);
}

// Writes one keyed member, either null or an object. The close_pending flag comes in separately
// because it is kept beside the job in UiRunJobs, not inside it.
void write_job(FrameLogJson& j, const char* name, const LauncherModCommitJob* job, bool close_pending) {
    j.key(name);
    if (!job) {
        j.null();
        return;
    }
    j.begin_object();
    j.key("running");
    j.boolean(job->running);
    j.key("cancel_requested");
    j.boolean(job->cancel_requested);
    j.key("close_pending");
    j.boolean(close_pending);
    j.end_object();
}

// Play: the mod message and the run's two jobs (null outside a run).
void write_play(FrameLogJson& j, const LauncherModel* m, const LauncherPlatform*) {
    j.key("mod_message");
    if (m) j.text(m->mod_message);
    else j.null();
    const UiRunJobs* jobs = ui_jobs_current();
    // The launch pointer is tested before the address of its job member is taken. A pending flag
    // passed along with a null job is dropped, since write_job returns before it gets to it.
    write_job(j, "launch", jobs && jobs->launch ? &jobs->launch->job : nullptr, jobs && jobs->launch_close_pending);
    write_job(j, "save", jobs && jobs->save ? &jobs->save->job : nullptr, jobs && jobs->save_close_pending);
}

// Converts corners to a position and a size: Min (10, 20) and Max (110, 50) give x 10, y 20, w
// 100, h 30. Here the name is the key of the object, not a "name" member inside it.
void write_rect(FrameLogJson& j, const char* name, const ImRect& r) {
    j.key(name);
    j.begin_object();
    j.key("x");
    j.number(r.Min.x);
    j.key("y");
    j.number(r.Min.y);
    j.key("w");
    j.number(r.GetWidth());
    j.key("h");
    j.number(r.GetHeight());
    j.end_object();
}

// The memory-card manager: open, its notice and each card's unsaved flag.
void write_cards(FrameLogJson& j, const LauncherModel*, const LauncherPlatform*) {
    j.key("open");
    j.boolean(card_manager_ui::open);
    j.key("card_notice");
    j.text(card_manager_ui::notice.c_str());
    j.key("card_dirty");
    j.begin_array();
    // One flag per card in container order, so a card is identified by its position in the array
    // alone.
    for (const cardview::View& v : card_manager_ui::cards) j.boolean(v.dirty);
    j.end_array();
}

// The netplay pages: the view, ImGui's clock, the shared model fields, the
// online card and this frame's host calls.
// The lobby room: the last room frame's snapshot figures (null before the
// room is drawn), its side tab, popups and the swap refusal's seconds left.
void write_room(FrameLogJson& j, const LauncherModel* m) {
    // Writes into the object that write_np has already begun, so these keys sit beside the netplay
    // page's own and must not repeat them.
    const NpRoomFrame& r = np_room_frame();
    j.key("snapshot");
    // The figures are those of the last room drawn and may be older than the line they appear in;
    // drawn_frame carries r.frame to tell which room frame they belong to.
    if (r.frame > 0) {
        const LobbySnapshot& s = r.snapshot;
        j.begin_object();
        const struct {
            const char* key;
            int value;
        } ints[] = {{"seated", s.seated},
                    {"max_players", s.max_players},
                    {"spectator_count", s.spectator_count},
                    {"first_spectator_slot", s.first_spectator_slot},
                    {"not_ready_count", s.not_ready_count},
                    {"files_count", s.files_count},
                    {"missing_count", s.missing_count},
                    {"drawn_frame", r.frame}};
        // Rows are written in table order, so a new integer figure needs only a new row above.
        for (const auto& i : ints) {
            j.key(i.key);
            j.integer(i.value);
        }
        const struct {
            const char* key;
            bool value;
        } flags[] = {{"cannot_launch", s.cannot_launch}, {"is_host", s.is_host},  {"psx_link", s.psx_link},
                     {"unread", r.unread},               {"tabs", r.tabs}};
        for (const auto& b : flags) {
            j.key(b.key);
            j.boolean(b.value);
        }
        j.key("not_ready_names");
        j.text(s.not_ready_names);
        j.end_object();
    } else {
        j.null();
    }
    j.key("lobby_side_tab");
    if (m) j.integer(m->lobby_side_tab);
    else j.null();
    j.key("lobby_settings_open");
    // With no model this is false, the same as a closed panel, whereas the integer members around
    // it turn to null.
    j.boolean(m && m->lobby_settings_open);
    j.key("rom_dismissed");
    j.boolean(s_lobby_rom_dismissed);
    j.key("swap_decline_left");
    // The deadline is on ImGui's clock, which can only be read with a current context. With a
    // deadline of 12.5, a clock of 10.0 logs 2.5, and a clock of 13.0 gives -0.5, which is logged
    // as 0.
    const double left = ImGui::GetCurrentContext() ? s_swap_decline_until - ImGui::GetTime() : 0.0;
    j.number(left > 0 ? left : 0.0);
}

void write_np(FrameLogJson& j, const LauncherModel* m, const LauncherPlatform*) {
    // The page state does not belong to the model, so the card's members below are written even
    // when the model is null.
    const NpPageState& st = np_page_state();
    j.key("view");
    if (m) j.integer(m->view);
    else j.null();
    j.key("clock");
    if (ImGui::GetCurrentContext()) j.number(ImGui::GetTime());
    else j.null();
    j.key("mode");
    if (m) j.integer(m->netplay_mode);
    else j.null();
    j.key("status");
    // Handing text() a null pointer writes null, so the string members need no branch of their own
    // as the integers do.
    j.text(m ? m->netplay_status : nullptr);
    j.key("list_requested");
    if (m) j.integer(m->list_requested);
    else j.null();
    j.key("card");
    j.begin_object();
    j.key("enabled");
    j.boolean(st.card.enabled);
    j.key("text");
    j.text(st.card.text);
    j.key("line");
    j.text(np_card_line_text(st.card.line));
    write_rect(j, "lan", st.lan_rect);
    write_rect(j, "online", st.online_rect);
    j.end_object();
    j.key("calls");
    j.begin_array();
    if (g_frame_log_np_calls)
        for (const std::string& c : *g_frame_log_np_calls) j.text(c.c_str());
    j.end_array();
    j.key("name_modal_open");
    j.boolean(m && m->name_modal_open);
    j.key("name_edit");
    j.text(m ? m->name_edit : nullptr);
    j.key("netplay_name");
    j.text(m ? m->settings.netplay_name : nullptr);
    j.key("host_lobby_name");
    j.text(m ? m->host_lobby_name : nullptr);
    j.key("report_open");
    j.boolean(m && m->report_open);
    j.key("report_error");
    j.text(m ? m->report_error : nullptr);
    j.key("input_delay");
    if (m) j.integer(m->input_delay);
    else j.null();
    j.key("input_prediction");
    if (m) j.integer(m->input_prediction);
    else j.null();
    j.key("rollback");
    j.boolean(m && m->rollback);
    j.key("exit_request");
    if (m) j.integer(m->exit_request);
    else j.null();
    // The settings' launch record in hex once it holds anything.
    j.key("match");
    bool any = false;
    // Looks for a nonzero byte; a record of zeros only is logged as null. The limit is a size in
    // bytes, so the loop is right only while the array's elements are one byte wide.
    for (size_t i = 0; m && i < sizeof m->settings.netplay_match; ++i) any = any || m->settings.netplay_match[i];
    if (any) {
        std::string hex;
        char b[3];
        // No model check is needed here, because any can only be true when m is set. The whole
        // array is written, leading zeros included: bytes 00 1f a0 become "001fa0". Taking each
        // element as unsigned char keeps it to two digits, which with the terminator exactly fill
        // b.
        for (unsigned char c : m->settings.netplay_match) {
            snprintf(b, sizeof b, "%02x", c);
            hex += b;
        }
        j.text(hex.c_str());
    } else {
        j.null();
    }
    j.key("lobby_chat_input");
    j.text(m ? m->lobby_chat_input : nullptr);
    j.key("lobby_chat_last_id");
    if (m) j.integer(m->lobby_chat_last_id);
    else j.null();
    // The lobby list and its modals.
    const struct {
        // The rows are evaluated while the table is built, before the loop runs, so each one that
        // reads the model carries its own null test. The create status comes from a function and
        // is logged without a model too.
        const char* key;
        const char* value;
    } texts[] = {{"lan_address", m ? m->lan_address : nullptr},   {"host_ip", m ? m->host_ip : nullptr},
                 {"preferred_ip", m ? m->preferred_ip : nullptr}, {"host_port", m ? m->host_port : nullptr},
                 {"host_create_status", np_host_create_status()},
                 {"lobby_name_error", m ? m->lobby_name_error : nullptr}};
    for (const auto& t : texts) {
        j.key(t.key);
        j.text(t.value);
    }
    // The zeros are placeholders that keep the table from reading a null model; the loop below
    // tests m again and writes null, so they never reach the log.
    const struct {
        const char* key;
        int value;
    } ints[] = {{"selected_lobby", m ? m->selected_lobby : 0}, {"room_max_players", m ? m->room_max_players : 0},
                {"host_max_players", m ? m->host_max_players : 0}};
    for (const auto& i : ints) {
        j.key(i.key);
        if (m) j.integer(i.value);
        else j.null();
    }
    // As with the other flags in this group, a missing model gives false and not null.
    const struct {
        const char* key;
        bool value;
    } flags[] = {{"lan_lobby", m && m->lan_lobby},
                 {"automatch_open", m && m->automatch_open},
                 {"match_found_shown", m && m->match_found_shown},
                 {"join_modal_open", m && m->join_modal_open},
                 {"join_direct_open", m && m->np_join_direct_open},
                 {"moderation_list_open", m && m->moderation_list_open}};
    for (const auto& b : flags) {
        j.key(b.key);
        j.boolean(b.value);
    }
    // Must stay before the end of this function's object, because the room's members are added to
    // it directly.
    write_room(j, m);
    // The lobby's mods and files.
    j.key("lobby_mods_open");
    j.boolean(m && m->lobby_mods_open);
    j.key("mod_message");
    j.text(m ? m->mod_message : nullptr);
    j.key("files_open");
    // This flag and the seen text below live outside the model and are logged whether or not there
    // is one.
    j.boolean(s_lobby_files_open);
    j.key("files_seen");
    j.text(s_lobby_files_seen.c_str());
    j.key("download_confirm_open");
    j.boolean(lobby_download_confirm_open());
}

// The controller panel: the player tab and each seat's source.
void write_players(FrameLogJson& j, const LauncherModel* m, const LauncherPlatform*) {
    j.key("player_tab");
    if (m) j.integer(launcher_model_player_tab(m));
    else j.null();
    j.key("sources");
    j.begin_array();
    // The array index is the seat: entry 0 is SourceP[0]. With a model there are
    // LAUNCHER_MAX_PLAYERS entries, without one the array is empty.
    for (int p = 0; m && p < LAUNCHER_MAX_PLAYERS; ++p) j.integer(m->settings.SourceP[p]);
    j.end_array();
}

// The game panel: the verdict line, the chosen image and the gallery.
void write_game(FrameLogJson& j, const LauncherModel* m, const LauncherPlatform*) {
    j.key("verdict");
    // The characters are copied into the JSON within this statement, so no pointer into the
    // verdict is kept.
    if (m) j.text(verdict_of(m).text);
    else j.null();
    j.key("image_path");
    j.text(m ? m->image_path : nullptr);
    j.key("gallery_textures");
    j.integer((int)g_artwork.textures.size());
    j.key("gallery_index");
    j.integer((int)g_artwork.index);
    j.key("gallery_enlarged");
    j.boolean(g_artwork.enlarged);
    j.key("artwork_scans");
    j.integer((int)artwork_scan_count());
}

// The Mods page: the selection, the mode and, on the page, every feature as
// the provider reads it this frame.
void write_mods(FrameLogJson& j, const LauncherModel* m, const LauncherPlatform*) {
    j.key("selected");
    if (m) j.integer(m->mod_feature_index);
    else j.null();
    j.key("mode");
    if (m) j.integer(m->mod_page_mode);
    else j.null();
    j.key("features");
    j.begin_array();
    const RecompLauncherCModProvider* p = m ? m->mod_provider : nullptr;
    // The provider is asked only while view is 4 and both callbacks are set. In other cases n is 0
    // and the features array is empty, which says nothing about how many features exist.
    const int n = m && m->view == 4 && p && p->feature_count && p->feature_get ? p->feature_count(p->user) : 0;
    for (int i = 0; i < n; ++i) {
        RecompLauncherCModFeature f;
        // Clearing the struct first means that members the provider leaves untouched read as empty
        // text or zero, not as stack contents.
        memset(&f, 0, sizeof f);
        // A feature the provider does not deliver is skipped, but the index keeps the provider's
        // numbering: if feature 1 of three fails, the entries carry index 0 and 2.
        if (!p->feature_get(p->user, i, &f)) continue;
        // text() reads up to a terminator, so each array gets one in its last byte in case the
        // provider filled it completely. A name that long loses its final character in the log,
        // and only this local copy changes.
        f.package_id[sizeof f.package_id - 1] = f.id[sizeof f.id - 1] = f.name[sizeof f.name - 1] = '\0';
        f.group[sizeof f.group - 1] = '\0';
        j.begin_object();
        j.key("index");
        j.integer(i);
        j.key("package");
        j.text(f.package_id);
        j.key("id");
        j.text(f.id);
        j.key("name");
        j.text(f.name);
        j.key("group");
        j.text(f.group);
        j.key("enabled");
        j.boolean(f.enabled != 0);
        j.end_object();
    }
    j.end_array();
}

// The Custom Content page: the copied import status and the page's fields.
void write_content(FrameLogJson& j, const LauncherModel* m, const LauncherPlatform*) {
    // Returning here leaves the group as {} and lets the lines below use the model without further
    // checks.
    if (!m) return;
    j.key("state");
    j.integer(m->content_status.state);
    j.key("progress");
    j.integer(m->content_status.progress);
    j.key("title");
    j.text(m->content_status.title);
    j.key("message");
    j.text(m->content_message);
    j.key("name_prompt");
    j.boolean(m->content_name_prompt != 0);
    j.key("pending_type");
    j.text(m->content_pending_type);
    j.key("pending_path");
    j.text(m->content_pending_path);
    j.key("pending_name");
    j.text(m->content_pending_name);
    j.key("review_loaded");
    j.boolean(m->review_loaded != 0);
}

// The optional Home cards: the cover line and box art, the keys path, the
// fixed controller's values and the peripheral rows.
void write_homecards(FrameLogJson& j, const LauncherModel* m, const LauncherPlatform*) {
    j.key("cover_line");
    // A line past its deadline is logged as empty text even though the buffer still holds it: with
    // a deadline of 8.0 it appears at 7.9 and at 8.0 but not at 8.1. The clock is read only when
    // the buffer is not empty.
    j.text(g_cover_line[0] && ImGui::GetTime() <= g_cover_line_until ? g_cover_line : "");
    j.key("cover_state");
    j.integer(launcher_cover_job_poll(nullptr));
    j.key("cover_path");
    j.text(g_cover_path.c_str());
    j.key("boxart");
    // A plain array in the fixed order id, width, height; readers must go by position.
    j.begin_array();
    j.integer((int)g_boxart.id);
    j.integer(g_boxart.width);
    j.integer(g_boxart.height);
    j.end_array();
    j.key("keys_path");
    // A missing path is written as "", not null, so it cannot be told apart from a missing model.
    j.text(m && m->console_keys_path ? m->console_keys_path : "");
    const RecompLauncherCFixedController* f = m ? m->fixed_controller : nullptr;
    j.key("device_choice");
    // The controller struct holds pointers to its values, so both the struct and the pointer are
    // checked before the current value is read. Null in the log means that one of them is absent.
    if (f && f->device_choice) j.integer(*f->device_choice);
    else j.null();
    j.key("gain_db");
    if (f && f->input_gain_db) j.integer(*f->input_gain_db);
    else j.null();
    j.key("peripherals");
    j.begin_array();
    // The count is used only once the model and its row array are known to exist; a count of zero
    // gives an empty array.
    for (int i = 0; m && m->peripherals && i < m->peripheral_count; ++i) {
        const RecompLauncherCPeripheralRow& r = m->peripherals[i];
        j.begin_object();
        j.key("choice");
        j.integer(r.config.choice);
        j.key("read_only");
        j.integer(r.config.read_only);
        j.key("image_path");
        j.text(r.config.image_path);
        j.key("error");
        j.text(r.error);
        j.end_object();
    }
    j.end_array();
}

// The binding capture: whether one runs, its input and the Auto Map run.
void write_capture(FrameLogJson& j, const LauncherModel* m, const LauncherPlatform*) {
    j.key("capture_active");
    // Logged as the integer the model holds, not turned into true or false.
    if (m) j.integer(m->capture_active);
    else j.null();
    j.key("capture_button");
    if (m) j.integer(m->capture_button);
    else j.null();
    j.key("automap_i");
    // Read from outside the model, so a number is written here even when the two members above are
    // null.
    j.integer(s_automap_i);
}

// First-run setup: the wizard's model state.
void write_setup(FrameLogJson& j, const LauncherModel* m, const LauncherPlatform*) {
    // Names and values are parallel arrays matched by index, and the loop limit of 3 is written
    // out by hand. A new entry has to go into both at the same position, and the limit has to be
    // raised with it.
    const char* names[] = {"setup_active", "toolchain_ready", "bios_ok"};
    const int values[] = {m ? m->setup_active : 0, m ? m->toolchain_ready : 0, m ? m->bios_ok : 0};
    for (int i = 0; i < 3; ++i) {
        j.key(names[i]);
        if (m) j.integer(values[i]);
        else j.null();
    }
    j.key("job_status");
    j.text(m ? m->job_status : nullptr);
    j.key("job_error");
    j.text(m ? m->job_error : nullptr);
    // The dot is part of a flat key; no nested disc_check object is written.
    j.key("disc_check.status");
    if (m) j.integer(m->disc_check.status);
    else j.null();
    j.key("located"); // the disc set's count as the wizard drew it
    j.text(setup_wizard_view().located.c_str());
}

} // namespace

// Each row's writer runs inside an object that frame_log_line has already begun, and the groups
// appear in the line in this order. Each word becomes a JSON key and has to be unique. The extern
// declaration in the header is what gives this const array external linkage; without it the table
// would be private to this source file.
const FrameLogField kFrameLogFields[] = {
    {"mods", write_mods},
    {"window", write_window},
    {"picker", write_picker},
    {"play", write_play},
    {"np", write_np},
    {"players", write_players},
    {"game", write_game},
    {"homecards", write_homecards},
    {"content", write_content},
    {"cards", write_cards},
    {"capture", write_capture},
    {"setup", write_setup},
};
// Derived from the array, so adding a row updates it. It has to be defined here, after the table,
// because the header declares the array without a size and sizeof cannot be applied there.
const int kFrameLogFieldCount = sizeof kFrameLogFields / sizeof kFrameLogFields[0];
