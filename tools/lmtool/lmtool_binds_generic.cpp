// lmtool binds generic: the generic key file (keybinds.ini).
//
//   binds generic FILE [set P I CODE | reset P | save | read P SC,SC,...]...
//
// FILE "" passes no path (the default name in the working folder).
#include "tools/lmtool/lmtool.h"
#include "tools/lmtool/lmtool_binds.h"

#include "launcher/bindings/recompui_keybinds.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Parses the whole command line into steps, then runs them against the key table that the generic
// binding module keeps itself. The path is handed over once at init and later calls take none, so
// init has to come before the first step. Saves and simulated reads collect their results in two
// separate lists, while set and reset report nothing and show up just in the table printed at the
// end. Once parsing has succeeded, a failed save is what turns the exit code to 1.
struct GenericStep {
    enum Kind { kSet, kReset, kSave, kRead } kind;
    int player = 0, index = 0, code = 0;
    std::vector<int> held;
};

bool parse_held(const char* text, std::vector<int>* held) {
    std::string list(text);
    size_t start = 0;
    // Allowing start to equal the size means that the empty item after a trailing comma is still
    // passed to the number check, not silently dropped. An empty text skips the loop and means
    // that no key is held.
    while (start <= list.size() && !list.empty()) {
        size_t comma = list.find(',', start);
        std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int sc;
        // The range must match the state array of the read step, which these codes index without a
        // further check: 511 is its last element.
        if (!lmtool_binds_int(item.c_str(), &sc) || sc < 0 || sc > 511) return false;
        held->push_back(sc);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return true;
}

} // namespace

int lmtool_binds_generic(int argc, char** argv) {
    if (argc < 1) return lmtool_binds_usage("generic FILE [STEP]...");
    std::vector<GenericStep> steps;
    for (int i = 1; i < argc;) {
        GenericStep s;
        const char* op = argv[i];
        // The count test guards the argv reads after it. If a number fails to parse, s may be
        // partly filled, but no other branch matches the same name, so the step ends in the usage
        // error and is never stored.
        if (strcmp(op, "set") == 0 && i + 3 < argc && lmtool_binds_int(argv[i + 1], &s.player) &&
            lmtool_binds_int(argv[i + 2], &s.index) && lmtool_binds_int(argv[i + 3], &s.code)) {
            s.kind = GenericStep::kSet;
            i += 4;
        } else if (strcmp(op, "reset") == 0 && i + 1 < argc && lmtool_binds_int(argv[i + 1], &s.player)) {
            s.kind = GenericStep::kReset;
            i += 2;
        } else if (strcmp(op, "save") == 0) {
            s.kind = GenericStep::kSave;
            i += 1;
        } else if (strcmp(op, "read") == 0 && i + 2 < argc && lmtool_binds_int(argv[i + 1], &s.player) &&
                   parse_held(argv[i + 2], &s.held)) {
            s.kind = GenericStep::kRead;
            i += 3;
        } else {
            return lmtool_binds_usage("generic steps: set P I CODE | reset P | save | read P SC,SC,...");
        }
        steps.push_back(s);
    }

    // Placed after parsing, so a malformed step returns before the module is given a path.
    recompui_keybinds_init_path(argv[0][0] ? argv[0] : nullptr);
    std::vector<int> saves, pads;
    int exit_code = 0;
    for (const GenericStep& s : steps) {
        switch (s.kind) {
        case GenericStep::kSet: recompui_keybinds_set_button(s.player, s.index, s.code); break;
        case GenericStep::kReset: recompui_keybinds_reset_player(s.player); break;
        case GenericStep::kSave:
            saves.push_back(recompui_keybinds_save());
            if (!saves.back()) exit_code = 1;
            break;
        case GenericStep::kRead: {
            // Each read builds a fresh, cleared key state, so keys held in one read do not carry
            // into the next. "read 0 4,26" sets state[4] and state[26] and asks for player 0's
            // buttons.
            uint8_t state[512] = {};
            for (int sc : s.held) state[sc] = 1;
            pads.push_back(recompui_keybinds_read_player(state, s.player));
            break;
        }
        }
    }

    printf("{\"path\":");
    lmtool_json_string(stdout, recompui_keybinds_path());
    printf(",\"valid\":%d,\"players\":[", recompui_keybinds_path_valid());
    // Fetched after the steps, so the codes include every set and reset whether or not a save
    // followed.
    const RecompuiKeybindsPlayer* table = recompui_keybinds_get();
    for (int p = 0; p < RECOMPUI_KEYBINDS_PLAYERS; ++p) {
        int codes[RECOMPUI_KEYBINDS_BUTTONS];
        for (int b = 0; b < RECOMPUI_KEYBINDS_BUTTONS; ++b) codes[b] = table[p].keys[b];
        if (p) printf(",");
        lmtool_binds_int_array(stdout, codes, RECOMPUI_KEYBINDS_BUTTONS);
    }
    printf("],\"saves\":");
    lmtool_binds_int_array(stdout, saves.data(), (int)saves.size());
    printf(",\"pads\":");
    lmtool_binds_int_array(stdout, pads.data(), (int)pads.size());
    printf("}\n");
    return exit_code;
}
