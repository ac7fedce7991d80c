// Small helpers shared by the disc reader and disc builder tests.
#pragma once
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

struct CmdResult {
    int status;
    std::string out;
};

// Runs a shell command line, both output streams captured.
inline CmdResult run_cmd(const std::string& cmd) {
    CmdResult r{-1, {}};
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

inline std::vector<uint8_t> slurp(const std::string& path) {
    std::vector<uint8_t> d;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return d;
    uint8_t buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) d.insert(d.end(), buf, buf + n);
    fclose(f);
    return d;
}

inline void spit(const std::string& path, const std::vector<uint8_t>& d) {
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    if (!d.empty()) fwrite(d.data(), 1, d.size(), f);
    fclose(f);
}

inline void spit(const std::string& path, const std::string& s) { spit(path, std::vector<uint8_t>(s.begin(), s.end())); }

// A temporary folder per test, removed afterwards.
class TempDirTest : public testing::Test {
protected:
    std::string dir;
    void SetUp() override {
        std::string t = testing::TempDir() + "disctestXXXXXX";
        ASSERT_NE(mkdtemp(t.data()), nullptr);
        dir = t;
    }
    void TearDown() override { run_cmd("rm -rf '" + dir + "'"); }
    std::string at(const std::string& name) const { return dir + "/" + name; }
};
