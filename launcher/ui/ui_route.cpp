// Event routing of the launcher window.
#include "launcher/ui/ui_route.h"

#include <SDL2/SDL.h>
#include <cmath>
#include <cstdio>

#include "launcher/ui/launcher_capture_view.h"
#include "launcher/ui/ui_typed_text.h"

namespace {

// Routes the events of the launcher window in two steps. `ui_route_event` rewrites the SDL event
// in place (pointer coordinates scaled, a dropped path taken out) and returns a `UiRoute` that
// records the decision. `ui_route_apply` then performs the side effects through the pointers in
// `UiRouteTargets` and hands on to the GUI what is left. The armed mod binding capture links the
// two: the first step reads it, the second writes its result or ends it. Each route belongs to one
// event and is applied once, with that event.
float usable_scale(float s) {
    return std::isfinite(s) && s > 0.0f ? s : 1.0f;
}

// Integer casts cut toward zero: at scale 2 an x of 301 becomes 150, and a relative motion of 1
// becomes 0. Wheel amounts are not scaled.
void scale_pointer(SDL_Event* e, float s) {
    if (s == 1.0f) return;
    if (e->type == SDL_MOUSEMOTION) {
        e->motion.x = (Sint32)(e->motion.x / s);
        e->motion.y = (Sint32)(e->motion.y / s);
        e->motion.xrel = (Sint32)(e->motion.xrel / s);
        e->motion.yrel = (Sint32)(e->motion.yrel / s);
    } else if (e->type == SDL_MOUSEBUTTONDOWN || e->type == SDL_MOUSEBUTTONUP) {
        e->button.x = (Sint32)(e->button.x / s);
        e->button.y = (Sint32)(e->button.y / s);
    }
}

// The length test comes first, because a shorter string would put the start of the comparison
// before its first character.
bool ends_with_ci(const std::string& s, const char* tail) {
    size_t n = strlen(tail);
    return s.size() >= n && SDL_strcasecmp(s.c_str() + s.size() - n, tail) == 0;
}

// A save dropped on the lobby during a live match goes to the host's
// cartridge sharing.
bool shares_save(const LauncherModel* m, const std::string& path) {
    // Fields are tested before the host callbacks run. A missing `match_live` counts as no live
    // match, while a missing `busy` counts as not busy.
    if (!m || m->view != 7) return false;
    const RecompLauncherCCartridgeShare* share = m->cart_share;
    if (!share || share->pending || !share->share_save) return false;
    const RecompLauncherCNetplayCallbacks* np = m->netplay_callbacks;
    if (!np || !np->match_live || !np->match_live(np->user)) return false;
    if (share->busy && share->busy(share->user) != 0) return false;
    return path.size() > 3 && (ends_with_ci(path, ".sav") || ends_with_ci(path, ".srm"));
}

void set_text(UiRoute& r, const char* kind, const char* value) {
    r.capture = UiCaptureEdit::set;
    r.to = UiRouteTo::consumed;
    snprintf(r.capture_text, sizeof r.capture_text, "%s:%s", kind, value);
}

// A mod binding capture: true when it decided the event's route.
bool route_capture(const UiModBindingCapture& c, const SDL_Event* e, UiRoute& r) {
    char num[12];
    switch (e->type) {
    case SDL_KEYDOWN:
        // A held key's repeats are not taken as a binding; they continue along the ordinary route.
        if (e->key.repeat) return false;
        // Escape is recognised by position or by layout and ends the capture, so it can't be bound
        // itself.
        if (e->key.keysym.scancode == SDL_SCANCODE_ESCAPE || e->key.keysym.sym == SDLK_ESCAPE) {
            r.capture = UiCaptureEdit::end;
            r.to = UiRouteTo::consumed;
        } else if (e->key.keysym.scancode >= 1 && e->key.keysym.scancode <= 511) {
            // The key is kept by its position on the keyboard, not by its character: scancode 4
            // gives "key:4" on any layout.
            snprintf(num, sizeof num, "%d", (int)e->key.keysym.scancode);
            set_text(r, "key", num);
        } else {
            r.to = UiRouteTo::dropped;
        }
        return true;
    case SDL_MOUSEBUTTONDOWN:
        if (e->button.button >= 1 && e->button.button <= 5) {
            snprintf(num, sizeof num, "%d", (int)e->button.button);
            set_text(r, "mouse", num);
        } else {
            r.to = UiRouteTo::dropped;
        }
        return true;
    case SDL_MOUSEWHEEL: {
        // A flipped wheel reports the opposite sign: y of -1 becomes 1 and is kept as "wheel:up".
        int amount = e->wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e->wheel.y : e->wheel.y;
        if (c.wheel && amount != 0) set_text(r, "wheel", amount > 0 ? "up" : "down");
        else r.to = UiRouteTo::dropped;
        return true;
    }
    // The capture keeps presses from the GUI, so the GUI must not get their releases either.
    case SDL_KEYUP:
    case SDL_MOUSEBUTTONUP:
        r.to = UiRouteTo::dropped;
        return true;
    default:
        return false;
    }
}

} // namespace

UiRoute ui_route_event(const UiRouteState& st, SDL_Event* e) {
    UiRoute r;
    if (!e) {
        r.to = UiRouteTo::dropped;
        return r;
    }
    scale_pointer(e, usable_scale(st.pointer_scale));
    if (e->type == SDL_DROPFILE) {
        if (!e->drop.file) {
            r.to = UiRouteTo::dropped;
            return r;
        }
        // SDL leaves the path's memory to the receiver. It is copied and freed, and the pointer is
        // cleared so that a later reader of the event can't use freed memory.
        r.drop_path = e->drop.file;
        SDL_free(e->drop.file);
        e->drop.file = nullptr;
    }
    // Set before the early returns below, so that a close request is reported even while a job
    // runs or a capture is armed.
    r.close = e->type == SDL_QUIT || e->type == kUiCloseEvent;
    // During a job the default route stands: the event reaches the GUI, but no capture, save
    // sharing or pad navigation starts from it.
    if (st.jobs_running) return r;
    if (st.capture && st.capture->id != 0 && route_capture(*st.capture, e, r)) return r;
    if (e->type == SDL_DROPFILE && shares_save(st.model, r.drop_path)) {
        r.share_save = true;
        r.to = UiRouteTo::consumed;
        return r;
    }
    if (e->type == SDL_TEXTINPUT && ui_text_has_supplementary(e->text.text)) {
        r.typed_text = e->text.text;
        r.to = UiRouteTo::consumed;
        return r;
    }
    r.try_capture = true;
    r.arm_pad_nav = e->type == SDL_JOYBUTTONDOWN || e->type == SDL_CONTROLLERBUTTONDOWN;
    return r;
}

bool ui_route_apply(const UiRoute& r, SDL_Event* e, const UiRouteTargets& t) {
    if (r.close) {
        // A close during a job is only noted in that job's pending flag; the platform is asked to
        // quit when neither job runs.
        if (t.launch && t.launch->job.running) {
            if (t.launch_close_pending) *t.launch_close_pending = true;
        } else if (t.save && t.save->job.running) {
            if (t.save_close_pending) *t.save_close_pending = true;
        } else if (t.platform) {
            t.platform->quit_requested = 1;
        }
    }
    if (t.capture && r.capture == UiCaptureEdit::end) {
        UiModBindingCapture& c = *t.capture;
        c.id = c.frame = c.slot = 0;
        c.wheel = false;
        c.result.clear();
    } else if (t.capture && r.capture == UiCaptureEdit::set) {
        // The id is left set: the widget that armed the capture still has to collect the result.
        t.capture->result = r.capture_text;
    }
    if (r.share_save && t.model && t.model->cart_share) {
        const RecompLauncherCCartridgeShare* share = t.model->cart_share;
        // `shares_save` tested this callback for null when the route was decided, so both steps
        // need the same model.
        share->share_save(share->user, r.drop_path.c_str());
    }
    if (!r.typed_text.empty()) ui_typed_text_push(r.typed_text.c_str());
    if (r.to != UiRouteTo::gui) return false;
    // A pad press taken by a binding capture returns here and doesn't arm pad navigation.
    if (r.try_capture && try_capture(t.model, *e)) return false;
    if (r.arm_pad_nav && t.pad_nav_armed) *t.pad_nav_armed = true;
    if (t.gui) t.gui(e);
    return true;
}

bool ui_pad_nav_allowed(bool jobs_running, const LauncherModel* m, int automap_i, bool armed) {
    if (jobs_running || !armed || automap_i >= 0) return false;
    return !m || (!m->capture_active && !m->hotkey_capture_active && !m->camera_capture_active);
}

void ui_apply_pad_nav(ImGuiIO& io, bool on) {
    if (on) {
        io.ConfigFlags |= ImGuiConfigFlags_NavEnableGamepad;
    } else {
        // ImGui navigates by gamepad only with both flags set. Switching off clears both;
        // switching on leaves HasGamepad to the SDL back end, which reports whether a pad exists.
        io.ConfigFlags &= ~ImGuiConfigFlags_NavEnableGamepad;
        io.BackendFlags &= ~ImGuiBackendFlags_HasGamepad;
    }
}
