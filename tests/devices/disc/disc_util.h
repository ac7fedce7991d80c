// Small helpers shared by the disc reader and disc builder tests.
#pragma once
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "player/devices/disc_image.h"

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

// A module built here: size, name and header bytes 18/19 chosen by the test,
// parity and CRC written (the parity spoilt on request; `declared` overrides
// the size in the header).
inline std::vector<uint8_t> make_module(uint32_t size, const std::string& name, uint8_t b18, uint8_t b19,
                                 bool good_parity = true, uint32_t declared = 0) {
    std::vector<uint8_t> m(size, 0);
    m[0] = 0x4A, m[1] = 0xFC;
    uint32_t hs = declared ? declared : size;
    m[4] = uint8_t(hs >> 24), m[5] = uint8_t(hs >> 16), m[6] = uint8_t(hs >> 8), m[7] = uint8_t(hs);
    uint32_t name_at = 0x48;
    m[12] = 0, m[13] = 0, m[14] = 0, m[15] = uint8_t(name_at);
    m[18] = b18, m[19] = b19;
    for (size_t i = 0; i < name.size() && name_at + i < size; ++i)
        m[name_at + i] = uint8_t(name[i] | (i + 1 == name.size() ? 0x80 : 0));
    uint16_t p = 0;
    for (int i = 0; i < 23; ++i) p ^= uint16_t(m[2 * i] << 8 | m[2 * i + 1]);
    p = uint16_t(~p ^ (good_parity ? 0 : 1));
    m[46] = uint8_t(p >> 8), m[47] = uint8_t(p);
    uint32_t crc = ~os9_module_crc24(m.data(), size - 3) & 0xFFFFFF;
    m[size - 3] = uint8_t(crc >> 16), m[size - 2] = uint8_t(crc >> 8), m[size - 1] = uint8_t(crc);
    return m;
}
