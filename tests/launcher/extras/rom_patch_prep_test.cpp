// The ROM patch prepared into a cached copy, and the MSU-1 patch.
#include "launcher/model/launcher_extras.h"
#include "launcher/model/launcher_rom_select.h"
#include "launcher/model/recompui_hash.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>

#include <memory>
#include <set>
#include <string>

namespace {

std::string sha1_of(const std::string& s) {
    uint8_t d[20];
    char hex[41];
    recompui_sha1_compute(s.data(), s.size(), d);
    recompui_sha1_hex(d, hex);
    return hex;
}

// An IPS patch writing `data` at `offset`.
std::string ips(uint32_t offset, const std::string& data) {
    std::string p = "PATCH";
    p += static_cast<char>(offset >> 16);
    p += static_cast<char>(offset >> 8);
    p += static_cast<char>(offset);
    p += static_cast<char>(data.size() >> 8);
    p += static_cast<char>(data.size());
    return p + data + "EOF";
}

std::set<std::string> files_in(const std::string& folder) {
    std::set<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') names.insert(e->d_name);
        closedir(d);
    }
    return names;
}

LauncherSystemProfile snes_profile() {
    LauncherSystemProfile p{};
    p.console_id = "snes";
    return p;
}

class RomPatchPrep : public ::testing::Test {
protected:
    void SetUp() override {
        m = std::make_unique<LauncherModel>();
        memset(m.get(), 0, sizeof(LauncherModel));
        m->profile = &profile;
        m->rom_patch_offered = 1;
        cache = dir.file("cache");
        mkdir(cache.c_str(), 0755);
        m->rom_patch_cache_dir = cache.c_str();
        image_path = dir.write("Game.sfc", image);
    }
    // Selects the image, verified (its CRC-32 expected) or not.
    void select(bool verified) {
        m->expected_crc32_set = 1;
        m->expected_crc32 = recompui_crc32_compute(image.data(), image.size()) ^ (verified ? 0 : 1);
        launcher_model_set_rom(m.get(), image_path.c_str());
    }
    LauncherSystemProfile profile = snes_profile();
    ScratchDir dir;
    std::string cache, image_path;
    const std::string image = std::string(4096, 'R');
    std::unique_ptr<LauncherModel> m;
};

TEST_F(RomPatchPrep, SetClearToggle) {
    launcher_model_toggle_rom_patch(m.get());
    EXPECT_STREQ(m->rom_patch_message, "Select a patch file first.");
    EXPECT_EQ(m->settings.rom_patch_enabled, 0);
    launcher_model_set_rom_patch(m.get(), "/p/fix.ips");
    EXPECT_EQ(m->settings.rom_patch_enabled, 1);
    EXPECT_STREQ(m->rom_patch_message, "");
    launcher_model_set_rom_patch(m.get(), std::string(512, 'l').c_str());  // refused whole
    EXPECT_STREQ(m->settings.rom_patch_path, "/p/fix.ips");
    snprintf(m->settings.rom_patch_prepared_path, sizeof m->settings.rom_patch_prepared_path, "/c/x.sfc");
    launcher_model_toggle_rom_patch(m.get());
    EXPECT_EQ(m->settings.rom_patch_enabled, 0);
    EXPECT_STREQ(m->settings.rom_patch_prepared_path, "");
    launcher_model_clear_rom_patch(m.get());
    EXPECT_STREQ(m->settings.rom_patch_path, "");
    m->rom_patch_offered = 0;
    launcher_model_set_rom_patch(m.get(), "/p/fix.ips");
    EXPECT_STREQ(m->settings.rom_patch_path, "");
}

TEST_F(RomPatchPrep, PrepareWritesTheCacheByBothDigests) {
    select(true);
    // No patch on: the plain image starts.
    EXPECT_EQ(launcher_model_prepare_rom_patch(m.get()), 1);
    EXPECT_STREQ(m->settings.rom_patch_source, image_path.c_str());
    EXPECT_STREQ(launcher_model_effective_rom_path(m.get()), image_path.c_str());

    const std::string patch1 = ips(16, "HELLO"), patch2 = ips(32, "WORLD");
    const std::string p1 = dir.write("one.ips", patch1), p2 = dir.write("two.ips", patch2);
    launcher_model_set_rom_patch(m.get(), p1.c_str());
    ASSERT_EQ(launcher_model_prepare_rom_patch(m.get()), 1) << m->rom_patch_message;
    std::string patched = image;
    patched.replace(16, 5, "HELLO");
    const std::string cached = cache + "/" + sha1_of(image) + "-" + sha1_of(patch1) + ".sfc";
    EXPECT_EQ(read_file(cached), patched);
    EXPECT_STREQ(launcher_model_effective_rom_path(m.get()), cached.c_str());
    EXPECT_EQ(m->settings.rom_patch_prepared_sha1, sha1_of(patched));
    EXPECT_EQ(m->rom_patch_sha1, sha1_of(patched));
    char crc[9];
    snprintf(crc, sizeof crc, "%08x", recompui_crc32_compute(patched.data(), patched.size()));
    EXPECT_STREQ(m->rom_patch_crc, crc);
    EXPECT_STREQ(m->rom_patch_message, "Patch prepared and checksum-verified.");

    // Another patch of the same image: another cache file.
    launcher_model_set_rom_patch(m.get(), p2.c_str());
    ASSERT_EQ(launcher_model_prepare_rom_patch(m.get()), 1);
    EXPECT_EQ(files_in(cache).size(), 2u);

    // The expected release: the upper-case digest passes, another is refused.
    std::string twice = image;
    twice.replace(32, 5, "WORLD");
    std::string upper = sha1_of(twice);
    for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    m->rom_patch_expected_sha1 = upper.c_str();
    EXPECT_EQ(launcher_model_prepare_rom_patch(m.get()), 1);
    m->rom_patch_expected_sha1 = "0000000000000000000000000000000000000000";
    EXPECT_EQ(launcher_model_prepare_rom_patch(m.get()), 0);
    EXPECT_STREQ(m->rom_patch_message, "This executable was built for a different patch release.");
}

TEST_F(RomPatchPrep, PrepareRefusals) {
    const std::string p = dir.write("fix.ips", ips(0, "X"));
    launcher_model_set_rom_patch(m.get(), p.c_str());
    select(false);
    EXPECT_EQ(launcher_model_prepare_rom_patch(m.get()), 0);
    EXPECT_STREQ(m->rom_patch_message, "The source ROM must verify before applying a patch.");
    EXPECT_TRUE(files_in(cache).empty());

    select(true);
    struct Case {
        const char* what;
        std::string patch_path, cache_dir;
        const char* message;
    } cases[] = {
        {"patch missing", dir.file("gone.ips"), cache, "Could not read the source ROM or patch file."},
        {"patch rejected", dir.write("bad.ips", "PATCH\x00\x00"), cache,
         "Patch rejected: wrong source, invalid data, or checksum failure."},
        {"no cache folder", p, "", "Patch file or cache directory is unavailable."},
        {"a file in place of the cache folder", p, dir.write("blocked", "file"),
         "Could not write the patched-ROM cache."},
        {"a missing cache folder", p, dir.file("no/such"), "Could not write the patched-ROM cache."},
        {"a cache path of 512 bytes", p, "/" + std::string(428, 'c'), "The patched-ROM cache path is too long."},
    };
    for (const Case& c : cases) {
        snprintf(m->settings.rom_patch_path, sizeof m->settings.rom_patch_path, "%s", c.patch_path.c_str());
        m->settings.rom_patch_enabled = 1;
        m->rom_patch_cache_dir = c.cache_dir.c_str();
        EXPECT_EQ(launcher_model_prepare_rom_patch(m.get()), 0) << c.what;
        EXPECT_STREQ(m->rom_patch_message, c.message) << c.what;
    }
    EXPECT_EQ(read_file(dir.file("blocked")), "file");
    EXPECT_TRUE(files_in(cache).empty());
    EXPECT_EQ(files_in(dir.path()).count("blocked.tmp"), 0u);
}

TEST_F(RomPatchPrep, CacheExtensions) {
    struct Case {
        const char* name;
        const char* ext;
    } cases[] = {{"game", ".rom"}, {"dir.v2/game", ".rom"}, {"game.smc", ".smc"},
                 {"game.abcdefghijk", ".abcdefghijk"}, {"game.abcdefghijkl", ".rom"}};
    const std::string p = dir.write("fix.ips", ips(0, "X"));
    mkdir(dir.file("dir.v2").c_str(), 0755);
    for (const Case& c : cases) {
        const std::string path = dir.write(c.name, image);
        image_path = path;
        select(true);
        launcher_model_set_rom_patch(m.get(), p.c_str());
        ASSERT_EQ(launcher_model_prepare_rom_patch(m.get()), 1) << c.name;
        const std::string prepared = m->settings.rom_patch_prepared_path;
        EXPECT_EQ(prepared.substr(prepared.size() - strlen(c.ext)), c.ext) << c.name;
    }
}

TEST_F(RomPatchPrep, Msu1PatchBesideTheImage) {
    const std::string patch = dir.write("msu1.ips", ips(100, "MSU1"));
    m->msu1_offered = 1;
    m->msu1_patch_path = patch.c_str();
    const std::string older = dir.write("Game.msu1.sfc", std::string(9000, 'o'));
    select(false);
    EXPECT_EQ(m->msu1_patch_offer, 0);  // only for the verified image
    select(true);
    EXPECT_EQ(m->msu1_patch_offer, 1);
    const auto before = files_in(dir.path());
    ASSERT_EQ(launcher_model_apply_msu1_patch(m.get()), 1);
    std::string want = image;
    want.replace(100, 4, "MSU1");
    EXPECT_EQ(read_file(older), want);
    EXPECT_EQ(files_in(dir.path()), before);
    EXPECT_EQ(m->msu1_patch_done, 1);
    EXPECT_EQ(m->msu1_patch_offer, 0);
    EXPECT_STREQ(m->image_path, older.c_str());
    EXPECT_EQ(launcher_model_apply_msu1_patch(m.get()), 0);  // the offer is closed

    m->msu1_patch_done = 0;
    image_path = dir.file("Game.sfc");
    select(true);
    launcher_model_skip_msu1_patch(m.get());
    EXPECT_EQ(m->msu1_patch_offer, 0);
    EXPECT_EQ(m->msu1_patch_done, 1);
}

}  // namespace
