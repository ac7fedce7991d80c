// The fake netplay record's state reading, shared by its source files:
// entry answers by key, the call log, and records filled from
// "prefix.N.field" rows.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/support/launcher_netplay_fake.h"

namespace netplay_fake {

inline LauncherTestNetplay* F(void* u) { return static_cast<LauncherTestNetplay*>(u); }

inline void log_call(LauncherTestNetplay* f, const std::string& line) {
    f->calls.push_back(line);
    if (f->log) fprintf(f->log, "%s\n", line.c_str()), fflush(f->log);
}

inline int ival(LauncherTestNetplay* f, const std::string& key, int fallback = 0) {
    auto it = f->values.find(key);
    return it == f->values.end() ? fallback : (int)strtol(it->second.c_str(), nullptr, 0);
}

inline const char* tval(LauncherTestNetplay* f, const std::string& key) {
    auto it = f->values.find(key);
    return it == f->values.end() ? nullptr : it->second.c_str();
}

struct Field {
    const char* name;
    size_t offset;
    size_t size; // 0 for an int
};

#define TXT(T, m) {#m, offsetof(T, m), sizeof(((T*)nullptr)->m)}
#define INT(T, m) {#m, offsetof(T, m), 0}

// Rows of a prefix: one past the highest "prefix.N." index; at least one
// under fill = max.
inline int rows(LauncherTestNetplay* f, const std::string& prefix) {
    int n = f->fill_max ? 1 : 0;
    const std::string p = prefix + ".";
    for (auto it = f->values.lower_bound(p); it != f->values.end() && it->first.compare(0, p.size(), p) == 0; ++it) {
        int i = atoi(it->first.c_str() + p.size());
        if (i + 1 > n) n = i + 1;
    }
    return n;
}

template <size_t N>
int fill_row(LauncherTestNetplay* f, const std::string& prefix, int index, void* out, const Field (&fields)[N]) {
    if (index < 0 || index >= rows(f, prefix)) return 0;
    char* base = static_cast<char*>(out);
    for (const Field& fd : fields) {
        const std::string key = prefix + "." + std::to_string(index) + "." + fd.name;
        const char* v = tval(f, key);
        if (fd.size) {
            if (f->fill_max && fd.size >= 3) {
                // A three-byte character whose last byte would be past the end.
                memset(base + fd.offset, 'A', fd.size);
                memcpy(base + fd.offset + fd.size - 2, "\xE2\x82", 2);
            }
            if (v) strncpy(base + fd.offset, v, fd.size); // no NUL when the value fills it
        } else if (v) {
            int32_t x = (int32_t)strtol(v, nullptr, 0);
            memcpy(base + fd.offset, &x, sizeof x);
        }
    }
    return 1;
}

} // namespace netplay_fake

// The scripted LAN peer's entries and its step (launcher_netplay_fake_lan.cpp).
void launcher_test_netplay_extend_lan(LauncherTestNetplay* fake);
void launcher_test_netplay_advance_lan(LauncherTestNetplay* fake);
