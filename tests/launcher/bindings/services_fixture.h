// Shared pieces of the binding-service tests: a scratch working folder and
// pad records as the poll fills them.
#pragma once
#include "launcher/model/launcher_input.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

inline const char kGuidA[] = "03000000aaaaaaaa0000000011111111";
inline const char kGuidB[] = "03000000bbbbbbbb0000000022222222";

inline LauncherPhysicalSource pad(int id, const char* name, const char* guid) {
    LauncherPhysicalSource p;
    memset(&p, 0, sizeof p);
    p.instance_id = id;
    snprintf(p.name, sizeof p.name, "%s", name);
    snprintf(p.guid, sizeof p.guid, "%s", guid);
    return p;
}

// A fresh folder that is the working folder and the profiles' home while
// the test runs.
struct ScratchFolder : ScratchCwd {
    ScratchFolder() : ScratchCwd(true) {}
    bool has(const char* name) const { return access(file(name).c_str(), F_OK) == 0; }
    std::string read(const std::string& name) const {
        std::ifstream f(name[0] == '/' ? name : file(name), std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(file(name), std::ios::binary) << text;
    }
};
