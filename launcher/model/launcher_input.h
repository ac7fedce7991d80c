/* The launcher's gamepad list on SDL's game-controller interface: the
   connected controllers, eight open slots, a stable identity per device,
   the gyro on request, and two questions about a pad. Main thread only. */
#ifndef LAUNCHER_MODEL_LAUNCHER_INPUT_H
#define LAUNCHER_MODEL_LAUNCHER_INPUT_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { LAUNCHER_INPUT_SLOTS = 8, LAUNCHER_INPUT_BUTTONS = 21 };

/* One connected controller as the poll lists it; zeroed before each poll. */
typedef struct LauncherPhysicalSource {
    int32_t instance_id;
    char name[64];     /* "Gamepad" when SDL has none */
    char guid[40];     /* 32 hex digits */
    int32_t gyro_valid; /* a gyro reading was taken in this poll */
    float gyro_value;   /* the reading's third component */
    char identity[65]; /* 64 hex digits, or empty */
} LauncherPhysicalSource;

#ifdef __cplusplus
static_assert(sizeof(LauncherPhysicalSource) == 184, "LauncherPhysicalSource is 184 bytes");
#else
_Static_assert(sizeof(LauncherPhysicalSource) == 184, "LauncherPhysicalSource is 184 bytes");
#endif

/* Lists up to min(capacity, 8) controllers; opens new ones, closes the
   slots of those gone. 0 for a null array or a capacity below 1. */
int launcher_input_poll(LauncherPhysicalSource* out, int capacity, int want_gyro);
/* SHA-256 of GUID, a zero byte, the kind letter ('p' path, 's' serial) and
   the key, as 64 hex digits; empty when no identity can be formed. */
void launcher_input_identity(char out[65], const char* guid, const char* path, const char* serial);
/* No button 0..20 held and all six axes within -7999..7999; true for an id
   without an open slot. */
int launcher_input_gamepad_at_rest(int instance_id);
/* Bit i while button i (0..20) is held; 0 for an id without an open slot. */
uint32_t launcher_input_gamepad_button_mask(int instance_id);
/* Closes every open controller. */
void launcher_input_shutdown(void);

/* A stable path for the device SDL reports as `path`: kept when it already
   begins with "/dev/input/by-id/" or "/sys/devices/"; else
   "/dev/input/by-id/NAME" for the first link NAME (byte order) in `by_id_dir`
   that resolves to the same file; else `path` itself. 1 with the result in
   out, 0 for a null or empty path or a result that does not fit. */
int launcher_input_stable_path(const char* path, const char* by_id_dir, char* out, size_t size);
/* The folder the poll scans ("/dev/input/by-id"); tests point it elsewhere. */
void launcher_input_set_by_id_dir(const char* dir);

#ifdef __cplusplus
}
#endif

#endif
