// Menus and frames the software menu's tests share.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "launcher/runtime_ui/recomp_runtime_ui.h"
#include "launcher/runtime_ui/runtime_ui_internal.h"
#include "tests/launcher/runtime_ui/fake_host.h"

// A host with its items: "Video" (a toggle, a choice, an action, a text and
// a disabled range) and "Audio" (Volume 0..100 in steps of 5).
struct RenderMenu {
    // The menu's description holds the address of this member, and pointers into items and modes,
    // so all three live beside ui for as long as it does.
    FakeHost host;
    std::vector<RecompRuntimeUiItem> items;
    const char* modes[3] = {"Low", "Mid", "High"};
    RecompRuntimeUi* ui = nullptr;

    explicit RenderMenu(uint32_t layout_flags = 0, uint32_t nav_flags = 0, const char* title = nullptr,
                        const char* subtitle = "Orvane Pellin") {
        items.push_back(menu_item("video.full", "Video", RECOMP_RUNTIME_UI_TOGGLE, 0, 1));
        items.back().label = "Fullscreen";
        items.push_back(menu_item("video.mode", "Video", RECOMP_RUNTIME_UI_CHOICE, 0, 2));
        items.back().label = "Quality";
        items.back().choices = modes;
        items.back().choice_count = 3;
        items.push_back(menu_item("video.reset", "Video", RECOMP_RUNTIME_UI_ACTION));
        items.back().label = "Reset";
        items.push_back(menu_item("video.name", "Video", RECOMP_RUNTIME_UI_TEXT));
        items.back().label = "Name";
        items.push_back(menu_item("video.gamma", "Video", RECOMP_RUNTIME_UI_RANGE, 0, 10));
        items.back().label = "Gamma";
        items.push_back(menu_item("audio.volume", "Audio", RECOMP_RUNTIME_UI_RANGE, 0, 100, 5));
        items.back().label = "Volume";
        // Volume starts halfway and the mode at index 1, "Mid". The toggle gets no entry, so the
        // host reads it as 0.
        host.values["audio.volume"] = 50;
        host.values["video.mode"] = 1;
        host.texts["video.name"] = "Pellin";
        host.disabled.insert("video.gamma");
        // Taken after the last push_back, because the description keeps items.data() and a growing
        // vector would move its storage.
        RecompRuntimeUiDesc d = host.desc(items.data(), items.size(), nav_flags);
        d.title = title;
        d.subtitle = subtitle;
        d.theme_id = "cdi";
        d.layout_flags = layout_flags;
        ui = recomp_runtime_ui_create(&d);
    }
    // The body runs before the members are destroyed, so the host and the items still exist while
    // the menu is torn down.
    ~RenderMenu() { recomp_runtime_ui_destroy(ui); }
    // A copy would share ui and destroy it twice, and its callbacks would still reach the first
    // object's host.
    RenderMenu(const RenderMenu&) = delete;
    RenderMenu& operator=(const RenderMenu&) = delete;
};

// A frame of 0xAARRGGBB pixels, `pad` spare bytes after every row.
struct Frame {
    // The stride is in bytes. It is declared before bytes because members are initialised in that
    // order and the buffer is sized from it.
    int32_t w, h, stride;
    std::vector<uint8_t> bytes;
    Frame(int32_t width, int32_t height, uint32_t fill = 0xFF000000u, int32_t pad = 0)
        : w(width), h(height), stride(4 * width + pad), bytes((size_t)stride * height, 0xEE) {
        // Only the pixels are filled. The spare bytes keep 0xEE, so a write past a row's end
        // shows: with width 320 and pad 8 they are bytes 1280 to 1287 of each row.
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) set(x, y, fill);
    }
    uint32_t at(int32_t x, int32_t y) const {
        uint32_t v;
        // Copied bytewise, since a pad that is not a multiple of 4 leaves rows unaligned for a
        // uint32_t.
        memcpy(&v, &bytes[(size_t)y * stride + 4 * (size_t)x], 4);
        return v;
    }
    void set(int32_t x, int32_t y, uint32_t v) { memcpy(&bytes[(size_t)y * stride + 4 * (size_t)x], &v, 4); }
    uint32_t* pixels() { return (uint32_t*)bytes.data(); }
    void render(RecompRuntimeUi* ui) { recomp_runtime_ui_render_argb8888(ui, pixels(), w, h, stride); }
};

// Returns a snapshot; take a new one after the menu changes.
inline RecompRuntimeUiLayout layout_of(const RecompRuntimeUi* ui, int32_t w, int32_t h) {
    RecompRuntimeUiLayout l;
    runtime_layout(&l, ui, w, h);
    return l;
}
