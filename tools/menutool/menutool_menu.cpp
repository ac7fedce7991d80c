// The menu every menutool command works on: built from the shared options,
// answered by a recording host, driven by the action list.
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "tools/menutool/menutool.h"

// Builds a runtime UI menu from command-line options and plays a list of actions on it, with a
// host made of plain maps in place of a real program. menutool_menu_option() collects the options
// into a MenutoolMenu, then menutool_menu_build() loads the item file, creates the menu, checks
// the keys, fills in the host's values and runs the actions. The host callbacks get the
// MenutoolHost through the user pointer, answer from its maps and record what the menu asks for.
// Item key is what ties options, items and host entries together; an item without a key counts as
// "".
static std::string key_of(const RecompRuntimeUiItem* item) {
    return item->key ? item->key : "";
}

// Returns 0, a failed read, only for keys named by --fail-get. A key that has no value yet reads
// as 0 and still succeeds.
static int host_get_value(void* user, const RecompRuntimeUiItem* item, int32_t* out) {
    MenutoolHost* h = (MenutoolHost*)user;
    std::string key = key_of(item);
    if (h->fail_get.count(key)) return 0;
    auto it = h->values.find(key);
    *out = it == h->values.end() ? 0 : it->second;
    return 1;
}

// Writes twice: values is what host_get_value() answers from next time, while stored keeps the
// last value per key as JSON text. A key in fail_get can still be set.
static int host_set_value(void* user, const RecompRuntimeUiItem* item, int32_t value) {
    MenutoolHost* h = (MenutoolHost*)user;
    h->values[key_of(item)] = value;
    h->stored[key_of(item)] = std::to_string(value);
    return 1;
}

static int host_activate(void* user, const RecompRuntimeUiItem* item) {
    ((MenutoolHost*)user)->activated.push_back(key_of(item));
    return 1;
}

static int host_is_enabled(void* user, const RecompRuntimeUiItem* item) {
    return ((MenutoolHost*)user)->disabled.count(key_of(item)) == 0;
}

static void host_on_open_changed(void* user, int open) {
    ((MenutoolHost*)user)->open_events.push_back(open);
}

// Shares fail_get with the number reader, so one --fail-get makes both kinds of read fail. An
// unset key gives an empty text, and snprintf cuts a long one to fit the buffer.
static int host_get_text(void* user, const RecompRuntimeUiItem* item, char* buf, size_t size) {
    MenutoolHost* h = (MenutoolHost*)user;
    std::string key = key_of(item);
    if (h->fail_get.count(key)) return 0;
    auto it = h->texts.find(key);
    snprintf(buf, size, "%s", it == h->texts.end() ? "" : it->second.c_str());
    return 1;
}

static int host_set_text(void* user, const RecompRuntimeUiItem* item, const char* text) {
    MenutoolHost* h = (MenutoolHost*)user;
    h->texts[key_of(item)] = text;
    std::string json = "\"";
    for (const char* p = text; *p; ++p) {
        if (*p == '"' || *p == '\\') json += '\\';
        json += *p;
    }
    // Kept with its quotes, so a stored text can be told from a stored number: 5 was set as a
    // number, "5" as a text.
    h->stored[key_of(item)] = json + "\"";
    return 1;
}

static bool parse_int(const char* text, int64_t lo, int64_t hi, int64_t* out, int base = 10) {
    if (!text || !*text) return false;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise fail a good number.
    errno = 0;
    char* end = nullptr;
    long long v = strtoll(text, &end, base);
    if (errno || *end || v < lo || v > hi) return false;
    *out = v;
    return true;
}

// Splits the list at commas and adds one action for each part. "4,r4,u4,expire,folder:2" gives
// press 4, repeat 4, release 4, an expiry and folder 2. At the first bad part it prints the error
// and returns false, with the earlier actions already in *out.
static bool parse_actions(const char* list, std::vector<MenutoolAction>* out) {
    std::string all = list;
    size_t at = 0;
    // An empty list means no actions. An empty part inside a longer list is an error, so "4," and
    // "4,,5" are both refused.
    if (all.empty()) return true;
    for (;;) {
        size_t comma = all.find(',', at);
        std::string t = all.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        MenutoolAction a{MenutoolAction::Press, 0, ""};
        int64_t n = 0;
        bool ok = true;
        if (t == "expire") a.kind = MenutoolAction::Expire;
        else if (t.rfind("open:", 0) == 0) {
            a.kind = MenutoolAction::OpenSection;
            a.name = t.substr(5);
        } else if (t.rfind("enter:", 0) == 0 || t.rfind("folder:", 0) == 0) {
            a.kind = t[0] == 'e' ? MenutoolAction::Enter : MenutoolAction::Folder;
            // The isdigit test keeps out the leading spaces and signs that strtoll would accept,
            // such as "enter:+1". With nothing after the colon it reads the string's closing NUL,
            // which is no digit.
            ok = isdigit((unsigned char)t[t.find(':') + 1]) &&
                 parse_int(t.c_str() + t.find(':') + 1, 0, UINT32_MAX, &n);
        } else {
            size_t digits = 0;
            // A leading r or u moves the start of the number by one; a bare number stays the Press
            // set above.
            if (!t.empty() && (t[0] == 'r' || t[0] == 'u')) {
                a.kind = t[0] == 'r' ? MenutoolAction::Repeat : MenutoolAction::Release;
                digits = 1;
            }
            ok = digits < t.size() && isdigit((unsigned char)t[digits]) &&
                 parse_int(t.c_str() + digits, 0, UINT32_MAX, &n);
        }
        if (!ok) {
            menutool_error("unknown action", t.c_str());
            return false;
        }
        a.number = (uint32_t)n;
        out->push_back(a);
        if (comma == std::string::npos) return true;
        at = comma + 1;
    }
}

int menutool_menu_option(MenutoolMenu* m, int argc, char** argv, int i) {
    const char* opt = argv[i];
    if (strcmp(opt, "--nav-skip") == 0) {
        m->nav_skip = true;
        return 1;
    }
    if (strcmp(opt, "--touch") == 0) {
        m->layout_flags |= 1;
        return 1;
    }
    // An option that takes a value must be listed here as well as handled below. One that is
    // listed but has no branch of its own would fall into the number case at the end and be stored
    // as state_slot_max.
    static const char* const kWithValue[] = {"--mask",  "--view-modes", "--window-scale-max", "--resolution-scale-max",
                                             "--state-slot-max", "--items", "--set", "--fail-get", "--disabled",
                                             "--actions"};
    bool known = false;
    for (const char* k : kWithValue) known = known || strcmp(opt, k) == 0;
    // Tested before the missing value, so an option that is not for the menu is handed back with 0
    // even when it is the last argument.
    if (!known) return 0;
    if (i + 1 >= argc) return menutool_error("missing value after", opt), -1;
    const char* v = argv[i + 1];
    int64_t n = 0;
    if (strcmp(opt, "--mask") == 0) {
        // The prefix is optional: "0x1F" and "1F" give the same mask.
        const char* hex = strncmp(v, "0x", 2) == 0 || strncmp(v, "0X", 2) == 0 ? v + 2 : v;
        errno = 0;
        char* end = nullptr;
        unsigned long long mask = strtoull(hex, &end, 16);
        // The isxdigit test refuses a leading space or sign, which strtoull would accept; "-1"
        // would otherwise turn into a mask with all bits set.
        if (!*hex || *end || errno || !isxdigit((unsigned char)*hex)) return menutool_error("bad --mask", v), -1;
        m->have_mask = true;
        m->mask = mask;
    } else if (strcmp(opt, "--items") == 0) {
        m->items_file = v;
    } else if (strcmp(opt, "--set") == 0) {
        // Split at the first '=', so "name=a=b" sets name to "a=b". The key is checked only once
        // the menu exists.
        const char* eq = strchr(v, '=');
        if (!eq) return menutool_error("--set needs KEY=V", v), -1;
        m->sets.emplace_back(std::string(v, eq), std::string(eq + 1));
    } else if (strcmp(opt, "--fail-get") == 0) {
        m->host.fail_get.insert(v);
    } else if (strcmp(opt, "--disabled") == 0) {
        m->host.disabled.insert(v);
    } else if (strcmp(opt, "--actions") == 0) {
        if (!parse_actions(v, &m->actions)) return -1;
    } else {
        if (!parse_int(v, INT32_MIN, INT32_MAX, &n)) return menutool_error("bad number for", opt), -1;
        if (strcmp(opt, "--view-modes") == 0) m->view_modes = (uint32_t)n;
        else if (strcmp(opt, "--window-scale-max") == 0) m->window_scale_max = (int32_t)n;
        else if (strcmp(opt, "--resolution-scale-max") == 0) m->resolution_scale_max = (int32_t)n;
        else m->state_slot_max = (int32_t)n;
    }
    return 2;
}

// A string member, or null for JSON null; false for any other type.
static bool item_string(MenutoolMenu* m, const JsonValue& v, const char** out) {
    if (v.type == JsonValue::Null) {
        *out = nullptr;
        return true;
    }
    if (v.type != JsonValue::String) return false;
    // The item keeps a bare pointer into this string. A deque does not move its elements when more
    // are pushed, whereas a vector could move them and leave earlier items pointing at freed
    // memory.
    m->strings.push_back(v.text);
    *out = m->strings.back().c_str();
    return true;
}

static bool item_int(const JsonValue& v, int64_t lo, int64_t hi, int64_t* out) {
    if (v.type != JsonValue::Number || v.number < lo || v.number > hi) return false;
    *out = v.number;
    return true;
}

// Fills one item from one JSON object, starting from a zeroed item so that fields not given stay 0
// or null. An unknown field name is an error rather than being skipped, so a typing mistake in the
// item file shows up.
static bool read_item(MenutoolMenu* m, const JsonValue& obj, RecompRuntimeUiItem* item, std::string* error) {
    if (obj.type != JsonValue::Object) return *error = "an item is not an object", false;
    *item = RecompRuntimeUiItem{};
    bool count_given = false;
    for (const auto& [name, v] : obj.members) {
        int64_t n = 0;
        bool ok = true;
        if (name == "key") ok = item_string(m, v, &item->key);
        else if (name == "section") ok = item_string(m, v, &item->section);
        else if (name == "label") ok = item_string(m, v, &item->label);
        else if (name == "help") ok = item_string(m, v, &item->help);
        else if (name == "kind") ok = item_int(v, 0, UINT32_MAX, &n), item->kind = (uint32_t)n;
        else if (name == "min") ok = item_int(v, INT32_MIN, INT32_MAX, &n), item->min = (int32_t)n;
        else if (name == "max") ok = item_int(v, INT32_MIN, INT32_MAX, &n), item->max = (int32_t)n;
        else if (name == "step") ok = item_int(v, INT32_MIN, INT32_MAX, &n), item->step = (int32_t)n;
        else if (name == "choice_count") {
            // An explicit count wins wherever it stands: given before the choices, count_given
            // stops the list from replacing it, and given after them it overwrites the list's
            // size.
            ok = item_int(v, 0, 1 << 20, &n);
            item->choice_count = (size_t)n;
            count_given = true;
        } else if (name == "choices" || name == "choice_values") {
            ok = v.type == JsonValue::Array;
            if (name == "choices") {
                m->choice_lists.emplace_back();
                for (const JsonValue& c : v.items) {
                    const char* s = nullptr;
                    // Goes on after a bad element but keeps ok false, so the error is still
                    // reported below. A null in the list is allowed and becomes a null label.
                    ok = ok && item_string(m, c, &s);
                    m->choice_lists.back().push_back(s);
                }
                // Taken after the last push_back, as a growing vector may move its data. The list
                // itself lives in a deque and so stays put when later items add theirs.
                item->choices = m->choice_lists.back().data();
                if (!count_given) item->choice_count = m->choice_lists.back().size();
            } else {
                m->value_lists.emplace_back();
                for (const JsonValue& c : v.items) {
                    ok = ok && item_int(c, INT32_MIN, INT32_MAX, &n);
                    m->value_lists.back().push_back((int32_t)n);
                }
                item->choice_values = m->value_lists.back().data();
            }
        } else {
            return *error = "unknown item field \"" + name + "\"", false;
        }
        if (!ok) return *error = "bad value for item field \"" + name + "\"", false;
    }
    // The menu reads as many labels and values as the item has choices.
    int64_t n = item->choice_count ? (int64_t)item->choice_count : (int64_t)item->max - item->min + 1;
    // Without a choice_count the number of choices comes from the range: min 0 and max 3 need 4
    // values, so a choice_values list of 3 is refused. The sum is done in 64 bits because max -
    // min can overflow 32. A pointer that is set means this item pushed the last list, so back()
    // is its own.
    if (item->kind == RECOMP_RUNTIME_UI_CHOICE &&
        ((item->choices && (int64_t)m->choice_lists.back().size() < n) ||
         (item->choice_values && (int64_t)m->value_lists.back().size() < n)))
        return *error = "a choice list is shorter than its choices", false;
    return true;
}

static int load_items(MenutoolMenu* m) {
    FILE* f = fopen(m->items_file.c_str(), "rb");
    if (!f) return menutool_error("cannot read", m->items_file.c_str());
    std::string text;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    fclose(f);
    JsonValue root;
    std::string error;
    if (!menutool_json_parse(text, &root, &error)) return menutool_error("bad items file", error.c_str());
    if (root.type != JsonValue::Array) return menutool_error("bad items file", "not an array of items");
    // Sized once before the loop, since the menu is later given the address of this array. It must
    // not grow or shrink while the menu is in use.
    m->items.resize(root.items.size());
    for (size_t i = 0; i < root.items.size(); ++i)
        if (!read_item(m, root.items[i], &m->items[i], &error)) return menutool_error("bad items file", error.c_str());
    return 0;
}

// Searches the item list of the finished menu rather than the item file, so it also covers items
// that came from --mask. It can therefore run only after the menu has been created.
static bool key_known(const RecompRuntimeUi* ui, const std::string& key) {
    for (size_t i = 0; i < ui->desc.item_count; ++i)
        if (key_of(&ui->desc.items[i]) == key) return true;
    return false;
}

static void run_actions(MenutoolMenu* m) {
    RecompRuntimeUi* ui = m->ui;
    for (const MenutoolAction& a : m->actions) {
        switch (a.kind) {
        case MenutoolAction::Press: recomp_runtime_ui_handle_input(ui, a.number, 1, 0); break;
        case MenutoolAction::Repeat: recomp_runtime_ui_handle_input(ui, a.number, 1, 1); break;
        case MenutoolAction::Release: recomp_runtime_ui_handle_input(ui, a.number, 0, 0); break;
        case MenutoolAction::Expire:
            // Clears the menu's status counters directly instead of letting time pass, so the
            // result does not depend on a clock.
            ui->status_ticks = 0;
            ui->status_carry = 0;
            break;
        case MenutoolAction::Enter: recomp_runtime_ui_enter_section(ui, a.number); break;
        case MenutoolAction::Folder: recomp_runtime_ui_enter_folder(ui, a.number); break;
        case MenutoolAction::OpenSection: recomp_runtime_ui_open_section(ui, a.name.c_str()); break;
        }
    }
}

int menutool_menu_build(MenutoolMenu* m) {
    if (!m->have_mask && m->items_file.empty()) return menutool_error("give --mask or --items");
    if (!m->items_file.empty()) {
        int rc = load_items(m);
        if (rc) return rc;
    }
    RecompRuntimeUiDesc desc{};
    // The menu's callbacks get this address back, so m must stay where it is, neither copied
    // elsewhere nor moved, for as long as the menu is used.
    desc.user_data = &m->host;
    desc.get_value = host_get_value;
    desc.set_value = host_set_value;
    desc.activate = host_activate;
    desc.is_enabled = host_is_enabled;
    desc.on_open_changed = host_on_open_changed;
    desc.get_text = host_get_text;
    desc.set_text = host_set_text;
    desc.theme_id = "cdi";
    desc.nav_flags = m->nav_skip ? 1u : 0u;
    desc.layout_flags = m->layout_flags;
    // With a mask the items from the file are passed as extras to the standard menu; without one
    // they are the whole menu.
    if (m->have_mask) {
        RecompRuntimeUiStandardDesc s{};
        s.base = desc;
        s.item_mask = m->mask;
        s.view_modes = m->view_modes;
        s.window_scale_max = m->window_scale_max;
        s.resolution_scale_max = m->resolution_scale_max;
        s.state_slot_max = m->state_slot_max;
        s.extra_items = m->items.empty() ? nullptr : m->items.data();
        s.extra_item_count = m->items.size();
        m->ui = recomp_runtime_ui_create_standard(&s);
    } else {
        desc.items = m->items.empty() ? nullptr : m->items.data();
        desc.item_count = m->items.size();
        m->ui = recomp_runtime_ui_create(&desc);
    }
    if (!m->ui) return 3;
    // All keys are checked before any value is applied. These returns leave m->ui set, so the
    // caller still has to call menutool_menu_free() after an error.
    for (const auto& [key, value] : m->sets)
        if (!key_known(m->ui, key)) return menutool_error("unknown key", key.c_str());
    for (const std::set<std::string>* keys : {&m->host.fail_get, &m->host.disabled})
        for (const std::string& key : *keys)
            if (!key_known(m->ui, key)) return menutool_error("unknown key", key.c_str());
    // Done after creation and before the actions, so the actions see the values while a read
    // during creation would get 0 or an empty text. "5" goes into both maps; "abc" is no number
    // and goes only into texts. When a key is set twice, the last one wins.
    for (const auto& [key, value] : m->sets) {
        int64_t n = 0;
        if (parse_int(value.c_str(), INT32_MIN, INT32_MAX, &n)) m->host.values[key] = (int32_t)n;
        m->host.texts[key] = value;
    }
    run_actions(m);
    return 0;
}

// Ends only the menu. The host's records and the storage behind the items belong to m and can
// still be read afterwards; the menu has to go first because its items point into that storage.
void menutool_menu_free(MenutoolMenu* m) {
    recomp_runtime_ui_destroy(m->ui);
    m->ui = nullptr;
}
