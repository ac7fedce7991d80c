// Named items: a view notes the rectangle of a control it wants to be
// found by ("page.control", e.g. "footer.play") right after drawing it. The
// table holds one frame's items (64 at most); the script driver clicks them
// and test hosts log them.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

enum { UI_ITEMS_MAX = 64, UI_ITEM_NAME_MAX = 63 };

typedef struct UiNamedItem {
    char name[UI_ITEM_NAME_MAX + 1];
    float x, y, w, h; /* GUI units */
} UiNamedItem;

/* Keeps the last drawn item's rectangle under `name`; the same name noted
 * twice in a frame keeps the later one. Names longer than 63 bytes and
 * items past the 64th are not kept. Nothing without a GUI frame. */
void ui_note_item(const char* name);

/* The items of the last finished frame: during a frame the one before it,
 * between frames the one just drawn. Empty without a GUI context. */
int ui_items_count(void);
const UiNamedItem* ui_items_at(int index);
/* The named item of the last finished frame; 0 when it has none. */
int ui_item_find(const char* name, UiNamedItem* out);

#ifdef __cplusplus
}
#endif
