// The frame log of test hosts: one JSON line per frame, written from the
// host frame hook's phase 1.
//   {"frame":N,"view":V,"exit_request":E,"launch_state":S,
//    "popups":["name",...],"windows":[{"name":..,"x":..,"y":..,"w":..,"h":..}],
//    "items":[{"name":..,"x":..,"y":..,"w":..,"h":..}],"fields":{"<word>":{...}}}
// Popups, windows and items are empty without a GUI context; the model's
// values are null without a model. Click targets go in as named items only.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_platform.h"

// JSON text with the commas placed for the caller.
class FrameLogJson {
public:
    void begin_object();
    void end_object();
    void begin_array();
    void end_array();
    void key(const char* name);
    void text(const char* value); // null writes null
    void number(double value);
    void integer(long long value);
    void boolean(bool value);
    void null();
    const std::string& str() const { return out_; }

private:
    void value_start();
    std::string out_;
    bool need_comma_ = false;
};

// One group of values under fields.<word>: writes the members of one
// object (the braces are written around it).
struct FrameLogField {
    const char* word;
    void (*write)(FrameLogJson& json, const LauncherModel* model, const LauncherPlatform* platform);
};
// The groups, in tests/ui/frame_log_fields.cpp; issues add their rows there.
extern const FrameLogField kFrameLogFields[];
extern const int kFrameLogFieldCount;

// This frame's netplay host calls, set by a host with a fake netplay record.
extern const std::vector<std::string>* g_frame_log_np_calls;

// Opens (truncates) the log; false when it cannot be written.
bool frame_log_open(const char* path);
void frame_log_close();
// The line of one frame.
std::string frame_log_line(int frame, const LauncherModel* model, const LauncherPlatform* platform);
// The host frame hook: counts frames at phase 0 (or at phase 1 when no
// phase 0 came, as in the loading screen) and writes a line at phase 1.
void frame_log_hook(void* context, LauncherModel* model, LauncherPlatform* platform, int phase);
