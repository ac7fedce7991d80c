// Keyboard profiles: one player's keys saved under a name, one ".ini" file
// per profile in a folder per console. The library knows no console; an
// adapter reaches the console's binding back end. Players count from 0.
// Launcher UI thread only.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum RuiKbpResult {
    RUI_KBP_OK = 0,
    RUI_KBP_BAD_NAME = 1,
    RUI_KBP_RESERVED = 2,   // "Default": the console's default keys, no file
    RUI_KBP_EXISTS = 3,
    RUI_KBP_NOT_FOUND = 4,  // also a path too long to look up
    RUI_KBP_UNREADABLE = 5, // the file could not be read as a profile
    RUI_KBP_FAILED = 6,     // bad adapter or arguments, or a file operation failed
};

#define RUI_KBP_NAME_SIZE 33     // a profile name of up to 32 bytes and its terminator
#define RUI_KBP_MAX_LISTED 128
#define RUI_KBP_MAX_INPUTS 32
#define RUI_KBP_PATH_MAX 1023    // longest folder, file or pattern path

typedef struct RuiKbpAdapter RuiKbpAdapter;
struct RuiKbpAdapter {
    const char* console_id;    // last folder of the default folder, word in the header
    const char* override_var;  // environment variable naming the whole folder, or null
    const char* private_dir;   // folder below the application-data folder, or null
    void* context;             // the hooks' own data
    int players;
    int inputs;                // 1..32
    int slots;                 // 1, or 2 with an alternate key
    const char* const* input_ids;
    // Required hooks.
    int (*get)(const RuiKbpAdapter* a, const char* key_path, int player, int input, int slot);
    int (*default_key)(const RuiKbpAdapter* a, int player, int input, int slot);
    // Stores inputs x slots codes (input by input, slots within an input);
    // non-zero when the back end stored them.
    int (*apply)(const RuiKbpAdapter* a, const char* key_path, int player, const int* values);
    // Optional hooks; null takes the library's own behaviour.
    int (*reset)(const RuiKbpAdapter* a, const char* key_path, int player);
    int (*save_file)(const RuiKbpAdapter* a, const char* key_path, int player, const char* file_path);
    int (*load_file)(const RuiKbpAdapter* a, const char* key_path, int player, const char* file_path);
    int (*matches_file)(const RuiKbpAdapter* a, const char* key_path, int player, const char* file_path);
    int (*is_default)(const RuiKbpAdapter* a, const char* key_path, int player);
};

// The adapter's profile folder; 1, or 0 and an empty buffer.
int rui_kbp_dir(const RuiKbpAdapter* adapter, char* buffer, int size);
// 0 for a usable name, 1 for a bad one (or null), 2 for "Default" in any case.
int rui_kbp_check_name(const char* name);
// out[0] = "Default", then the profiles in list order as far as they fit;
// the number of names written (0 for a null out or no capacity).
int rui_kbp_list(const char* folder, char (*out)[RUI_KBP_NAME_SIZE], int capacity);
int rui_kbp_save_as(const RuiKbpAdapter* adapter, const char* folder, const char* name, const char* key_path,
                    int player, int overwrite);
int rui_kbp_load(const RuiKbpAdapter* adapter, const char* folder, const char* name, const char* key_path,
                 int player);
// 1 when the file was read and applied, else 0.
int rui_kbp_load_file(const RuiKbpAdapter* adapter, const char* key_path, int player, const char* file_path);
int rui_kbp_rename(const char* folder, const char* old_name, const char* new_name);
int rui_kbp_delete(const char* folder, const char* name);
// 1 when a profile (or "Default") holds the player's current keys, its name
// in out; else 0 and an empty out.
int rui_kbp_in_use(const RuiKbpAdapter* adapter, const char* folder, const char* key_path, int player, char* out,
                   int size);
// FNV-1a (32 bits) of the player's current codes, each as four bytes from the
// lowest, input by input and slot by slot: the fingerprint rui_kbp_in_use
// compares. 0 for a bad adapter or player.
uint32_t rui_kbp_keys_stamp(const RuiKbpAdapter* adapter, const char* key_path, int player);
// Counts one change: every remembered match is looked at again.
void rui_kbp_invalidate(void);

// The generic profile reader: 1 and inputs x slots codes in values.
int kbp_generic_read(const RuiKbpAdapter* adapter, int player, const char* file_path, int* values);
// A key name in a profile file as a key code (0 when unknown).
int kbp_scancode_of(const RuiKbpAdapter* adapter, const char* name);

#ifdef __cplusplus
}
#endif
