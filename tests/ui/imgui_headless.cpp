/*
 * Runs Dear ImGui frames with no window or renderer, so tests can feed input and inspect what was
 * drawn. Input setters write into the context's IO or into nav_, and the next frame() hands that
 * state to NewFrame, runs the body and renders. Afterwards the readers look at the draw data,
 * windows and stacks that the frame left behind. Clicks are built from several frames, because
 * ImGui detects presses and releases by comparing one frame with the next.
 */
#include "tests/ui/imgui_headless.h"

#include "launcher/ui/ui_items.h"

namespace {
constexpr int kKeySlotBase = 256;
}

ImguiHeadless::ImguiHeadless(float width, float height) {
    ctx_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(ctx_);
    ImGuiIO& io = ImGui::GetIO();
    ui_configure_io(io);
    io.DisplaySize = ImVec2(width, height);
    io.DeltaTime = 1.0f / 60.0f;
    // Each ImGuiKey gets its own KeysDown slot, 256 + k, which key() must use as well.
    for (int k = 0; k < ImGuiKey_COUNT; ++k) io.KeyMap[k] = kKeySlotBase + k;
    io.Fonts->AddFontDefault();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // Asking for the pixels builds the atlas, which NewFrame requires; the pixels themselves are
    // not used. The texture id is a dummy, since nothing renders with it.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    io.Fonts->SetTexID((ImTextureID)(intptr_t)1);
}

ImguiHeadless::~ImguiHeadless() {
    if (ImGui::GetCurrentContext() == ctx_) ImGui::SetCurrentContext(nullptr);
    ImGui::DestroyContext(ctx_);
}

void ImguiHeadless::frame(const std::function<void()>& body) {
    ImGui::SetCurrentContext(ctx_);
    // Levels are copied in again before each NewFrame, so an input stays held until nav_input sets
    // it to 0.
    for (int i = 0; i < ImGuiNavInput_COUNT; ++i) ctx_->IO.NavInputs[i] = nav_[i];
    ImGui::NewFrame();
    if (body) body();
    ImGui::Render();
}

void ImguiHeadless::click_at(float x, float y, const std::function<void()>& step, int button) {
    mouse_move(x, y);
    step();
    mouse_button(button, true);
    step();
    mouse_button(button, false);
    step();
}

bool ImguiHeadless::click_item(const char* name, const std::function<void()>& step, int button) {
    UiNamedItem it;
    if (!ui_item_find(name, &it)) return false;
    // An item at (10, 20) sized 40 by 10 is clicked at (30, 25).
    click_at(it.x + it.w / 2, it.y + it.h / 2, step, button);
    return true;
}

std::string ImguiHeadless::logged(const std::function<void()>& draw) {
    ctx_->LogBuffer.clear();
    ImGui::LogToBuffer();
    draw();
    // The text is copied before LogFinish, which empties the buffer.
    std::string text = ctx_->LogBuffer.c_str();
    ImGui::LogFinish();
    return text;
}

std::string ImguiHeadless::window_text(const std::function<void()>& draw, ImVec2 size, const char* name) {
    std::string text;
    frame([&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(size.x > 0 && size.y > 0 ? size : ImGui::GetIO().DisplaySize);
        ImGui::Begin(name, nullptr, ImGuiWindowFlags_NoDecoration);
        text = logged(draw);
        ImGui::End();
    });
    return text;
}

void ImguiHeadless::frames(int n, const std::function<void()>& body) {
    for (int i = 0; i < n; ++i) frame(body);
}

void ImguiHeadless::set_frame_time(float seconds) {
    ctx_->IO.DeltaTime = seconds;
}

void ImguiHeadless::mouse_move(float x, float y) {
    ctx_->IO.MousePos = ImVec2(x, y);
}

void ImguiHeadless::mouse_button(int button, bool down) {
    if (button >= 0 && button < IM_ARRAYSIZE(ctx_->IO.MouseDown)) ctx_->IO.MouseDown[button] = down;
}

void ImguiHeadless::key(ImGuiKey key, bool down) {
    if (key >= 0 && key < ImGuiKey_COUNT) ctx_->IO.KeysDown[kKeySlotBase + key] = down;
}

void ImguiHeadless::nav_input(ImGuiNavInput input, float value) {
    if (input >= 0 && input < ImGuiNavInput_COUNT) nav_[input] = value;
}

bool ImguiHeadless::stacks_empty() const {
    const ImGuiContext& g = *ctx_;
    // One entry is tolerated on the item flags stack, where ImGui keeps a base entry; the other
    // stacks must be empty.
    return g.CurrentWindowStack.Size == 0 && g.ColorStack.Size == 0 && g.StyleVarStack.Size == 0 &&
           g.FontStack.Size == 0 && g.FocusScopeStack.Size == 0 && g.GroupStack.Size == 0 &&
           g.BeginPopupStack.Size == 0 && g.ItemFlagsStack.Size <= 1;
}

std::vector<ImDrawVert> ImguiHeadless::vertices() const {
    std::vector<ImDrawVert> out;
    ImGui::SetCurrentContext(ctx_);
    const ImDrawData* d = ImGui::GetDrawData();
    for (int i = 0; d && d->Valid && i < d->CmdListsCount; ++i) {
        const ImDrawList* list = d->CmdLists[i];
        out.insert(out.end(), list->VtxBuffer.Data, list->VtxBuffer.Data + list->VtxBuffer.Size);
    }
    return out;
}

bool ImguiHeadless::colour_bounds(ImU32 colour, ImRect* out) const {
    // The box starts inverted, so the first Add sets both corners: (2, 3) and then (5, 1) give (2,
    // 1) to (5, 3).
    ImRect r(ImVec2(FLT_MAX, FLT_MAX), ImVec2(-FLT_MAX, -FLT_MAX));
    bool any = false;
    for (const ImDrawVert& v : vertices()) {
        if (v.col != colour) continue;
        r.Add(v.pos);
        any = true;
    }
    if (any && out) *out = r;
    return any;
}

ImGuiWindow* ImguiHeadless::drawn_window(const char* name) const {
    ImGuiWindow* w = ImGui::FindWindowByName(name);
    // ImGui keeps windows after they stop being drawn, so finding the name is not enough; Active
    // tells whether the last frame began it.
    return w && w->Active ? w : nullptr;
}
