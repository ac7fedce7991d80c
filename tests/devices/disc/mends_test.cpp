// Rules of the disc reader and the media service that an earlier build got
// wrong: quoted CUE names only, ".cue"/".CUE" only, modules in files of any
// size scanned in bounded memory, and an empty mod access with no disc.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstring>
#include <string>
#include <vector>
#include "disc_util.h"
#include "player/devices/disc_image.h"
#include "player/devices/media.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

class CueRule : public TempDirTest {};

TEST_F(CueRule, OnlyAQuotedFileNameNamesTheBin) {
    spit(at("game.bin"), std::vector<uint8_t>(2352 * 2, 0));
    struct {
        const char* text;
        bool opens;
    } cases[] = {
        {"FILE \"game.bin\" BINARY\n", true},
        {"FILE game.bin BINARY\n", false},
        {"FILE \"game.bin\" BINARY\nFILE other.bin BINARY\n", true},  // the unquoted line says nothing
    };
    for (auto& c : cases) {
        spit(at("s.cue"), std::string(c.text));
        CdiDiscImage img;
        CaptureStderr();
        int ok = cdi_disc_open(at("s.cue").c_str(), &img);
        std::string err = GetCapturedStderr();
        EXPECT_EQ(ok, c.opens ? 1 : 0) << c.text;
        if (c.opens) {
            EXPECT_EQ(std::string(img.bin_path), at("game.bin")) << c.text;
            EXPECT_EQ(img.cue_files, 1u);
        } else {
            EXPECT_EQ(err, "[disc] cue had no FILE entry: " + at("s.cue") + "\n");
        }
        cdi_disc_close(&img);
        char bin[CDI_BIN_PATH_MAX];
        uint32_t mode;
        EXPECT_EQ(cue_resolve_bin(at("s.cue").c_str(), bin, &mode), c.opens ? 1 : 0) << c.text;
    }
}

TEST_F(CueRule, OnlyLowerOrUpperCaseCueIsASheet) {
    // Each path holds a sheet; read as a raw BIN it is a file of 0 sectors.
    spit(at("d.bin"), std::vector<uint8_t>(2352 * 3, 0));
    struct {
        const char* name;
        bool sheet;
    } cases[] = {{"a.cue", true}, {"a.CUE", true}, {"a.Cue", false}, {"a.cUE", false}};
    for (auto& c : cases) {
        spit(at(c.name), std::string("FILE \"d.bin\" BINARY\n"));
        CdiDiscImage img;
        ASSERT_EQ(cdi_disc_open(at(c.name).c_str(), &img), 1) << c.name;
        EXPECT_EQ(std::string(img.bin_path), at(c.sheet ? "d.bin" : c.name)) << c.name;
        EXPECT_EQ(img.sector_count, c.sheet ? 3u : 0u) << c.name;
        cdi_disc_close(&img);
    }
}

class LargeFileScan : public TempDirTest {};

// A sparse 70 MiB file with a module at 69 MiB and a larger one crossing the
// scan's piece boundaries: both found, the scan's memory stays small.
TEST_F(LargeFileScan, ModulesDeepInAFileOfSeventyMiB) {
    const uint64_t kMiB = 1 << 20;
    const std::string big = at("big.dat");
    ASSERT_EQ(run_cmd("truncate -s 70M '" + big + "'").status, 0);
    int fd = open(big.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    auto put = [&](uint64_t off, const std::vector<uint8_t>& m) {
        ASSERT_EQ(pwrite(fd, m.data(), m.size(), off_t(off)), ssize_t(m.size()));
    };
    put(kMiB - 20, make_module(uint32_t(kMiB + kMiB / 2), "straddle", 1, 0x80));
    put(69 * kMiB, make_module(uint32_t(3 * kMiB / 4), "deep", 0x11, 0x80));
    close(fd);
    CmdResult r = run_cmd(std::string(MKDISC) + " -o " + at("big.cue") + " --file " + big + "=BIG.DAT");
    ASSERT_EQ(r.status, 0) << r.out;
    unlink(big.c_str());

    CdiDiscImage img;
    ASSERT_EQ(cdi_disc_open(at("big.cue").c_str(), &img), 1);
    // The scan runs in a child, so the peak it reports is its own.
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        struct rusage before, after;
        getrusage(RUSAGE_SELF, &before);
        CdiOs9Module mods[4];
        int n = cdi_scan_os9_modules(&img, mods, 4);
        getrusage(RUSAGE_SELF, &after);
        long grown_kib = after.ru_maxrss - before.ru_maxrss;
        char line[512];
        int len = snprintf(line, sizeof line, "%d %ld %s %u %06X %s %u %06X %02X\n", n, grown_kib, mods[0].name,
                           mods[0].offset, mods[0].crc24, mods[1].name, mods[1].offset, mods[1].crc24,
                           mods[1].type_lang);
        if (write(pipefd[1], line, size_t(len)) != len) _exit(2);
        _exit(0);
    }
    close(pipefd[1]);
    char line[512] = {};
    ssize_t got = read(pipefd[0], line, sizeof line - 1);
    close(pipefd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    cdi_disc_close(&img);
    ASSERT_GT(got, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    int n = 0;
    long grown_kib = -1;
    char name0[64], name1[64];
    unsigned off0, crc0, off1, crc1, type1;
    ASSERT_EQ(sscanf(line, "%d %ld %63s %u %X %63s %u %X %X", &n, &grown_kib, name0, &off0, &crc0, name1, &off1,
                     &crc1, &type1),
              9)
        << line;
    EXPECT_EQ(n, 2);
    EXPECT_STREQ(name0, "straddle");
    EXPECT_EQ(off0, kMiB - 20);
    EXPECT_EQ(crc0, 0x800FE3u);
    EXPECT_STREQ(name1, "deep");
    EXPECT_EQ(off1, 69 * kMiB);
    EXPECT_EQ(crc1, 0x800FE3u);
    EXPECT_EQ(type1, 0x11u);
    EXPECT_LT(grown_kib, 16 * 1024) << "peak memory of the scan grew by " << grown_kib << " KiB";
}

TEST(MediaNoDisc, EmptyModAccessesSucceed) {
    cdi_media_init();
    uint8_t x[2] = {};
    EXPECT_EQ(cdi_media_mod_read(0, x, 0), 1);
    EXPECT_EQ(cdi_media_mod_write(0, x, 0), 1);
    EXPECT_EQ(cdi_media_mod_read(0, nullptr, 0), 1);
    EXPECT_EQ(cdi_media_mod_read(0, x, 1), 0);
    EXPECT_EQ(cdi_media_mod_write(0, x, 1), 0);
}

}  // namespace
