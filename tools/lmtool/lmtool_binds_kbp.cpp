// lmtool binds kbp ...: the keyboard-profile library on folders.
//
//   kbp dir ID [--override VAR] [--private DIR]
//   kbp check NAME...
//   kbp list DIR [CAPACITY]
//   kbp rename DIR OLD NEW
//   kbp delete DIR NAME
//   kbp save DIR NAME ID SLOTS CODE,CODE,... [--overwrite]
//
// "save" writes player 0's keys from the given codes through an adapter
// over a table in memory (SLOTS codes per input, input by input).
#include "tools/lmtool/lmtool.h"
#include "tools/lmtool/lmtool_binds.h"

#include "launcher/bindings/rui_kbp.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs one keyboard-profile operation per call and prints its outcome as one JSON line. The
// dispatcher at the end picks a handler by the first word; each handler checks its own arguments
// and falls back to the shared usage text. Rename, delete and save report through one function
// that turns the library's code into an exit code. Save also builds an adapter whose callbacks
// read the given codes from memory, so the library can write a profile without a console back end.
int usage() {
    return lmtool_binds_usage(
        "kbp dir ID [--override VAR] [--private DIR] | check NAME... | list DIR [CAPACITY] | "
        "rename DIR OLD NEW | delete DIR NAME | save DIR NAME ID SLOTS CODE,CODE,... [--overwrite]");
}

// The library's code is printed unchanged, so a caller can tell the failures apart, while the exit
// code just separates RUI_KBP_OK from the rest.
int print_result(int result) {
    printf("{\"result\":%d}\n", result);
    return result == RUI_KBP_OK ? 0 : 1;
}

int dir(int argc, char** argv) {
    if (argc < 1) return usage();
    // Zeroed first, so an option that is not given leaves its field null.
    RuiKbpAdapter a = {};
    a.console_id = argv[0];
    // Options come in pairs, hence the step of 2; a last option without a value is a usage error.
    // If an option is repeated, the later value replaces the earlier one.
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 >= argc) return usage();
        if (strcmp(argv[i], "--override") == 0) a.override_var = argv[i + 1];
        else if (strcmp(argv[i], "--private") == 0) a.private_dir = argv[i + 1];
        else return usage();
    }
    char folder[1024];
    int ok = rui_kbp_dir(&a, folder, sizeof folder);
    printf("{\"ok\":%d,\"dir\":", ok);
    lmtool_json_string(stdout, folder);
    printf("}\n");
    return ok ? 0 : 1;
}

// Rejected names do not change the exit code, which is 0 here: the verdicts are in the codes, one
// per name in argument order.
int check(int argc, char** argv) {
    std::vector<int> codes;
    for (int i = 0; i < argc; ++i) codes.push_back(rui_kbp_check_name(argv[i]));
    printf("{\"codes\":");
    lmtool_binds_int_array(stdout, codes.data(), (int)codes.size());
    printf("}\n");
    return 0;
}

int list(int argc, char** argv) {
    int capacity = 1 + RUI_KBP_MAX_LISTED;
    if (argc < 1 || argc > 2 || (argc == 2 && !lmtool_binds_int(argv[1], &capacity))) return usage();
    // Bounds the buffer allocated below to 4096 names.
    if (capacity > 4096) return usage();
    // At least one row is allocated, so the library gets a real buffer even for a capacity of zero
    // or less. The capacity itself is passed on unchanged, which lets such values be tried.
    std::vector<char> buffer((size_t)(capacity > 0 ? capacity : 1) * RUI_KBP_NAME_SIZE);
    auto names = reinterpret_cast<char (*)[RUI_KBP_NAME_SIZE]>(buffer.data());
    int n = rui_kbp_list(argv[0], names, capacity);
    printf("{\"names\":[");
    for (int i = 0; i < n; ++i) {
        if (i) printf(",");
        lmtool_json_string(stdout, names[i]);
    }
    printf("]}\n");
    return 0;
}

// The adapter of "save": one player whose keys are the given codes.
struct MemoryKeys {
    // Ordered input by input: with two slots, input 3 slot 1 is element 3 * 2 + 1 = 7.
    std::vector<int> codes;
    int slots;
};

// Does no range check. It relies on save having made sure that codes holds exactly inputs * slots
// entries; the file and player arguments are ignored.
int memory_get(const RuiKbpAdapter* a, const char*, int, int input, int slot) {
    const MemoryKeys* m = static_cast<const MemoryKeys*>(a->context);
    return m->codes[(size_t)(input * m->slots + slot)];
}

int memory_default(const RuiKbpAdapter*, int, int, int) {
    return 0;
}

// Reports success without storing the keys, so codes is never changed through the adapter.
int memory_apply(const RuiKbpAdapter*, const char*, int, const int*) {
    return 1;
}

int save(int argc, char** argv) {
    int overwrite = 0;
    // Six words with anything but --overwrite at the end fall through to the second test and are
    // refused there.
    if (argc == 6 && strcmp(argv[5], "--overwrite") == 0) overwrite = 1;
    else if (argc != 5) return usage();
    MemoryKeys keys;
    if (!lmtool_binds_int(argv[3], &keys.slots) || keys.slots < 1 || keys.slots > 2) return usage();
    std::string list(argv[4]);
    // The loop ends once start reaches the size, so a trailing comma adds no item: "4,5," gives
    // two codes. An empty list gives none and is refused by the input count below.
    for (size_t start = 0; start < list.size();) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        int code;
        if (!lmtool_binds_int(list.substr(start, comma - start).c_str(), &code)) return usage();
        keys.codes.push_back(code);
        start = comma + 1;
    }
    // Eight codes with two slots make four inputs. Seven would round down to three, which is why
    // the remainder is tested as well.
    int inputs = (int)keys.codes.size() / keys.slots;
    if (inputs < 1 || inputs > RUI_KBP_MAX_INPUTS || (int)keys.codes.size() % keys.slots != 0) return usage();
    // Pad-style names first, then numbered ones.
    static const char* const kNames[] = {"up", "down", "left", "right", "a", "b", "x", "y", "l", "r",
                                         "start", "select"};
    std::vector<std::string> ids;
    // With 14 inputs the last two become button12 and button13: the number is the input's index,
    // not a count from 1.
    for (int i = 0; i < inputs; ++i)
        ids.push_back(i < 12 ? kNames[i] : "button" + std::to_string(i));
    // Filled in a second pass because growing ids could move its strings and leave these pointers
    // dangling. From here on ids must not change.
    std::vector<const char*> id_texts;
    for (const std::string& id : ids) id_texts.push_back(id.c_str());
    // The adapter just borrows keys, id_texts and the argv text, so these must stay alive until
    // the save call returns.
    RuiKbpAdapter a = {};
    a.console_id = argv[2];
    a.context = &keys;
    a.players = 1;
    a.inputs = inputs;
    a.slots = keys.slots;
    a.input_ids = id_texts.data();
    a.get = memory_get;
    a.default_key = memory_default;
    a.apply = memory_apply;
    return print_result(rui_kbp_save_as(&a, argv[0], argv[1], "", 0, overwrite));
}

} // namespace

// Rename and delete have no handler of their own, so their argument count is tested here; a wrong
// count matches nothing further down and reaches the usage text.
int lmtool_binds_kbp(int argc, char** argv) {
    if (argc < 1) return usage();
    const char* op = argv[0];
    if (strcmp(op, "dir") == 0) return dir(argc - 1, argv + 1);
    if (strcmp(op, "check") == 0) return check(argc - 1, argv + 1);
    if (strcmp(op, "list") == 0) return list(argc - 1, argv + 1);
    if (strcmp(op, "rename") == 0 && argc == 4) return print_result(rui_kbp_rename(argv[1], argv[2], argv[3]));
    if (strcmp(op, "delete") == 0 && argc == 3) return print_result(rui_kbp_delete(argv[1], argv[2]));
    if (strcmp(op, "save") == 0) return save(argc - 1, argv + 1);
    return usage();
}
