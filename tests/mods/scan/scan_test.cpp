// Opening a catalog through the flat interface: what survives a reopening,
// the default root, the active runtime on refusals, and the selection
// operations' argument refusals.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <fstream>
#include "mods/rmod.h"
#include "mods/rmod_plugins.h"
#include "mods/rmod_scan.h"
#include "mods/rmod_selection.h"

namespace fs = std::filesystem;

namespace {

// Sixty-four lowercase hex digits, the length of a SHA-256 written as text. No image with this
// digest is needed: the manifest below just repeats the string.
const std::string kSha(64, 'e');

struct TempDir {
    fs::path path;
    TempDir() {
        // mkdtemp overwrites the six X's in place, so the template has to be a writable array and
        // not a pointer to a literal.
        char t[] = "/tmp/mod_scan_XXXXXX";
        path = mkdtemp(t);
    }
    ~TempDir() { fs::remove_all(path); }
};

// The reset callback takes no argument, so its count has to live in a global.
int g_resets;
void count_reset() { ++g_resets; }
void entry() {}

TEST(ModOpen, ReopeningKeepsPluginsAndRunsResets) {
    TempDir d;
    Runtime* h = rmod_create();
    ASSERT_EQ(rmod_register_plugin(h, "kept", "", entry), 1);
    // The registration call takes no handle, so it runs inside run_guarded, which is given h; the
    // check on h->reset_callbacks below shows that the callback landed there.
    ASSERT_EQ(RecompMod::run_guarded(h, [](Runtime&) { return internal_mod_register_reset_callback(count_reset); }), 1);
    g_resets = 0;
    const std::string root = (d.path / "mods").string();
    for (int i = 1; i <= 2; ++i) {
        // Stale values are planted before each opening. Without them the checks below would also
        // pass on an opening that never touched these fields.
        h->committed = true;
        h->identity[0] = 9;
        h->last_error = "old";
        ASSERT_EQ(rmod_initialize(h, root.c_str(), "game", kSha.c_str()), 1) << rmod_error(h);
        EXPECT_EQ(g_resets, i);
        EXPECT_TRUE(h->initialized);
        EXPECT_FALSE(h->committed);
        EXPECT_EQ(h->identity[0], 0);
        EXPECT_STREQ(rmod_error(h), "");
        EXPECT_EQ(h->plugins.count("kept"), 1u);
        // Still one entry after the second pass: reopening neither drops the callback nor adds it
        // again.
        EXPECT_EQ(h->reset_callbacks.size(), 1u);
        EXPECT_EQ(h->root, fs::path(root));
    }
    // A refused opening also starts afresh, with initialized false.
    EXPECT_EQ(rmod_initialize(h, root.c_str(), "", kSha.c_str()), 0);
    EXPECT_STREQ(rmod_error(h), "Invalid mod target identity");
    EXPECT_FALSE(h->initialized);
    // Two successful openings plus the refused one: the callbacks run even when the identity is
    // turned down.
    EXPECT_EQ(g_resets, 3);
    rmod_destroy(h);
}

// What a killed install or commit left goes at the next opening: staging
// folders and "state.toml.tmp" that nobody holds locked. A held one (an
// install or commit still running) and other names stay.
TEST(ModOpen, OpeningRemovesWhatKilledStoresLeft) {
    TempDir d;
    const fs::path root = d.path / "mods";
    fs::create_directories(root / ".staging-123" / "sub");
    std::ofstream(root / ".staging-123" / "sub" / "half.bin") << "half";
    fs::create_directories(root / ".staging-456");
    std::ofstream(root / "state.toml.tmp") << "format_version = 1\n[[pack";
    // Two near misses that must survive: a folder whose suffix is not all digits, and a regular
    // file whose name does fit the pattern.
    fs::create_directories(root / ".staging-x1");
    std::ofstream(root / ".staging-789") << "a file";
    // An flock lock belongs to the open file description, so a separate open of the folder
    // conflicts with it even within one process. That lets the test play the running install
    // itself. A folder can only be opened for reading.
    const int held = open((root / ".staging-456").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);

    Runtime* h = rmod_create();
    ASSERT_EQ(rmod_initialize(h, root.c_str(), "game", kSha.c_str()), 1) << rmod_error(h);
    EXPECT_FALSE(fs::exists(root / ".staging-123"));
    EXPECT_FALSE(fs::exists(root / "state.toml.tmp"));
    EXPECT_TRUE(fs::exists(root / ".staging-456"));
    EXPECT_TRUE(fs::exists(root / ".staging-x1"));
    EXPECT_TRUE(fs::exists(root / ".staging-789"));
    // Closing the only descriptor drops the lock, so the same folder that was just spared is
    // removed by the next opening.
    close(held);
    ASSERT_EQ(rmod_initialize(h, root.c_str(), "game", kSha.c_str()), 1) << rmod_error(h);
    EXPECT_FALSE(fs::exists(root / ".staging-456"));
    rmod_destroy(h);
}

TEST(ModOpen, NullRootIsModsInTheCurrentFolder) {
    TempDir d;
    // The current folder belongs to the whole process. The checks up to its restoration are
    // EXPECTs, because a failing ASSERT would return early and leave later tests in a folder that
    // TempDir has deleted.
    const fs::path before = fs::current_path();
    fs::current_path(d.path);
    Runtime* h = rmod_create();
    EXPECT_EQ(rmod_initialize(h, nullptr, "game", kSha.c_str()), 1) << rmod_error(h);
    EXPECT_TRUE(fs::is_directory(d.path / "mods" / "packages"));
    // A null game gets the same text as the empty one in the reopening test.
    EXPECT_EQ(rmod_initialize(h, nullptr, nullptr, kSha.c_str()), 0);
    EXPECT_STREQ(rmod_error(h), "Invalid mod target identity");
    EXPECT_EQ(rmod_initialize(h, nullptr, "game", nullptr), 0);
    EXPECT_EQ(rmod_initialize(nullptr, nullptr, "game", kSha.c_str()), 0);
    fs::current_path(before);
    rmod_destroy(h);
}

TEST(ModOpen, ActiveRuntimeRestoredAfterRefusedAndThrownThrough) {
    TempDir d;
    Runtime* h = rmod_create();
    Runtime* outer = rmod_create();
    // A non-null runtime other than h tells restoring the previous value apart from merely
    // clearing it, or from leaving h active.
    RecompMod::active_runtime = outer;
    EXPECT_EQ(rmod_initialize(h, (d.path / "m").c_str(), "game", "ABC"), 0);
    EXPECT_EQ(RecompMod::active_runtime, outer);
    // The byte 0xFF never occurs in UTF-8. This refusal leaves by an exception, so the restoring
    // has to work on that path as well as on an ordinary return.
    EXPECT_EQ(rmod_initialize(h, "bad\xFF", "game", kSha.c_str()), 0);  // the conversion throws
    EXPECT_STREQ(rmod_error(h), "path is not valid UTF-8");
    EXPECT_EQ(RecompMod::active_runtime, outer);
    // Outside the flat interface the opening needs an active runtime.
    RecompMod::active_runtime = nullptr;
    // Called directly, the opening lets its exception reach the caller instead of turning it into
    // 0 and an error text.
    EXPECT_THROW(RecompMod::mod_runtime_initialize(d.path, "game", kSha, nullptr), std::logic_error);
    rmod_destroy(h);
    rmod_destroy(outer);
}

// A "state.toml" whose existence cannot be told (a link that loops) fails
// the opening with the system's text; it is never taken for a missing file.
TEST(ModOpen, StateFileThatCannotBeQueriedFailsTheOpening) {
    TempDir d;
    // A relative link target is resolved from the link's own folder, so this link points at itself
    // and following it fails with ELOOP.
    fs::create_symlink("state.toml", d.path / "state.toml");
    Runtime* h = rmod_create();
    EXPECT_EQ(rmod_initialize(h, d.path.c_str(), "game", kSha.c_str()), 0);
    // Only a part is searched for, so the message may have other words around the system's text.
    EXPECT_NE(std::string(rmod_error(h)).find("Too many levels of symbolic links"), std::string::npos)
        << rmod_error(h);
    EXPECT_FALSE(h->initialized);
    rmod_destroy(h);
}

TEST(ModSelection, ArgumentRefusalsLeaveTheErrorText) {
    TempDir d;
    // The temporary folder is itself the root here. The manifest gives the feature no
    // default_enabled, which the listing at the end depends on.
    fs::create_directories(d.path / "packages" / "p" / "1");
    std::ofstream(d.path / "packages" / "p" / "1" / "manifest.toml")
        << "format_version = 1\nid = \"p\"\nversion = \"1\"\nname = \"P\"\n[[target]]\ngame_id = \"game\"\n"
           "rom_sha256 = \"" << kSha << "\"\n[[feature]]\nid = \"f\"\nname = \"F\"\n";
    Runtime* h = rmod_create();
    ASSERT_EQ(rmod_initialize(h, d.path.c_str(), "game", kSha.c_str()), 1) << rmod_error(h);
    // A marker text shows that the refusals below leave the error alone; an empty one could not be
    // told from a text they had cleared.
    h->last_error = "kept";
    EXPECT_EQ(rmod_enable(h, nullptr, "f", 1), 0);
    EXPECT_EQ(rmod_enable(h, "p", nullptr, 1), 0);
    EXPECT_EQ(rmod_option_set(h, "p", "f", nullptr, "1"), 0);
    EXPECT_EQ(rmod_option_set(h, "p", "f", "o", nullptr), 0);
    EXPECT_EQ(rmod_resource_set(h, "p", "f", "r", nullptr), 0);
    EXPECT_EQ(rmod_resource_set(h, "absent", "f", "r", "x"), 0);  // not installed: text unchanged
    EXPECT_EQ(rmod_feature_count(h), 1u);
    ModFeatureInfo info;
    // Indexes run from 0 to count - 1, so with one feature 1 is the first index out of range.
    EXPECT_EQ(rmod_feature_at(h, 1, &info), 0);
    EXPECT_EQ(rmod_feature_at(h, 0, nullptr), 0);
    ModDiagnosticInfo diag;
    // The valid package yields no diagnostic, so even index 0 is refused.
    EXPECT_EQ(rmod_diagnostic_at(h, 0, &diag), 0);
    EXPECT_STREQ(rmod_error(h), "kept");
    EXPECT_EQ(rmod_enable(nullptr, "p", "f", 1), 0);
    EXPECT_EQ(rmod_feature_count(nullptr), 0u);
    EXPECT_EQ(rmod_diagnostic_count(nullptr), 0u);

    // The listing reports the default and leaves an entry with enabled_set false.
    h->selections.clear();
    // Although it reads like a query, this call writes to the selections just cleared. The at()
    // lookups below throw on a missing key, so they also prove that the entry was made again.
    ASSERT_EQ(rmod_feature_at(h, 0, &info), 1);
    EXPECT_STREQ(info.feature_id, "f");
    EXPECT_EQ(info.enabled, 0);
    // enabled_set tells a default apart from a choice: enabled is 0 here because nothing was
    // chosen, not because someone switched the feature off.
    EXPECT_FALSE(h->selections.at("p").features.at("f").enabled_set);
    EXPECT_EQ(h->selections.at("p").version, "1");
    rmod_destroy(h);
}

}  // namespace
