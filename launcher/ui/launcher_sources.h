// Input sources per player: the items of an "Input source" combo built as a
// plain list over the polled gamepads, their drawing, and the host-controls
// form of player 1's source. UI thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "launcher/model/launcher_input.h"
#include "launcher/model/launcher_model.h"

// The record a host-controls table exchanges for player 1's source; zeroed
// before every query. Kinds: 1 keyboard, 3 none, 4 a named controller (0 and
// 2 are older forms of 1).
struct RecompLauncherCHostInput {
    int32_t kind;
    char guid[33]; // 32 hex digits
    char path[1025];
    char name[256];
    int32_t reserved;
};
static_assert(sizeof(RecompLauncherCHostInput) == 1324, "the host input record is 1,324 bytes");

enum SourceEntryKind {
    SOURCE_NONE,
    SOURCE_KEYBOARD_MOUSE,
    SOURCE_KEYBOARD_ONLY, // "Keyboard" beside "Keyboard + Mouse"
    SOURCE_KEYBOARD,
    SOURCE_RAW_PAD,   // a connected pad of the consoles that list raw pads
    SOURCE_PS1_MOUSE,
    SOURCE_GUNCON,
    SOURCE_CANDIDATE, // a gamepad of the candidate list
    SOURCE_PLACEHOLDER, // "(no gamepad connected)"
    SOURCE_HOST_NONE,
    SOURCE_HOST_KEYBOARD,
    SOURCE_HOST_PAD,
};

enum { SOURCE_ENTRIES_MAX = 48, SOURCE_CANDIDATES_MAX = 32 };

struct SourceEntry {
    char label[96];     // the text shown
    int kind;           // SourceEntryKind
    int id;             // the SDL instance id behind a pad entry, -1 for a pad not connected
    char guid[40];
    char name[64];      // the name handed to the model
    int pad;            // index into the polled pads, -1 without one
    int imgui_id;       // the entry's scope: pad index or candidate index
    bool selected;
    bool disabled;
    const char* tooltip; // null: none
};

// Player p's entries in order; at most cap are written, the count is
// returned. 0 for a null model or output, p outside 0..7 or cap below 1.
int source_entries(LauncherModel* model, int p, const LauncherPhysicalSource* pads, int pad_count, SourceEntry* out,
                   int cap);
// Applies one entry of source_entries (same pads) as a click would.
void source_entry_apply(LauncherModel* model, int p, const SourceEntry& entry, const LauncherPhysicalSource* pads,
                        int pad_count);
// The entries as selectables inside an open combo, over g_pads; named items
// "sources.<index>".
void draw_source_selectables(LauncherModel* model, int p);

// --- host controls (player 1). Usable when the table has both callbacks.
bool host_controls_usable();
RecompLauncherCHostInput host_input();
const char* host_source_label();
bool host_selected_pad_live();
void draw_host_sources(LauncherModel* model);

// The SDL device path and name of an open controller; false when it has no
// open controller. Tests replace the lookup (null restores SDL's).
using HostPadLookup = bool (*)(int instance_id, const char** path, const char** name);
void launcher_sources_set_pad_lookup(HostPadLookup lookup);

// Copies at most max_read bytes of text (null reads as "") into out, cut
// back to a UTF-8 character start so that it fits; always terminated.
void label_copy(char* out, size_t size, const char* text, size_t max_read = (size_t)-1);
