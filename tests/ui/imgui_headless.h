// A Dear ImGui context without a window: the default font on a CPU atlas, a
// fixed display size, frames run around a body, the mouse and the clock
// set by the test, and the draw lists read back after a frame.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "launcher/ui/imgui_compat.h"

class ImguiHeadless {
public:
    explicit ImguiHeadless(float width = 1100.0f, float height = 880.0f);
    ~ImguiHeadless();
    ImguiHeadless(const ImguiHeadless&) = delete;
    ImguiHeadless& operator=(const ImguiHeadless&) = delete;

    // NewFrame, the body, Render. The clock advances by the frame time
    // before each frame (the first frame included).
    void frame(const std::function<void()>& body);
    // Runs n frames of the same body.
    void frames(int n, const std::function<void()>& body);
    // A hover, a press and a release of `button` at (x, y), each followed by
    // one call of `step` (which runs a frame).
    void click_at(float x, float y, const std::function<void()>& step, int button = 0);
    // The same at the centre of the named item of the last frame; false
    // when that frame drew no such item.
    bool click_item(const char* name, const std::function<void()>& step, int button = 0);
    // Inside a frame: runs `draw` with ImGui's log on and returns the text it
    // drew (clipped rows are not in it; a tooltip's or popup's end stops it).
    std::string logged(const std::function<void()>& draw);
    // One frame of `draw` in an undecorated window `name` at (0, 0), `size`
    // big (0 × 0: the display); the text it drew.
    std::string window_text(const std::function<void()>& draw, ImVec2 size = ImVec2(0, 0),
                            const char* name = "##page");

    void set_frame_time(float seconds);
    void mouse_move(float x, float y);
    void mouse_button(int button, bool down);
    // A named key held or released from the next frame on (the fixture maps
    // every ImGuiKey to a KeysDown slot of its own).
    void key(ImGuiKey key, bool down);
    // A navigation input's level from the next frame on (0 released).
    void nav_input(ImGuiNavInput input, float value);

    // True when every stack a frame pushes on is back to its start: the
    // check after a page's frame that its scopes are balanced.
    bool stacks_empty() const;
    // Vertices of the last rendered frame, every draw list in order.
    std::vector<ImDrawVert> vertices() const;
    // The box around the last frame's vertices of exactly this colour;
    // false when none has it.
    bool colour_bounds(ImU32 colour, ImRect* out) const;
    // The window of this name when it was drawn in the last frame.
    ImGuiWindow* drawn_window(const char* name) const;

    ImGuiContext* context() const { return ctx_; }

private:
    ImGuiContext* ctx_ = nullptr;
    float nav_[ImGuiNavInput_COUNT] = {}; // the library clears them each frame
};
