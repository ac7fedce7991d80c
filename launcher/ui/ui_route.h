// Where each SDL event of the launcher window goes: the GUI, consumed by a
// capture or the host, or dropped. `ui_route_event` decides (it also scales
// pointer coordinates and takes a dropped file's text out of the event);
// `ui_route_apply` carries the decision out.
#pragma once
#include <SDL2/SDL_events.h>
#include <imgui.h>
#include <string>

#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_platform.h"
#include "launcher/ui/ui_jobs.h"
#include "launcher/ui/ui_shared.h"

// The custom event a host posts to close the launcher.
constexpr Uint32 kUiCloseEvent = 0x7FFFFFF0u;

enum class UiRouteTo { gui, consumed, dropped };
enum class UiCaptureEdit { none, set, end };

struct UiRouteState {
    const LauncherModel* model = nullptr;
    float pointer_scale = 1.0f; // window units per logical unit; 0 or NaN: 1
    bool jobs_running = false;  // either worker job runs
    const UiModBindingCapture* capture = nullptr;
};

struct UiRoute {
    UiRouteTo to = UiRouteTo::gui;
    bool close = false;        // a close request (the event is routed as well)
    bool share_save = false;   // the dropped save goes to the host's cartridge sharing
    bool try_capture = false;  // offered to the binding capture before the GUI
    bool arm_pad_nav = false;  // a pad button went down
    UiCaptureEdit capture = UiCaptureEdit::none;
    char capture_text[24] = {}; // "key:N", "mouse:N", "wheel:up|down"
    std::string drop_path;
    std::string typed_text; // typed text with a character above U+FFFF, kept for the focused input
};

UiRoute ui_route_event(const UiRouteState& state, SDL_Event* event);

struct UiRouteTargets {
    LauncherModel* model = nullptr;
    LauncherPlatform* platform = nullptr;
    const LauncherModPreparation* launch = nullptr;
    bool* launch_close_pending = nullptr;
    const SaveImportState* save = nullptr;
    bool* save_close_pending = nullptr;
    bool* pad_nav_armed = nullptr;
    UiModBindingCapture* capture = nullptr;
    bool (*gui)(const SDL_Event* event) = nullptr; // the SDL2 back end's handler
};

// True when the event went to the GUI.
bool ui_route_apply(const UiRoute& route, SDL_Event* event, const UiRouteTargets& targets);

// Gamepad navigation: on exactly when no job runs, no binding, hotkey or
// camera capture is armed, no automatic mapping runs (automap_i below 0)
// and a pad button has been pressed once.
bool ui_pad_nav_allowed(bool jobs_running, const LauncherModel* model, int automap_i, bool armed);
void ui_apply_pad_nav(ImGuiIO& io, bool on);
