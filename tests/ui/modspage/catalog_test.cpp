// The Mods page against the real mod catalog: packages built by python's
// zipfile, installed, switched and committed through the catalog provider,
// and "state.toml" read back by tomllib.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "launcher/model/launcher_model_init.h"
#include "launcher/ui/launcher_mod_features.h"
#include "launcher/ui/launcher_mods_page.h"
#include "launcher/ui/ui_shared.h"
#include "tests/support/catalog_mod_provider.h"
#include "tests/support/launcher_hosts.h"
#include "tests/ui/imgui_headless.h"
#include "tests/ui/modopts/modopts_fixture.h"

namespace fs = std::filesystem;

namespace {

// Drives the Mods page and the catalog provider against real files in a temporary folder. The
// fixture writes a small disc image, hashes it and opens a provider for that hash, while a Python
// script builds the packages and reads the saved state. Tests install a package through the page's
// functions, change features or options, and commit with an image path. Changes stay pending in
// the provider until a commit writes them, so the checks on the state file depend on that order.
const char kGame[] = "cdi.orvane-pellin";

// Returns what the shell command wrote to its standard output. A command that can't be started
// gives an empty string and the exit status is dropped, so callers have to judge by the text or
// the files.
std::string run(const std::string& cmd) {
    std::string out;
    FILE* f = popen(cmd.c_str(), "r");
    if (!f) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    pclose(f);
    return out;
}

// Reads the bytes unchanged for exact comparison. A missing file also gives an empty string.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Owns the temporary folder, the disc image, the provider and the model for one test. The host
// record points into the provider, so the two have to be replaced together, which open() does.
struct Catalog {
    fs::path dir;
    std::string cue, bin, sha;
    RecompLauncherCHost host;
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    LauncherTheme th;
    std::unique_ptr<CatalogModProvider> cat;
    Catalog() {
        char t[] = "/tmp/mods_page_XXXXXX";
        dir = mkdtemp(t);
        bin = (dir / "disc.bin").string();
        cue = (dir / "disc.cue").string();
        // 4704 bytes are two sectors of 2352, the sector size named in the cue sheet below.
        std::ofstream(bin, std::ios::binary) << std::string(4704, '\x5a');
        std::ofstream(cue) << "FILE \"disc.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n";
        // The image must be written and closed by now, because its hash is the target for the
        // packages and the provider.
        sha = catalog_file_sha256(bin);
        launcher_test_host_psx(&host, nullptr);
        open();
        launcher_theme_for_game(&th, "psx");
        g_th = &th;
    }
    ~Catalog() {
        // The global pointer refers to a member of this object and must not outlive it.
        g_th = nullptr;
        fs::remove_all(dir);
    }
    // Also called again by a test to imitate a restart: the new provider knows just what was saved
    // in the same folder.
    void open() {
        cat = std::make_unique<CatalogModProvider>((dir / "mods").string(), kGame, sha);
        // Assigning cat destroyed any former provider, so the host's pointer has to be renewed
        // before the model is initialised with it.
        host.mod_provider = &cat->provider;
        launcher_model_init(m.get(), nullptr, &host, nullptr);
        m->image_loaded = 1; // a checked disc: the Mods page may open
        // The image fields are set after the initialisation so that it can't overwrite them.
        snprintf(m->image_path, sizeof m->image_path, "%s", cue.c_str());
        m->disc_check.status = 1;
    }
    std::string pack(const char* id, const char* version, const char* extra = "") {
        // The file name is id-version.rmod, and building the same id and version again writes to
        // the same path. The arguments go to the shell unquoted, so they must not hold spaces. The
        // path is returned whether or not the script succeeded.
        const std::string out = (dir / (std::string(id) + "-" + version + ".rmod")).string();
        run(std::string(MODS_PYTHON) + " " + MODS_PACK_PY + " pack " + out + " " + id + " " + version + " " + sha +
            " " + extra);
        return out;
    }
    std::string state() {
        return run(std::string(MODS_PYTHON) + " " + MODS_PACK_PY + " state " + (dir / "mods" / "state.toml").string());
    }
    const RecompLauncherCModProvider& p() { return cat->provider; }
};

RecompLauncherCModFeature feature_at(const RecompLauncherCModProvider& p, int i) {
    // Cleared so that a failed read returns empty fields; the check below is non-fatal because a
    // function that returns a value can't use ASSERT.
    RecompLauncherCModFeature f;
    memset(&f, 0, sizeof f);
    EXPECT_EQ(1, p.feature_get(p.user, i, &f));
    return f;
}

} // namespace

TEST(ModCatalog, InstallListsTheFeatureWithItsOrigin) {
    Catalog c;
    EXPECT_EQ(1, mod_install_path(c.m.get(), c.pack("hud.pack", "1.2.0").c_str()));
    EXPECT_STREQ("Package installed. Changes apply when you press PLAY.", c.m->mod_message);
    EXPECT_TRUE(fs::is_directory(c.dir / "mods" / "packages" / "hud.pack" / "1.2.0"));
    // This one is fatal, since the lines below read the feature at index 0.
    ASSERT_EQ(1, c.p().feature_count(c.p().user));
    const RecompLauncherCModFeature f = feature_at(c.p(), 0);
    EXPECT_STREQ("HUD", f.name);
    EXPECT_STREQ("Video", f.group);
    EXPECT_STREQ("1.2.0", f.version);
    EXPECT_EQ(1, f.option_count);
    ImguiHeadless gui;
    const std::string text = in_window(gui, [&] { draw_mods(c.m.get(), c.th); }, 1000.0f);
    // The feature row names the package it came from, by display name and version and not by id.
    EXPECT_NE(std::string::npos, text.find("From HUD Pack 1.2.0"));
    EXPECT_NE(std::string::npos, text.find("Install .rmod"));
    EXPECT_TRUE(gui.stacks_empty());
}

TEST(ModCatalog, BadPackagesLeaveNothingHalfInstalled) {
    Catalog c;
    ASSERT_EQ(1, mod_install_path(c.m.get(), c.pack("hud.pack", "1.0.0").c_str()));
    // The sorted listing covers names under the mods folder, so a leftover temporary or
    // half-unpacked folder would show as a difference.
    const std::string before = run("find " + (c.dir / "mods").string() + " | sort");
    // Same id and version as the first install, so it is refused as a duplicate and not written
    // over.
    EXPECT_EQ(0, mod_install_path(c.m.get(), c.pack("hud.pack", "1.0.0").c_str()));
    EXPECT_NE(std::string::npos, std::string(c.m->mod_message).find("already installed")) << c.m->mod_message;
    EXPECT_EQ(0, mod_install_path(c.m.get(), c.pack("junk", "1.0.0", "--bad").c_str()));
    EXPECT_STRNE("", c.m->mod_message);
    EXPECT_EQ(before, run("find " + (c.dir / "mods").string() + " | sort"));
}

TEST(ModCatalog, EnableOptionCommitAndReopen) {
    Catalog c;
    ASSERT_EQ(1, mod_install_path(c.m.get(), c.pack("hud.pack", "1.0.0").c_str()));
    const RecompLauncherCModFeature f = feature_at(c.p(), 0);
    // Enabling goes through the page's function, while the option below is set straight on the
    // provider; both end up in the same pending state.
    ASSERT_EQ(1, change_mod_feature(c.m.get(), f, true)) << c.m->mod_message;
    RecompLauncherCModOption o;
    memset(&o, 0, sizeof o);
    ASSERT_EQ(1, c.p().option_get(c.p().user, f.package_id, &f, 0, &o));
    EXPECT_EQ(2u, o.kind);
    // The value before the change, so the "7" found in the state later must come from set_option.
    EXPECT_STREQ("3", o.value_text);
    ASSERT_EQ(1, c.p().set_option(c.p().user, f.package_id, &f, &o, "7"));
    EXPECT_FALSE(fs::exists(c.dir / "mods" / "state.toml")); // changes apply on Play
    // The provider was opened with the hash of disc.bin, yet it accepts the cue sheet here, so the
    // check applies to the image the sheet names.
    ASSERT_EQ(1, c.p().commit(c.p().user, c.cue.c_str())) << c.p().last_error(c.p().user);
    const std::string state = c.state();
    // One exact text covers the package, the feature, its switch and the value, which is saved as
    // a string and not as a number.
    EXPECT_NE(std::string::npos, state.find("\"feature\": [{\"package_id\": \"hud.pack\", \"id\": \"hud\", "
                                            "\"enabled\": true, \"values\": {\"size\": \"7\"}}]"))
        << state;
    c.open(); // a second provider on the same folder
    // The enabled switch can come just from the saved file, as the first provider is gone.
    EXPECT_EQ(1, feature_at(c.p(), 0).enabled);
}

TEST(ModCatalog, WrongImageIsRefusedAndStateStays) {
    Catalog c;
    ASSERT_EQ(1, mod_install_path(c.m.get(), c.pack("hud.pack", "1.0.0").c_str()));
    // The first commit creates the state file, so there is something to compare after the refusal.
    ASSERT_EQ(1, c.p().commit(c.p().user, c.cue.c_str()));
    const std::string before = slurp(c.dir / "mods" / "state.toml");
    // A pending change is needed here; without it a wrongly written file could equal the old one
    // and the test would still pass.
    ASSERT_EQ(1, change_mod_feature(c.m.get(), feature_at(c.p(), 0), true));
    std::ofstream(c.dir / "other.bin", std::ios::binary) << "other";
    EXPECT_EQ(0, c.p().commit(c.p().user, (c.dir / "other.bin").c_str()));
    EXPECT_STREQ("The selected ROM does not match this mod catalog target.", c.p().last_error(c.p().user));
    EXPECT_EQ(before, slurp(c.dir / "mods" / "state.toml"));
}

TEST(ModCatalog, NoFolderCreatesNothingAndABadFolderIsOneProblem) {
    Catalog c;
    const fs::path here = fs::current_path();
    const fs::path empty = c.dir / "empty";
    fs::create_directories(empty);
    // Working inside an empty folder exposes anything created through a relative path. No fatal
    // check stands before the way back, because an early return would leave later tests in the
    // wrong folder.
    fs::current_path(empty);
    {
        // The block destroys the provider before the folder is examined, so files written on its
        // way out would be noticed too.
        CatalogModProvider none("", kGame, c.sha);
        EXPECT_EQ(0, none.provider.feature_count(none.provider.user));
        // With no catalog folder a commit has nothing to save and still reports success.
        EXPECT_EQ(1, none.provider.commit(none.provider.user, c.cue.c_str()));
    }
    fs::current_path(here);
    EXPECT_TRUE(fs::is_empty(empty));

    std::ofstream(c.dir / "file") << "x";
    // A plain file stands where the folder should be. It must be reported as one failure with the
    // path as its subject, and not pass as an empty catalog.
    CatalogModProvider bad((c.dir / "file").string(), kGame, c.sha);
    ASSERT_EQ(1, bad.provider.catalog_failure_count(bad.provider.user));
    RecompLauncherCModDiagnostic d;
    memset(&d, 0, sizeof d);
    ASSERT_EQ(1, bad.provider.catalog_failure_get(bad.provider.user, 0, &d));
    EXPECT_STREQ((c.dir / "file").c_str(), d.subject);
    EXPECT_STRNE("", d.message);
}
