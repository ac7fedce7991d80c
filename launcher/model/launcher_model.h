/*
 * The launcher's records: the host description, the settings record and its
 * table, the system profile, the start-from row and the launcher model, with
 * every record the host and the launcher hand each other. Plain C structs
 * with fixed arrays, so a host written in C includes the same header.
 *
 * Naming rule for every member and record of the launcher (keep to it when
 * adding one):
 *   1. A name the launcher model's own documentation gives is kept as it is
 *      (image_path, job_status, opened_over_game, mouse_binds, assist_keys,
 *      RecompLauncherCRomSourceProvider).
 *   2. A name only the views, bindings or runtime menu use comes from the
 *      bindings and secondary pages first, then the shell and Home screen,
 *      then the player's bridge (key_binds[8][24], pad_binds[8][24]).
 *   3. What nothing names gets a plain name in the same style.
 * Settings members are the keys of their kSettings rows; a family of keys per
 * player is one array indexed by player 0..7 (SourceP[8], GuidP[8][40],
 * IdentityP[8][65], NameP[8][64], DeadzoneP[8] whose element 0 is the key
 * "Deadzone").
 *
 * Name map: above each record a comment block lists, one per line,
 *   //   other_name -> member
 * every other name a caller may know a member by. A member that is missing
 * is added by the rule above, and its other names go into the map.
 *
 * Functions live in their components' headers (launcher_settings.h,
 * launcher_profiles.h, ...); the theme, platform, texture and gamepad
 * records live in those components' headers by the same rules.
 */
#ifndef LAUNCHER_MODEL_LAUNCHER_MODEL_H
#define LAUNCHER_MODEL_LAUNCHER_MODEL_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define LAUNCHER_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
extern "C" {
#else
#define LAUNCHER_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif

enum {
    LAUNCHER_MAX_PLAYERS = 8,
    LAUNCHER_BIND_SLOTS = 24,
    LAUNCHER_ASSIST_SLOTS = 16,
    LAUNCHER_MAX_DISCS = 8,
    LAUNCHER_MAX_START_ENTRIES = 48,
    LAUNCHER_NETPLAY_MATCH_BYTES = 248,
    LAUNCHER_HOTKEY_COUNT = 21,
    LAUNCHER_PAK_PORTS = 4,
    LAUNCHER_PATH_TEXT = 512,
    LAUNCHER_IMAGE_PATH_TEXT = 1025
};

typedef struct LauncherSettings LauncherSettings;
typedef struct LauncherModel LauncherModel;

/* ---------------------------------------------------------------- checks */

/* Answer of the host's BIOS check; zeroed by the caller before each call. */
typedef struct RecompLauncherCBiosCheck {
    int32_t ok;          /* the BIOS is usable by this build */
    int32_t warning;     /* message is a warning */
    char message[160];
    int32_t needs_build; /* known retail BIOS not compiled into this build */
    int32_t not_needed;  /* this build needs no BIOS from the user */
} RecompLauncherCBiosCheck;

/* Answer of the host's disc check; zeroed by the caller before each call.
 *   flags -> track_count
 */
typedef struct RecompLauncherCDiscCheck {
    char serial[16];
    char region[8];
    int32_t identified;
    int32_t status; /* 0 not recognised, 1 verified, 2 with warnings, 3 failed */
    int32_t track_count;
    int32_t tracks_ok;
    char sha256[65];
    char message[160];
    int32_t sbi_state; /* 0 not applicable, 1 missing, 2 present */
    int32_t host_took_over;
    int32_t serial_verdict; /* 2: the serial is refused by this build */
    char expected_serial[96];
} RecompLauncherCDiscCheck;

/* One disc of the host's disc set. */
typedef struct RecompLauncherCDisc {
    int32_t number; /* 0 or less: index + 1 */
    const char* label;
    const char* path;
} RecompLauncherCDisc;

/* One row of the host's known-dump table. */
typedef struct RecompLauncherCKnownDump {
    const char* name;
    const char* sha256;
    const char* sha1;
    const char* crc32;
    int32_t supported;
    const char* note;
} RecompLauncherCKnownDump;

/* ------------------------------------------------------------ ROM sources */

/* One image source of a multi-image host; zeroed before every get.
 *   boxart -> detail
 */
typedef struct RecompLauncherCRomSource {
    char name[128];
    char path[1024];
    char note[256];
    char detail[1024];
    char boxart[1024];
    int32_t required;
    int32_t primary;
    int32_t state; /* 1 ready, 2 present but not usable, above 2 an error */
    const char* const* patterns; /* the picker's file patterns */
    int32_t pattern_count;
    const char* filter_label;
} RecompLauncherCRomSource;

/* The host's provider of several game images, used only when count, get
 * and import are all present.
 *   RecompLauncherCRomSources -> RecompLauncherCRomSourceProvider
 *   set_path -> import
 */
typedef struct RecompLauncherCRomSourceProvider {
    void* user;
    int (*count)(void* user);
    int (*get)(void* user, int index, RecompLauncherCRomSource* out);
    int (*import)(void* user, int index, const char* path); /* 0: refused */
    const char* (*error)(void* user); /* why the last import was refused */
    int (*ready)(void* user);
} RecompLauncherCRomSourceProvider;

/* ----------------------------------------------------------- save import */

typedef struct RecompLauncherCSaveImportOption {
    int32_t id;
    char label[128];
} RecompLauncherCSaveImportOption;

/* Native-save import record of one source. */
typedef struct RecompLauncherCSaveImport {
    int32_t present;
    int32_t state; /* the view shows 1 in warn and 3 in good */
    char title[128];
    char path[1024];
    char message[512];
    int32_t option_count;
    RecompLauncherCSaveImportOption options[16];
} RecompLauncherCSaveImport;

/* One save slot of a save source. */
typedef struct RecompLauncherCSaveImportSlot {
    int32_t id; /* above 0, unique in the source */
    int32_t usable;
    char label[128];
    char detail[256];
} RecompLauncherCSaveImportSlot;

/* What the host's save-import provider gives for one source; zeroed before
 * each call. */
typedef struct RecompLauncherCSaveImportSource {
    int32_t present;
    int32_t kind; /* 0..3; 2 imports into a chosen slot */
    int32_t reserved;
    char path[1024]; /* the source's own save file; needed for kind 2 */
    char label[512];
    int32_t slot_count;
    const RecompLauncherCSaveImportSlot* slots;
} RecompLauncherCSaveImportSource;

/* The host's save-import provider: the source records, then checking a
 * picked file and importing into a slot.
 *   preview -> check
 *   error_text -> last_error
 */
typedef struct RecompLauncherCSaveImportProvider {
    void* user;
    int (*get)(void* user, int source, RecompLauncherCSaveImportSource* out);
    int (*check)(void* user, int source, const char* path);
    int (*import)(void* user, int source, int slot);
    const char* (*last_error)(void* user);
} RecompLauncherCSaveImportProvider;

/* --------------------------------------------------------- memory cards */

/* What the host's card reader reports of one card file. */
typedef struct RecompLauncherCCardInfo {
    int32_t valid;
    int32_t reserved;
    uint8_t blocks[15]; /* non-zero: data block k + 1 is used */
} RecompLauncherCCardInfo;

/* Inspection result of one host-managed card slot. */
typedef struct RecompLauncherCHostCardInfo {
    int32_t present;
    int32_t capacity;
    int32_t used;
    char message[160];
} RecompLauncherCHostCardInfo;

typedef struct RecompLauncherCHostCardSlot {
    const char* name;
    const char* empty_text;
    const char* const* patterns;
    int32_t pattern_count;
    const char* filter_label;
} RecompLauncherCHostCardSlot;

/* The host's managed card slots. */
typedef struct RecompLauncherCHostCards {
    const void* context; /* the table counts only when set */
    int32_t slot_count;  /* 1 or 2; anything else disables the table */
    void* user;
    int (*select)(void* user, int slot, const char* path, char* message, size_t message_size);
    int (*create)(void* user, int slot, const char* path, char* message, size_t message_size);
    int32_t has_switch;
    int (*inspect)(void* user, int slot, const char* path, RecompLauncherCHostCardInfo* out);
    int (*prepare_default)(void* user, int slot, char* path_out, size_t path_size, char* message,
                           size_t message_size);
    int (*import)(void* user, int slot, const char* source, char* path_out, size_t path_size, char* message,
                  size_t message_size);
    const RecompLauncherCHostCardSlot* slots;
} RecompLauncherCHostCards;

/* One icon frame of a save: 16 rows of 16 pixels from the top-left, each a
 * packed colour word (red in the lowest byte, alpha in the highest; alpha 0
 * is transparent). */
typedef struct IconFrame {
    uint32_t pixels[256];
} IconFrame;
LAUNCHER_STATIC_ASSERT(sizeof(IconFrame) == 1024, "an icon frame is 1,024 bytes");

/* One save of a card as the card service reports it; the texts are UTF-8
 * and never null. */
typedef struct RecompLauncherCCardSave {
    const char* file_name;
    const char* title;
    const char* region;
    const char* game_id;
    const char* raw_title; /* the title's Shift-JIS bytes as stored */
    uint64_t size_bytes;
    uint32_t block_count;
    uint32_t icon_frame_count; /* 0..3 valid entries of icon_frames */
    IconFrame icon_frames[3];
} RecompLauncherCCardSave;

/* One slot's card draft as the card service reports it; owned by the
 * service and read at once. Null texts are none. */
typedef struct RecompLauncherCCardState {
    const char* path;
    const char* unavailable; /* non-empty: why the card cannot be shown */
    const char* message;     /* one extra line about the card */
    int32_t loaded;
    int32_t valid;
    int32_t structure_ok;
    int32_t writable;
    int32_t dirty;
    int32_t free_blocks;
    uint16_t used_mask; /* bit i: block i + 1 in use, bits 0..14 */
    uint64_t revision;
    uint64_t save_count;
    const RecompLauncherCCardSave* saves;
} RecompLauncherCCardState;

/* The operations of the card service's run callback. */
typedef enum RecompCardOp {
    RECOMP_CARD_OP_OPEN = 0,
    RECOMP_CARD_OP_DISCARD = 1,
    RECOMP_CARD_OP_COPY = 2,
    RECOMP_CARD_OP_DELETE = 3,
    RECOMP_CARD_OP_IMPORT = 4,
    RECOMP_CARD_OP_EXPORT = 5,
    RECOMP_CARD_OP_SAVE = 6,
    RECOMP_CARD_OP_SAVE_AS = 7,
    RECOMP_CARD_OP_SET_PRIMARY_BACKUP = 8,
    RECOMP_CARD_OP_SET_SECONDARY_BACKUP = 9
} RecompCardOp;

/* One operation for the card service, filled afresh for each call. */
typedef struct RecompLauncherCCardRequest {
    int32_t op;        /* a RecompCardOp */
    int32_t slot;      /* the card acted on, 0 or 1 */
    int32_t target;    /* destination card of a copy, else 0 */
    int32_t confirmed; /* 1 for what the user confirmed in a prompt */
    uint64_t index;    /* save index of a copy, delete or export */
    uint64_t revision; /* the draft revision the request was made against */
    const char* path;  /* UTF-8 file or folder, "" when none; valid during the call */
} RecompLauncherCCardRequest;

/* The host's card service that the memory-card manager calls; offered only
 * with version 1. The launcher never touches card bytes itself. The host may
 * place more members after these. The old user pointer is gone: the handle
 * that create makes stands in its place.
 */
typedef struct RecompLauncherCCardService {
    int32_t version;
    void* (*create)(void); /* null: no service */
    void (*destroy)(void* handle);
    /* The slot's card after an operation; null = no news for that slot. */
    const RecompLauncherCCardState* (*card)(void* handle, int32_t slot);
    /* Non-zero on success; on failure a NUL-terminated text in error. */
    int32_t (*run)(void* handle, const RecompLauncherCCardRequest* request, char* error, uint64_t capacity);
    /* Backup folder 0 (primary) or 1 (secondary); null or empty = none. */
    const char* (*backup_folder)(void* handle, int32_t which);
} RecompLauncherCCardService;

/* ----------------------------------------------------------- N64 paks */

/* What the host's Transfer Pak check reports for one port: the host's
 * picture index and 148 bytes of text the pak view shows (title, id, more),
 * then the refusals and why. Zeroed before each call.
 *   rom_ok -> rom_refused (inverted)
 *   save_ok -> save_refused (inverted)
 */
typedef struct RecompLauncherCTpakInfo {
    int32_t art;
    char title[32];
    char id[16];
    char text[100];
    int32_t rom_refused;
    int32_t save_refused;
    char message[192];
} RecompLauncherCTpakInfo;
LAUNCHER_STATIC_ASSERT(sizeof(RecompLauncherCTpakInfo) == 4 + 148 + 8 + 192, "the host's Transfer Pak answer");

/* The host's cartridge-sharing record (netplay save sharing). */
typedef struct RecompLauncherCCartridgeShare {
    void* user;
    int32_t enabled;
    int (*share_save)(void* user, const char* path);
    int (*busy)(void* user);
    const char* pending;
    /* The cartridge library and the Transfer Pak's shared slots. Every
       operation may be null: whatever needs a missing one is not offered. */
    int32_t slot_count;
    /* Fills the slot's name (96 bytes) and cartridge path (4,096 bytes);
       non-zero when the slot exists. */
    int (*get_slot)(void* user, int index, char* name, size_t name_size, char* path,
                    size_t path_size, int* verified);
    int (*set_slot_path)(void* user, int slot, const char* path); /* non-zero: accepted */
    int (*selected_game)(void* user);                             /* 0 none, else 1-based slot */
    void (*select_game)(void* user, int slot);
    const char* (*save_path)(void* user);
    void (*set_save_path)(void* user, const char* path);
    const char* (*status_text)(void* user);
    int (*locked)(void* user); /* non-zero while the library must not change */
    const char* note;
    int32_t tpak_mode;
    const char* (*summary)(void* user); /* replaces the game and save choice */
    int (*ready)(void* user, int which); /* the lobby asks for argument 1 */
} RecompLauncherCCartridgeShare;

/* ------------------------------------------------------------ peripherals */

typedef struct RecompLauncherCPeripheralConfig {
    int32_t choice;
    int32_t read_only;
    char image_path[1024];
} RecompLauncherCPeripheralConfig;

typedef struct RecompLauncherCPeripheralOption {
    const char* label;
    int32_t needs_image;
} RecompLauncherCPeripheralOption;

/* A host-owned peripheral row. */
typedef struct RecompLauncherCPeripheralRow {
    const char* name;
    const RecompLauncherCPeripheralOption* options;
    int32_t option_count;
    RecompLauncherCPeripheralConfig config;
    int32_t applied;
    char note[160];
    char error[256];
} RecompLauncherCPeripheralRow;

/* The host's built-in controller (no player tabs). */
typedef struct RecompLauncherCFixedController {
    int32_t port;
    const char* name;
    const char* caption;
    const char* description;
    const char* device_label;
    const char* const* devices;
    int32_t device_count;
    int32_t* device_choice;
    void* user;
    int (*test)(void* user, int op, int device, void* status);
    int32_t* input_gain_db;
} RecompLauncherCFixedController;

/* ------------------------------------------------------------------ mods */

typedef struct RecompLauncherCModAuthorLink {
    char name[64];
    char url[256];
} RecompLauncherCModAuthorLink;

/* One feature of a mod package, filled by feature_get.
 *   label -> name
 *   category -> group
 */
typedef struct RecompLauncherCModFeature {
    char id[96];
    char package_id[96];
    char version[32];
    char package_name[128];
    char name[128];
    char authors[96];
    RecompLauncherCModAuthorLink links[8];
    int32_t link_count;
    char description[512];
    char source_label[128];
    char source_url[256];
    char group[96];
    char notice[256];
    int32_t enabled;
    int32_t option_count;
    int32_t notice_is_warning;
    int32_t camera_controls;
    int32_t hidden;
    int32_t stability; /* 0 stable, 1 experimental, 2 developer */
    int32_t show_in_quick_mods;
    int32_t forces_vsync_off;
} RecompLauncherCModFeature;

typedef struct RecompLauncherCModPackage {
    char id[96];
    char version[32];
    char name[128];
    char authors[96];
    RecompLauncherCModAuthorLink links[8];
    int32_t link_count;
    char description[512];
    char licence[64];
    char source_label[128];
    char source_url[256];
    char problem[256];
    int32_t enabled;
    int32_t option_count;
    int32_t removable;
    int32_t has_problem;
} RecompLauncherCModPackage;

/*   value -> value_text */
typedef struct RecompLauncherCModOption {
    char id[96];
    char label[128];
    char description[512];
    char section[96];
    char value_text[128];
    char default_text[128];
    uint32_t kind; /* 0 boolean, 1 choice, 3 text, 4 binding, else integer */
    int64_t minimum;
    int64_t maximum;
    int64_t step;
    int32_t choice_count;
    int32_t read_only;
    int32_t slider;
    int32_t wheel_input;
    int64_t display_divisor;
} RecompLauncherCModOption;

typedef struct RecompLauncherCModResource {
    char id[96];
    char label[128];
    char description[512];
    char path[1024];
    char status[256];
    char patterns[128];
    char type_label[128];
    int32_t required;
    int32_t installed;
    char kind[64];
    int32_t importable;
} RecompLauncherCModResource;

typedef struct RecompLauncherCModChoice {
    char value[128];
    char label[128];
} RecompLauncherCModChoice;

typedef struct RecompLauncherCModVersion {
    char version[32];
    int32_t current;
} RecompLauncherCModVersion;

typedef struct RecompLauncherCModDiagnostic {
    int32_t severity; /* 2 is a warning */
    char subject[192];
    char message[512];
    char package_id[96];
    char feature_id[96];
} RecompLauncherCModDiagnostic;

/* One named settings preset; the reader terminates each text.
 *   id -> name
 *   label -> title
 */
typedef struct RecompLauncherCModPreset {
    char name[64];
    char title[96];
    char description[512];
} RecompLauncherCModPreset;

typedef struct RecompLauncherCModTextPath {
    char filter_label[128];
    int32_t pattern_count;
    char patterns[8][64];
} RecompLauncherCModTextPath;

typedef int (*RecompLauncherCProgressFn)(void* context, float progress, const char* status);

/* The host's mod provider; every slot may be null.
 *   feature_at -> feature_get
 *   option_at -> option_get
 *   feature_enable -> set_feature_enabled
 *   mod_revision -> revision
 *   clear_for_match -> commit_for_netplay
 */
typedef struct RecompLauncherCModProvider {
    void* user;
    int (*package_count)(void* user);
    int (*package_get)(void* user, int index, RecompLauncherCModPackage* out);
    int (*package_option_get)(void* user, const char* package_id, int index, RecompLauncherCModOption* out);
    int (*package_choice_get)(void* user, const char* package_id, const char* option_id, int index,
                              RecompLauncherCModChoice* out);
    int (*version_count)(void* user, const char* package_id);
    int (*version_get)(void* user, const char* package_id, int index, RecompLauncherCModVersion* out);
    int (*install_package)(void* user, const char* path);
    int (*remove_package)(void* user, const char* package_id, const char* version);
    int (*set_package_enabled)(void* user, const char* package_id, int enabled);
    int (*select_version)(void* user, const char* package_id, const RecompLauncherCModVersion* version);
    int (*set_package_option)(void* user, const char* package_id, const char* option_id, const char* value);
    int (*commit)(void* user, const char* image_path);
    const char* (*last_error)(void* user);
    int (*feature_count)(void* user);
    int (*feature_get)(void* user, int index, RecompLauncherCModFeature* out);
    int (*option_get)(void* user, const char* package_id, const RecompLauncherCModFeature* feature, int index,
                      RecompLauncherCModOption* out);
    int (*choice_get)(void* user, const char* package_id, const RecompLauncherCModFeature* feature,
                      const RecompLauncherCModOption* option, int index, RecompLauncherCModChoice* out);
    int (*set_feature_enabled)(void* user, const char* package_id, const char* feature_id, int enabled);
    int (*set_option)(void* user, const char* package_id, const RecompLauncherCModFeature* feature,
                      const RecompLauncherCModOption* option, const char* value);
    int (*validation_count)(void* user, const char* package_id, const RecompLauncherCModFeature* feature);
    int (*validation_get)(void* user, const char* package_id, const RecompLauncherCModFeature* feature, int index,
                          RecompLauncherCModDiagnostic* out);
    const char* package_extension;
    const char* package_file_label;
    int (*commit_for_netplay)(void* user, const char* image_path);
    int (*resource_count)(void* user, const char* package_id, const char* feature_id);
    int (*resource_get)(void* user, const char* package_id, const char* feature_id, int index,
                        RecompLauncherCModResource* out);
    int (*set_resource_path)(void* user, const char* package_id, const char* feature_id, const char* resource_id,
                             const char* path);
    int (*catalog_failure_count)(void* user);
    int (*catalog_failure_get)(void* user, int index, RecompLauncherCModDiagnostic* out);
    int32_t conceal_hidden_features;
    int32_t commit_in_background;
    int (*prepare)(void* user, const char* image_path);
    uint64_t (*revision)(void* user);
    int (*set_quick_mod)(void* user, const char* package_id, const char* feature_id, int enabled);
    int (*commit_with_progress)(void* user, const char* image_path, RecompLauncherCProgressFn progress,
                                void* context);
    int (*import_resource)(void* user, const char* package_id, const char* feature_id, const char* resource_id,
                           const char* path, const char* image_path, RecompLauncherCProgressFn progress,
                           void* context, char* error, size_t error_size);
    int (*prepare_with_progress)(void* user, const char* image_path, RecompLauncherCProgressFn progress,
                                 void* context);
    int (*preset_count)(void* user);
    int (*preset_get)(void* user, int index, RecompLauncherCModPreset* out);
    const char* (*current_preset)(void* user, const LauncherSettings* settings);
    int (*apply_preset)(void* user, const char* preset_id, LauncherSettings* settings);
} RecompLauncherCModProvider;

/* ------------------------------------------------------- custom content */

/* A content type the host imports. */
typedef struct RecompLauncherCCustomContentType {
    char id[96];
    char name[128];
    char description[512]; /* the import button's tooltip */
    char patterns[128];    /* comma-separated */
    char filter_label[128];
    int32_t folder;     /* the source is a folder */
    int32_t host_picks; /* imports without a source path */
} RecompLauncherCCustomContentType;

/* One installed content entry. */
typedef struct RecompLauncherCCustomContentEntry {
    char id[96];
    char name[128];
    char version[96];
    char description[512];
    char path[1024];
    char status[256];
    int32_t warned;
    char warning[128];
    char warning_details[1024];
    int32_t removable;
} RecompLauncherCCustomContentEntry;

typedef struct RecompLauncherCCustomContentOption {
    char value[256];
    char label[256];
} RecompLauncherCCustomContentOption;

typedef struct RecompLauncherCMusicChoice {
    char id[96];
    char label[128];
} RecompLauncherCMusicChoice;

typedef struct RecompLauncherCCustomContentStatus {
    int32_t state;    /* 0 idle, 1 importing, 2 done, 3 kept, 4 waiting for review */
    int32_t progress; /* -1 unknown, else percent */
    char title[256];
    char message[1024];
} RecompLauncherCCustomContentStatus;

/* One detail of an import under review.
 *   id -> key
 *   hint -> text
 *   default_text -> value
 *   option_count -> choice_count
 */
typedef struct RecompLauncherCCustomContentDetail {
    char key[96];
    char label[128];
    char text[512];  /* the hint */
    char value[256]; /* the default answer text */
    int32_t kind;    /* 0 text, 1 choice, 2 path */
    int32_t choice_count;
    char default_path[1024];
    char patterns[128]; /* comma-separated */
    char filter_label[128];
} RecompLauncherCCustomContentDetail;

/* What a review submits for one detail: the answer's text and path.
 *   detail_id -> key
 *   text -> value
 *   path -> text
 */
typedef struct RecompLauncherCCustomContentSubmit {
    char key[96];
    char value[256];
    char text[1024];
} RecompLauncherCCustomContentSubmit;

LAUNCHER_STATIC_ASSERT(sizeof(RecompLauncherCCustomContentType) == 1000, "content type record");
LAUNCHER_STATIC_ASSERT(sizeof(RecompLauncherCCustomContentEntry) == 3272, "content entry record");
LAUNCHER_STATIC_ASSERT(sizeof(RecompLauncherCCustomContentOption) == 512, "content option record");
LAUNCHER_STATIC_ASSERT(sizeof(RecompLauncherCMusicChoice) == 224, "music choice record");
LAUNCHER_STATIC_ASSERT(sizeof(RecompLauncherCCustomContentStatus) == 1288, "content status record");
LAUNCHER_STATIC_ASSERT(sizeof(RecompLauncherCCustomContentDetail) == 2280, "content detail row");
LAUNCHER_STATIC_ASSERT(sizeof(RecompLauncherCCustomContentSubmit) == 1376, "content submit row");

/* The host's custom-content provider, by slot.
 *   RecompLauncherCCustomContentProvider -> RecompLauncherCCustomContent
 */
typedef struct RecompLauncherCCustomContent {
    void* user;
    const char* intro; /* the page's intro text; may be null */
    int (*type_count)(void* user);
    int (*type_get)(void* user, int index, RecompLauncherCCustomContentType* out);
    int (*entry_count)(void* user);
    int (*entry_get)(void* user, int index, RecompLauncherCCustomContentEntry* out);
    int (*import)(void* user, const char* type_id, const char* source, const char* image_path, const char* option);
    int (*status)(void* user, RecompLauncherCCustomContentStatus* out);
    int (*open_folder)(void* user, const char* type_id);
    const char* (*last_error)(void* user);
    int (*detail_count)(void* user);
    int (*detail_get)(void* user, int index, RecompLauncherCCustomContentDetail* out);
    int (*option_get)(void* user, const char* type_id, int index, RecompLauncherCCustomContentOption* out);
    int (*submit)(void* user, const RecompLauncherCCustomContentSubmit* rows, int count);
    int (*cancel)(void* user);
    int (*remove)(void* user, const RecompLauncherCCustomContentEntry* entry); /* non-zero: removed */
    int (*produced_image)(void* user, char* path, size_t size);
} RecompLauncherCCustomContent;

/* The host's music choices. */
typedef struct RecompLauncherCMusicChoices {
    void* user;
    int (*count)(void* user);
    int (*get)(void* user, int index, RecompLauncherCMusicChoice* out);
    const char* (*current)(void* user); /* the chosen id; null or "" for the installed pack */
    void (*select)(void* user, const char* id);
    const char* note;           /* may be null */
    const char* pack_type_id;   /* the content type of music packs */
    const char* folder_type_id; /* the content type of music folders */
} RecompLauncherCMusicChoices;

/* The two type ids that mark music-pack content. */
typedef struct RecompLauncherCMusicPackInfo {
    const char* type_id;
    const char* alt_type_id;
} RecompLauncherCMusicPackInfo;

/* -------------------------------------------------------------- netplay */

/* One lobby of the lobby list; the id of a LAN lobby is "lan:" host:port. */
typedef struct RecompLauncherCLobby {
    char id[128];
    char name[96];
    char host_name[64];
    int32_t players;
    int32_t max_players;
    int32_t has_password;
    int32_t ping_ms; /* negative: unknown */
    int32_t kind;    /* 1 VIR-Udoz */
    char country_code[4];
    int32_t spectators_allowed;
    int32_t spectator_places;
    int32_t spectators;
    int32_t latency_estimated; /* shown with "~" */
} RecompLauncherCLobby;

/* The records the host fills; every text is NUL-terminated within its width
 * (the reading side forces the last byte to 0 all the same). */
typedef struct RecompLauncherCNetplayOnlinePlayer {
    char name[64];
    char account_id[40];
    char country_code[4];
    char lobby_name[64];
    int32_t in_lobby;
    int32_t hosting;
    int32_t is_self;
} RecompLauncherCNetplayOnlinePlayer;

typedef struct RecompLauncherCNetplayMember {
    int32_t slot;
    char name[64];
    char account_id[40];
    uint32_t ready;
    uint32_t is_host;
    int32_t rtt_ms; /* negative: unknown */
    uint32_t is_self;
    uint32_t bios_reported;
    uint32_t has_scph1001;
    uint32_t uses_openbios;
    uint32_t in_spectator_table;
    uint32_t can_bring_card;
    uint32_t has_slot1_card;
    uint32_t card_offered;
    char country_code[4];
    uint32_t mod_state_reported;
    int32_t missing_mods;
    int32_t missing_files;
    char files_to_select[256]; /* ";"-separated package/feature items */
} RecompLauncherCNetplayMember;

typedef struct RecompLauncherCNetplayChatMessage {
    char sender_name[64];
    char message_id[40];
    char sender_account_id[40];
    char text[256];
    int32_t from_self;
    int32_t system_message;
    int32_t sequence;
} RecompLauncherCNetplayChatMessage;

typedef struct RecompLauncherCNetplayQueue {
    char key[48];
    char label[64]; /* empty: the key is shown */
    char description[128];
    char release[52];
} RecompLauncherCNetplayQueue;

typedef struct RecompLauncherCNetplayOpponent {
    char name[64];
    char handle[64];
    char country_code[4];
    char queue_name[64];
    int32_t estimated_latency_ms; /* negative: unknown */
    int32_t seconds_left;
} RecompLauncherCNetplayOpponent;

typedef struct RecompLauncherCNetplayAddress {
    char ip_address[64];
    char label[64];
} RecompLauncherCNetplayAddress;

typedef struct RecompLauncherCNetplayHostMod {
    char package_id[96];
    char version[32];
    char title[64];
    int32_t installed_locally;
    char local_status[96];
    int32_t built_in;
    int32_t reserved;
    char host_runs[192];         /* one item a line */
    char features_need_files[192]; /* ","-separated feature ids */
} RecompLauncherCNetplayHostMod;

/* The launch record: three known fields, the other bytes the host's. */
typedef struct RecompLauncherCNetplayMatch {
    int32_t enabled;
    int32_t slot;
    uint8_t host_bytes_a[136];
    int32_t input_delay;
    uint8_t host_bytes_b[100];
} RecompLauncherCNetplayMatch;

#ifdef __cplusplus
static_assert(sizeof(RecompLauncherCNetplayOnlinePlayer) == 184, "online player row");
static_assert(sizeof(RecompLauncherCNetplayMember) == 424, "member row");
static_assert(sizeof(RecompLauncherCNetplayChatMessage) == 412, "chat row");
static_assert(sizeof(RecompLauncherCNetplayQueue) == 292, "queue row");
static_assert(sizeof(RecompLauncherCNetplayOpponent) == 204, "opponent row");
static_assert(sizeof(RecompLauncherCNetplayAddress) == 128, "address row");
static_assert(sizeof(RecompLauncherCNetplayHostMod) == 684, "host mod row");
static_assert(sizeof(RecompLauncherCNetplayMatch) == LAUNCHER_NETPLAY_MATCH_BYTES, "launch record");
static_assert(offsetof(RecompLauncherCNetplayMatch, input_delay) == 144, "input delay at byte 144");
#endif

/* The host's netplay callbacks; the user pointer goes first in every call. */
typedef struct RecompLauncherCNetplayCallbacks {
    void* user;
    const char* (*lobby_url)(void* user);
    void (*set_lobby_url)(void* user, const char* url);
    void (*refresh_lobbies)(void* user);
    int (*lobby_at)(void* user, int index, RecompLauncherCLobby* out);
    int (*join)(void* user, const char* lobby_id, const char* password, const char* bind_address);
    void (*leave)(void* user);
    int (*in_session)(void* user);
    int32_t lan_discovery;
    int (*automatch_offered)(void* user);
    int (*automatch_queue_count)(void* user);
    void (*automatch_leave)(void* user);
    int (*automatch_state)(void* user);
    int (*seconds_queued)(void* user);
    int (*players_waiting)(void* user);
    int (*match_live)(void* user);
    int (*launch_record)(void* user, const char* text, char* reason, size_t reason_size);
    int (*match)(void* user, void* record, size_t size);
    const char* (*error_text)(void* user);
    void (*match_accepted)(void* user);
    int (*player_name)(void* user, char* out, size_t size);
    const char* (*address_text)(void* user);
    int (*room_size)(void* user);
    int (*announce_room_size)(void* user, int size);
    int (*room_size_for)(void* user, int lan, int seats); /* the largest room; first int the LAN flag */
    void (*handoff_notify)(void* user, int active);
    int (*session_pending)(void* user, char* message, size_t size, int* match_switch, int* input_delay);
    /* Told of every view switch while cartridges are shared; 0 resets the
     * lobby's chat marks and side tab. */
    int (*view_changed)(void* user, int view, LauncherModel* model);

    /* The entries below follow the host's table order; every one may be null. */
    void (*connect)(void* user);
    int (*is_connected)(void* user);
    void (*poll)(void* user);
    void (*set_player_name)(void* user, const char* name);
    int (*lobby_count)(void* user);
    int (*local_address)(void* user, char* out, size_t size);
    int (*public_address)(void* user, char* out, size_t size);
    /* The settings record holds paths, device GUIDs and identities: a host
     * sends only the player name, the match record and the match settings. */
    int (*create_lobby)(void* user, const char* name, char* endpoint, const char* password,
                        LauncherSettings* settings, int lan, int max_players);
    int (*is_host)(void* user);
    int (*member_count)(void* user);
    int (*member_get)(void* user, int index, RecompLauncherCNetplayMember* out);
    int (*move_member)(void* user, int from_slot, int to_slot);
    void (*set_mods_ready)(void* user, int ready);
    /* Same warning as create_lobby. */
    int (*start_match)(void* user, LauncherSettings* settings);
    int (*match_started)(void* user);
    void (*launch_done)(void* user);
    int (*local_address_at)(void* user, int index, RecompLauncherCNetplayAddress* out);
    void (*kick_member)(void* user, int slot);
    const char* (*lobby_error)(void* user);
    void (*clear_lobby_error)(void* user);
    int (*input_delay)(void* user);
    void (*set_input_delay)(void* user, int frames);
    int (*rollback)(void* user);
    void (*set_rollback)(void* user, int on);
    int (*input_prediction)(void* user);
    void (*set_input_prediction)(void* user, int frames);
    int (*multitap_analog)(void* user);
    void (*set_multitap_analog)(void* user, int on);
    int (*is_connecting)(void* user);
    void (*cancel_mod_downloads)(void* user);
    int (*mod_download_progress_all)(void* user);
    int (*mod_transfer_error)(void* user, char* out, size_t size);
    int (*lobby_kinds_available)(void* user);
    int (*lobby_kind)(void* user);
    void (*set_lobby_kind)(void* user, int kind);
    void (*lobby_mods_changed)(void* user);
    int (*host_mod_count)(void* user);
    int (*host_mod_get)(void* user, int index, RecompLauncherCNetplayHostMod* out);
    int (*missing_mod_count)(void* user, int only_needed);
    int (*download_all_mods)(void* user);
    int (*can_download_mods)(void* user);
    int (*download_mod)(void* user, int index);
    int (*mod_download_progress)(void* user, int index);
    int (*request_seat)(void* user, int slot);
    int (*request_swap)(void* user, int slot);
    int (*incoming_swap)(void* user, char* name, size_t size, int* slot);
    void (*answer_swap)(void* user, int accept);
    int (*swap_state)(void* user);
    void (*clear_swap_result)(void* user);
    int (*spectators_allowed)(void* user);
    void (*set_spectators_allowed)(void* user, int on);
    int (*spectators_enabled)(void* user);
    int (*spectator_seats)(void* user);
    int (*first_spectator_slot)(void* user, int unused);
    void (*set_memory_card)(void* user, int card_state, int offer);
    int (*guest_cards_allowed)(void* user);
    void (*set_guest_cards_allowed)(void* user, int on);
    int (*lobby_chat_send)(void* user, const char* text);
    int (*lobby_chat_count)(void* user);
    int (*lobby_chat_get)(void* user, int index, RecompLauncherCNetplayChatMessage* out);
    int (*host_may_spectate)(void* user);
    int (*online_count)(void* user);
    int (*online_get)(void* user, int index, RecompLauncherCNetplayOnlinePlayer* out);
    int (*server_chat_send)(void* user, const char* text);
    int (*server_chat_count)(void* user);
    int (*server_chat_get)(void* user, int index, RecompLauncherCNetplayChatMessage* out);
    int (*text_rejected)(void* user, const char* text);
    int (*sign_in_available)(void* user);
    int (*begin_sign_in)(void* user);
    int (*sign_in_state)(void* user); /* 0 out, 1 under way, 2 signed in, 3 failed */
    const char* (*account_name)(void* user);
    const char* (*account_handle)(void* user);
    const char* (*sign_in_error)(void* user);
    void (*sign_out)(void* user);
    int (*report_message)(void* user, const char* const* message_ids, int count, const char* reason,
                          const char* note);
    void (*set_blocked_list)(void* user, const char* ids);
    void (*set_list_source)(void* user, int source);
    int (*queue_get)(void* user, int index, RecompLauncherCNetplayQueue* out);
    int (*join_queue)(void* user, const char* key);
    int (*opponent_get)(void* user, RecompLauncherCNetplayOpponent* out);
    void (*answer_match)(void* user, int accept);
    const char* (*automatch_error)(void* user);
    int (*connection_type_count)(void* user);
    const char* (*connection_type_get)(void* user, int index, int* id);
    int (*connection_type)(void* user);
    void (*set_connection_type)(void* user, int id);
    void (*network_switch_a)(void* user, int on);
    int (*relay_info)(void* user, char* out, size_t size);
    void (*set_ready)(void* user, int ready);
    int (*relay_pending)(void* user, int unused);
    void (*network_switch_b)(void* user, int on);
    const char* (*connection_type_label)(void* user);
} RecompLauncherCNetplayCallbacks;

/* Host controls: a host that keeps some launcher choices in its own hands
 * registers one table (recomp_launcher_set_host_controls). */
typedef struct RecompLauncherCHostControlRow {
    const char* label;
    const char* description;
    char* buffer;
    size_t buffer_size;
    int32_t disabled;
} RecompLauncherCHostControlRow;

/* The host's input record for player 1's source; its layout belongs to the
 * input-sources page. */
typedef struct RecompLauncherCHostInput RecompLauncherCHostInput;

/* One table serves the loading screen (system title, description, system
 * file rows, sound switch), the input-sources page (note, query, set) and
 * the footer (skip_launcher: the host decides skipping, no checkbox).
 *   title -> system_title
 *   description -> system_description
 *   system_files -> rows
 *   system_file_count -> row_count
 *   note -> input_note
 *   query -> query_input
 *   set -> set_input
 */
typedef struct RecompLauncherCHostControls {
    void* user;
    const char* system_title;
    const char* system_description;
    RecompLauncherCHostControlRow* rows;
    int32_t row_count;
    const char* (*system_file_changed)(void* user, int row);
    int32_t sound_switch;
    const char* input_note; /* may be null */
    void (*query_input)(void* user, RecompLauncherCHostInput* out);
    int (*set_input)(void* user, const RecompLauncherCHostInput* record); /* non-zero: accepted */
    int32_t skip_launcher;
} RecompLauncherCHostControls;

/* ---------------------------------------------------------- host record */

/* The host description: zeroed and filled by the host, alive for the whole
 * launcher run. A null table or callback, or a zero switch, hides the
 * feature behind it. Switches are int32_t: the settings table names them by
 * their place in this record.
 *   needs_bios -> bios_used
 *   icon_path -> window_icon
 *   players -> player_count
 *   view_modes -> view_mode_labels
 *   feature_provider -> mod_provider
 */
typedef struct RecompLauncherCHost {
    /* identity */
    const char* title;
    const char* region;
    const char* system_name;
    const char* console_id;
    const char* media_noun;
    const char* title_image;
    const char* window_icon;
    const char* config_path;
    const char* keybinds_path;
    const char* hint_text;

    /* image checks */
    uint32_t expected_crc32;
    int32_t expected_crc32_set;
    const uint8_t (*expected_sha256)[32];
    int32_t expected_sha256_count;
    const char* const* expected_sha1;
    int32_t expected_sha1_count;
    const RecompLauncherCKnownDump* known_dumps;
    int32_t known_dump_count;
    const char* identify_hint;
    int (*describe_image)(void* user, const uint8_t* data, size_t size, char* text, size_t text_size);
    int (*load_image)(void* user, const char* path, uint8_t** data, size_t* size, char* message,
                      size_t message_size);
    void (*release_image)(void* user, uint8_t* data, size_t size);
    void* image_user;
    const char* rom_sidecar_name;
    const char* const* file_patterns;
    int32_t file_pattern_count;
    const char* file_filter_label;
    const char* const* bios_patterns;
    int32_t bios_pattern_count;
    const char* bios_filter_label;
    int32_t bios_used;
    const char* bios_file_name;
    int (*verify_bios)(const char* path, RecompLauncherCBiosCheck* out);
    int (*verify_bios_ctx)(void* user, const char* bios_path, const char* image_path, RecompLauncherCBiosCheck* out);
    void* verify_bios_user;
    int (*verify_disc)(const char* image_path, RecompLauncherCDiscCheck* out);
    int (*sbi_combine)(const char* disc_path, const char* sbi_path, char* out, size_t out_size, char* error,
                       size_t error_size);
    const RecompLauncherCDisc* disc_table;
    int32_t disc_table_count;
    int32_t image_locked;
    int (*image_selected)(void* user, const char* path); /* path or null */
    void* image_selected_user;
    const RecompLauncherCRomSourceProvider* rom_sources;
    const RecompLauncherCSaveImportProvider* save_import_provider;

    /* persistence */
    int (*persist_setup)(void* user, const char* image_path, const char* bios_path);
    void* persist_user;
    int (*persist_disc_set)(void* user, const char* const* paths, int count, const char* bios_path);
    int32_t host_persists_setup;

    /* players and input */
    int32_t player_count; /* 0 means 2 */
    int32_t forced_player_count;
    int32_t keyboard_mouse_offered;
    int32_t ps1_mouse_offered;
    int32_t guncon_offered;
    int32_t negcon_offered;
    int32_t gyro_offered;
    int32_t pad_modes_offered;
    int32_t pad_mode_selectable; /* per player */
    int32_t fixed_pad_mode;      /* default pad mode 0..2 */
    uint32_t fixed_port_mask;
    const RecompLauncherCFixedController* fixed_controller;
    int32_t player_tabs_hidden;
    int32_t virtual_stylus_offered;
    int32_t host_binding_arrays;
    int32_t extra_button_count;
    const char* const* extra_button_labels;
    int32_t assist_count;
    int32_t assist_locked_all;
    uint32_t assist_lock_mask;
    int32_t assist_mask_index; /* 1-based; the one Select may be bound to */
    const int32_t* assist_default_keys;
    const int32_t* assist_default_pads;
    const char* const* assist_names;
    const char* assist_note;
    int32_t ff_speed_min;
    int32_t ff_speed_max;
    int32_t ff_speed_unit;
    const LauncherSettings* default_settings;
    int32_t deadzone_offered;
    int32_t mouse_button_binding;

    /* saves and cards */
    const RecompLauncherCCardService* card_service;
    const RecompLauncherCHostCards* host_cards;
    int (*card_reader)(const char* path, RecompLauncherCCardInfo* out, int slot);
    int32_t card_slot_limit;
    int32_t n64_pak_ports;
    int (*tpak_check)(void* user, int port, const char* rom_path, const char* save_path, RecompLauncherCTpakInfo* out);
    void* tpak_user;
    int32_t tpak_file_check;
    const RecompLauncherCCartridgeShare* cart_share;
    const char* native_save_path;
    int (*native_save_path_fn)(void* user, const char* image_path, char* out, size_t size);
    void* native_save_user;
    int64_t native_save_size;
    const char* password_text_path;
    const char* password_text_label;
    const char* password_save_path;
    const char* password_save_label;
    int32_t password_save_size;
    int32_t password_offset;
    int (*dlc_import)(void* user, const char* path, RecompLauncherCProgressFn progress, void* context, char* error,
                      size_t error_size);
    void* dlc_user;
    const char* dlc_prompt;
    const char* dlc_note;
    const char* const* dlc_patterns;
    int32_t dlc_pattern_count;
    const char* dlc_filter_label;

    /* console extras */
    int32_t msu1_offered;
    const char* msu1_help;
    const char* const* msu1_packs; /* pairs {id, label} */
    int32_t msu1_pack_count;
    const char* msu1_patch_path;
    const char* msu1_prompt;
    int32_t solar_offered;
    int32_t integer_scale_offered;
    int32_t hdpack_offered;
    int32_t zapper_offered;
    int32_t rom_patch_offered;
    const char* rom_patch_cache_dir;
    const char* rom_patch_expected_sha1;
    RecompLauncherCPeripheralRow* peripherals;
    int32_t peripheral_count;
    const char* peripherals_title;
    int (*peripheral_set)(void* user, int row, const RecompLauncherCPeripheralConfig* config, char* error,
                          size_t error_size);
    void* peripheral_user;

    /* display offers */
    const char* const* view_mode_labels;
    int32_t view_mode_label_count;
    const char* const* view_mode_tooltips;
    const char* const* layout_labels;
    int32_t layout_label_count;
    int32_t aspect_mask; /* bit 1 16:9, bit 2 21:9 */
    int32_t display_aspect_offered;
    int32_t window_size_offered;
    const char* const* renderer_labels;
    const char* const* renderer_ids;
    int32_t renderer_choice_count;
    const char* renderer_note_text;
    int32_t renderer_offered;
    const char* const* resolution_labels;
    const int32_t* resolution_values;
    int32_t resolution_count;
    const char* resolution_note;
    int32_t resolution_offered;
    int32_t render_pipeline_offered;
    int32_t auto_quality_offered;
    int32_t sharp_fractional_offered;
    int32_t affine_filter_offered;
    int32_t scaling_filter_offered;
    int32_t frame_blend_offered;
    int32_t run_ahead_offered;
    int32_t record_replay_offered;
    const char* record_replay_tooltip;
    int32_t shader_offered;
    int32_t fmv_filter_offered;
    int32_t screen_kind_offered;
    int32_t scanlines_offered;
    int32_t rewind_offered;
    int32_t vsync_offered;
    int32_t adaptive_vsync_offered;
    int32_t vrr_offered;
    int32_t widescreen_offered;
    int32_t adaptive_view_offered;
    const char* const* texture_filter_labels;
    const int32_t* texture_filter_values;
    int32_t texture_filter_count;
    const char* const* language_names;
    int32_t language_count;
    int32_t display_refresh_hz;
    const char* const* audio_devices;
    int32_t audio_device_count;
    const char* const* renderer_display_names;
    int32_t smooth_motion_hidden;
    int32_t linear_filter_hidden;
    int32_t antialiasing_offered;
    int32_t texture_filter_offered;
    int32_t frame_interp_offered;
    int32_t spu_hq_offered;
    int32_t skip_fmv_offered;
    int32_t analog_pads;
    int32_t aspect_experimental;
    const char* aspect_row_label;
    int32_t msu1_choice_hidden;
    int32_t assist_mode;
    int32_t shortcut_keys_hidden;
    uint32_t shortcut_hotkey_mask;

    /* jobs */
    /* Each writes its produced path (prepared image, rebuilt executable) to
       `out` and returns nonzero on success. */
    int (*prepare_disc)(void* user, const char* path, char* out, size_t out_size, char* error, size_t error_size);
    int (*prepare_disc_progress)(void* user, const char* path, RecompLauncherCProgressFn progress, void* context,
                                 char* out, size_t out_size, char* error, size_t error_size);
    int (*rebuild_game)(void* user, const char* path, RecompLauncherCProgressFn progress, void* context,
                        char* out, size_t out_size, char* error, size_t error_size);
    int (*pgo_optimize)(void* user, const char* path, RecompLauncherCProgressFn progress, void* context, char* out,
                        size_t out_size, char* error, size_t error_size);
    int (*fmv_timing_optimize)(void* user, const char* path, RecompLauncherCProgressFn progress, void* context,
                               char* out, size_t out_size, char* error, size_t error_size);
    int (*prepare_bios)(void* user, const char* bios_path, RecompLauncherCProgressFn progress, void* context,
                        char* error, size_t error_size);
    int (*toolchain_check)(void* user);
    int (*toolchain_ensure)(void* user, int mode, const char* archive, RecompLauncherCProgressFn progress,
                            void* context, char* error, size_t error_size);
    int (*toolchain_version)(void* user, char* installed, size_t installed_size, char* latest, size_t latest_size);
    void* pipeline_user;
    const char* prepare_status_text;
    const char* prepare_done_text;
    const char* rebuild_status_text;
    const char* rebuild_done_text;
    const char* bios_prepare_title;
    const char* bios_prepare_note;
    const char* bios_prepare_button;
    const char* bios_prepare_status;
    const char* bios_prepare_done;
    const char* toolchain_status_text;
    const char* setup_title;
    const char* setup_generate_title;
    const char* setup_generate_note;
    const char* setup_generate_button;
    int32_t setup_generate_from_image;
    int32_t build_after_prepare;
    int32_t restart_after_build;
    int32_t prepare_required;
    int32_t toolchain_offered;
    int32_t toolchain_step;
    void (*image_prepared)(void* user, const char* path);
    int (*prepare_media)(void* user, const char* source, char* out, size_t out_size, char* error, size_t error_size);
    const char* system_media_title;
    const char* system_media_status;
    const char* system_media_detail;
    int32_t system_media_folder_ok;
    int32_t system_media_show_art;
    char* console_keys_path;
    size_t console_keys_path_size;
    int32_t bios_prepare_offered;
    int32_t setup_mode;

    /* other */
    const RecompLauncherCModProvider* mod_provider;
    const RecompLauncherCCustomContent* custom_content_provider;
    const RecompLauncherCMusicPackInfo* music_pack_info;
    const RecompLauncherCMusicChoices* music_choice_provider;
    const char* cover_url_template;
    const char* artwork_root;
    const char* credits_text;
    int32_t netplay_offered;
    void (*netplay_pages_hook)(int active);
    const RecompLauncherCNetplayCallbacks* netplay_callbacks;
    const char* const* netplay_modes;
    int32_t netplay_mode_count;
    int32_t open_on_netplay;
    const char* const* display_size_labels;
    int32_t display_size_count;
    int32_t identity_offered;
    const char* identity_note;
    int32_t quick_mods_offered;
    int32_t quick_mods_on_home;
    int32_t assist_tools_offered;
    int32_t binding_table_hidden;
    int32_t controller_cards_hidden;
    int32_t open_launcher_hotkey_offered;
    int32_t screenshot_hotkey_offered;
    int32_t opened_over_game;
} RecompLauncherCHost;

/* --------------------------------------------------------------- settings */

/* The settings record. Members with a kSettings row carry its key; the
 * others carry the model's own names. The record ends with a text so that
 * zeroing its last byte always ends a text.
 *   source_kind -> SourceP
 *   source -> SourceP
 *   deadzone -> DeadzoneP
 *   Deadzone -> DeadzoneP[0]
 *   DeadzoneP2 -> DeadzoneP[1]
 *   pad_guid -> GuidP
 *   pad_identity -> IdentityP
 *   pad_name -> NameP
 *   DisplayAspect -> ViewMode
 *   view_mode -> ViewMode
 *   shortcut_keys -> assist_keys
 *   shortcut_pads -> assist_pads
 *   mouse_bind -> mouse_binds
 *   pad_instance_plus1 -> pad_slot
 *   player_pad_choice -> pad_slot
 *   chosen_controller -> pad_slot[0]
 *   skip_launcher -> SkipLauncher
 *   antialiasing -> anti_aliasing
 *   frame_interpolation -> frame_interp
 *   scaling_sharp -> sharp_fractional
 *   hd_pack -> hdpack_enabled
 *   hd_pack_dir -> hdpack_dir
 *   memcard_paths -> card_path
 *   window_scale -> WindowScale
 *   supersampling -> supersampling
 */
struct LauncherSettings {
    /* [BindingsP1..8] Key0..23 / Pad0..23, player-major */
    int32_t key_binds[LAUNCHER_MAX_PLAYERS][LAUNCHER_BIND_SLOTS];
    int32_t pad_binds[LAUNCHER_MAX_PLAYERS][LAUNCHER_BIND_SLOTS];
    /* [HostShortcuts] Key0/Pad0, Key1/Pad1 of the sixteen slots */
    int32_t assist_keys[LAUNCHER_ASSIST_SLOTS];
    int32_t assist_pads[LAUNCHER_ASSIST_SLOTS];

    /* [Graphics] */
    int32_t WindowScale;
    int32_t Fullscreen;
    int32_t IgnoreAspectRatio;
    int32_t LinearFiltering;
    int32_t OutputMethod; /* 0 SDL, 1 SDL-Software, 2 OpenGL */
    int32_t ViewMode;     /* also written as DisplayAspect */
    int32_t InternalResolution;
    int32_t FrameBlend;
    int32_t VSync; /* 1 on, 2 off, 3 adaptive, 4 VRR */

    /* [Sound] */
    int32_t EnableAudio;
    int32_t AudioFreq;
    int32_t Volume;
    int32_t Msu1Enabled;

    /* [General] */
    int32_t SkipLauncher;
    int32_t RunAhead;

    /* [Rewind] */
    int32_t Enabled;
    int32_t Depth;
    int32_t Interval;

    /* [Controller] and [GamepadMap], per player */
    int32_t SourceP[LAUNCHER_MAX_PLAYERS]; /* 0 none, 1 keyboard, 2 gamepad, 3 PS1 mouse, 4 GunCon */
    int32_t DeadzoneP[LAUNCHER_MAX_PLAYERS];

    /* members without a settings-file row */
    int32_t pad_slot[LAUNCHER_MAX_PLAYERS]; /* SDL instance id + 1, 0 none */
    int32_t pad_mode[LAUNCHER_MAX_PLAYERS];
    int32_t widescreen;
    int32_t window_width;
    int32_t renderer_index;
    int32_t supersampling;
    int32_t anti_aliasing;
    int32_t texture_filter;
    int32_t screen_kind;
    int32_t frame_interp;
    int32_t interp_fps;
    int32_t spu_hq;
    int32_t skip_fmv;
    int32_t turbo_loads;
    int32_t language_index;
    int32_t ws_cell_count;
    int32_t adaptive_view;
    int32_t sharp_fractional;
    int32_t affine_filter;
    int32_t display_layout;
    int32_t fmv_filter;
    int32_t scanlines;
    int32_t scanline_strength;
    int32_t render_pipeline;
    int32_t render_thread;
    int32_t present_thread;
    int32_t smooth_motion;
    int32_t automatic_quality;
    int32_t record_replay;
    int32_t mouse_enabled;
    float mouse_sensitivity;
    int32_t mouse_invert_x;
    int32_t mouse_invert_y;
    int32_t mouse_binds[3]; /* left, right, middle; -1 none */
    int32_t integer_scale;
    int32_t hdpack_enabled;
    float gyro_sensitivity;
    int32_t solar_source;
    int32_t solar_manual_step;
    int32_t solar_full_sun;
    int32_t multitap;       /* PlayStation multitap: up to eight seats */
    int32_t multitap_analog;
    int32_t virtual_stylus; /* on when >= 0 */
    int32_t assist_enabled;
    int32_t ff_speed;
    int32_t ff_toggle;
    int32_t display_size;
    int32_t zapper_mouse_setting;
    int32_t zapper_crosshair_setting;
    int32_t card_enabled[2];
    int32_t host_card_enabled[2];
    int32_t rom_patch_enabled;
    int32_t last_disc;
    int32_t netplay_mode_index;
    uint8_t netplay_match[LAUNCHER_NETPLAY_MATCH_BYTES];

    char bios_path[LAUNCHER_PATH_TEXT];
    char card_path[2][LAUNCHER_PATH_TEXT];
    char host_card_path[2][LAUNCHER_PATH_TEXT];
    char tpak_rom_path[LAUNCHER_PAK_PORTS][LAUNCHER_PATH_TEXT];
    char tpak_save_path[LAUNCHER_PAK_PORTS][LAUNCHER_PATH_TEXT];
    char rom_patch_path[LAUNCHER_PATH_TEXT];
    char rom_patch_prepared_path[LAUNCHER_PATH_TEXT];
    char rom_patch_prepared_sha1[41];
    char rom_patch_source[LAUNCHER_PATH_TEXT];
    char hdpack_dir[LAUNCHER_PATH_TEXT];
    char audio_device[128];
    char netplay_name[64];
    char console_nickname[64];
    char solar_zip[16];
    char solar_country[8];
    char msu1_pack[64];
    char Msu1Dir[512];
    char Renderer[64];
    char GuidP[LAUNCHER_MAX_PLAYERS][40];
    char IdentityP[LAUNCHER_MAX_PLAYERS][65];
    char NameP[LAUNCHER_MAX_PLAYERS][64];
    char Shader[512]; /* last: a text */
};

/* One row of kSettings. */
typedef struct LauncherSettingDef {
    const char* section;
    const char* key;
    size_t field;    /* offset of the member in LauncherSettings */
    size_t size;     /* member size; for texts the buffer with its NUL */
    int32_t host_rule; /* offset of an int switch in RecompLauncherCHost, or below */
    int32_t type;
    int32_t min;
    int32_t max; /* INT32_MAX: unbounded */
} LauncherSettingDef;

enum {
    LAUNCHER_RULE_ALWAYS = -1,
    LAUNCHER_RULE_WII_ONLY = -2
};

enum {
    LAUNCHER_SETTING_INT = 0,
    LAUNCHER_SETTING_BOOL = 1,
    LAUNCHER_SETTING_TEXT = 2,
    LAUNCHER_SETTING_OUTPUT_METHOD = 3,
    LAUNCHER_SETTING_VSYNC = 4,
    LAUNCHER_SETTING_DISPLAY_ASPECT = 5,
    LAUNCHER_SETTING_VIEW_MODE = 6,
    LAUNCHER_SETTING_INTERNAL_RESOLUTION = 7
};

/* -------------------------------------------------------------- profiles */

typedef struct LauncherProfileButton {
    const char* name;
    int32_t index;
} LauncherProfileButton;

typedef struct LauncherProfilePadMode {
    int32_t mode;
    const char* label;
    int32_t button_count;
} LauncherProfilePadMode;

/* A system's constant description; one of 22 tables.
 *   pad_image -> pad_picture
 *   pad_analog_image -> pad_picture_analog
 *   pad_digital_image -> pad_picture_digital
 *   brand_image -> brand_picture
 *   wordmark_image -> wordmark_picture
 */
typedef struct LauncherSystemProfile {
    const char* console_id;
    const char* system_name;
    const char* binds_id;
    const char* media_noun;
    const LauncherProfileButton* buttons;
    int32_t button_count;
    const char* pad_picture;
    const char* pad_picture_analog;
    const char* pad_picture_digital;
    int32_t players;
    int32_t binding_players;
    const LauncherProfilePadMode* pad_modes;
    int32_t pad_mode_count;
    int32_t controller_layout;
    const int32_t* gamepad_bind_order;
    int32_t bind_order_rows;
    int32_t bind_order_columns;
    int32_t n64_paks;
    int32_t tabbed_home;
    int32_t save_kind; /* 0 none, 1 native save, 2 memory cards, 3 host cards */
    int32_t card_slots;
    int (*card_reader)(LauncherModel* model, int slot, int card);
    int32_t ws_cells;
    int32_t frame_interpolation;
    int32_t verify_media;
    int (*disc_reader)(LauncherModel* model, RecompLauncherCDiscCheck* out);
    int32_t verdict_details;
    uint32_t hotkey_mask;
    const char* const* home_panels;
    const char* const* settings_panels;
    const char* const* controller_panels;
    const char* const* screen_kinds;
    int32_t screen_kind_count;
    const char* const* file_patterns;
    int32_t file_pattern_count;
    const char* picker_label;
    const char* const* renderer_labels;
    int32_t audio_layout;
    const char* brand_picture;
    const char* wordmark_picture;
    int32_t start_from_supported;
} LauncherSystemProfile;

/* ----------------------------------------------------------- start list */

/* One start-from row: a save-state slot or a replay. */
typedef struct LauncherStartEntry {
    int32_t kind; /* 1 save-state slot, 2 replay */
    int32_t slot;
    int32_t disc;
    int32_t build_match; /* 0 unknown, 1 this build, 2 another build */
    int32_t from_power_on;
    int32_t frames;
    int64_t time;
    char label[96];
    char path[512];
    char thumb_path[512];
    uint32_t thumb_offset;
    uint32_t thumb_width;
    uint32_t thumb_height;
} LauncherStartEntry;

/* What a start-from scan left out. */
typedef struct StartScanSummary {
    uint32_t build_hash_found;
    uint32_t other_set;       /* state files of another BIOS folder or game */
    uint32_t states_dropped;  /* beyond the 24 newest */
    uint32_t replays_dropped; /* beyond the 24 newest */
} StartScanSummary;
LAUNCHER_STATIC_ASSERT(sizeof(StartScanSummary) == 16, "four words");

/* ------------------------------------------------------------------ model */

typedef struct LauncherHostAddress {
    char ip[64];
    char label[64];
} LauncherHostAddress;

/* The launcher's whole state for one run. Created zeroed and filled by
 * launcher_model_init; every text is a fixed array, every host pointer is
 * borrowed. Groups in order. The views' binding-slot pad label is
 * pad_bind_label: pad_label is the seat's gamepad text.
 *   msu1_patch_offered -> msu1_patch_offer
 *   password_record_path -> password_save_path
 *   password_file -> password_text_path
 *   password_file_label -> password_text_label
 *   password_image -> password_save_path
 *   password_image_label -> password_save_label
 *   verify_disc_cb -> verify_disc
 *   bios_check_callback -> verify_bios_ctx
 *   sbi_cb -> sbi_combine
 *   host_card_error -> host_card_message
 *   host_card_state -> host_card_info
 *   dlc_import_cb -> dlc_import
 *   dlc_status -> dlc_message
 *   peripheral_cb -> peripheral_set
 *   prepare_cb -> prepare_disc
 *   prepare_progress_cb -> prepare_disc_progress
 *   build_cb -> rebuild_game
 *   pgo_callback -> pgo_optimize
 *   prepare_step_label -> setup_generate_title
 *   setup_build_after_prepare -> build_after_prepare
 *   setup_prepare_required -> prepare_required
 *   setup_toolchain_step -> toolchain_step
 *   native_save_offered -> native_save_available
 *   save_status -> save_message
 *   hd_pack_offered -> hdpack_offered
 *   offers_gyro -> gyro_offered
 *   mouse_offered -> keyboard_mouse_offered
 *   affine_offered -> affine_filter_offered
 *   rom_patch_supported -> rom_patch_offered
 *   rom_patch_status -> rom_patch_message
 *   rom_source_provider -> rom_sources
 *   cartridge_share -> cart_share
 *   cart_share -> cart_share
 *   pad_modes_shown -> pad_modes_offered
 *   pad_modes_switchable -> pad_mode_selectable
 *   pad_mode -> fixed_pad_mode
 *   rom_patterns -> file_patterns
 *   rom_pattern_count -> file_pattern_count
 *   rom_filter_label -> file_filter_label
 *   host_image_patterns -> file_patterns
 *   host_image_pattern_count -> file_pattern_count
 *   host_image_pattern_desc -> file_filter_label
 *   bios_name -> bios_file_name
 *   system_file_name -> bios_file_name
 *   renderer_count -> renderer_choice_count
 *   renderer_note -> renderer_note_text
 *   renderer_offered_flag -> renderer_offered
 *   internal_resolution_labels -> resolution_labels
 *   internal_resolution_values -> resolution_values
 *   internal_resolution_count -> resolution_count
 *   internal_resolution_note -> resolution_note
 *   supersampling_offered -> resolution_offered
 *   automatic_quality_offered -> auto_quality_offered
 *   screen_model_offered -> screen_kind_offered
 *   interp_entry_count -> interp_entries
 *   languages -> language_names
 *   aspect_labels -> view_mode_labels
 *   aspect_label_count -> view_mode_label_count
 *   aspect_tooltip -> hint_text
 *   display_layout_labels -> layout_labels
 *   display_layout_count -> layout_label_count
 *   extra_input_labels -> extra_button_labels
 *   extra_input_count -> extra_button_count
 *   shortcut_names -> assist_names
 *   shortcut_note -> assist_note
 *   shortcut_count -> assist_count
 *   shortcut_default_keys -> assist_default_keys
 *   netplay -> netplay_callbacks
 *   netplay_available -> netplay_offered
 *   custom_content -> custom_content_provider
 *   custom_import_type -> content_pending_type
 *   custom_import_path -> content_pending_path
 *   custom_import_name -> content_pending_name
 *   custom_import_pending -> content_name_prompt
 *   content_error -> content_message
 *   custom_content_error -> content_message
 *   content_details -> review_rows
 *   content_answers -> submit_rows
 *   content_detail_count -> review_count
 *   content_review_ready -> review_loaded
 *   mod_status -> mod_message
 *   mod_feature_selected -> mod_feature_index
 *   over_running_game -> opened_over_game
 *   rom_path -> image_path
 *   rom_chosen -> image_chosen
 *   rom_display_name -> image_name
 *   image_file_name -> image_name
 *   image_report -> image_message
 *   image_digest_text -> image_sha256_hex
 *   disc_serial -> disc_check.serial
 *   disc_region -> disc_check.region
 *   disc_header_ok -> disc_check.identified
 *   disc_verify_state -> disc_check.status
 *   disc_check_state -> disc_check.status
 *   disc_track_count -> disc_check.track_count
 *   disc_tracks_ok -> disc_check.tracks_ok
 *   disc_track_note -> disc_check.message
 *   disc_sbi_state -> disc_check.sbi_state
 *   disc_locked_by_host -> image_locked
 *   tpak_title -> tpak_info[port].title
 *   tpak_id -> tpak_info[port].id
 *   tpak_art -> tpak_info[port].art
 *   tpak_error -> tpak_message
 *   tpak_rom_ok -> tpak_rom_readable
 *   tpak_save_ok -> tpak_save_readable
 *   config_player_tab -> controller_tab
 *   skip_confirm_pending -> skip_prompt_open
 *   pgo_confirm_pending -> pgo_confirm_open
 *   fmv_timing_confirm_pending -> fmv_timing_confirm_open
 *   restore_defaults_confirm -> restore_prompt_open
 *   setup_wizard_open -> setup_active
 *   setup_toolchain_passed -> toolchain_ready
 *   bios_warn -> bios_warning
 *   bundled_bios_offered -> builtin_bios
 *   builtin_bios_offered -> builtin_bios
 *   bios_switch_confirm -> bios_confirm_open
 *   bios_switch_label -> bios_pending_path
 *   prepare_status -> job_status
 *   prepare_error -> job_error
 *   prepare_progress -> job_progress
 *   prepare_title -> job_title
 *   np_join_lobby_open -> join_modal_open
 *   np_moderation_open -> moderation_list_open
 *   np_lan_joined -> lan_lobby
 *   np_mode -> netplay_mode
 *   np_selected_lobby -> selected_lobby
 *   np_lobby_url -> lobby_url
 *   np_lan_address -> lan_address
 *   np_list_fetched -> list_requested
 *   np_automatch_choice_open -> automatch_open
 *   np_status -> netplay_status
 *   np_room_settings_open -> lobby_settings_open
 *   np_room_mods_open -> lobby_mods_open
 *   np_room_max_players -> room_max_players
 *   room_size -> host_max_players
 *   lobby_name -> host_lobby_name
 *   player_pad_instance -> pad_instance
 *   player_pad_label -> pad_label
 *   capture_state -> capture_active
 *   capture_target -> capture_button
 *   capture_index -> capture_button
 *   capture_slot -> capture_second_slot
 *   capture_map_all -> map_all_active
 *   capture_wait_release -> map_all_wait_release
 *   map_all_position -> map_all_step
 *   camera_capture -> camera_capture_active
 *   hotkey_capture -> hotkey_capture_active
 *   pad_instance_plus1 -> settings.pad_slot
 *   pad_guid -> settings.GuidP
 *   source_kind -> settings.SourceP
 *   profile binding slots -> profile->binding_players
 *   profile pad-binding flag -> profile->controller_layout
 *   profile grid -> profile->gamepad_bind_order, bind_order_columns, bind_order_rows
 */
struct LauncherModel {
    /* Identity */
    const char* title;
    const char* region;
    const char* system_name;
    const char* console_id;
    const char* title_image;
    const char* window_icon;
    const char* hint_text;
    const char* rom_sidecar_name;
    const char* native_save_path;
    int (*native_save_path_fn)(void* user, const char* image_path, char* out, size_t size);
    void* native_save_user;
    int64_t native_save_size;
    uint8_t native_save_available;
    char save_message[256];

    /* Host capability flags */
    uint8_t solar_offered;
    uint8_t opened_over_game;
    uint8_t integer_scale_offered;
    uint8_t hdpack_offered;
    uint8_t open_launcher_hotkey_offered;
    uint8_t screenshot_hotkey_offered;
    uint8_t mouse_button_binding;

    /* Password and Zapper */
    const char* password_text_path;
    const char* password_text_label;
    const char* password_save_path;
    const char* password_save_label;
    int32_t password_save_size;
    int32_t password_offset;
    char password_text[128];
    uint8_t zapper_offered;
    uint8_t zapper_mouse;
    uint8_t zapper_crosshair;

    /* Memory-card service */
    int (*card_reader)(const char* path, RecompLauncherCCardInfo* out, int slot);
    int32_t card_slot_limit;
    uint8_t card_info_known[2];
    uint8_t card_valid[2];
    uint16_t card_blocks_mask[2]; /* bit k: data block k + 1 used */
    const RecompLauncherCCardService* card_service;
    const RecompLauncherCHostCards* host_cards;
    RecompLauncherCHostCardInfo host_card_info[2];
    uint8_t host_card_inspected[2];
    char host_card_message[2][256];
    int32_t card_tab;
    uint8_t card_just_created[2];

    /* DLC import */
    int (*dlc_import)(void* user, const char* path, RecompLauncherCProgressFn progress, void* context, char* error,
                      size_t error_size);
    void* dlc_user;
    const char* const* dlc_patterns;
    int32_t dlc_pattern_count;
    const char* dlc_filter_label;
    char dlc_prompt[512];
    char dlc_note[256];
    char dlc_path[1024];
    char dlc_message[256];
    uint8_t dlc_import_running;
    uint8_t dlc_import_failed;

    /* Host jobs */
    int (*verify_bios)(const char* path, RecompLauncherCBiosCheck* out);
    int (*verify_bios_ctx)(void* user, const char* bios_path, const char* image_path, RecompLauncherCBiosCheck* out);
    void* verify_bios_user;
    int (*persist_setup)(void* user, const char* image_path, const char* bios_path);
    void* persist_user;
    int (*persist_disc_set)(void* user, const char* const* paths, int count, const char* bios_path);
    uint8_t host_persists_setup;
    /* Each writes its produced path (prepared image, rebuilt executable) to
       `out` and returns nonzero on success. */
    int (*prepare_disc)(void* user, const char* path, char* out, size_t out_size, char* error, size_t error_size);
    int (*prepare_disc_progress)(void* user, const char* path, RecompLauncherCProgressFn progress, void* context,
                                 char* out, size_t out_size, char* error, size_t error_size);
    int (*rebuild_game)(void* user, const char* path, RecompLauncherCProgressFn progress, void* context,
                        char* out, size_t out_size, char* error, size_t error_size);
    int (*pgo_optimize)(void* user, const char* path, RecompLauncherCProgressFn progress, void* context, char* out,
                        size_t out_size, char* error, size_t error_size);
    int (*fmv_timing_optimize)(void* user, const char* path, RecompLauncherCProgressFn progress, void* context,
                               char* out, size_t out_size, char* error, size_t error_size);
    int (*prepare_bios)(void* user, const char* bios_path, RecompLauncherCProgressFn progress, void* context,
                        char* error, size_t error_size);
    int (*toolchain_check)(void* user);
    int (*toolchain_ensure)(void* user, int mode, const char* archive, RecompLauncherCProgressFn progress,
                            void* context, char* error, size_t error_size);
    int (*toolchain_version)(void* user, char* installed, size_t installed_size, char* latest, size_t latest_size);
    void* pipeline_user;
    const char* prepare_status_text;
    const char* prepare_done_text;
    const char* rebuild_status_text;
    const char* rebuild_done_text;
    const char* bios_prepare_title;
    const char* bios_prepare_note;
    const char* bios_prepare_button;
    const char* bios_prepare_status;
    const char* bios_prepare_done;
    const char* setup_title;
    const char* setup_generate_title;
    const char* setup_generate_note;
    const char* setup_generate_button;
    uint8_t setup_generate_from_image;
    uint8_t build_after_prepare;
    uint8_t restart_after_build;
    uint8_t prepare_required;
    uint8_t toolchain_step;
    void (*image_prepared)(void* user, const char* path);
    int (*prepare_media)(void* user, const char* source, char* out, size_t out_size, char* error, size_t error_size);
    const char* system_media_title;
    const char* system_media_status;
    const char* system_media_detail;
    uint8_t system_media_folder_ok;
    uint8_t system_media_show_art;
    char* console_keys_path;
    size_t console_keys_path_size;
    uint8_t bios_prepare_offered;
    uint8_t toolchain_offered;
    uint8_t setup_mode;

    /* Disc check and user folder */
    uint8_t disc_check_ended;
    char user_dir[512];

    /* Cover and N64 paks */
    const char* cover_url_template;
    const RecompLauncherCCartridgeShare* cart_share;
    int32_t pak_ports;
    int (*tpak_check)(void* user, int port, const char* rom_path, const char* save_path, RecompLauncherCTpakInfo* out);
    void* tpak_user;
    uint8_t tpak_file_check;
    RecompLauncherCTpakInfo tpak_info[LAUNCHER_PAK_PORTS];
    uint8_t tpak_info_valid[LAUNCHER_PAK_PORTS];
    int8_t tpak_override[LAUNCHER_PAK_PORTS]; /* > 0 on, < 0 off, 0 follows the ROM path */
    uint8_t tpak_files_checked;
    char tpak_slot_name[LAUNCHER_PAK_PORTS][96]; /* a shared slot's whole name */
    int32_t tpak_slot_pending[LAUNCHER_PAK_PORTS];
    int32_t tpak_slot_state[LAUNCHER_PAK_PORTS];
    char tpak_shared_message[LAUNCHER_PAK_PORTS][192];
    uint8_t tpak_shared[LAUNCHER_PAK_PORTS];
    uint8_t tpak_rom_readable[LAUNCHER_PAK_PORTS];
    uint8_t tpak_save_readable[LAUNCHER_PAK_PORTS];
    char tpak_message[LAUNCHER_PAK_PORTS][192];
    int32_t n64_pak_choices[LAUNCHER_PAK_PORTS];

    /* Offers */
    const char* const* renderer_labels;
    const char* const* renderer_ids;
    int32_t renderer_choice_count;
    const char* renderer_note_text;
    uint8_t renderer_offered;
    const char* const* resolution_labels;
    const int32_t* resolution_values;
    int32_t resolution_count;
    const char* resolution_note;
    uint8_t resolution_offered;
    uint8_t keyboard_mouse_offered;
    uint8_t ps1_mouse_offered;
    uint8_t guncon_offered;
    uint8_t negcon_offered;
    uint8_t gyro_offered;
    uint8_t render_pipeline_offered;
    uint8_t auto_quality_offered;
    uint8_t sharp_fractional_offered;
    uint8_t affine_filter_offered;
    uint8_t scaling_filter_offered;
    uint8_t frame_blend_offered;
    uint8_t run_ahead_offered;
    uint8_t record_replay_offered;
    const char* record_replay_tooltip;
    uint8_t shader_offered;
    uint8_t smooth_motion_hidden;
    uint8_t linear_filter_hidden;
    uint8_t antialiasing_offered;
    uint8_t texture_filter_offered;
    uint8_t frame_interp_offered;
    uint8_t spu_hq_offered;
    uint8_t skip_fmv_offered;
    uint8_t analog_pads;
    const char* const* audio_devices;
    int32_t audio_device_count;
    const char* const* renderer_display_names;
    uint8_t widescreen_offered;
    uint8_t adaptive_view_offered;
    uint8_t window_size_offered;
    uint8_t deadzone_offered;
    uint8_t msu1_offered;
    const char* msu1_help;
    const char* const* msu1_packs;
    int32_t msu1_pack_count;
    const char* msu1_patch_path;
    const char* msu1_prompt;
    uint8_t msu1_choice_hidden;
    uint8_t msu1_patch_offer;
    uint8_t msu1_patch_done;
    uint8_t netplay_offered;
    uint8_t netplay_pages_active;
    void (*netplay_pages_hook)(int active);
    const RecompLauncherCNetplayCallbacks* netplay_callbacks;
    const char* const* netplay_modes;
    int32_t netplay_mode_count;
    const char* const* display_size_labels;
    int32_t display_size_count;
    const RecompLauncherCModProvider* mod_provider;
    int (*image_selected)(void* user, const char* path); /* path or null */
    void* image_selected_user;
    const RecompLauncherCCustomContent* custom_content_provider;
    const RecompLauncherCMusicPackInfo* music_pack_info;
    const RecompLauncherCMusicChoices* music_choice_provider;
    int32_t custom_content_selected;
    char content_pending_type[96];
    char content_pending_path[1024];
    char content_pending_name[128];
    uint8_t content_name_prompt;
    char content_message[256];
    RecompLauncherCCustomContentStatus content_status;
    uint8_t review_loaded;
    int32_t review_count;
    RecompLauncherCCustomContentDetail* review_rows;
    RecompLauncherCCustomContentSubmit* submit_rows;
    char mod_message[256];
    int32_t mod_feature_index;
    int32_t mod_package_selected;
    uint8_t mod_page_mode;
    char mod_search[96];
    uint8_t quick_mods_offered;
    uint8_t quick_mods_on_home;
    uint8_t assist_tools_offered;
    const char* credits_text;
    uint8_t identity_offered;
    const char* identity_note;
    RecompLauncherCPeripheralRow* peripherals;
    int32_t peripheral_count;
    const char* peripherals_title;
    int (*peripheral_set)(void* user, int row, const RecompLauncherCPeripheralConfig* config, char* error,
                          size_t error_size);
    void* peripheral_user;

    /* ROM patch */
    uint8_t rom_patch_offered;
    const char* rom_patch_cache_dir;
    const char* rom_patch_expected_sha1;
    char rom_patch_sha1[41];
    char rom_patch_crc[9]; /* "%08x" */
    char rom_patch_message[256];
    char rom_patch_error[256];

    /* Display labels and assist tools */
    const char* const* view_mode_labels;
    int32_t view_mode_label_count;
    const char* const* view_mode_tooltips;
    uint8_t aspect_experimental;
    const char* aspect_row_label;
    const char* const* layout_labels;
    int32_t layout_label_count;
    uint8_t host_binding_arrays;
    uint8_t binding_table_hidden;
    const char* const* extra_button_labels;
    int32_t extra_button_count;
    int32_t assist_count;
    uint8_t assist_locked_all;
    uint32_t assist_lock_mask;
    int32_t select_shortcut_index; /* 0-based, -1 none */
    int32_t ff_speed_min;
    int32_t ff_speed_max;
    int32_t ff_speed_unit;
    const char* const* assist_names;
    const char* assist_note;
    uint8_t assist_mode;
    uint8_t shortcut_keys_hidden;
    uint32_t shortcut_hotkey_mask;
    int32_t assist_default_keys[LAUNCHER_ASSIST_SLOTS];
    int32_t assist_default_pads[LAUNCHER_ASSIST_SLOTS];
    uint8_t virtual_stylus_offered;

    /* Players and providers */
    int32_t player_count;
    int32_t forced_player_count;
    int32_t player_tab;
    uint8_t player_tabs_hidden;
    uint8_t controller_cards_hidden;
    uint32_t fixed_port_mask;
    const RecompLauncherCFixedController* fixed_controller;
    uint8_t pad_modes_offered;
    uint8_t pad_mode_selectable;
    int32_t fixed_pad_mode;
    const RecompLauncherCRomSourceProvider* rom_sources;
    int32_t rom_source_selected;
    const RecompLauncherCSaveImportProvider* save_import_provider;
    int32_t save_import_state; /* 0 none, 1 check a picked file, 2 import */
    int32_t save_import_index;
    int32_t save_import_source;
    int32_t save_import_slot[8]; /* slot id chosen per source, 0 none */
    int32_t save_import_choice[8];
    uint8_t save_import_confirm;
    int32_t save_import_confirm_slot;
    uint8_t save_import_has_file;
    uint8_t save_import_scroll;
    char save_import_path[1024];
    char save_import_message[1024];

    /* Expectations */
    uint32_t expected_crc32;
    uint8_t expected_crc32_set;
    const uint8_t (*expected_sha256)[32];
    int32_t expected_sha256_count;
    const char* const* expected_sha1;
    int32_t expected_sha1_count;
    const RecompLauncherCKnownDump* known_dumps;
    int32_t known_dump_count;
    const char* identify_hint;
    int (*describe_image)(void* user, const uint8_t* data, size_t size, char* text, size_t text_size);
    int (*load_image)(void* user, const char* path, uint8_t** data, size_t* size, char* message,
                      size_t message_size);
    void (*release_image)(void* user, uint8_t* data, size_t size);
    void* image_user;
    const char* const* file_patterns;
    int32_t file_pattern_count;
    const char* file_filter_label;
    const char* const* bios_patterns;
    int32_t bios_pattern_count;
    const char* bios_filter_label;
    int32_t aspect_mask;
    uint8_t display_aspect_offered;
    uint8_t fmv_filter_offered;
    uint8_t screen_kind_offered;
    uint8_t scanlines_offered;
    uint8_t rewind_offered;
    uint8_t vsync_offered;
    uint8_t adaptive_vsync_offered;
    uint8_t vrr_offered;
    const char* const* texture_filter_labels;
    const int32_t* texture_filter_values;
    int32_t texture_filter_count;
    uint8_t bios_used;
    const char* bios_file_name;
    const char* const* language_names;
    int32_t language_count;
    int32_t interp_entries;
    const char* media_noun;
    const LauncherSystemProfile* profile;
    int (*verify_disc)(const char* image_path, RecompLauncherCDiscCheck* out);
    int (*sbi_combine)(const char* disc_path, const char* sbi_path, char* out, size_t out_size, char* error,
                       size_t error_size);

    /* Chosen image */
    uint8_t image_chosen;
    uint8_t image_loaded;
    char image_path[LAUNCHER_IMAGE_PATH_TEXT];
    char image_name[128];
    char image_size_text[48];
    char image_sha256_hex[65];
    char image_sha1_hex[41];
    char image_crc32_hex[9];
    uint8_t crc32_match;
    uint8_t sha256_match;
    uint8_t sha1_match;
    char identified_name[128];
    int32_t image_status;
    char image_message[1024];

    /* Disc set */
    const RecompLauncherCDisc* disc_table;
    int32_t disc_count;
    int32_t disc_selected;
    char disc_paths[LAUNCHER_MAX_DISCS][1024];
    char disc_labels[LAUNCHER_MAX_DISCS][32];

    /* Disc check copy */
    RecompLauncherCDiscCheck disc_check;
    char disc_note[256];
    int32_t disc_note_reveals;
    uint8_t disc_refused;

    /* Host lock */
    uint8_t image_locked;
    const char* artwork_root;

    /* Live settings and host defaults */
    LauncherSettings settings;
    LauncherSettings host_defaults;
    uint8_t host_defaults_present;
    uint8_t restore_prompt_open;
    uint8_t settings_file_host;

    /* View and exit */
    int32_t view; /* 0..10 */
    int32_t exit_request; /* 0 stay, 1 play, 2 quit, 3 restart */
    int32_t controller_tab;
    uint8_t skip_prompt_open;
    uint8_t pgo_confirm_open;
    uint8_t fmv_timing_confirm_open;
    char notice_text[256];

    /* Start entries */
    LauncherStartEntry start_entries[LAUNCHER_MAX_START_ENTRIES];
    int32_t start_count;
    int32_t start_selected;
    StartScanSummary start_summary;
    uint8_t start_from_offered;

    /* BIOS and setup state */
    uint8_t bios_ok;
    uint8_t bios_warning;
    uint8_t bios_needs_build;
    uint8_t builtin_bios;
    uint8_t bios_not_needed;
    uint8_t bios_refused;
    char bios_message[256];
    uint8_t bios_confirm_open;
    char bios_pending_path[512];
    uint8_t bios_switched;
    char bios_previous_path[512];
    uint8_t bios_confirm_from_setup;
    uint8_t bios_play_prompt;
    char bios_missing_detail[256];
    uint8_t setup_active;
    int32_t setup_step;
    char setup_error_seen[640];
    int32_t setup_error_reveals;
    uint8_t setup_prepare_done;
    char wizard_path[512];
    uint8_t toolchain_ready;
    uint8_t toolchain_installed;
    uint8_t toolchain_update_available;
    uint8_t toolchain_update_skipped;
    uint8_t toolchain_auto_download;
    uint8_t toolchain_system_tools;
    int32_t toolchain_mode;
    char toolchain_installed_version[64];
    char toolchain_latest_version[64];
    char toolchain_zip_path[512];
    uint8_t pgo_requested;

    /* Prepare and launch */
    uint8_t prepare_running;
    int32_t launch_state; /* 0..3 */
    char job_title[128];
    char job_status[256];
    char job_error[640];
    float job_progress; /* -1 unknown */
    float prepare_progress_estimate;
    float job_spinner; /* 0..1 */
    uint8_t prepare_done;
    char rebuilt_exe_path[512];

    /* Lobby */
    uint8_t np_network_settings_open;
    uint8_t np_join_direct_open;
    char np_password[64];
    uint8_t name_modal_open;
    uint8_t name_modal_asked;
    char name_modal_error[128];
    char lobby_name_error[128];
    uint8_t host_modal_open;
    uint8_t join_modal_open;
    uint8_t moderation_list_open;
    uint8_t report_open;
    char report_message_id[40];
    char report_name[64];
    int32_t report_reason;
    char report_note[512];
    char report_error[160];
    uint8_t lan_lobby;
    int32_t netplay_mode; /* 1 LAN or direct address, 2 online */
    char name_edit[64];
    char lobby_url[256];
    char host_password[64];
    char host_ip[64];
    char preferred_ip[64];
    int32_t host_address_count;
    LauncherHostAddress host_addresses[8];
    char lan_address[96];
    uint8_t host_lan_room;
    uint8_t list_requested;
    uint8_t match_found_shown;
    uint8_t automatch_open;
    char netplay_status[160];
    uint8_t lobby_settings_open; /* cleared together with the next byte */
    uint8_t lobby_mods_open;
    uint8_t public_ip_asked;
    char relay_text[200];
    int32_t room_max_players;
    char lobby_chat_input[256];
    int32_t lobby_chat_last_id;
    int32_t lobby_chat_newest_id;
    uint8_t lobby_chat_refocus;
    char server_chat_input[256];
    int32_t server_chat_last_id;
    uint8_t server_chat_refocus;
    char host_lobby_name[96];
    char lobby_player_name[64];
    char lobby_address[256];
    char host_port[16];
    char public_ip[64];
    char np_direct_ip[64];
    char np_direct_port[16];
    int32_t selected_lobby;
    int32_t host_max_players;
    uint8_t rollback;
    int32_t input_delay;
    uint8_t manual_delay;
    int32_t input_prediction;
    uint8_t manual_prediction;
    uint8_t netplay_notified;
    uint8_t lobby_room_open;
    int32_t lobby_side_tab;
    int32_t lobby_chat_mark[2]; /* the lobby chat's read marks */

    /* Capture and binding texts */
    uint8_t capture_active;
    int32_t capture_button;
    uint8_t capture_second_slot;
    uint8_t capture_pad;
    uint8_t capture_accepts_mouse;
    uint8_t capture_assist;
    uint8_t capture_armed;
    uint8_t map_all_active;
    int32_t map_all_step;
    uint8_t map_all_wait_release;
    uint8_t camera_capture_active;
    int32_t camera_capture_index;
    uint8_t hotkey_capture_active;
    int32_t hotkey_capture_index;
    int32_t pad_instance[LAUNCHER_MAX_PLAYERS];
    char pad_label[LAUNCHER_MAX_PLAYERS][64]; /* the seat's gamepad text */
    char pad_display_name[LAUNCHER_MAX_PLAYERS][64];
    char bind_label[LAUNCHER_MAX_PLAYERS][LAUNCHER_BIND_SLOTS][32];
    char bind_label_alt[LAUNCHER_MAX_PLAYERS][LAUNCHER_BIND_SLOTS][32];
    char pad_bind_label[LAUNCHER_MAX_PLAYERS][LAUNCHER_BIND_SLOTS][32];
    char pad_label_alt[LAUNCHER_MAX_PLAYERS][LAUNCHER_BIND_SLOTS][32];
    char camera_key_label[12][32];
    char hotkey_labels[LAUNCHER_HOTKEY_COUNT][3][32];
};

#ifdef __cplusplus
}
#endif

#endif
