// Gamepad mapping store: for one console's pad layout, the game-controller
// source of every input, as one default map and per-device overrides keyed by
// the SDL joystick GUID. Kept in an INI file ("input.ini" unless the caller
// names another) that the console's runtime reads too; every change rewrites
// the file and keeps the lines the store does not own. Launcher main thread.
//
// Every operation takes the layout first and (except the sibling path) the
// file path second; a null path means "input.ini" in the working directory.
// Operations that change something return 1 when the file holds the change,
// else 0; after a failed write the store reads the unchanged file again.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

#define RUI_PAD_MAX_STORES 4
#define RUI_PAD_MAX_DEVICES 16
#define RUI_PAD_MAX_INPUTS 24
#define RUI_PAD_TOKEN_SIZE 48  // source tokens of up to 47 bytes
#define RUI_PAD_GUID_SIZE 40
#define RUI_PAD_NAME_SIZE 64
#define RUI_PAD_PATH_SIZE 1024

typedef struct RuiPadSpec {
    const char* const* key_names;        // key of each input in the file, lower case
    const char* const* default_sources;  // null or empty: unbound
    int input_count;                     // the store uses at most 24
    int cardinal_count;                  // D-pad directions the healing step examines
    int default_deadzone;
    int key_width;                       // 0 or less: computed
    const char* seed_comment;            // written when the file has no line of its own
    const char* const* legacy_probe;     // null-terminated line prefixes marking a current file
    int first_cardinal;
} RuiPadSpec;

typedef struct RuiPadDevice {
    char guid[RUI_PAD_GUID_SIZE];
    char name[RUI_PAD_NAME_SIZE];
    int name_custom;
    int deadzone;
    char sources[RUI_PAD_MAX_INPUTS][RUI_PAD_TOKEN_SIZE];
    int used;
} RuiPadDevice;

typedef struct RuiPadStore {
    const RuiPadSpec* layout;  // null: free slot
    char defaults[RUI_PAD_MAX_INPUTS][RUI_PAD_TOKEN_SIZE];
    RuiPadDevice devices[RUI_PAD_MAX_DEVICES];
    int loaded;
    char path[RUI_PAD_PATH_SIZE];
} RuiPadStore;

// Binds the layout (or finds its store) and reloads from the path; 1 when bound
// and any rewrite the load needed went through.
int rui_pad_binds_init(const RuiPadSpec* layout, const char* path);
int rui_pad_binds_remember(const RuiPadSpec* layout, const char* path, const char* guid, const char* name,
                           int deadzone);
int rui_pad_binds_save_profile(const RuiPadSpec* layout, const char* path, const char* guid, const char* name,
                               int name_custom, int deadzone);
int rui_pad_binds_rename(const RuiPadSpec* layout, const char* path, const char* guid, const char* name);
int rui_pad_binds_delete(const RuiPadSpec* layout, const char* path, const char* guid);
void rui_pad_binds_label(const RuiPadSpec* layout, const char* path, const char* guid, int input, char* out,
                         int size);
// kind 1: SDL game-controller button code; kind 2: axis code and direction.
int rui_pad_binds_set(const RuiPadSpec* layout, const char* path, const char* guid, int input, int kind, int code,
                      int direction);
int rui_pad_binds_reset(const RuiPadSpec* layout, const char* path, const char* guid);
int rui_pad_binds_known_count(const RuiPadSpec* layout, const char* path);
int rui_pad_binds_known_at(const RuiPadSpec* layout, const char* path, int n, char* guid_out, int guid_size,
                           char* name_out, int name_size);
void rui_pad_binds_name(const RuiPadSpec* layout, const char* path, const char* guid, char* out, int size);
int rui_pad_binds_name_is_custom(const RuiPadSpec* layout, const char* path, const char* guid);
int rui_pad_binds_deadzone(const RuiPadSpec* layout, const char* path, const char* guid);
// The folder of base (through its last "/" or "\\") followed by name.
void rui_pad_binds_sibling_path(const char* base, const char* name, char* out, int size);

#ifdef __cplusplus
}
#endif
