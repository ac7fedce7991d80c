// Identifying a cartridge image: verdicts, texts, headline and report.
#include "launcher/model/launcher_identify.h"
#include "launcher/model/recompui_hash.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Runs lm_identify_rom on small generated images and checks the status, name, message and hash
// texts it leaves in the model. model() gives a fresh model, the tests fill in expected hashes and
// known dumps, and hashes_of() supplies the hash texts to compare with. The statuses are 1
// verified, 2 not verified, 3 wrong ROM, 4 not recognized, 5 archive and 6 unreadable. The model's
// pointers lead to locals of the tests, which must outlive the calls that use them. The last test
// goes through the command-line tool instead.
struct Hashes {
    std::string sha256, sha1, crc32;
    uint8_t sha256_raw[32];
    uint32_t crc;
};

Hashes hashes_of(const uint8_t* d, size_t n) {
    Hashes h;
    uint8_t s1[20];
    recompui_sha256_compute(d, n, h.sha256_raw);
    recompui_sha1_compute(d, n, s1);
    h.crc = recompui_crc32_compute(d, n);
    // Sized for the longest text, 64 digits and a terminator; the shorter SHA-1 and CRC texts
    // reuse it.
    char buf[65];
    // Each call writes two digits and a terminator that the next call overwrites; the last one, at
    // i = 31, ends exactly at buf[64].
    for (int i = 0; i < 32; ++i) snprintf(buf + 2 * i, 3, "%02x", h.sha256_raw[i]);
    h.sha256 = buf;
    recompui_sha1_hex(s1, buf);
    h.sha1 = buf;
    // The CRC text is uppercase and the other two lowercase, because the tests compare them with
    // the model's texts letter by letter.
    snprintf(buf, sizeof buf, "%08X", h.crc);
    h.crc32 = buf;
    return h;
}

Bytes image(size_t n, uint8_t seed) {
    Bytes b(n);
    // Values wrap at 256. The seeds used here give starts such as 1, 8, 15, which match none of
    // the file magics in these tests, so a header appears only where a test writes one.
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(seed + i * 7);
    return b;
}

std::string upper(std::string s) {
    // toupper is undefined for negative values, which a plain char can hold, hence the cast.
    for (char& c : s) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s;
}

// A zeroed model as creation leaves it for a cartridge host.
std::unique_ptr<LauncherModel> model() {
    auto m = std::make_unique<LauncherModel>();
    // Null pointers and zero counts mean "not given", so a test sets only the fields it is about.
    memset(m.get(), 0, sizeof(LauncherModel));
    m->title = "Test Game";
    m->media_noun = "ROM";
    return m;
}

TEST(LauncherIdentify, HeaderSkip) {
    static LauncherSystemProfile three_ds{};
    three_ds.console_id = "3ds";
    // 1536 is 1024 + 512, the remainder that marks a copier header. The 16-byte image is all
    // header, with nothing left to hash after a skip.
    Bytes ines16 = image(16, 1), ines17 = image(17, 1), copier = image(1536, 3);
    for (Bytes* b : {&ines16, &ines17}) {
        (*b)[0] = 0x4E, (*b)[1] = 0x45, (*b)[2] = 0x53, (*b)[3] = 0x1A;
    }
    struct Case {
        const char* what;
        const Bytes* data;
        bool three_ds;
        size_t skipped;
    } cases[] = {
        {"16-byte iNES image, hashed whole", &ines16, false, 0},
        {"17-byte iNES image loses 16", &ines17, false, 16},
        {"512 modulo 1024 loses a copier header", &copier, false, 512},
        {"but not on the 3ds", &copier, true, 0},
        {"iNES on the 3ds", &ines17, true, 0},
    };
    for (const Case& c : cases) {
        auto m = model();
        // A null profile, as in the other rows, leaves header skipping on.
        if (c.three_ds) m->profile = &three_ds;
        lm_identify_rom(m.get(), c.data->data(), c.data->size());
        // The expected hashes cover only what follows the skipped bytes: 1 byte of the 17-byte
        // image, 1024 of the copier image.
        Hashes h = hashes_of(c.data->data() + c.skipped, c.data->size() - c.skipped);
        EXPECT_EQ(m->image_sha256_hex, h.sha256) << c.what;
        EXPECT_EQ(m->image_sha1_hex, h.sha1) << c.what;
        EXPECT_EQ(m->image_crc32_hex, h.crc32) << c.what;
    }
}

TEST(LauncherIdentify, Verdicts) {
    const Bytes rom = image(4096, 9);
    const Hashes h = hashes_of(rom.data(), rom.size());
    // Hashes of just the first 100 bytes: well formed, but not those of the whole image.
    const Hashes other = hashes_of(rom.data(), 100);
    const uint8_t wrong_digest[1][32] = {{1, 2, 3}};
    const char* sha1_list[] = {h.sha1.c_str()};
    const std::string upper_sha1 = upper(h.sha1);
    const char* sha1_upper_list[] = {upper_sha1.c_str()};
    // A pointer to one 32-byte array, so a single raw digest serves as a list with one row.
    const uint8_t(*right_digest)[32] = &h.sha256_raw;

    struct Case {
        const char* what;
        bool crc;
        uint32_t crc_value;
        const uint8_t (*sha256)[32];
        const char* const* sha1;
        // A row holds name, SHA-256, SHA-1, CRC32, supported flag and a note for the user. A null
        // or empty hash is not compared, and all hashes that are given must match.
        std::vector<RecompLauncherCKnownDump> dumps;
        int status;
        // The name of the matching row. A supported match wins over an earlier unsupported one, so
        // "Final" is expected and not "Proto".
        std::string identified;
    };
    // Status 1 needs all given expectations to match, or a supported row to match. Failing that, a
    // matching unsupported row gives 3 if expectations or a supported row exist, and 2 if neither
    // does. An image that matches no row gives 4 when there was something to match and 2 when
    // there was nothing.
    const std::vector<Case> cases = {
        {"CRC only, matching; an unsupported dump matches too", true, h.crc, nullptr, nullptr,
         {{"Beta", nullptr, nullptr, h.crc32.c_str(), 0, nullptr}}, 1, "Beta"},
        {"SHA-256 mismatch, a supported dump matches", false, 0, wrong_digest, nullptr,
         {{"Retail (USA)", h.sha256.c_str(), nullptr, nullptr, 1, nullptr}}, 1, "Retail (USA)"},
        {"a row without hashes never matches", false, 0, wrong_digest, nullptr,
         {{"Anything", nullptr, "", nullptr, 1, nullptr}}, 4, ""},
        {"the second of two matching rows is supported", false, 0, wrong_digest, nullptr,
         {{"Proto", nullptr, h.sha1.c_str(), nullptr, 0, nullptr},
          {"Final", nullptr, upper_sha1.c_str(), h.crc32.c_str(), 1, nullptr}},
         1, "Final"},
        {"no expectations, no supported row: a match is not verified", false, 0, nullptr, nullptr,
         {{"Hack", nullptr, nullptr, h.crc32.c_str(), 0, nullptr}}, 2, "Hack"},
        {"no expectations but a supported row elsewhere: wrong dump", false, 0, nullptr, nullptr,
         {{"Hack", nullptr, nullptr, h.crc32.c_str(), 0, nullptr},
          {"Good", other.sha256.c_str(), nullptr, nullptr, 1, nullptr}},
         3, "Hack"},
        {"expectations given, an unsupported dump matches", true, 1, nullptr, nullptr,
         {{"Hack", nullptr, nullptr, h.crc32.c_str(), 0, nullptr}}, 3, "Hack"},
        {"a partly matching row does not match", true, 1, nullptr, nullptr,
         {{"Mixed", nullptr, h.sha1.c_str(), other.crc32.c_str(), 1, nullptr}}, 4, ""},
        {"SHA-1 expected, any case", false, 0, nullptr, sha1_upper_list, {}, 1, ""},
        {"all given kinds must match", true, 5, nullptr, sha1_list, {}, 4, ""},
        {"all given kinds match", true, h.crc, right_digest, sha1_list, {}, 1, ""},
        {"nothing at all", false, 0, nullptr, nullptr, {}, 2, ""},
    };
    for (const Case& c : cases) {
        auto m = model();
        m->expected_crc32_set = c.crc;
        m->expected_crc32 = c.crc_value;
        m->expected_sha256 = c.sha256;
        // Each list in the table has exactly one entry, so the count follows from the pointer.
        m->expected_sha256_count = c.sha256 ? 1 : 0;
        m->expected_sha1 = c.sha1;
        m->expected_sha1_count = c.sha1 ? 1 : 0;
        // The rows stay owned by the case, which outlives the model. An empty vector may give a
        // null pointer here, paired with a count of 0.
        m->known_dumps = c.dumps.data();
        m->known_dump_count = static_cast<int32_t>(c.dumps.size());
        lm_identify_rom(m.get(), rom.data(), rom.size());
        EXPECT_EQ(m->image_status, c.status) << c.what;
        EXPECT_EQ(m->identified_name, c.identified) << c.what;
        // Only statuses 1 and 2 must leave the message empty; the wording for 3, 4 and 5 is
        // checked in the Texts test.
        if (c.status == 1 || c.status == 2) {
            EXPECT_STREQ(m->image_message, "") << c.what;
        }
    }
}

// Stands in for a host's describer: it records through user how many bytes it was shown, and its
// text then replaces the general explanation in the message.
int describe_as_beta(void* user, const uint8_t*, size_t size, char* text, size_t text_size) {
    *static_cast<size_t*>(user) = size;
    snprintf(text, text_size, "It looks like the 1996 beta.");
    return 1;
}

TEST(LauncherIdentify, Texts) {
    const Bytes rom = image(2048, 4);
    const Hashes h = hashes_of(rom.data(), rom.size());
    // The 30 bytes not listed are zero, so the digest prints as "abcd" followed by 60 zeros.
    const uint8_t digest[1][32] = {{0xAB, 0xCD}};
    // The first row matches the image and is unsupported. The other two form the requirement text,
    // where the row with an empty name appears as "the supported ROM".
    RecompLauncherCKnownDump dumps[] = {
        {"Rev 0", nullptr, nullptr, h.crc32.c_str(), 0, "Rev 0 crashes in level 3."},
        {"Rev 1", nullptr, "0123abcd", nullptr, 1, nullptr},
        {"", nullptr, nullptr, "DEADBEEF", 1, nullptr},
    };
    auto m = model();
    m->expected_sha256 = digest;
    m->expected_sha256_count = 1;
    m->known_dumps = dumps;
    m->known_dump_count = 3;
    m->identify_hint = "See the manual.";
    lm_identify_rom(m.get(), rom.data(), rom.size());
    EXPECT_EQ(m->image_status, 3);
    // The parts come in a fixed order: what the file is, what the game needs, the matched row's
    // note, the hint. With supported rows present, the requirement names those and not the
    // expected SHA-256.
    EXPECT_STREQ(m->image_message,
                 "This is Rev 0. Test Game needs Rev 1 (SHA-1 0123abcd) or the supported ROM (CRC32 DEADBEEF). "
                 "Rev 0 crashes in level 3. See the manual.");

    // No known dump; the host describes the image (after the header skip).
    const Bytes other = image(1536, 8);
    size_t described = 0;
    // With the rows hidden, the requirement falls back to the expected digest.
    m->known_dump_count = 0;
    m->describe_image = describe_as_beta;
    m->image_user = &described;
    // Without a title the text says "This game".
    m->title = nullptr;
    lm_identify_rom(m.get(), other.data(), other.size());
    EXPECT_EQ(m->image_status, 4);
    // The 1536-byte image loses its 512-byte header first, so the describer sees 1024 bytes.
    EXPECT_EQ(described, 1024u);
    EXPECT_EQ(std::string(m->image_message),
              "This file matches no known dump. It looks like the 1996 beta. This game needs the ROM it was built "
              "from (SHA-256 abcd" + std::string(60, '0') + "). See the manual.");
    m->describe_image = nullptr;
    m->identify_hint = nullptr;
    // A zero count turns the SHA-256 expectation off although its pointer is still set, so the
    // requirement names the SHA-1.
    m->expected_sha256_count = 0;
    const char* sha1s[] = {"ffff"};
    m->expected_sha1 = sha1s;
    m->expected_sha1_count = 1;
    lm_identify_rom(m.get(), other.data(), other.size());
    EXPECT_STREQ(m->image_message,
                 "This file matches no known dump: it may be another revision or region, a hack, a translation or "
                 "a bad dump. This game needs the ROM it was built from (SHA-1 ffff).");

    struct Archive {
        Bytes data;
        const char* kind;
    } archives[] = {
        {{'P', 'K', 3, 4, 0, 0}, "ZIP"},
        {{'P', 'K', 7, 8}, "ZIP"},
        {{0x37, 0x7A, 0xBC, 0xAF, 0x27, 0x1C}, "7-Zip"},
        {{0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0}, "RAR"},
        {{0x1F, 0x8B}, "gzip"},
    };
    // The noun is used as given in both places of the archive message, capital letter included.
    m->media_noun = "Cartridge";
    for (const Archive& a : archives) {
        // An expected SHA-1 is still set, yet the result is 5 and not 4: the archive check wins
        // over the hash verdict.
        lm_identify_rom(m.get(), a.data.data(), a.data.size());
        EXPECT_EQ(m->image_status, 5) << a.kind;
        EXPECT_EQ(std::string(m->image_message), std::string("This is a ") + a.kind +
                                                     " archive, not a Cartridge. Extract it first, then select the "
                                                     "Cartridge file that was inside.");
    }
    // Cut magics are no archives.
    for (const Bytes& cut : {Bytes{'P', 'K', 3}, Bytes{0x37, 0x7A, 0xBC, 0xAF, 0x27}, Bytes{0x1F}, Bytes{}}) {
        // The empty image has size 0 and possibly a null data pointer, and still has to give an
        // ordinary verdict.
        lm_identify_rom(m.get(), cut.data(), cut.size());
        EXPECT_EQ(m->image_status, 4) << cut.size();
    }
}

TEST(LauncherIdentify, RequirementTextIsBounded) {
    // Each entry takes 39 characters of name and 17 of " (CRC32 12345678)", so 40 of them need at
    // least 2240, and the text is expected to be cut.
    std::vector<RecompLauncherCKnownDump> dumps(40, {"A rather long dump name (World) (Rev 3)", nullptr, nullptr,
                                                     "12345678", 1, nullptr});
    auto m = model();
    m->known_dumps = dumps.data();
    m->known_dump_count = 40;
    // The 8 extra bytes are a guard: the '#' at index LAUNCHER_REQUIREMENT_TEXT is the first byte
    // the function must not touch.
    char text[LAUNCHER_REQUIREMENT_TEXT + 8];
    memset(text, '#', sizeof text);
    lm_rom_requirement(m.get(), text);
    EXPECT_EQ(strlen(text), LAUNCHER_REQUIREMENT_TEXT - 1u);
    EXPECT_EQ(text[LAUNCHER_REQUIREMENT_TEXT], '#');
    m->known_dump_count = 0;
    m->expected_crc32_set = 1;
    m->expected_crc32 = 0xBEEF;
    lm_rom_requirement(m.get(), text);
    // The CRC is padded to eight digits, so 0xBEEF appears as 0000BEEF.
    EXPECT_STREQ(text, "the ROM it was built from (CRC32 0000BEEF)");
    m->expected_crc32_set = 0;
    lm_rom_requirement(m.get(), text);
    EXPECT_STREQ(text, "");

    char small[8] = "abc";
    // Only four of the seven characters fit after "abc" in 8 bytes. The return value is the length
    // now in the buffer, 7, and not the 10 that the whole text would need.
    EXPECT_EQ(lm_appendf(small, sizeof small, "%s", "defghij"), 7);
    EXPECT_STREQ(small, "abcdefg");
    EXPECT_EQ(lm_appendf(small, sizeof small, "%s", "x"), 7);  // full: the current length
    EXPECT_STREQ(small, "abcdefg");
}

TEST(LauncherIdentify, HeadlinesAndReport) {
    auto m = model();
    char line[64];
    struct Case {
        bool loaded;
        int status;
        const char* headline;
    } cases[] = {
        {false, 0, "No ROM loaded"},     {true, 0, "ROM not recognized"}, {true, 1, "ROM verified"},
        {true, 2, "ROM not verified"},   {true, 3, "Wrong ROM"},          {true, 4, "ROM not recognized"},
        {true, 5, "Archive, not a ROM"}, {true, 6, "ROM unreadable"},
    };
    // The headline depends only on the loaded flag and the status, which are set by hand here; no
    // image is identified. A loaded image with status 0 reads the same as status 4.
    for (const Case& c : cases) {
        m->image_loaded = c.loaded;
        m->image_status = c.status;
        EXPECT_EQ(launcher_model_rom_headline(m.get(), line, sizeof line), static_cast<int>(strlen(c.headline)));
        EXPECT_STREQ(line, c.headline);
    }
    // A null model still clears the line, so the caller does not show the previous headline.
    EXPECT_EQ(launcher_model_rom_headline(nullptr, line, sizeof line), 0);
    EXPECT_STREQ(line, "");

    // 600 modulo 1024 is not 512, so no header is skipped and hashes_of() can take the whole
    // image.
    const Bytes rom = image(600, 1);
    RecompLauncherCKnownDump dump = {"Good Dump", nullptr, nullptr, "00000001", 1, nullptr};
    m->known_dumps = &dump;
    m->known_dump_count = 1;
    // The image comes from memory; the path is set only to appear in the report's "File:" line.
    snprintf(m->image_path, sizeof m->image_path, "/roms/game.sfc");
    m->image_loaded = 1;
    lm_identify_rom(m.get(), rom.data(), rom.size());
    const Hashes h = hashes_of(rom.data(), rom.size());
    char report[2048];
    size_t n = launcher_model_rom_report(m.get(), report, sizeof report);
    const std::string want = "Test Game: ROM not recognized\nFile: /roms/game.sfc\nSHA-256: " + h.sha256 +
                             "\nSHA-1: " + h.sha1 + "\nCRC32: " + h.crc32 +
                             "\nRequired: Good Dump (CRC32 00000001)\n" + m->image_message + "\n";
    EXPECT_EQ(std::string(report), want);
    EXPECT_EQ(n, want.size());
    // Pieces that do not fit are left out whole.
    n = launcher_model_rom_report(m.get(), report, 60);
    // The two lines take 30 + 21 = 51 of the 59 usable characters. The SHA-256 line needs 74 more
    // and is dropped whole, not cut.
    EXPECT_STREQ(report, "Test Game: ROM not recognized\nFile: /roms/game.sfc\n");
    EXPECT_EQ(launcher_model_rom_report(m.get(), nullptr, 10), 0u);
    EXPECT_EQ(launcher_model_rom_report(m.get(), report, 0), 0u);

    EXPECT_EQ(launcher_model_rom_verified(m.get()), 0);
    EXPECT_EQ(launcher_model_rom_has_fingerprint(m.get()), 1);
    // The model still points at dump, so the change counts without identifying again. With no
    // expected hashes set, an unsupported row leaves nothing to verify against.
    dump.supported = 0;
    EXPECT_EQ(launcher_model_rom_has_fingerprint(m.get()), 0);
    EXPECT_EQ(launcher_model_rom_has_fingerprint(nullptr), 0);
    // The verified answer follows the status alone, so setting it by hand is enough.
    m->image_status = 1;
    EXPECT_EQ(launcher_model_rom_verified(m.get()), 1);
    EXPECT_EQ(launcher_model_rom_verified(nullptr), 0);
}

}  // namespace

namespace {

// The arguments pass through a shell, so values with spaces must arrive already quoted. The tool's
// error output is dropped, and only its standard output is returned.
std::string run_tool(const std::string& args) {
    std::string out;
    FILE* p = popen((std::string(LMTOOL " identify ") + args + " 2>/dev/null").c_str(), "r");
    char buf[1024];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

// The tool builds a model from its options, selects the file and reports.
TEST(LauncherIdentify, ThroughTheTool) {
    // mkstemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char path[] = "/tmp/identify-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const std::string body = "cartridge bytes";
    // Four magic bytes and 12 filler bytes make the 16-byte iNES header; the 15 bytes of body are
    // all that should be hashed.
    std::string bytes = std::string("NES\x1a", 4) + std::string(12, 'h') + body;
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fd);
    const Hashes h = hashes_of(reinterpret_cast<const uint8_t*>(body.data()), body.size());
    // The option lists its fields in another order than the struct: name, supported flag, SHA-256,
    // SHA-1, CRC32, note. The matching SHA-1 gives status 1 although Proto is unsupported, and the
    // uppercase digits show that case is ignored.
    std::string out = run_tool("--system 'SUPER NINTENDO' --title Orvane --sha1 " + upper(h.sha1) +
                               " --dump 'Proto,0,,," + h.crc32 + ",Early build.' " + path);
    EXPECT_NE(out.find("\"image_status\":1,"), std::string::npos) << out;
    EXPECT_NE(out.find("\"identified_name\":\"Proto\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"sha1_match\":true"), std::string::npos) << out;
    EXPECT_NE(out.find("\"image_crc32_hex\":\"" + h.crc32 + "\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"headline\":\"ROM verified\""), std::string::npos) << out;
    // CRC32 1 does not match the body, so the unsupported Proto row now makes this a wrong dump
    // with a full message. Without --title the tool's model is called "Unknown Game".
    out = run_tool("--system 'SUPER NINTENDO' --crc32 1 --dump 'Proto,0,,," + h.crc32 + ",Early build.' --hint 'Try again.' " +
                   path);
    EXPECT_NE(out.find("\"image_message\":\"This is Proto. Unknown Game needs the ROM it was built from (CRC32 "
                       "00000001). Early build. Try again.\""),
              std::string::npos)
        << out;
    unlink(path);
}

}  // namespace
