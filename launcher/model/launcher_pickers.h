/* File and folder pickers through the desktop's dialog tool (zenity, else
   kdialog), and the picker self-test. Main thread only; every call blocks
   until the dialog closes. The `try` forms return 1 picked, 0 cancelled or
   refused, -1 for a bad buffer or a dialog that could not run; the others
   return 1 or 0. */
#ifndef LAUNCHER_MODEL_LAUNCHER_PICKERS_H
#define LAUNCHER_MODEL_LAUNCHER_PICKERS_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

int launcher_native_file_picker_available(void);
int launcher_try_pick_file(const char* title, const char* const* patterns, int count, const char* label, char* buffer,
                           size_t size);
/* The same, starting at `start` (a file to preselect, or a folder ending in
   "/"; null or "" = the tool's default place). */
int launcher_try_pick_file_in(const char* title, const char* const* patterns, int count, const char* label,
                              const char* start, char* buffer, size_t size);
int launcher_pick_file(const char* title, const char* const* patterns, int count, const char* label, char* buffer,
                       size_t size);
int launcher_pick_rom(char* buffer, size_t size);
int launcher_try_pick_folder(const char* title, char* buffer, size_t size);
int launcher_try_pick_folder_in(const char* title, const char* start, char* buffer, size_t size);
int launcher_pick_folder(const char* title, char* buffer, size_t size);
int launcher_try_pick_save_file(const char* title, const char* const* patterns, int count, const char* description,
                                char* buffer, size_t size);
int launcher_try_pick_save_file_in(const char* title, const char* const* patterns, int count,
                                   const char* description, const char* start, char* buffer, size_t size);
int launcher_pick_save_file(const char* title, const char* const* patterns, int count, const char* description,
                            char* buffer, size_t size);
/* What the last `try` call's dialog did: 0 it answered or was cancelled,
   1 it could not run (no tool, no display, a bad buffer), 2 it ran and
   failed (an exit code other than 0 and 1, a signal, a path too long). */
unsigned long launcher_picker_last_error(void);
/* Runs when RUVEVA_ZE_PICKER_SELFTEST is set to anything but "", "0" or
   "false"; prints three lines and returns 1. */
int launcher_file_picker_selftest(void);

/* The filter text of a pattern list ("Any file" when empty), into `out`. */
void launcher_picker_extension_list(const char* const* patterns, int count, char* out, size_t size);

#ifdef __cplusplus
}
#endif

#endif
