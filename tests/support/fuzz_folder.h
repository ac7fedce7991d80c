// A private folder for a fuzz target's files, removed when the run exits.
// It is made in /dev/shm where the machine has one: the stores sync each
// file they replace, and on a disk those syncs are most of a run.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

inline std::string& fuzz_folder_made() {
    static std::string made;
    return made;
}

inline std::string fuzz_folder(const char* name) {
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : "/tmp/";
    std::string t = std::string(base) + name + "_XXXXXX";
    if (!mkdtemp(t.data())) abort();
    fuzz_folder_made() = t;
    atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(fuzz_folder_made(), ec);
    });
    return t;
}
