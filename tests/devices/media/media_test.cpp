// The mounted-media service: mount and refusal, generation, patched reads,
// the image digest (against sha256sum) and the spin lock under threads.
#include <gtest/gtest.h>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#include "../disc/disc_util.h"
#include "player/devices/media.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

// Mounts disc images through the media service and compares what it serves with the raw BIN files
// read straight from disk. The service is one global object, so each Media test begins and ends
// with cdi_media_init. A mount brings a new generation, sector reads, a digest and a layer of
// patches: patches show in reads but never reach the file or its digest, and a refused mount
// leaves everything as it was. Offsets into an image are sector * 2352 plus the position inside
// the sector. Digests are checked against the sha256sum command, whose output begins with the 64
// hex digits.
std::string sha256sum(const std::string& path) { return run_cmd("sha256sum '" + path + "'").out.substr(0, 64); }

// 64 digits and a terminator need 65 bytes. "refused" can never equal a real digest, so one string
// comparison covers both outcomes.
std::string digest() {
    char out[65] = {};
    return cdi_media_original_sha256(out) ? std::string(out) : std::string("refused");
}

// The body is a sector without its 12 sync bytes, 2340 in length: for sector 16 it is bytes 37644
// to 39983 of the file.
std::vector<uint8_t> body_of(const std::vector<uint8_t>& bin, uint32_t lba) {
    return std::vector<uint8_t>(bin.begin() + long(lba) * 2352 + 12, bin.begin() + long(lba) * 2352 + 2352);
}

std::vector<uint8_t> read_body(uint32_t lba) {
    std::vector<uint8_t> b(2340);
    // An empty vector stands for a refused read and cannot match a real body.
    if (!cdi_media_read_sector_body(lba, b.data())) b.clear();
    return b;
}

// Hides the mount's messages. GoogleTest allows one capture per stream at a time, so tests that
// check the messages capture around cdi_media_mount themselves.
int mount_quiet(const std::string& path) {
    CaptureStdout();
    CaptureStderr();
    int r = cdi_media_mount(path.c_str());
    GetCapturedStdout();
    GetCapturedStderr();
    return r;
}

class Media : public TempDirTest {
protected:
    std::vector<uint8_t> a, b;
    void SetUp() override {
        TempDirTest::SetUp();
        cdi_media_init();
        a = slurp(DISC_A_BIN);
        b = slurp(DISC_B_BIN);
        // The disc label is in sector 16, so an image has to reach past that sector to be of use
        // here.
        ASSERT_GT(a.size(), 17u * 2352);
    }
    void TearDown() override {
        // Lets go of the disc before the base class tears down, as the mounted image may lie in
        // the temporary folder.
        cdi_media_init();
        TempDirTest::TearDown();
    }
};

TEST_F(Media, MountReportsAndServesTheDisc) {
    EXPECT_EQ(cdi_media_present(), 0);
    EXPECT_EQ(cdi_media_generation(), 0u);
    CaptureStdout();
    ASSERT_EQ(cdi_media_mount(DISC_A_CUE), 1);
    uint32_t sectors = uint32_t(a.size() / 2352);
    EXPECT_EQ(GetCapturedStdout(), std::string("[media] inserted ") + DISC_A_CUE + " (" + std::to_string(sectors) + " raw sectors)\n");
    EXPECT_EQ(cdi_media_present(), 1);
    EXPECT_EQ(cdi_media_generation(), 1u);
    EXPECT_EQ(cdi_media_sector_count(), sectors);
    EXPECT_EQ(cdi_media_track_mode(), 2);
    char path[1024];
    EXPECT_EQ(cdi_media_path(path, sizeof path), 1);
    EXPECT_STREQ(path, DISC_A_CUE);
    EXPECT_EQ(cdi_media_path(path, 5), 0) << "does not fit";
    EXPECT_STREQ(path, "");

    for (uint32_t lba : {0u, 16u, sectors - 1}) EXPECT_EQ(read_body(lba), body_of(a, lba)) << lba;
    EXPECT_TRUE(read_body(sectors).empty());
    uint8_t data[2048];
    ASSERT_EQ(cdi_media_read_sector_form1(16, data), 1);
    // The literal is split because a hex escape takes in as many hex digits as follow, and C and D
    // are hex digits.
    EXPECT_EQ(memcmp(data, "\x01" "CD-I ", 6), 0);
    EXPECT_EQ(cdi_media_read_sector_form1(sectors - 1, data), 0) << "the last sector is XA audio (Form 2)";
}

TEST_F(Media, OriginalDigestIsSha256sumOfTheBin) {
    EXPECT_EQ(digest(), "refused") << "nothing mounted";
    ASSERT_EQ(mount_quiet(DISC_A_CUE), 1);
    EXPECT_EQ(digest(), sha256sum(DISC_A_BIN));
    EXPECT_EQ(digest(), sha256sum(DISC_A_BIN)) << "cached";
    EXPECT_EQ(cdi_media_original_sha256(nullptr), 0);
    // The digest of the first disc is cached by now, so a cache that outlived the mount would show
    // here as the wrong hash.
    ASSERT_EQ(mount_quiet(DISC_B_BIN), 1);  // a raw BIN, no sheet
    EXPECT_EQ(digest(), sha256sum(DISC_B_BIN)) << "cleared at mount";
}

TEST_F(Media, DigestIsOfTheMountedFileEvenWhenItsPathIsReplaced) {
    spit(at("d.bin"), a);
    ASSERT_EQ(mount_quiet(at("d.bin")), 1);
    spit(at("other.bin"), b);
    // On POSIX systems rename moves the name only; a file already open keeps its old contents.
    // Opening the path again for the digest or for a read would bring in disc B.
    ASSERT_EQ(rename(at("other.bin").c_str(), at("d.bin").c_str()), 0);
    EXPECT_EQ(digest(), sha256sum(DISC_A_BIN));
    EXPECT_EQ(read_body(16), body_of(a, 16));
}

TEST_F(Media, RefusedMountsKeepThePreviousDiscAndGeneration) {
    ASSERT_EQ(mount_quiet(DISC_A_CUE), 1);
    const uint8_t mark[4] = {0xDE, 0xAD, 0xBE, 0xEF};
    // The patch lets the loop below tell a disc that was kept from one that was dropped and
    // mounted again, which would have lost it.
    ASSERT_EQ(cdi_media_mod_write(20 * 2352 + 100, mark, 4), 1);
    const uint64_t gen = cdi_media_generation();

    auto cue = [&](const std::string& name, const std::string& text) {
        spit(at(name), text);
        return at(name);
    };
    // Holds sectors 0 to 15, so it ends just before the label sector.
    spit(at("short.bin"), std::vector<uint8_t>(a.begin(), a.begin() + 16 * 2352));
    std::vector<uint8_t> nolabel = a;
    // Mode-2 user data starts at byte 24 of a sector, after 12 sync, 4 header and 8 subheader
    // bytes. Clearing 8 bytes there removes the label and leaves the rest of the disc intact.
    memset(&nolabel[16 * 2352 + 24], 0, 8);
    spit(at("nolabel.bin"), nolabel);
    // An ISO-only (Mode-1) image: the ISO descriptor follows a Mode-1 header.
    std::vector<uint8_t> iso(20 * 2352, 0);
    // Byte 15 is the mode byte of the sector header. Mode 1 has no subheader, so its data, and the
    // descriptor written next, start at 16 instead of 24.
    for (int s = 0; s < 20; ++s) iso[size_t(s) * 2352 + 15] = 1;
    memcpy(&iso[16 * 2352 + 16], "\x01" "CD001\x01", 7);
    spit(at("iso1.bin"), iso);
    spit(at("good.bin"), a);
    ::mkdir(at("folder.bin").c_str(), 0755);
    // The length is given because the text starts with a zero byte, at which the plain constructor
    // would stop.
    std::string binary_junk("\x00\x01\x02\xff\xfe garbage \x7f\n", 16);
    std::string long_path = "/" + std::string(1100, 'p') + ".bin";

    const std::string cases[] = {
        at("absent.cue"),
        cue("nofile.cue", "REM just a remark\n  TRACK 01 MODE2/2352\n"),
        cue("junk.cue", binary_junk),
        cue("missing.cue", "FILE \"gone.bin\" BINARY\n  TRACK 01 MODE2/2352\n"),
        cue("two.cue", "FILE \"good.bin\" BINARY\n  TRACK 01 MODE2/2352\nFILE \"good.bin\" BINARY\n  TRACK 02 MODE2/2352\n"),
        cue("tracks.cue", "FILE \"good.bin\" BINARY\n  TRACK 01 MODE2/2352\n  TRACK 02 MODE2/2352\n"),
        cue("mode1.cue", "FILE \"good.bin\" BINARY\n  TRACK 01 MODE1/2352\n"),
        cue("longname.cue", "FILE \"" + std::string(1100, 'n') + "\" BINARY\n"),
        at("short.bin"),
        at("nolabel.bin"),
        at("iso1.bin"),
        at("folder.bin"),
        long_path,
    };
    for (const std::string& path : cases) {
        CaptureStderr();
        EXPECT_EQ(cdi_media_mount(path.c_str()), 0) << path;
        std::string err = GetCapturedStderr();
        // Searches for the line instead of comparing the whole output, so other messages on stderr
        // are allowed.
        EXPECT_NE(err.find("[media] not a supported single-track Mode-2 CD-i image: " + path + "\n"), std::string::npos)
            << path << "\n" << err;
        EXPECT_EQ(cdi_media_generation(), gen) << path;
        EXPECT_EQ(cdi_media_present(), 1) << path;
        char p[1024];
        EXPECT_EQ(cdi_media_path(p, sizeof p), 1);
        EXPECT_STREQ(p, DISC_A_CUE) << path;
        uint8_t got[4];
        ASSERT_EQ(cdi_media_mod_read(20 * 2352 + 100, got, 4), 1);
        EXPECT_EQ(memcmp(got, mark, 4), 0) << "the patch survives a refused mount: " << path;
    }
    CaptureStderr();
    CaptureStdout();
    EXPECT_EQ(cdi_media_mount(""), 0);
    EXPECT_EQ(cdi_media_mount(nullptr), 0);
    EXPECT_EQ(GetCapturedStderr() + GetCapturedStdout(), "") << "no path, no message";
    EXPECT_EQ(cdi_media_generation(), gen);
    // The same BIN under a proper sheet is fine.
    EXPECT_EQ(mount_quiet(cue("fine.cue", "FILE \"good.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n")), 1);
    EXPECT_EQ(cdi_media_generation(), gen + 1);
}

// Bytes past the last whole sector do not make a disc unusable; they are
// simply no sector. "CDI/2352" is the track type most CD-i sheets carry.
TEST_F(Media, PartialTailsAndCdiTrackSheetsMount) {
    // Cutting 1000 bytes leaves 1352 of the last sector, which then no longer counts: one sector
    // fewer.
    std::vector<uint8_t> cut(a.begin(), a.begin() + long(a.size()) - 1000);
    std::vector<uint8_t> extra = a;
    extra.resize(a.size() + 100, 0x5A);
    spit(at("cut.bin"), cut);
    spit(at("extra.bin"), extra);
    spit(at("good.bin"), a);
    spit(at("cdi.cue"), std::string("FILE \"good.bin\" BINARY\n  TRACK 01 CDI/2352\n"));
    spit(at("audio.cue"), std::string("FILE \"good.bin\" BINARY\n  TRACK 01 AUDIO\n"));
    const uint32_t whole = uint32_t(a.size() / 2352);
    // extra.bin has to stay last, as the checks after the loop read its tail from the disc still
    // mounted.
    struct {
        std::string path;
        uint32_t sectors;
        uint64_t size;
    } cases[] = {
        {at("cut.bin"), whole - 1, cut.size()},
        {at("cdi.cue"), whole, a.size()},
        {at("audio.cue"), whole, a.size()},
        {at("extra.bin"), whole, extra.size()},
    };
    for (auto& c : cases) {
        ASSERT_EQ(mount_quiet(c.path), 1) << c.path;
        EXPECT_EQ(cdi_media_sector_count(), c.sectors) << c.path;
        EXPECT_EQ(cdi_media_track_mode(), 2) << c.path;
        EXPECT_EQ(read_body(16), body_of(a, 16)) << c.path;
        EXPECT_TRUE(read_body(c.sectors).empty()) << "a partial sector is no sector: " << c.path;
        uint8_t last = 0;
        // Raw reads are bounded by the file size and not by the sector count, so the last byte of
        // a partial tail can still be read while the byte after it cannot.
        EXPECT_EQ(cdi_media_mod_read(c.size - 1, &last, 1), 1) << c.path;
        EXPECT_EQ(cdi_media_mod_read(c.size, &last, 1), 0) << c.path;
    }
    // extra.bin is mounted: its tail reads as stored, but cannot be patched,
    // as no whole sector lies behind it to copy.
    uint8_t tail[100];
    ASSERT_EQ(cdi_media_mod_read(a.size(), tail, 100), 1);
    EXPECT_EQ(tail[0], 0x5A);
    EXPECT_EQ(tail[99], 0x5A);
    EXPECT_EQ(cdi_media_mod_write(a.size(), tail, 1), 0);
}

TEST_F(Media, RemountAndEjectCountGenerationsAndDropPatches) {
    ASSERT_EQ(mount_quiet(DISC_A_CUE), 1);
    const uint8_t mark[2] = {1, 2};
    ASSERT_EQ(cdi_media_mod_write(16 * 2352 + 30, mark, 2), 1);
    ASSERT_EQ(mount_quiet(DISC_B_CUE), 1);
    EXPECT_EQ(cdi_media_generation(), 2u);
    EXPECT_EQ(read_body(16), body_of(b, 16));
    // Goes back to disc A because only there could the old patch reappear; disc B alone would not
    // show whether it was dropped.
    ASSERT_EQ(mount_quiet(DISC_A_CUE), 1);
    EXPECT_EQ(cdi_media_generation(), 3u);
    EXPECT_EQ(read_body(16), body_of(a, 16)) << "patches went with the old mount";

    CaptureStdout();
    EXPECT_EQ(cdi_media_eject(), 1);
    EXPECT_EQ(GetCapturedStdout(), "[media] ejected\n");
    EXPECT_EQ(cdi_media_generation(), 4u);
    EXPECT_EQ(cdi_media_present(), 0);
    // Ejecting an empty drive fails and leaves the generation alone, so 4 stands for three mounts
    // and one eject.
    EXPECT_EQ(cdi_media_eject(), 0);
    EXPECT_EQ(cdi_media_generation(), 4u);
    EXPECT_TRUE(read_body(16).empty());
    uint8_t x[2];
    EXPECT_EQ(cdi_media_mod_read(0, x, 1), 0) << "no disc";
    EXPECT_EQ(cdi_media_mod_write(0, x, 1), 0);
    EXPECT_EQ(cdi_media_sector_count(), 0u);
    EXPECT_EQ(cdi_media_track_mode(), 0);
    char p[16];
    EXPECT_EQ(cdi_media_path(p, sizeof p), 0);
    EXPECT_EQ(digest(), "refused");
    cdi_media_init();
    EXPECT_EQ(cdi_media_generation(), 0u);
}

TEST_F(Media, ATwoSectorPatchReadsBackWhileTheFileAndDigestStay) {
    ASSERT_EQ(mount_quiet(DISC_A_CUE), 1);
    const std::string before = digest();
    // Ten bytes across the boundary of sectors 17 and 18, landing in the
    // Form-1 data of sector 18.
    const uint64_t at18 = 18ull * 2352;
    // 33 characters and the terminating zero, which is patched in as well. Ten bytes end sector
    // 17; the other 24 cover the sync, header and subheader of sector 18.
    const uint8_t patch[34] = "abcdefghijklmnopqrstuvwxyz0123456";
    ASSERT_EQ(cdi_media_mod_write(at18 - 10, patch, 34), 1);
    uint8_t back[40];
    // Reads from two bytes before the patch to four bytes after it, so both edges are checked
    // against the original file.
    ASSERT_EQ(cdi_media_mod_read(at18 - 12, back, 40), 1);
    EXPECT_EQ(memcmp(back + 2, patch, 34), 0);
    EXPECT_EQ(back[0], a[at18 - 12]);
    EXPECT_EQ(back[39], a[at18 + 27]);

    auto b17 = read_body(17), b18 = read_body(18);
    auto w17 = body_of(a, 17), w18 = body_of(a, 18);
    memcpy(&w17[2340 - 10], patch, 10);
    // Skips the ten bytes that went into sector 17 and the 12 that fell on the sync pattern, which
    // a body does not contain.
    memcpy(&w18[0], patch + 10 + 12, 12);  // body starts after the 12 sync bytes
    EXPECT_EQ(b17, w17);
    EXPECT_EQ(b18, w18);
    uint8_t data[2048];
    ASSERT_EQ(cdi_media_read_sector_form1(18, data), 0) << "the patch overwrote the sync and header only";
    // Overwrite part of the same pages again, inside the Form-1 data of 18.
    const uint8_t more[3] = {7, 8, 9};
    // Byte 29 of the sector is byte 17 of the body. The earlier patch must survive this second
    // write to the same sector.
    ASSERT_EQ(cdi_media_mod_write(at18 + 24 + 5, more, 3), 1);
    memcpy(&w18[12 + 5], more, 3);
    EXPECT_EQ(read_body(18), w18);

    EXPECT_EQ(digest(), before);
    EXPECT_EQ(sha256sum(DISC_A_BIN), before) << "the file is never written";
    EXPECT_EQ(slurp(DISC_A_BIN), a);
}

TEST_F(Media, PatchedForm1DataIsSeenThroughTheForm1View) {
    ASSERT_EQ(mount_quiet(DISC_A_CUE), 1);
    const uint8_t v[5] = {'P', 'A', 'T', 'C', 'H'};
    // 24 bytes precede the user data, so the patch has to appear at data + 40. The headers are
    // untouched, and the sector still reads as Form 1.
    ASSERT_EQ(cdi_media_mod_write(16ull * 2352 + 24 + 40, v, 5), 1);
    uint8_t data[2048];
    ASSERT_EQ(cdi_media_read_sector_form1(16, data), 1);
    EXPECT_EQ(memcmp(data + 40, "PATCH", 5), 0);
    EXPECT_EQ(memcmp(data + 1, "CD-I ", 5), 0);
}

TEST_F(Media, RangesEndingPastTheFileOrPast64BitsAreRefused) {
    ASSERT_EQ(mount_quiet(DISC_A_CUE), 1);
    const uint64_t size = a.size();
    std::vector<uint8_t> buf(64, 0x5A);
    // An empty range is accepted even at the very end of the file. buf has 64 bytes while some
    // refused lengths are close to 2^64, so the range has to be checked before a byte is copied.
    // UINT64_MAX - 1 plus 4 wraps to 2, which a plain check of the sum against the size would let
    // pass.
    struct {
        uint64_t offset, length;
        int ok;
    } cases[] = {
        {0, 0, 1},
        {size, 0, 1},
        {size - 8, 8, 1},
        {size - 8, 9, 0},
        {size, 1, 0},
        {UINT64_MAX - 1, 4, 0},   // the end wraps to a small number
        {4, UINT64_MAX, 0},
        {UINT64_MAX, UINT64_MAX, 0},
    };
    for (auto& c : cases) {
        EXPECT_EQ(cdi_media_mod_read(c.offset, buf.data(), c.length), c.ok) << c.offset << "+" << c.length;
        EXPECT_EQ(cdi_media_mod_write(c.offset, buf.data(), c.length), c.ok) << c.offset << "+" << c.length;
    }
    EXPECT_EQ(cdi_media_mod_read(0, nullptr, 4), 0);
    EXPECT_EQ(cdi_media_mod_write(0, nullptr, 4), 0);
    EXPECT_EQ(read_body(0), body_of(a, 0)) << "refused writes change nothing";
    uint8_t tail[8];
    ASSERT_EQ(cdi_media_mod_read(size - 8, tail, 8), 1);
    EXPECT_EQ(memcmp(tail, buf.data(), 8), 0) << "the accepted write at the very end";
}

// Readers on other threads see one disc or the other, never a mix, while
// the main thread swaps discs and patches.
TEST_F(Media, ReadsStayWholeWhileDiscsChangeOnAnotherThread) {
    ASSERT_EQ(mount_quiet(DISC_A_CUE), 1);
    const auto a16 = body_of(a, 16), b16 = body_of(b, 16);
    std::atomic<bool> stop{false};
    // Readers only count here, and the main thread does the checks after joining them.
    std::atomic<int> torn{0}, reads{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t) {
        readers.emplace_back([&] {
            std::vector<uint8_t> got(2340);
            uint64_t last_gen = 0;
            while (!stop.load()) {
                uint64_t g = cdi_media_generation();
                // Generations only rise while discs are swapped, so a smaller number than the last
                // one seen counts as an error.
                if (g < last_gen) torn.fetch_add(1);
                last_gen = g;
                if (cdi_media_read_sector_body(16, got.data())) {
                    if (got != a16 && got != b16) torn.fetch_add(1);
                    reads.fetch_add(1);
                }
            }
        });
    }
    // The readers are running before the discs change, however loaded the machine.
    while (reads.load() < 3) std::this_thread::yield();
    CaptureStdout();
    // Even passes mount disc B and odd ones disc A. With the first mount that makes 151
    // generations; the patch writes add none.
    for (int i = 0; i < 150; ++i) {
        cdi_media_mount(i % 2 ? DISC_A_CUE : DISC_B_CUE);
        uint8_t same[4];
        // No other thread mounts, so the read and the write hit the same disc. Writing the bytes
        // back exercises patching against the readers while both expected bodies stay valid.
        cdi_media_mod_read(16ull * 2352 + 12, same, 4);
        cdi_media_mod_write(16ull * 2352 + 12, same, 4);  // a page with unchanged bytes
    }
    GetCapturedStdout();
    stop = true;
    // Joining first makes sure that no reader is still counting when the totals are checked.
    for (auto& t : readers) t.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(cdi_media_generation(), 151u);
}

}  // namespace
