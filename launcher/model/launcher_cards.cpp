// Memory cards of the launcher: launcher-managed card files, the host's card
// table, tabs, the PLAY gate's blocking slot, restoring the defaults, and the
// blank card image.
#include "launcher/model/launcher_cards.h"

#include "platform/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "launcher/model/launcher_model_pending.h"

namespace {

// Manages the card paths of two slots in one of two ways, chosen by the profile's save_kind. With
// kind 3 a picked path goes through launcher_model_select_card_path, where the host's table must
// accept it before it reaches the settings; lm_inspect_host_card then records what the host says
// of it, and the PLAY gate reads that record. Other kinds use set_card_path and the card reader.
// The blank image and its file at the end serve launcher_model_new_memcard.
const size_t kPathMax = 511;

bool slot_ok(int slot) { return slot == 0 || slot == 1; }

int save_kind(const LauncherModel* m) { return m->profile ? m->profile->save_kind : 0; }

bool table_usable(const LauncherModel* m) {
    const RecompLauncherCHostCards* t = m->host_cards;
    return save_kind(m) == 3 && t && t->context && t->select && (t->slot_count == 1 || t->slot_count == 2);
}

bool has_switch(const LauncherModel* m) { return table_usable(m) && m->host_cards->has_switch; }

// Cuts the text to size - 1 bytes and always terminates it. The size must be at least 1 and the
// two buffers must not overlap, because of memcpy.
void set_text(char* out, size_t size, const char* text) {
    size_t n = strnlen(text, size - 1);
    memcpy(out, text, n);
    out[n] = '\0';
}

const char* path_or_empty(const char* path) { return path ? path : ""; }

// Card path of a launcher-managed slot and what the reader says of it.
void set_card_path(LauncherModel* m, int slot, const char* path) {
    path = path_or_empty(path);
    set_text(m->settings.card_path[slot], sizeof m->settings.card_path[slot], path);
    // Cleared before the reader runs, so a failed read leaves no flag of the former card.
    // card_blocks_mask may keep its old value, as launcher_model_memcard_blocks_used reads it only
    // while card_info_known is set.
    m->card_just_created[slot] = 0;
    m->card_valid[slot] = 0;
    m->card_info_known[slot] = 0;
    if (!m->card_reader || !path[0]) return;
    RecompLauncherCCardInfo info;
    memset(&info, 0, sizeof info);
    if (!m->card_reader(path, &info, slot)) return;
    // Bit k stands for blocks[k]: used blocks 0, 2 and 5 give 1 + 4 + 32 = 37.
    uint16_t mask = 0;
    for (int k = 0; k < 15; ++k)
        if (info.blocks[k]) mask = (uint16_t)(mask | 1u << k);
    m->card_blocks_mask[slot] = mask;
    m->card_info_known[slot] = 1;
    m->card_valid[slot] = info.valid != 0;
}

bool message_empty(const char* message) { return message[0] == '\0'; }

} // namespace

void launcher_model_set_memcard_path(LauncherModel* m, int slot, const char* path) {
    if (!m || !slot_ok(slot)) return;
    if (save_kind(m) == 3) {
        launcher_model_select_card_path(m, slot, path, 0);
        return;
    }
    // A cut path would name another file, which the game would write.
    if (path && strlen(path) > kPathMax) return;
    set_card_path(m, slot, path);
}

void launcher_model_new_memcard(LauncherModel* m, int slot, const char* path) {
    if (!m || !slot_ok(slot)) return;
    if (save_kind(m) == 3) {
        launcher_model_select_card_path(m, slot, path, 1);
        return;
    }
    if (!path || !path[0] || strlen(path) > kPathMax) return;
    // Formatting comes first: if the file exists already or cannot be written, the slot keeps its
    // old path.
    if (recompui_memcard_format_file(path) != 0) return;
    set_card_path(m, slot, path);
    m->card_just_created[slot] = 1;
}

uint16_t launcher_model_memcard_blocks_used(const LauncherModel* m, int slot) {
    if (!m || !slot_ok(slot)) return 0;
    if (m->card_info_known[slot]) return m->card_blocks_mask[slot];
    // A new card is blank, and a reader that gave no information counts as no blocks.
    if (m->card_just_created[slot] || m->card_reader) return 0;
    // No profile row has a reader of its own: the manager's sample picture.
    return slot == 0 ? 37 : 9;
}

int launcher_model_memcard_slot_count(const LauncherModel* m, int n) {
    if (m && m->card_slot_limit > 0 && n > m->card_slot_limit) return m->card_slot_limit;
    return n;
}

void launcher_model_toggle_memcard(LauncherModel* m, int slot) {
    if (!m || !slot_ok(slot)) return;
    m->settings.card_enabled[slot] = m->settings.card_enabled[slot] == 0 ? 1 : 0;
}

int launcher_model_card_tabs(const LauncherModel* m) {
    if (!m || !m->profile || !m->profile->tabbed_home) return 0;
    if (save_kind(m) == 3) {
        const RecompLauncherCHostCards* t = m->host_cards;
        return t && t->context && t->select && (t->slot_count == 1 || t->slot_count == 2) ? t->slot_count : 0;
    }
    if (save_kind(m) == 2) {
        int n = m->profile->card_slots == 1 ? 1 : 2;
        return launcher_model_memcard_slot_count(m, n);
    }
    return 0;
}

// Clamped on reading as well as in launcher_model_set_card_tab, which does not look at the tab
// count: a stored 1 reads as 0 when there is one tab.
int launcher_model_card_tab(const LauncherModel* m) {
    int tabs = launcher_model_card_tabs(m);
    if (tabs <= 0) return 0;
    int t = m->card_tab;
    return t < 0 ? 0 : t >= tabs ? tabs - 1 : t;
}

void launcher_model_set_card_tab(LauncherModel* m, int tab) {
    if (m) m->card_tab = tab < 0 ? 0 : tab > 1 ? 1 : tab;
}

int launcher_model_host_card_slot_count(const LauncherModel* m) {
    return m && table_usable(m) ? m->host_cards->slot_count : 0;
}

int launcher_model_host_card_has_switch(const LauncherModel* m) { return m && has_switch(m) ? 1 : 0; }

int launcher_model_host_card_enabled(const LauncherModel* m, int slot) {
    if (!m || !slot_ok(slot)) return 0;
    if (!m->profile || !has_switch(m)) return 1;
    return m->settings.card_enabled[slot] > 0;
}

// Mode 1 creates the card first, mode 2 imports it first, and other modes just select. Returns 1
// once the host has accepted; on 0 the stored path is unchanged and, unless the model or slot was
// invalid, the slot's message says why.
int launcher_model_select_card_path(LauncherModel* m, int slot, const char* path, int mode) {
    if (!m || !slot_ok(slot)) return 0;
    char* message = m->host_card_message[slot];
    const size_t message_size = sizeof m->host_card_message[slot];
    message[0] = '\0';
    if (!table_usable(m) || slot >= m->host_cards->slot_count) {
        set_text(message, message_size, "Host memory-card paths are unavailable.");
        return 0;
    }
    if (m->opened_over_game) {
        set_text(message, message_size, "Close the game before changing memory cards.");
        return 0;
    }
    path = path_or_empty(path);
    if (strlen(path) > kPathMax) {
        set_text(message, message_size, "The memory-card path is too long.");
        return 0;
    }
    const RecompLauncherCHostCards* t = m->host_cards;
    char chosen[LAUNCHER_PATH_TEXT];
    set_text(chosen, sizeof chosen, path);
    bool rejected = false;
    // An import reports its own path for the card, and that one is selected instead of the source.
    // An empty result counts as a rejection; without an import callback the given path is selected
    // directly.
    if (mode == 2 && chosen[0] && t->import) {
        char out[LAUNCHER_PATH_TEXT] = "";
        rejected = t->import(t->user, slot, path, out, sizeof out, message, message_size) != 0 || !out[0];
        out[sizeof out - 1] = '\0';
        if (!rejected) set_text(chosen, sizeof chosen, out);
    } else if (mode == 1) {
        if (!t->create || !chosen[0]) {
            set_text(message, message_size, "Creating memory cards is unavailable.");
            return 0;
        }
        rejected = t->create(t->user, slot, chosen, message, message_size) != 0;
    }
    // The host must still select a card it has just created or imported; a failure there skips
    // this step.
    if (!rejected) rejected = t->select(t->user, slot, chosen, message, message_size) != 0;
    message[message_size - 1] = '\0';
    if (rejected) {
        if (message_empty(message)) set_text(message, message_size, "The host rejected this memory card.");
        return 0;
    }
    set_text(m->settings.card_path[slot], sizeof m->settings.card_path[slot], chosen);
    // Drops any text the host left despite accepting, so it does not read as an error.
    message[0] = '\0';
    lm_inspect_host_card(m, slot);
    return 1;
}

int launcher_model_import_card_path(LauncherModel* m, int slot, const char* path) {
    return launcher_model_select_card_path(m, slot, path, 2);
}

// May call launcher_model_select_card_path, which calls back here. That ends after one round,
// since the select has stored a non-empty path by then and the prepare branch needs an empty one.
void lm_inspect_host_card(LauncherModel* m, int slot) {
    if (!m || !slot_ok(slot)) return;
    memset(&m->host_card_info[slot], 0, sizeof m->host_card_info[slot]);
    m->host_card_inspected[slot] = 0;
    const RecompLauncherCHostCards* t = m->host_cards;
    if (!t || slot >= t->slot_count) return;
    const char* path = m->settings.card_path[slot];
    if (!m->opened_over_game && table_usable(m) && t->prepare_default && !path[0]) {
        // No default card is made for a slot that is switched off.
        if (t->has_switch && m->settings.card_enabled[slot] < 1) return;
        char* message = m->host_card_message[slot];
        const size_t message_size = sizeof m->host_card_message[slot];
        char out[LAUNCHER_PATH_TEXT] = "";
        bool ok = t->prepare_default(t->user, slot, out, sizeof out, message, message_size) == 0;
        out[sizeof out - 1] = '\0';
        message[message_size - 1] = '\0';
        // The select inspects the new card itself.
        if (ok && out[0] && launcher_model_select_card_path(m, slot, out, 0)) return;
        if (message_empty(message)) set_text(message, message_size, "The default memory card could not be prepared.");
        // The info was zeroed above, so present is 0. Together with the inspected flag this makes
        // launcher_model_host_card_blocking_slot report the slot if it is in use.
        set_text(m->host_card_info[slot].message, sizeof m->host_card_info[slot].message, message);
        m->host_card_inspected[slot] = 1;
        return;
    }
    if (!t->inspect || !path[0]) return;
    RecompLauncherCHostCardInfo info;
    memset(&info, 0, sizeof info);
    // A failed inspection leaves the slot uninspected, which does not block PLAY.
    if (t->inspect(t->user, slot, path, &info) != 0) return;
    info.present = info.present != 0;
    // Keeps used between 0 and capacity: 20 used of 15 becomes 15, and a negative capacity makes
    // both 0.
    if (info.capacity < 0) info.capacity = 0;
    if (info.used < 0) info.used = 0;
    if (info.used > info.capacity) info.used = info.capacity;
    info.message[sizeof info.message - 1] = '\0';
    m->host_card_info[slot] = info;
    m->host_card_inspected[slot] = 1;
}

void launcher_model_toggle_host_card(LauncherModel* m, int slot) {
    if (!m || !slot_ok(slot) || !has_switch(m) || slot >= m->host_cards->slot_count || m->opened_over_game) return;
    int32_t& on = m->settings.card_enabled[slot];
    // A negative value counts as off and turns to 1 here, while launcher_model_toggle_memcard
    // turns it to 0.
    on = on <= 0 ? 1 : 0;
    if (on && !m->settings.card_path[slot][0] && m->host_cards->prepare_default) lm_inspect_host_card(m, slot);
}

void launcher_model_refresh_host_cards(LauncherModel* m) {
    if (!m || m->opened_over_game) return;
    lm_inspect_host_card(m, 0);
    lm_inspect_host_card(m, 1);
}

int launcher_model_host_card_blocking_slot(const LauncherModel* m) {
    if (!m || m->opened_over_game || !m->profile || !table_usable(m)) return -1;
    const RecompLauncherCHostCards* t = m->host_cards;
    for (int slot = 0; slot < t->slot_count; ++slot) {
        if (t->has_switch && m->settings.card_enabled[slot] <= 0) continue;
        bool path_set = m->settings.card_path[slot][0] != '\0';
        if (!path_set && !t->prepare_default) continue;
        if (m->host_card_inspected[slot] && !m->host_card_info[slot].present) return slot;
    }
    return -1;
}

void launcher_model_restore_defaults(LauncherModel* m) {
    if (!m || !m->host_defaults_present) return;
    // Saved across the copy, as the defaults would overwrite it; the rest of the settings, card
    // paths included, is replaced.
    int32_t record_replay = m->settings.record_replay;
    m->settings = m->host_defaults;
    LauncherSettings& s = m->settings;
    s.record_replay = record_replay;
    // A default outside the listed values falls back: Depth 120 becomes 50 and, on the next line,
    // Interval 5 becomes 15.
    if (s.Depth != 50 && s.Depth != 100 && s.Depth != 150 && s.Depth != 200) s.Depth = 50;
    if (s.Interval != 1 && s.Interval != 4 && s.Interval != 8 && s.Interval != 12 && s.Interval != 15) s.Interval = 15;
    s.RunAhead = s.RunAhead < 0 ? 0 : s.RunAhead > 4 ? 4 : s.RunAhead;
    if (has_switch(m))
        for (int i = 0; i < 2; ++i) s.card_enabled[i] = s.card_enabled[i] >= 0 ? 1 : 0;
    lm_inspect_host_card(m, 0);
    lm_inspect_host_card(m, 1);
    m->restore_prompt_open = 0;
}

// Fills the caller's buffer, which must hold RECOMPUI_MEMCARD_BYTES. The loop writes the first 64
// frames of 128 bytes, 8192 bytes in all; what follows them stays 0xFF.
void recompui_memcard_blank_image(uint8_t* card) {
    memset(card, 0xFF, RECOMPUI_MEMCARD_BYTES);
    for (int f = 0; f < 64; ++f) {
        uint8_t* frame = card + f * 128;
        memset(frame, 0, 128);
        if (f == 0) {
            frame[0] = 'M';
            frame[1] = 'C';
        } else if (f <= 15) {
            frame[0] = 0xA0;
            frame[8] = frame[9] = 0xFF;
        } else if (f <= 35) {
            memset(frame, 0xFF, 4);
            frame[8] = frame[9] = 0xFF;
        }
        if (f <= 35) {
            // XOR of the frame's first 127 bytes. Frame 0 gives 0x4D ^ 0x43 = 0x0E, frames 1 to 15
            // give 0xA0, and in frames 16 to 35 the six 0xFF bytes cancel to 0.
            uint8_t x = 0;
            for (int i = 0; i < 127; ++i) x ^= frame[i];
            frame[127] = x;
        }
    }
    // Frame 63 repeats frame 0, so this must run after the loop has written the checksum.
    memcpy(card + 63 * 128, card, 128);
}

int recompui_memcard_format_file(const char* path) {
    if (!path || !path[0]) return -1;
    uint8_t* card = static_cast<uint8_t*>(malloc(RECOMPUI_MEMCARD_BYTES));
    if (!card) return -1;
    recompui_memcard_blank_image(card);
    // Through the atomic store, so a card is either missing or whole: a
    // format killed part way leaves only a temporary, which the next store
    // removes. An existing card is never replaced.
    const int ok = recomp_atomic_file_create_private(path, card, RECOMPUI_MEMCARD_BYTES);
    free(card);
    // The store reports success as nonzero, this function as 0.
    return ok ? 0 : -1;
}
