// Install and commit refusals that need the handle between calls: links made
// after the catalog was opened, and a handle whose catalog was never opened.
#include <gtest/gtest.h>
#include <unistd.h>
#include <fstream>
#include "mods/rmod.h"
#include "mods/rmod_commit.h"
#include "mods/rmod_install.h"
#include "mods/rmod_scan.h"

namespace fs = std::filesystem;

namespace {

// Exercises install and commit through a handle that stays alive while the test changes its error
// text or the directories on disk. A handle is created, initialised with a catalog directory, a
// game id and a ROM digest, and destroyed at the end; refusals are read from the return value and
// from rmod_error. The hand-built package names the same game id and digest as the handle, so that
// the link is what gets it refused.
const std::string kSha(64, 'd');

struct TempDir {
    fs::path path;
    TempDir() {
        // mkdtemp writes the chosen name over the X characters, so the template has to be a
        // writable array.
        char t[] = "/tmp/mod_install_XXXXXX";
        path = mkdtemp(t);
    }
    // remove_all deletes a symbolic link itself and does not follow it, so links to other
    // directories, or back to this one, are no trouble.
    ~TempDir() { fs::remove_all(path); }
};

// A stored one-member archive holding manifest.toml (CRC from zlib's table).
void write_archive(const fs::path& path, const std::string& manifest) {
    auto crc32 = [](const std::string& s) {
        uint32_t c = 0xFFFFFFFF;
        for (unsigned char b : s) {
            c ^= b;
            // Works bit by bit: 0u - (c & 1) is all ones when the low bit is set and zero
            // otherwise, which applies the polynomial without a branch.
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
        }
        return ~c;
    };
    std::string out;
    // ZIP numbers are little-endian, low byte first: u16(20) appends 14 00, and u32 sends its low
    // half first.
    auto u16 = [&](uint32_t v) { out.push_back(char(v)), out.push_back(char(v >> 8)); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    const std::string name = "manifest.toml";
    const uint32_t crc = crc32(manifest), size = uint32_t(manifest.size());
    // Local header. The method field is 0 (stored), so the compressed and the plain size are both
    // the manifest's length.
    u32(0x04034b50), u16(20), u16(0), u16(0), u16(0), u16(0), u32(crc), u32(size), u32(size), u16(uint32_t(name.size())),
        u16(0);
    out += name + manifest;
    const uint32_t directory = uint32_t(out.size());
    // The directory entry repeats the checksum, sizes and name. Its last field is the offset of
    // the local header, 0 because the only member starts the file.
    u32(0x02014b50), u16(20), u16(20), u16(0), u16(0), u16(0), u16(0), u32(crc), u32(size), u32(size),
        u16(uint32_t(name.size())), u16(0), u16(0), u16(0), u16(0), u32(0), u32(0);
    out += name;
    // Has to be measured before the end record is appended, since that record is not part of the
    // directory.
    const uint32_t directory_size = uint32_t(out.size()) - directory;
    u32(0x06054b50), u16(0), u16(0), u16(1), u16(1), u32(directory_size), u32(directory), u16(0);
    std::ofstream(path, std::ios::binary) << out;
}

TEST(ModInstall, UnopenedHandleRefusesSilentlyOrWithTheText) {
    TempDir d;
    Runtime* h = rmod_create();
    // A preset text tells the two refusals apart: install leaves it standing, commit replaces it.
    h->last_error = "kept";
    EXPECT_EQ(rmod_install(h, (d.path / "x.rmod").c_str()), 0);
    EXPECT_STREQ(rmod_error(h), "kept");
    EXPECT_EQ(rmod_install(nullptr, "x.rmod"), 0);
    EXPECT_EQ(rmod_commit(h, (d.path / "image").c_str()), 0);
    EXPECT_STREQ(rmod_error(h), "A verified original ROM is required before activating mods.");
    EXPECT_FALSE(fs::exists(d.path / "state.toml"));
    ASSERT_EQ(rmod_initialize(h, d.path.c_str(), "game", kSha.c_str()), 1);
    EXPECT_EQ(rmod_install(h, nullptr), 0);
    EXPECT_EQ(rmod_commit(h, nullptr), 0);
    EXPECT_STREQ(rmod_error(h), "A verified original ROM is required before activating mods.");
    // The byte 0xFF occurs nowhere in valid UTF-8.
    EXPECT_EQ(rmod_install(h, "bad\xFF.rmod"), 0);
    EXPECT_STREQ(rmod_error(h), "path is not valid UTF-8");
    rmod_destroy(h);
}

// "packages" or "packages/ID" replaced by a link after the catalog was opened.
TEST(ModInstall, DestinationLinksMadeAfterOpening) {
    for (const char* which : {"packages", "packages/pkg"}) {
        TempDir d;
        const fs::path root = d.path / "mods", outside = d.path / "outside";
        fs::create_directories(outside);
        write_archive(d.path / "pkg.rmod", "format_version = 1\nid = \"pkg\"\nversion = \"1\"\nname = \"P\"\n"
                                           "[[target]]\ngame_id = \"game\"\nrom_sha256 = \"" + kSha + "\"\n"
                                           "[[feature]]\nid = \"f\"\nname = \"F\"\n");
        Runtime* h = rmod_create();
        ASSERT_EQ(rmod_initialize(h, root.c_str(), "game", kSha.c_str()), 1) << rmod_error(h);
        // The link needs a free name. fs::remove takes away a directory only when it is empty, as
        // packages still is here; packages/pkg does not exist yet.
        if (std::string(which) == "packages") fs::remove(root / "packages");
        fs::create_directory_symlink(outside, root / which);
        EXPECT_EQ(rmod_install(h, (d.path / "pkg.rmod").c_str()), 0) << which;
        EXPECT_STREQ(rmod_error(h), "package destination escapes the catalog") << which;
        // Returning 0 is not enough: nothing may have been written through the link, and no
        // staging directory may remain in the catalog.
        EXPECT_TRUE(fs::is_empty(outside)) << which;
        for (const auto& e : fs::directory_iterator(root))
            EXPECT_NE(e.path().filename().string().rfind(".staging-", 0), 0u) << e.path();
        rmod_destroy(h);
    }
}

TEST(ModCommit, IdentityContentRefusals) {
    TempDir d;
    std::vector<uint8_t> stream;
    std::string error;
    EXPECT_FALSE(RecompMod::identity_content("", stream, &error));
    EXPECT_EQ(error, "Active mod contents are linked, unsupported, unreadable or exceed package limits");
    // The error pointer may be null; the return value alone then reports the refusal.
    EXPECT_FALSE(RecompMod::identity_content("/", stream, nullptr));
    EXPECT_FALSE(RecompMod::identity_content("/dev/null", stream, nullptr));
    fs::create_symlink(d.path, d.path / "self");
    EXPECT_FALSE(RecompMod::identity_content(d.path / "self", stream, nullptr));
    EXPECT_FALSE(RecompMod::identity_content(d.path / "missing", stream, nullptr));
    std::ofstream(d.path / "f") << "x";
    // Makes the size below count this call's output alone, whatever the refused calls left in the
    // stream.
    stream.clear();
    ASSERT_TRUE(RecompMod::identity_content(d.path / "f", stream, nullptr));
    // 84 bytes for a one-byte file: 4 for the word, 64 for the digest in hex, and eight more for
    // each of the two.
    EXPECT_EQ(stream.size(), 8u + 4 + 8 + 64);  // "file" and the digest
}

}  // namespace
