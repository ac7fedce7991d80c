// A recording host for the in-game menu: values and texts in maps, every
// callback logged as "name key" (or "open 1" / "changed").
#pragma once

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "launcher/runtime_ui/recomp_runtime_ui.h"

// Stands in for the program behind the menu. desc() stores the object's address as user_data, and
// the static callbacks turn it back into a FakeHost to read or change the maps and append to the
// log. Tests fill the maps and sets first, drive the menu, then look at the maps or search the log
// with calls(). The object has to stay at the same address while a menu uses the description.
struct FakeHost {
    std::map<std::string, int32_t> values;
    std::map<std::string, std::string> texts;
    // Keys whose callbacks answer 0. fail_get covers both numbers and texts, and so does fail_set.
    std::set<std::string> fail_get, fail_set, fail_activate, disabled;
    std::vector<std::string> log;

    // A null key becomes an empty string, since a std::string cannot be built from null.
    static std::string key(const RecompRuntimeUiItem* item) { return item->key ? item->key : ""; }
    static FakeHost* of(void* user) { return static_cast<FakeHost*>(user); }

    static int get_value(void* user, const RecompRuntimeUiItem* item, int32_t* out) {
        FakeHost* h = of(user);
        h->log.push_back("get " + key(item));
        // Checked after logging, so a refused call still shows in the log; out is not written. A
        // key without a value reads as 0, because the map lookup inserts it.
        if (h->fail_get.count(key(item))) return 0;
        *out = h->values[key(item)];
        return 1;
    }
    static int set_value(void* user, const RecompRuntimeUiItem* item, int32_t value) {
        FakeHost* h = of(user);
        h->log.push_back("set " + key(item) + "=" + std::to_string(value));
        // A refused set keeps the old value.
        if (h->fail_set.count(key(item))) return 0;
        h->values[key(item)] = value;
        return 1;
    }
    static int activate(void* user, const RecompRuntimeUiItem* item) {
        FakeHost* h = of(user);
        h->log.push_back("activate " + key(item));
        return h->fail_activate.count(key(item)) ? 0 : 1;
    }
    // Leaves no trace in the log, unlike the other callbacks.
    static int is_enabled(void* user, const RecompRuntimeUiItem* item) {
        return of(user)->disabled.count(key(item)) ? 0 : 1;
    }
    static void on_changed(void* user) { of(user)->log.push_back("changed"); }
    static void on_open_changed(void* user, int open) { of(user)->log.push_back("open " + std::to_string(open)); }
    static int get_text(void* user, const RecompRuntimeUiItem* item, char* buf, size_t size) {
        FakeHost* h = of(user);
        h->log.push_back("get_text " + key(item));
        if (h->fail_get.count(key(item))) return 0;
        // Fills the whole buffer without a terminator when the text is long,
        // as a careless host might.
        const std::string& t = h->texts[key(item)];
        // Copies the terminator only if it fits: "Pellin" takes 7 bytes in a buffer of 16, but a
        // buffer of 4 gets "Pell" and no terminator.
        size_t n = t.size() + 1 < size ? t.size() + 1 : size;
        memcpy(buf, t.c_str(), n);
        return 1;
    }
    static int set_text(void* user, const RecompRuntimeUiItem* item, const char* text) {
        FakeHost* h = of(user);
        h->log.push_back("set_text " + key(item) + "=" + text);
        if (h->fail_set.count(key(item))) return 0;
        h->texts[key(item)] = text;
        return 1;
    }

    // A record with every callback; the items are the caller's.
    RecompRuntimeUiDesc desc(RecompRuntimeUiItem* items, size_t count, uint32_t nav_flags = 0) {
        // Starts zeroed, so fields not set here, such as the title or layout_flags, stay null or 0
        // until the caller fills them in.
        RecompRuntimeUiDesc d{};
        d.items = items;
        d.item_count = count;
        d.user_data = this;
        d.get_value = get_value;
        d.set_value = set_value;
        d.activate = activate;
        d.is_enabled = is_enabled;
        d.on_changed = on_changed;
        d.on_open_changed = on_open_changed;
        d.get_text = get_text;
        d.set_text = set_text;
        d.nav_flags = nav_flags;
        return d;
    }
    // The log entries that start with `prefix`.
    std::vector<std::string> calls(const std::string& prefix) const {
        std::vector<std::string> out;
        // Keeps the order of the log. The match is by prefix alone, so "set" also finds "set_text"
        // entries.
        for (const std::string& l : log)
            if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l);
        return out;
    }
};

inline RecompRuntimeUiItem menu_item(const char* key, const char* section, uint32_t kind = RECOMP_RUNTIME_UI_RANGE,
                                     int32_t min = 0, int32_t max = 10, int32_t step = 1) {
    // Only the pointers are stored, so the key and section strings must outlive the item. The key
    // doubles as the label until a caller replaces it.
    RecompRuntimeUiItem it{};
    it.key = key;
    it.section = section;
    it.label = key;
    it.kind = kind;
    it.min = min;
    it.max = max;
    it.step = step;
    return it;
}
