// menutool: builds an in-game menu from the command line, drives it with a
// list of actions against a recording host and prints what it shows.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "launcher/runtime_ui/recomp_runtime_ui.h"

struct MenutoolCommand {
    const char* name;
    const char* usage;
    // argc/argv start after the command name; returns the exit code.
    int (*run)(int argc, char** argv);
};

extern const MenutoolCommand kMenutoolCommands[];
extern const int kMenutoolCommandCount;

// Prints "menutool: <message>" on one line; returns 2.
int menutool_error(const char* message, const char* detail = nullptr);
void menutool_json_string(FILE* out, const char* text);

// A parsed JSON value.
struct JsonValue {
    enum Type { Null, Bool, Number, String, Array, Object } type = Null;
    bool boolean = false;
    int64_t number = 0; // integers only
    std::string text;
    std::vector<JsonValue> items;
    std::vector<std::pair<std::string, JsonValue>> members;
};
// Parses `text` as one JSON value (integers only); false with a message.
bool menutool_json_parse(const std::string& text, JsonValue* out, std::string* error);

// The host the menu talks to: values in maps, every answer recorded.
struct MenutoolHost {
    std::map<std::string, int32_t> values;
    std::map<std::string, std::string> texts;
    std::set<std::string> fail_get;
    std::set<std::string> disabled;
    std::vector<std::string> activated;
    std::map<std::string, std::string> stored; // key -> the stored value as JSON
    std::vector<int> open_events;
};

// One step of --actions.
struct MenutoolAction {
    enum Kind { Press, Repeat, Release, Expire, Enter, Folder, OpenSection } kind;
    uint32_t number;
    std::string name;
};

// A menu described by the shared options (--mask, --items, --set, ...).
struct MenutoolMenu {
    bool have_mask = false;
    uint64_t mask = 0;
    uint32_t view_modes = 0;
    int32_t window_scale_max = 0, resolution_scale_max = 0, state_slot_max = 0;
    std::string items_file;
    bool nav_skip = false;
    uint32_t layout_flags = 0; // --touch sets bit 0
    std::vector<std::pair<std::string, std::string>> sets;
    std::vector<MenutoolAction> actions;
    MenutoolHost host;
    // Storage behind the items read from --items.
    std::deque<std::string> strings;
    std::deque<std::vector<const char*>> choice_lists;
    std::deque<std::vector<int32_t>> value_lists;
    std::vector<RecompRuntimeUiItem> items;
    RecompRuntimeUi* ui = nullptr;
};

// Takes the menu option at argv[i]: the number of arguments used, 0 when it
// is no menu option, -1 after printing an error.
int menutool_menu_option(MenutoolMenu* m, int argc, char** argv, int i);
// Creates the menu, checks the keys named by the options and runs the
// actions: 0, 2 after printing an error, 3 when there is no menu.
int menutool_menu_build(MenutoolMenu* m);
void menutool_menu_free(MenutoolMenu* m);

// One frame of the filter commands: pixels 0xFFRRGGBB, rows packed.
struct MenutoolFrame {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
};
// Reads a binary PPM (P6, maxval 255); false with a message.
bool menutool_ppm_read(const char* path, MenutoolFrame* out, std::string* error);
bool menutool_ppm_write(const char* path, const MenutoolFrame& frame);
