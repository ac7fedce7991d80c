/*
 * Turns the state of one UI frame into one line of JSON and appends it to a log file. The host
 * calls frame_log_hook, which keeps the frame number and at phase 1 asks frame_log_line for the
 * text; that walks the ImGui context, the named items and the kFrameLogFields table through one
 * FrameLogJson. The open file, the counter and the phase flag are shared state that frame_log_open
 * resets, while frame_log_line uses none of them and works without an open log.
 */
#include "tests/ui/frame_log.h"

#include <cmath>

#include "launcher/ui/imgui_compat.h"
#include "launcher/ui/ui_items.h"

namespace {

FILE* g_log;
int g_frame;
bool g_frame_started;

void write_rect(FrameLogJson& j, const char* name, float x, float y, float w, float h) {
    j.begin_object();
    j.key("name");
    j.text(name);
    j.key("x");
    j.number(x);
    j.key("y");
    j.number(y);
    j.key("w");
    j.number(w);
    j.key("h");
    j.number(h);
    j.end_object();
}

void write_gui(FrameLogJson& j) {
    ImGuiContext* g = ImGui::GetCurrentContext();
    j.key("popups");
    j.begin_array();
    for (int i = 0; g && i < g->OpenPopupStack.Size; ++i) {
        const ImGuiPopupData& popup = g->OpenPopupStack[i];
        // ImGui fills Window only once the popup has been begun, so a popup that was just opened
        // is logged by its id, such as #0000BEEF.
        if (popup.Window) {
            j.text(popup.Window->Name);
        } else {
            char id[16];
            snprintf(id, sizeof id, "#%08X", popup.PopupId);
            j.text(id);
        }
    }
    j.end_array();
    j.key("windows");
    j.begin_array();
    for (int i = 0; g && i < g->Windows.Size; ++i) {
        const ImGuiWindow* w = g->Windows[i];
        if (w->Active) write_rect(j, w->Name, w->Pos.x, w->Pos.y, w->Size.x, w->Size.y);
    }
    j.end_array();
    j.key("items");
    j.begin_array();
    for (int i = 0; i < ui_items_count(); ++i) {
        const UiNamedItem* item = ui_items_at(i);
        write_rect(j, item->name, item->x, item->y, item->w, item->h);
    }
    j.end_array();
}

} // namespace

void FrameLogJson::value_start() {
    // The flag is true after a finished value. An opening bracket or a key's colon clears it, so
    // two members come out as {"a":1,"b":2}, with a comma only before the second key.
    if (need_comma_) out_ += ',';
    need_comma_ = true;
}

void FrameLogJson::begin_object() {
    value_start();
    out_ += '{';
    need_comma_ = false;
}

void FrameLogJson::end_object() {
    out_ += '}';
    // Needed after an empty object, which leaves the flag false: without it the next value would
    // follow {} with no comma.
    need_comma_ = true;
}

void FrameLogJson::begin_array() {
    value_start();
    out_ += '[';
    need_comma_ = false;
}

void FrameLogJson::end_array() {
    out_ += ']';
    need_comma_ = true;
}

void FrameLogJson::key(const char* name) {
    text(name);
    out_ += ':';
    need_comma_ = false;
}

void FrameLogJson::text(const char* value) {
    value_start();
    if (!value) {
        out_ += "null";
        return;
    }
    out_ += '"';
    for (const unsigned char* p = (const unsigned char*)value; *p; ++p) {
        if (*p == '"' || *p == '\\') {
            out_ += '\\';
            out_ += (char)*p;
        } else if (*p < 0x20) {
            char esc[8];
            snprintf(esc, sizeof esc, "\\u%04x", *p);
            out_ += esc;
        } else {
            out_ += (char)*p;
        }
    }
    out_ += '"';
}

void FrameLogJson::number(double value) {
    value_start();
    if (!std::isfinite(value)) {
        out_ += "null";
        return;
    }
    char buf[32];
    // Nine significant digits are enough to restore a float exactly.
    snprintf(buf, sizeof buf, "%.9g", value);
    out_ += buf;
}

void FrameLogJson::integer(long long value) {
    value_start();
    out_ += std::to_string(value);
}

void FrameLogJson::boolean(bool value) {
    value_start();
    out_ += value ? "true" : "false";
}

void FrameLogJson::null() {
    value_start();
    out_ += "null";
}

bool frame_log_open(const char* path) {
    // Closing first keeps a reopen from leaking the previous handle.
    frame_log_close();
    g_log = path ? fopen(path, "w") : nullptr;
    g_frame = 0;
    g_frame_started = false;
    return g_log != nullptr;
}

void frame_log_close() {
    if (g_log) fclose(g_log);
    g_log = nullptr;
}

std::string frame_log_line(int frame, const LauncherModel* m, const LauncherPlatform* p) {
    FrameLogJson j;
    j.begin_object();
    j.key("frame");
    j.integer(frame);
    j.key("view");
    m ? j.integer(m->view) : j.null();
    j.key("exit_request");
    m ? j.integer(m->exit_request) : j.null();
    j.key("launch_state");
    m ? j.integer(m->launch_state) : j.null();
    j.key("SkipLauncher");
    m ? j.integer(m->settings.SkipLauncher) : j.null();
    write_gui(j);
    j.key("fields");
    j.begin_object();
    for (int i = 0; i < kFrameLogFieldCount; ++i) {
        j.key(kFrameLogFields[i].word);
        j.begin_object();
        kFrameLogFields[i].write(j, m, p);
        j.end_object();
    }
    j.end_object();
    j.end_object();
    return j.str();
}

void frame_log_hook(void*, LauncherModel* m, LauncherPlatform* p, int phase) {
    if (phase == 0) {
        ++g_frame;
        g_frame_started = true;
        return;
    }
    if (phase != 1) return;
    // The counter moves even while no log is open, so frame numbers do not depend on it.
    if (!g_frame_started) ++g_frame;
    g_frame_started = false;
    if (!g_log) return;
    std::string line = frame_log_line(g_frame, m, p);
    fprintf(g_log, "%s\n", line.c_str());
    fflush(g_log);
}
