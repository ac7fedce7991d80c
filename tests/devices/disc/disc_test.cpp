// The disc image reader: CUE sheets, raw BINs, sector reads, the directory
// walk (against xorriso for ISO 9660) and the OS-9 module scan.
#include <gtest/gtest.h>
#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>
#include "disc_util.h"
#include "player/devices/disc_image.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

// Ties the image to a scope. The destructor closes it even when the open failed, so closing has to
// cope with an image that never opened. Check ok before using img.
struct OpenDisc {
    CdiDiscImage img;
    bool ok;
    explicit OpenDisc(const std::string& path) { ok = cdi_disc_open(path.c_str(), &img) == 1; }
    ~OpenDisc() { cdi_disc_close(&img); }
};

// Lists into 512 slots, more than the discs listed here need. The raw return value goes out
// through result, because a refusal (-1) and a disc without files both give an empty vector.
std::vector<CdiDiscFile> list(const CdiDiscImage* img, int* result = nullptr) {
    std::vector<CdiDiscFile> v(512);
    int n = cdi_list_files(img, v.data(), int(v.size()));
    if (result) *result = n;
    // A negative count must not reach resize as a size_t, where -1 would become an enormous
    // length.
    v.resize(n < 0 ? 0 : size_t(n));
    return v;
}

// An image that will not open gives INT_MIN rather than -1, so a damage test that expects the
// lister's -1 cannot pass merely because the open failed.
int list_count(const std::string& bin) {
    OpenDisc d(bin);
    if (!d.ok) return INT_MIN;
    int n;
    list(&d.img, &n);
    return n;
}

// A raw Mode-1 image: 2352-byte sectors whose data follows the 4-byte header.
std::vector<uint8_t> mode1_image(uint32_t sectors) {
    // Bytes not set below stay zero, including the sync pattern's first and last byte and the
    // three address bytes of the header.
    std::vector<uint8_t> d(size_t(sectors) * 2352, 0);
    for (uint32_t s = 0; s < sectors; ++s) {
        uint8_t* p = &d[size_t(s) * 2352];
        // With the zeros at bytes 0 and 11 this makes the 12-byte CD sync pattern: 00, ten times
        // FF, 00.
        memset(p + 1, 0xFF, 10);
        // The header takes bytes 12 to 15 and its last byte is the mode.
        p[15] = 1;
        // The content depends on the sector number, so a read of the wrong sector or from the
        // wrong offset shows up. Sector 5 starts with the value 5.
        for (int i = 0; i < 2048; ++i) p[16 + i] = uint8_t(s + i);
    }
    return d;
}

// ---- CUE sheets -----------------------------------------------------------

class CueSheet : public TempDirTest {};

// The result is 1 for a usable name, 0 when no FILE line is found and -1 when a FILE line has an
// empty or unterminated name. A bad last FILE line is not papered over by a good earlier one. The
// mode is 2 unless a TRACK line says MODE1; the word in a file name does not count, nor does FILE
// inside a TITLE or REM line.
TEST_F(CueSheet, ResolvesTheLastFileAndTheTrackMode) {
    struct Case {
        const char* text;
        int result;
        const char* bin;  // relative to the folder
        uint32_t mode;
    } cases[] = {
        {"FILE \"a.bin\" BINARY\n  TRACK 01 MODE2/2352\n", 1, "a.bin", 2},
        {"FILE \"a.bin\" BINARY\nFILE \"b.bin\" BINARY\n", 1, "b.bin", 2},
        {"FILE \"a.bin\" BINARY\r\n  TRACK 01 MODE1/2048\r\n", 1, "a.bin", 1},
        {"FILE \"x y.bin\" BINARY\n", 1, "x y.bin", 2},
        {"\xEF\xBB\xBF" "FILE \"plain.bin\" BINARY\n", 1, "plain.bin", 2},
        {"TITLE \"FILE\"\nFILE \"MODE1.bin\" BINARY\n  TRACK 01 MODE2/2352\n", 1, "MODE1.bin", 2},
        {"REM FILE \"other.bin\"\nFILE \"a.bin\" BINARY\n", 1, "a.bin", 2},
        {"FILE \"a.bin\" BINARY\n  TRACK 01 AUDIO\n", 1, "a.bin", 2},
        {"FILE \"a.bin\" BINARY\n  TRACK 01 CDI/2352\n", 1, "a.bin", 2},
        {"TRACK 01 MODE2/2352\n", 0, "", 2},
        {"\x01\x02garbage\xff\n\n", 0, "", 2},
        {"FILE \"\" BINARY\n", -1, "", 2},
        {"FILE \"unterminated BINARY\n", -1, "", 2},
        {"FILE \"good.bin\" BINARY\nFILE \"unterminated BINARY\n", -1, "", 2},
    };
    for (const Case& c : cases) {
        spit(at("s.cue"), std::string(c.text));
        // Left uninitialised on purpose of the check below: the resolver has to terminate the
        // string on its 0 and -1 results too.
        char bin[CDI_BIN_PATH_MAX];
        // 99 is no track mode, so the comparison with c.mode also proves that the mode is written
        // when resolving fails.
        uint32_t mode = 99;
        EXPECT_EQ(cue_resolve_bin(at("s.cue").c_str(), bin, &mode), c.result) << c.text;
        EXPECT_EQ(mode, c.mode) << c.text;
        EXPECT_EQ(std::string(bin), c.result == 1 ? at(c.bin) : "") << c.text;
    }
}

TEST_F(CueSheet, ABinPathThatDoesNotFitNeverOpensAnotherFile) {
    // good.bin exists; the last FILE line names a path too long for the record.
    spit(at("good.bin"), std::vector<uint8_t>(2352 * 20, 0));
    std::string long_name(1100, 'x');
    // The name alone is 1104 characters, before the folder is put in front of it.
    spit(at("s.cue"), "FILE \"good.bin\" BINARY\nFILE \"" + long_name + ".bin\" BINARY\n");
    char bin[CDI_BIN_PATH_MAX];
    uint32_t mode;
    EXPECT_EQ(cue_resolve_bin(at("s.cue").c_str(), bin, &mode), -1);
    EXPECT_STREQ(bin, "");
    CdiDiscImage img;
    CaptureStderr();
    EXPECT_EQ(cdi_disc_open(at("s.cue").c_str(), &img), 0);
    // Only the start of the message is matched, up to the folder, so the test does not depend on
    // how much of the overlong name is printed.
    EXPECT_NE(GetCapturedStderr().find("[disc] cannot open bin: " + dir), std::string::npos);
    EXPECT_EQ(img.file, nullptr);

    // Just fitting is fine; one more byte is not.
    std::string fit(CDI_BIN_PATH_MAX - 1 - at("").size(), 'y');
    // at("") is the prefix put before each name, and one more byte goes to the terminator. With a
    // 30-byte prefix the name is CDI_BIN_PATH_MAX - 31 long and the whole path CDI_BIN_PATH_MAX -
    // 1, the longest string the buffer holds.
    spit(at("s.cue"), "FILE \"" + fit + "\" BINARY\n");
    EXPECT_EQ(cue_resolve_bin(at("s.cue").c_str(), bin, &mode), 1);
    EXPECT_EQ(strlen(bin), CDI_BIN_PATH_MAX - 1u);
    spit(at("s.cue"), "FILE \"" + fit + "y\" BINARY\n");
    EXPECT_EQ(cue_resolve_bin(at("s.cue").c_str(), bin, &mode), -1);
}

// ---- opening --------------------------------------------------------------

class DiscOpen : public TempDirTest {};

TEST_F(DiscOpen, RawBinsOpenInMode2WithWholeSectorsCounted) {
    // 23620 bytes hold ten whole sectors and 100 spare bytes. The sector count drops the remainder
    // while size keeps it.
    spit(at("disc"), std::vector<uint8_t>(2352 * 10 + 100, 0));
    spit(at("disc.bin"), std::vector<uint8_t>(2352 * 3, 0));
    // An empty file still opens; it just has no sectors.
    spit(at("disc.BIN"), std::vector<uint8_t>(0));
    struct {
        const char* name;
        uint32_t sectors;
        uint64_t size;
    } cases[] = {{"disc", 10, 2352 * 10 + 100}, {"disc.bin", 3, 2352 * 3}, {"disc.BIN", 0, 0}};
    for (auto& c : cases) {
        OpenDisc d(at(c.name));
        ASSERT_TRUE(d.ok) << c.name;
        EXPECT_EQ(d.img.track_mode, 2u);
        EXPECT_EQ(d.img.sector_count, c.sectors);
        EXPECT_EQ(d.img.size, c.size);
        // No sheet was read, so the sheet counters must be zero rather than left over from an
        // uninitialised struct.
        EXPECT_EQ(d.img.cue_files, 0u);
        EXPECT_EQ(ftell(d.img.file), 0) << "rewound";
        EXPECT_EQ(std::string(d.img.bin_path), at(c.name));
    }
}

// The extension is recognised in upper case as well. Were UP.CUE taken for a raw image, bin_path
// would name the sheet itself and the mode would be 2.
TEST_F(DiscOpen, UpperCaseCueSheetsNameTheirBin) {
    spit(at("d.bin"), std::vector<uint8_t>(2352 * 2, 0));
    spit(at("UP.CUE"), std::string("FILE \"d.bin\" BINARY\n  TRACK 01 MODE1/2352\n"));
    OpenDisc d(at("UP.CUE"));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(std::string(d.img.bin_path), at("d.bin"));
    EXPECT_EQ(d.img.track_mode, 1u);
    EXPECT_EQ(d.img.cue_files, 1u);
    EXPECT_EQ(d.img.cue_tracks, 1u);
}

TEST_F(DiscOpen, FailuresPrintTheirMessage) {
    spit(at("nofile.cue"), std::string("REM nothing\n"));
    spit(at("missing.cue"), std::string("FILE \"gone.bin\" BINARY\n"));
    ::mkdir(at("folder.bin").c_str(), 0755);
    ::mkdir(at("folder.cue").c_str(), 0755);
    // FIFOs are refused without blocking the open.
    ASSERT_EQ(::mkfifo(at("pipe.cue").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(at("pipe.bin").c_str(), 0644), 0);
    // The slash makes this one character longer than CDI_BIN_PATH_MAX, so it cannot fit the
    // record, yet the message must still show the full path.
    std::string too_long = "/" + std::string(CDI_BIN_PATH_MAX, 'z');
    struct {
        std::string path, message;
    } cases[] = {
        {at("nofile.cue"), "[disc] cue had no FILE entry: " + at("nofile.cue") + "\n"},
        // A sheet that does not open is reported as such, with the system's
        // text (before, as one without a FILE entry).
        {at("absent.cue"), "[disc] cannot open cue: " + at("absent.cue") + ": No such file or directory\n"},
        {at("folder.cue"), "[disc] cannot open cue: " + at("folder.cue") + ": Is a directory\n"},
        {at("pipe.cue"), "[disc] cannot open cue: " + at("pipe.cue") + ": Invalid argument\n"},
        {at("pipe.bin"), "[disc] cannot open bin: " + at("pipe.bin") + "\n"},
        {at("missing.cue"), "[disc] cannot open bin: " + at("gone.bin") + "\n"},
        {at("gone.bin"), "[disc] cannot open bin: " + at("gone.bin") + "\n"},
        {at("folder.bin"), "[disc] cannot open bin: " + at("folder.bin") + "\n"},
        {too_long, "[disc] cannot open bin: " + too_long + "\n"},
    };
    // Messages are compared whole, so extra output on stderr fails the case too.
    for (auto& c : cases) {
        // The struct starts uninitialised, so the null check on file shows that a failed open sets
        // it.
        CdiDiscImage img;
        CaptureStderr();
        EXPECT_EQ(cdi_disc_open(c.path.c_str(), &img), 0) << c.path;
        EXPECT_EQ(GetCapturedStderr(), c.message);
        EXPECT_EQ(img.file, nullptr);
    }
    // Closing a null image must simply return; a crash here is the failure.
    cdi_disc_close(nullptr);
}

// ---- sectors --------------------------------------------------------------

TEST(DiscSectors, EverySectorOfTheBuiltDiscChecksOut) {
    CmdResult r = run_cmd(std::string(PYTHON3) + " " + CHECK_SECTORS + " " + FIXTURE_BIN);
    EXPECT_EQ(r.status, 0) << r.out;
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(r.out.rfind("ok ", 0), 0u) << r.out;
}

TEST(DiscSectors, Form1ReadsAndTheVolumeDescriptor) {
    OpenDisc d(FIXTURE_CUE);
    ASSERT_TRUE(d.ok);
    uint8_t body[CDI_SECTOR_BODY], data[CDI_FORM1_DATA];
    // A sector body starts after the 12 sync bytes, so its first four bytes are the header:
    // minute, second, frame, mode. LBA 0 lies 150 frames into the disc, which at 75 frames a
    // second is 00:02:00.
    ASSERT_EQ(cdi_read_sector_body(&d.img, 0, body), 1);
    EXPECT_EQ(body[0], 0x00);  // 00:02:00 for LBA 0
    EXPECT_EQ(body[1], 0x02);
    EXPECT_EQ(body[2], 0x00);
    EXPECT_EQ(body[3], 2);
    ASSERT_EQ(cdi_read_sector_form1(&d.img, 16, data), 1);
    // Descriptor type 1, the five-character identifier and version 1. The literal is split after
    // \x01 because C and D are hex digits and would otherwise be read as part of the escape.
    EXPECT_EQ(memcmp(data, "\x01" "CD-I \x01", 7), 0);
    // sector_count is the first address past the end, so both readers must refuse it.
    EXPECT_EQ(cdi_read_sector_form1(&d.img, d.img.sector_count, data), 0);
    EXPECT_EQ(cdi_read_sector_body(&d.img, d.img.sector_count, body), 0);
    CaptureStdout();
    EXPECT_EQ(cdi_read_volume_descriptor(&d.img), 1);
    EXPECT_EQ(GetCapturedStdout(), "[disc] Volume descriptor @LBA16: type=0x01 std_id=\"CD-I \"\n");
}

TEST(DiscSectors, Form2SectorsAreNotForm1) {
    OpenDisc d(FIXTURE_CUE);
    ASSERT_TRUE(d.ok);
    auto files = list(&d.img);
    // Looked up by path so that the test does not hang on the disc's layout.
    auto audio = std::find_if(files.begin(), files.end(), [](auto& f) { return std::string(f.path) == "AUDIO/TONE.XA"; });
    ASSERT_NE(audio, files.end());
    uint8_t body[CDI_SECTOR_BODY], data[CDI_FORM1_DATA];
    ASSERT_EQ(cdi_read_sector_body(&d.img, audio->first_sector, body), 1);
    // The subheader follows the 4-byte header, and its third byte is the submode: 0x40 real-time,
    // 0x20 Form 2 and 0x04 audio add up to 0x64.
    EXPECT_EQ(body[6], 0x64);  // real-time, Form 2, audio
    // The sector exists, as the body read above shows; it is refused for its form.
    EXPECT_EQ(cdi_read_sector_form1(&d.img, audio->first_sector, data), 0);
    // The whole file reads as zeros through the Form-1 file reader.
    std::vector<uint8_t> buf(audio->size, 0xEE);
    ASSERT_EQ(cdi_read_file_form1(&d.img, &*audio, buf.data(), buf.size()), 1);
    // The buffer was filled with 0xEE, so each zero has to come from the reader rather than from
    // untouched memory.
    EXPECT_TRUE(std::all_of(buf.begin(), buf.end(), [](uint8_t b) { return b == 0; }));
}

class DiscMode1 : public TempDirTest {};

TEST_F(DiscMode1, Mode1DataFollowsTheHeader) {
    spit(at("m1.bin"), mode1_image(20));
    spit(at("m1.cue"), std::string("FILE \"m1.bin\" BINARY\n  TRACK 01 MODE1/2352\n"));
    OpenDisc d(at("m1.cue"));
    ASSERT_TRUE(d.ok);
    uint8_t data[CDI_FORM1_DATA];
    ASSERT_EQ(cdi_read_sector_form1(&d.img, 5, data), 1);
    EXPECT_EQ(data[0], 5);
    // 5 + 2047 is 2052, which wraps to 4 in a byte.
    EXPECT_EQ(data[2047], uint8_t(5 + 2047));
    // The same bytes opened as Mode 2 are not Form-1 sectors (subheader copies differ).
    OpenDisc raw(at("m1.bin"));
    // Without a sheet the mode is 2, and the data bytes stand where the subheader and its copy
    // would be. In sector 5 these are 5, 6, 7, 8 against 9, 10, 11, 12, so the copies disagree.
    EXPECT_EQ(cdi_read_sector_form1(&raw.img, 5, data), 0);
    CaptureStdout();
    // The image has 20 sectors, so LBA 16 is there; the failure comes from its content, not from
    // the end of the file.
    EXPECT_EQ(cdi_read_volume_descriptor(&raw.img), 0);
    EXPECT_EQ(GetCapturedStdout(), "[disc] could not read volume descriptor (LBA 16)\n");
}

// ---- directory walk -------------------------------------------------------

TEST(DiscListing, ListsTheBuiltTreeAndReadsEachFile) {
    OpenDisc d(FIXTURE_CUE);
    ASSERT_TRUE(d.ok);
    int n;
    auto files = list(&d.img, &n);
    ASSERT_EQ(n, 5);
    std::vector<std::pair<std::string, uint32_t>> got;
    // The vector keeps the order of the walk, so the comparison below checks order as well as
    // names and sizes. A directory's files come out at its place among its siblings.
    for (auto& f : files) got.emplace_back(f.path, f.size);
    // The audio size counts the sectors spanned, not just those with sound: three sound sectors at
    // positions 0, 8 and 16 span 17.
    std::vector<std::pair<std::string, uint32_t>> want = {
        {"AUDIO/TONE.XA", 17 * 2048},  // 3 sound sectors at one in eight
        {"CMDS/hello", uint32_t(slurp(MODULE_FILE).size())},
        {"DATA/PATTERN.BIN", 5000},
        {"DATA/SUB/DEEP.TXT", 5},
        {"README.TXT", 25},
    };
    EXPECT_EQ(got, want);
    const std::pair<const char*, std::string> sources[] = {
        {"DATA/PATTERN.BIN", std::string(FIXTURES_DIR) + "/pattern.bin"},
        {"DATA/SUB/DEEP.TXT", std::string(FIXTURES_DIR) + "/deep.txt"},
        {"README.TXT", std::string(FIXTURES_DIR) + "/readme.txt"},
    };
    for (auto& [path, src] : sources) {
        auto f = std::find_if(files.begin(), files.end(), [&](auto& e) { return std::string(e.path) == path; });
        ASSERT_NE(f, files.end());
        // Exactly the file's size, so a reader that copied whole sectors would overrun it.
        // PATTERN.BIN takes two full sectors and 904 bytes of a third.
        std::vector<uint8_t> buf(f->size);
        ASSERT_EQ(cdi_read_file_form1(&d.img, &*f, buf.data(), buf.size()), 1) << path;
        EXPECT_EQ(buf, slurp(src)) << path;
        // For an empty file size - 1 would wrap to a huge capacity and the check would mean
        // nothing.
        if (f->size) {
            EXPECT_EQ(cdi_read_file_form1(&d.img, &*f, buf.data(), buf.size() - 1), 0) << "small buffer";
        }
    }
}

TEST(DiscListing, CapacityIsARefusalNotATruncation) {
    OpenDisc d(FIXTURE_CUE);
    ASSERT_TRUE(d.ok);
    CdiDiscFile e[5];
    // Five files do not fit four slots, and the caller gets -1 rather than the first four.
    EXPECT_EQ(cdi_list_files(&d.img, e, 4), -1);
    EXPECT_EQ(cdi_list_files(&d.img, e, 5), 5);
    EXPECT_EQ(cdi_list_files(&d.img, nullptr, 0), -1);
    EXPECT_EQ(cdi_list_files(nullptr, e, 5), -1);
}

// Damaged copies of the built disc: each fault is refused (or, for a loop,
// walked once) instead of being followed.
class DiscDamage : public TempDirTest {
protected:
    // The image being damaged, in memory. The helpers below return pointers into it, so look a
    // record up again after assigning to bin.
    std::vector<uint8_t> bin;
    void SetUp() override {
        TempDirTest::SetUp();
        bin = slurp(FIXTURE_BIN);
        // The helpers index the image without bounds checks, so a short fixture has to stop the
        // test here. LBA 16 is the first sector they touch.
        ASSERT_GT(bin.size(), 20u * 2352);
    }
    // User data of a Mode 2 Form 1 sector starts after 12 sync, 4 header and 8 subheader bytes.
    uint8_t* data(uint32_t lba) { return &bin[size_t(lba) * 2352 + 24]; }
    // The cast keeps a first byte of 0x80 or more from being shifted into the sign bit of an int.
    uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
    // The descriptor holds the address of the big-endian path table at offset 148. The table's
    // first entry is the root, with its directory address at offset 2.
    uint32_t root_lba() { return be32(data(be32(data(16) + 148)) + 2); }
    // The record whose name is `name` in the directory at lba.
    uint8_t* record(uint32_t lba, const std::string& name) {
        uint8_t* s = data(lba);
        // A zero length byte ends the records of a sector. Only the directory's first sector is
        // searched.
        for (uint32_t off = 0; off < 2048 && s[off];) {
            // The name length is at offset 32 of a record and the name follows it.
            if (s[off + 32] == name.size() && memcmp(s + off + 33, name.data(), name.size()) == 0) return s + off;
            off += s[off];
        }
        return nullptr;
    }
    // Offset 6 is the big-endian copy of the extent address. The name must exist, since a null
    // record is not caught here.
    uint32_t dir_lba(const std::string& name) { return be32(record(root_lba(), name) + 6); }
    // Writes the damaged image out and lists it. The label keeps the copies of one test apart, and
    // a plain .bin opens in Mode 2 without a sheet.
    int count_after(const std::string& label) {
        spit(at(label + ".bin"), bin);
        return list_count(at(label + ".bin"));
    }
};

TEST_F(DiscDamage, MalformedRecordsAreRefused) {
    struct Case {
        const char* label;
        // Captureless lambdas convert to this plain function pointer. Each changes one field: 26
        // is the interleave unit, 27 the gap, bit 7 of 25 the multi-extent flag, 0 the record
        // length (20 is less than the 33 bytes before the name), 32 the name length and 33 the
        // first character of the name.
        void (*damage)(uint8_t* readme_record);
    } cases[] = {
        {"interleaved", [](uint8_t* r) { r[26] = 1; }},
        {"gap", [](uint8_t* r) { r[27] = 1; }},
        {"multiextent", [](uint8_t* r) { r[25] |= 0x80; }},
        {"short", [](uint8_t* r) { r[0] = 20; }},
        {"name_too_long", [](uint8_t* r) { r[32] = 200; }},
        {"slash", [](uint8_t* r) { r[33] = '/'; }},
    };
    auto original = bin;
    for (auto& c : cases) {
        // Each case starts from the undamaged image, so a refusal comes from its own fault alone.
        bin = original;
        uint8_t* r = record(root_lba(), "README.TXT");
        ASSERT_NE(r, nullptr);
        c.damage(r);
        EXPECT_EQ(count_after(c.label), -1) << c.label;
    }
}

TEST_F(DiscDamage, ARecordCrossingItsSectorIsRefused) {
    // A root directory of two sectors; the last record of the first is made
    // longer than the room left in it.
    std::string cmd = std::string(MKDISC) + " -o " + at("wide.bin");
    spit(at("f"), std::string("x"));
    // Each name has 15 characters, so a record takes at least 48 bytes and sixty take at least
    // 2880, more than one 2048-byte sector.
    for (int i = 0; i < 60; ++i) cmd += " --file " + at("f") + "=FILE_NUMBER_" + std::to_string(100 + i);
    CmdResult r = run_cmd(cmd);
    ASSERT_EQ(r.status, 0) << r.out;
    // The undamaged directory must list in full, or the refusal below would prove nothing.
    EXPECT_EQ(list_count(at("wide.bin")), 60);
    bin = slurp(at("wide.bin"));
    uint8_t* s = data(root_lba());
    // off walks to the end of the first sector's records and last trails it by one record.
    uint32_t off = 0, last = 0;
    while (off < 2048 && s[off]) last = off, off += s[off];
    // A length byte holds at most 255, so the last record must start after 1793 for that length to
    // pass the end of the sector.
    ASSERT_GT(last, 2048u - 255u);
    s[last] = 255;
    EXPECT_EQ(count_after("crossing"), -1);
}

TEST_F(DiscDamage, DirectoryBeyondTheImageOrTooLargeIsRefused) {
    auto original = bin;
    uint8_t* r = record(root_lba(), "DATA");
    // Sectors count from 0, so this number is the first address outside the image.
    uint32_t sectors = uint32_t(bin.size() / 2352);
    r[6] = uint8_t(sectors >> 24), r[7] = uint8_t(sectors >> 16), r[8] = uint8_t(sectors >> 8), r[9] = uint8_t(sectors);
    EXPECT_EQ(count_after("beyond"), -1);
    bin = original;
    r = record(root_lba(), "DATA");
    // The directory's size, big-endian, is at offset 14: 0x01000800.
    r[14] = 0x01, r[15] = 0x00, r[16] = 0x08, r[17] = 0x00;  // 16 MiB + 2048
    EXPECT_EQ(count_after("huge"), -1);
}

TEST_F(DiscDamage, ALoopBackToAWalkedDirectoryIsWalkedOnce) {
    // DATA/SUB/DEEP.TXT becomes a directory that points back at the root.
    uint32_t sub = be32(record(dir_lba("DATA"), "SUB") + 6);
    uint8_t* r = record(sub, "DEEP.TXT");
    ASSERT_NE(r, nullptr);
    uint32_t root = root_lba();
    r[6] = uint8_t(root >> 24), r[7] = uint8_t(root >> 16), r[8] = uint8_t(root >> 8), r[9] = uint8_t(root);
    size_t su = 33 + 8 + 1;  // even name length: one pad byte
    // The system use area starts at 42 here, after 33 fixed bytes, the 8-character name and its
    // pad. Its attribute word begins 4 bytes in, and the top bit marks a directory.
    r[su + 4] |= 0x80;
    // The five files less DEEP.TXT, which is now a directory. Following the loop again would count
    // the others twice.
    EXPECT_EQ(count_after("loop"), 4);
}

TEST_F(DiscDamage, WrongLabelsAreNotListed) {
    auto original = bin;
    // The version follows the type byte and the five-character identifier.
    data(16)[6] = 2;  // descriptor version
    EXPECT_EQ(count_after("version"), -1);
    bin = original;
    memcpy(data(16) + 1, "CDXYZ", 5);
    EXPECT_EQ(count_after("id"), -1);
    bin = original;
    // Offset 136 is the big-endian path table size. The root's entry alone needs 10 bytes: 8
    // fixed, a one-byte name and a pad.
    data(16)[136] = 0, data(16)[137] = 0, data(16)[138] = 0, data(16)[139] = 9;  // path table too small
    EXPECT_EQ(count_after("table"), -1);
}

class DiscDepth : public TempDirTest {};

TEST_F(DiscDepth, SixteenLevelsAreWalkedSeventeenAreRefused) {
    spit(at("f"), std::string("x"));
    for (int levels : {16, 17}) {
        std::string path;
        // Gives A/B/C/ and so on, one letter a level: sixteen levels end at P, seventeen at Q.
        for (int i = 0; i < levels; ++i) path += std::string(1, char('A' + i)) + "/";
        std::string out = at("deep" + std::to_string(levels) + ".cue");
        CmdResult r = run_cmd(std::string(MKDISC) + " -o " + out + " --file " + at("f") + "=" + path + "F");
        ASSERT_EQ(r.status, 0) << r.out;
        OpenDisc d(out);
        int n;
        auto files = list(&d.img, &n);
        if (levels == 16) {
            ASSERT_EQ(n, 1);
            EXPECT_EQ(std::string(files[0].path), path + "F");
        } else {
            // One level too many refuses the whole listing instead of leaving out the deep file.
            EXPECT_EQ(n, -1);
        }
    }
}

// ---- ISO 9660 through xorriso ---------------------------------------------

class DiscIso : public TempDirTest {};

TEST_F(DiscIso, WrappedXorrisoTreeListsWhatXorrisoReports) {
    ASSERT_EQ(run_cmd("command -v xorriso").status, 0) << "xorriso is needed (tools/install-deps.sh)";
    std::string tree = at("tree");
    // EMPTYDIR must add nothing to the listing, and the walk has to get past it.
    ASSERT_EQ(run_cmd("mkdir -p " + tree + "/SUB/DEEP/DEEPER " + tree + "/MANY " + tree + "/EMPTYDIR").status, 0);
    // The sizes sit around the sector boundary: 0, 1, 2047, 2048 and 2049 bytes, and some that
    // need several sectors.
    const std::pair<const char*, size_t> files[] = {
        {"A.TXT", 5000},        {"ZERO.DAT", 0},          {"ONE", 1},
        {"lower_case.txt", 2047}, {"SUB/B.BIN", 2048},   {"SUB/DEEP/C", 2049},
        {"SUB/DEEP/DEEPER/D.DAT", 40000},
    };
    for (auto& [name, size] : files) {
        std::vector<uint8_t> d(size);
        // The size is mixed in so that files of different length also tend to start differently.
        for (size_t i = 0; i < size; ++i) d[i] = uint8_t(i * 13 + size);
        spit(tree + "/" + name, d);
    }
    // Ninety records of over 40 bytes each push MANY past one directory sector. The sizes run from
    // 0 to 89.
    for (int i = 0; i < 90; ++i) spit(tree + "/MANY/FILE" + std::to_string(i) + ".DAT", std::string(size_t(i), 'm'));
    std::string iso = at("t.iso"), cue = at("t.cue");
    // Without the Rock Ridge and Joliet extensions, the plain ISO 9660 names are the ones both
    // sides report.
    CmdResult mk = run_cmd("xorriso -report_about SORRY -outdev " + iso + " -rockridge off -joliet off -map " + tree + " /");
    ASSERT_EQ(mk.status, 0) << mk.out;
    // Writes the sheet and, beside it, the t.bin that the sector check at the end reads.
    CmdResult wrap = run_cmd(std::string(MKDISC) + " -o " + cue + " --iso " + iso);
    ASSERT_EQ(wrap.status, 0) << wrap.out;

    CmdResult rep = run_cmd("xorriso -report_about SORRY -indev " + iso + " -find / -type f -exec report_lba");
    ASSERT_EQ(rep.status, 0) << rep.out;
    std::map<std::string, std::pair<uint32_t, uint64_t>> want;
    size_t pos = 0;
    while ((pos = rep.out.find("File data lba:", pos)) != std::string::npos) {
        unsigned lba, blocks;
        unsigned long long size;
        char path[512];
        // The first number is skipped with %*d and not counted, so a full match is 4. The width
        // 511 leaves room for the terminator in path.
        if (sscanf(rep.out.c_str() + pos, "File data lba: %*d , %u , %u , %llu , '%511[^']'", &lba, &blocks, &size, path) == 4)
            want[path] = {lba, size};
        // Steps past this match, or the search would find it for ever.
        ++pos;
    }
    // Seven named files and the ninety in MANY. A report line that failed to parse is caught here
    // rather than shrinking what is expected.
    ASSERT_EQ(want.size(), 7u + 90u) << rep.out;

    OpenDisc d(cue);
    ASSERT_TRUE(d.ok);
    CaptureStdout();
    EXPECT_EQ(cdi_read_volume_descriptor(&d.img), 1);
    EXPECT_EQ(GetCapturedStdout(), "[disc] Volume descriptor @LBA16: type=0x01 std_id=\"CD001\"\n");
    int n;
    auto listed = list(&d.img, &n);
    ASSERT_EQ(n, int(want.size()));
    std::map<std::string, std::pair<uint32_t, uint64_t>> got;
    // Listed paths have no leading slash while xorriso's do.
    for (auto& f : listed) got["/" + std::string(f.path)] = {f.first_sector, f.size};
    EXPECT_EQ(got, want);

    // And the contents come back through the Form-1 reader.
    for (auto& f : listed) {
        // One file is enough here: 40000 bytes are 19 full sectors and 1088 bytes of a twentieth.
        if (std::string(f.path) != "SUB/DEEP/DEEPER/D.DAT") continue;
        std::vector<uint8_t> buf(f.size);
        ASSERT_EQ(cdi_read_file_form1(&d.img, &f, buf.data(), buf.size()), 1);
        EXPECT_EQ(buf, slurp(tree + "/SUB/DEEP/DEEPER/D.DAT"));
    }
    CmdResult check = run_cmd(std::string(PYTHON3) + " " + CHECK_SECTORS + " " + at("t.bin"));
    EXPECT_EQ(check.status, 0) << check.out;
}

// ---- OS-9 modules ---------------------------------------------------------

TEST(Os9Crc, SealedModulesLeaveTheOs9Residue) {
    // An intact OS-9 module's CRC over all its bytes is the constant $800FE3.
    auto m = make_module(100, "x", 1, 1);
    EXPECT_EQ(os9_module_crc24(m.data(), m.size()), 0x800FE3u);
    // With no bytes the CRC stays at its starting value, and a null pointer is fine for length 0.
    EXPECT_EQ(os9_module_crc24(nullptr, 0), 0xFFFFFFu);
    OpenDisc d(FIXTURE_CUE);  // its module was sealed by the disc builder
    CdiOs9Module mods[4];
    ASSERT_EQ(cdi_scan_os9_modules(&d.img, mods, 4), 1);
    EXPECT_EQ(mods[0].crc24, 0x800FE3u);
}

TEST(Os9Scan, FindsTheBuiltModule) {
    OpenDisc d(FIXTURE_CUE);
    ASSERT_TRUE(d.ok);
    CdiOs9Module mods[4];
    ASSERT_EQ(cdi_scan_os9_modules(&d.img, mods, 4), 1);
    EXPECT_STREQ(mods[0].file, "CMDS/hello");
    EXPECT_EQ(mods[0].offset, 0u);
    EXPECT_EQ(mods[0].size, slurp(MODULE_FILE).size());
    EXPECT_STREQ(mods[0].name, "hello");
    EXPECT_EQ(mods[0].type_lang, 0x01);
    EXPECT_EQ(mods[0].attributes, 0x01);
    // The disc has a module and there is no room for it, so the scan refuses, as the file listing
    // does.
    EXPECT_EQ(cdi_scan_os9_modules(&d.img, mods, 0), -1);
}

class Os9ScanFile : public TempDirTest {};

TEST_F(Os9ScanFile, OnlyWellFormedModulesAtEvenOffsetsCount) {
    // The filler never forms the $4AFC sync word, so only the modules placed below can be found.
    std::vector<uint8_t> blob(6000, 0x55);
    // Inside the lambda, at is a byte offset and hides the fixture's path helper.
    auto put = [&](size_t at, const std::vector<uint8_t>& m) { std::copy(m.begin(), m.end(), blob.begin() + long(at)); };
    put(100, make_module(200, "first", 0x11, 0x80));
    put(401, make_module(200, "oddoffset", 1, 1));            // odd offset: not looked at
    // The last argument spoils the header parity, so a sync word alone is not enough to count.
    put(1000, make_module(200, "badparity", 1, 1, false));
    put(1400, make_module(50, "tiny", 1, 1));                 // size must exceed 50
    put(2000, make_module(51, "", 0x21, 0x00));               // smallest; name at $48 lies outside
    put(3000, make_module(300, std::string(80, 'n'), 1, 1));  // name cut at 63 characters
    put(4000, make_module(200, "beyond", 1, 1, true, 16384));  // declares more than the file holds
    spit(at("blob.dat"), blob);
    CmdResult r = run_cmd(std::string(MKDISC) + " -o " + at("m.cue") + " --file " + at("blob.dat") + "=BLOB.DAT");
    ASSERT_EQ(r.status, 0) << r.out;
    OpenDisc d(at("m.cue"));
    CdiOs9Module mods[8];
    int n = cdi_scan_os9_modules(&d.img, mods, 8);
    // Those at 100, 2000 and 3000, reported in ascending order of offset.
    ASSERT_EQ(n, 3);
    EXPECT_EQ(mods[0].offset, 100u);
    EXPECT_STREQ(mods[0].name, "first");
    EXPECT_EQ(mods[0].type_lang, 0x11);
    EXPECT_EQ(mods[0].attributes, 0x80);
    EXPECT_EQ(mods[0].crc24, 0x800FE3u);
    EXPECT_STREQ(mods[0].file, "BLOB.DAT");
    EXPECT_EQ(mods[1].offset, 2000u);
    EXPECT_EQ(mods[1].size, 51u);
    // The name would be at byte 72 of a 51-byte module, so the module still counts but its name is
    // left empty.
    EXPECT_STREQ(mods[1].name, "");
    EXPECT_EQ(mods[2].offset, 3000u);
    EXPECT_EQ(std::string(mods[2].name), std::string(63, 'n'));
}

}  // namespace
