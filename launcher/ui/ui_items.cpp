// The named-item table: two frames' worth, the frame being drawn and the
// one before, each stamped with its GUI frame number.
#include "launcher/ui/ui_items.h"

#include <cstring>

#include "launcher/ui/imgui_compat.h"

namespace {

struct ItemFrame {
    const ImGuiContext* context = nullptr;
    int frame = -1;
    int count = 0;
    UiNamedItem items[UI_ITEMS_MAX];
};

ItemFrame g_frames[2];
int g_latest; // index of the table written last

// A context that goes away takes its items with it (a later context may
// get the same address and count frames from 1 again).
void items_forget(ImGuiContext* ctx, ImGuiContextHook*) {
    for (ItemFrame& f : g_frames)
        if (f.context == ctx) f = ItemFrame{};
}

void items_watch(ImGuiContext* ctx) {
    for (const ImGuiContextHook& h : ctx->Hooks)
        if (h.Callback == items_forget) return;
    ImGuiContextHook hook;
    hook.Type = ImGuiContextHookType_Shutdown;
    hook.Callback = items_forget;
    ImGui::AddContextHook(ctx, &hook);
}

// The table of the last finished frame, or null when that frame noted
// nothing.
const ItemFrame* finished_frame() {
    ImGuiContext* g = ImGui::GetCurrentContext();
    if (!g) return nullptr;
    int wanted = g->WithinFrameScope ? g->FrameCount - 1 : g->FrameCount;
    for (const ItemFrame& f : g_frames)
        if (f.context == g && f.frame == wanted) return &f;
    return nullptr;
}

} // namespace

void ui_note_item(const char* name) {
    ImGuiContext* g = ImGui::GetCurrentContext();
    if (!g || !g->WithinFrameScope || !name || !*name) return;
    size_t len = strlen(name);
    if (len > UI_ITEM_NAME_MAX) return;
    if (g_frames[g_latest].frame != g->FrameCount || g_frames[g_latest].context != g) {
        items_watch(g);
        g_latest ^= 1;
        g_frames[g_latest].context = g;
        g_frames[g_latest].frame = g->FrameCount;
        g_frames[g_latest].count = 0;
    }
    ItemFrame& f = g_frames[g_latest];
    UiNamedItem* row = nullptr;
    for (int i = 0; i < f.count && !row; ++i)
        if (strcmp(f.items[i].name, name) == 0) row = &f.items[i];
    if (!row) {
        if (f.count == UI_ITEMS_MAX) return;
        row = &f.items[f.count++];
        memcpy(row->name, name, len + 1);
    }
    const ImRect& r = g->LastItemData.Rect;
    row->x = r.Min.x;
    row->y = r.Min.y;
    row->w = r.GetWidth();
    row->h = r.GetHeight();
}

int ui_items_count(void) {
    const ItemFrame* f = finished_frame();
    return f ? f->count : 0;
}

const UiNamedItem* ui_items_at(int index) {
    const ItemFrame* f = finished_frame();
    return f && index >= 0 && index < f->count ? &f->items[index] : nullptr;
}

int ui_item_find(const char* name, UiNamedItem* out) {
    const ItemFrame* f = finished_frame();
    if (!f || !name) return 0;
    for (int i = 0; i < f->count; ++i) {
        if (strcmp(f->items[i].name, name) != 0) continue;
        if (out) *out = f->items[i];
        return 1;
    }
    return 0;
}
