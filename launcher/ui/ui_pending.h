// Placeholders of the launcher UI: each interim function that stands in for
// a component not built yet has one row here. A new placeholder is a
// function named ui_pending_<name>; the change that replaces it deletes the
// function and its row together.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

typedef struct UiPendingRow {
    const char* name;        /* the placeholder, without "ui_pending_" */
    const char* meanwhile;   /* what it does until it is replaced */
    const char* replaced_by; /* the component that replaces it, in words */
} UiPendingRow;

/* The rows; their number goes to *count when count is not null. */
const UiPendingRow* launcher_ui_pending_list(int* count);

#ifdef __cplusplus
}
#endif
