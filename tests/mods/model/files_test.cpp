// Containment through links, UTF-8 paths, and file digests against sha256sum.
#include <gtest/gtest.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include "mods/rmod_files.h"

using namespace RecompMod;
namespace fs = std::filesystem;

namespace {

// Exercises three helpers that report trouble in different ways: inside answers with a bool,
// utf8_path throws, and sha256_file returns false and fills an error text. Containment and digests
// are tried on real files, links and a fifo in a temporary directory that lives as long as its
// TempDir object. Expected digests come from running the sha256sum program, which therefore has to
// be on the PATH.
struct TempDir {
    fs::path path;
    TempDir() {
        char t[] = "/tmp/mod_files_XXXXXX";
        path = mkdtemp(t);
    }
    ~TempDir() { fs::remove_all(path); }
};

TEST(ModFiles, Inside) {
    TempDir d;
    const fs::path root = d.path / "root";
    fs::create_directories(root / "a");
    fs::create_directories(d.path / "outside");
    fs::create_directory_symlink(d.path / "outside", root / "link");
    // Containment is strict: the root is not inside itself, not even when spelled as root/a/..
    EXPECT_FALSE(inside(root, root));
    EXPECT_FALSE(inside(root, root / "a" / ".."));
    EXPECT_FALSE(inside(root, root / ".." / "x"));
    EXPECT_FALSE(inside(root, root / "link"));
    // The link is resolved first, so a name that does not exist yet is still judged by where the
    // link leads.
    EXPECT_FALSE(inside(root, root / "link" / "new"));
    // A missing root contains nothing, while missing names under an existing root are accepted, as
    // not/made/yet shows.
    EXPECT_FALSE(inside(d.path / "missing", d.path / "missing" / "x"));
    EXPECT_TRUE(inside(root, root / "a"));
    EXPECT_TRUE(inside(root, root / "not" / "made" / "yet"));
    EXPECT_TRUE(inside(root / "." , root / "a" / "." / "b"));
}

TEST(ModFiles, Utf8Paths) {
    // One to four bytes per character, up to the last code point U+10FFFF (F4 8F BF BF). EF BF BF
    // is U+FFFF, a noncharacter that is still validly encoded.
    for (const char* ok : {"plain", "caf\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF", "\xEF\xBF\xBF"})
        EXPECT_EQ(utf8_path(ok).string(), ok);
    // The last entry needs its explicit length: a plain literal would stop at the NUL and give the
    // acceptable text "a".
    const std::string bad[] = {
        "\xC0\xAF",          // overlong '/'
        "\xE0\x80\xAF",      // overlong, three bytes
        "\xF0\x80\x80\xAF",  // overlong, four bytes
        "\xED\xA0\x80",      // surrogate
        "\xF4\x90\x80\x80",  // above U+10FFFF
        "\xF8\x88\x80\x80\x80",
        "\xC3",              // cut
        "\xE2\x82",
        "\x80",
        "a\xC3(",
        std::string("a\0b", 3),
    };
    for (const auto& text : bad) {
        try {
            utf8_path(text);
            ADD_FAILURE() << "accepted";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "path is not valid UTF-8");
        }
    }
}

std::string sha256sum(const fs::path& file) {
    std::string out;
    if (FILE* p = popen(("sha256sum '" + file.string() + "'").c_str(), "r")) {
        char buf[128];
        // The tool prints 64 hex digits before the file name. If nothing can be read, out stays
        // empty and the comparison fails.
        if (fgets(buf, sizeof buf, p)) out.assign(buf, 64);
        pclose(p);
    }
    return out;
}

TEST(ModFiles, Sha256FileAgreesWithSha256sum) {
    TempDir d;
    for (size_t n : {0ul, 65535ul, 65536ul, 65537ul, 300000ul}) {
        const fs::path f = d.path / ("f" + std::to_string(n));
        std::string bytes(n, '\0');
        // As 131 is odd, i * 131 repeats every 256 bytes; adding i >> 9 shifts the pattern by one
        // every 512 bytes, so neighbouring blocks of 64 KiB differ and swapping them would change
        // the digest.
        for (size_t i = 0; i < n; ++i) bytes[i] = char(i * 131 + (i >> 9));
        std::ofstream(f, std::ios::binary) << bytes;
        std::string hex;
        ASSERT_TRUE(sha256_file(f, hex, nullptr));
        EXPECT_EQ(hex, sha256sum(f)) << n;
    }
    const fs::path fifo = d.path / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A plain open of the fifo would wait for a writer and /dev/zero has no end, so the loop
    // finishes only if both are turned down early.
    for (const fs::path& p : {d.path / "missing", d.path, fifo, fs::path("/dev/zero")}) {
        std::string hex = "unchanged", error;
        EXPECT_FALSE(sha256_file(p, hex, &error)) << p;
        EXPECT_EQ(error, "Cannot read original image or resource");
        EXPECT_EQ(hex, "unchanged");
    }
}

}  // namespace
