// Shared pieces of the binding-service tests: a scratch working folder and
// pad records as the poll fills them.
#pragma once
#include "launcher/model/launcher_input.h"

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
struct ScratchFolder {
    char path[64] = "/tmp/binds_services_XXXXXX";
    char old[4096];
    ScratchFolder() {
        EXPECT_NE(mkdtemp(path), nullptr);
        EXPECT_NE(getcwd(old, sizeof old), nullptr);
        EXPECT_EQ(chdir(path), 0);
        setenv("RUVEVA_ZE_KEYBOARD_PROFILES_DIR", (std::string(path) + "/profiles").c_str(), 1);
    }
    ~ScratchFolder() {
        EXPECT_EQ(chdir(old), 0);
        unsetenv("RUVEVA_ZE_KEYBOARD_PROFILES_DIR");
        std::string cmd = std::string("rm -rf ") + path;
        EXPECT_EQ(system(cmd.c_str()), 0);
    }
    bool has(const char* name) const { return access((std::string(path) + "/" + name).c_str(), F_OK) == 0; }
    std::string read(const std::string& name) const {
        std::ifstream f(name[0] == '/' ? name : std::string(path) + "/" + name, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(std::string(path) + "/" + name, std::ios::binary) << text;
    }
};
