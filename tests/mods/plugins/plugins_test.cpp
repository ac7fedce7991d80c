// Plugin registration, activation, callbacks and the activating plugin's queries.
#include <gtest/gtest.h>
#include <climits>
#include <fstream>
#include <stdexcept>
#include "catalog_fixture.h"
#include "mods/rmod_plugins.h"
#include "sample_plugin.h"

using namespace RecompMod;
namespace fs = std::filesystem;

namespace {

// The bodies are empty because registration compares just the function addresses.
void entry_a() {}
void entry_b() {}

TEST(ModPlugins, Registration) {
    Catalog c;
    Runtime* h = c.h;
    h->last_error = "earlier";
    // A null and an empty exclusive name mean the same, and repeating a registration with the same
    // entry succeeds.
    EXPECT_EQ(rmod_register_plugin(h, "p", nullptr, entry_a), 1);
    EXPECT_EQ(rmod_register_plugin(h, "p", "", entry_a), 1);
    EXPECT_EQ(rmod_register_plugin(h, "p", nullptr, entry_b), 0);  // another entry
    EXPECT_EQ(h->plugins.at("p").entry, &entry_a);
    // plain; exclusive "video"; exclusive "audio"; plain
    EXPECT_EQ(rmod_register_plugin(h, "q", "", entry_a), 1);
    // A plain registration can gain an exclusive name later, but a second, different name is
    // refused. Registering plain again succeeds and leaves "video" in place.
    EXPECT_EQ(rmod_register_plugin(h, "q", "video", entry_a), 1);
    EXPECT_EQ(rmod_register_plugin(h, "q", "audio", entry_a), 0);
    EXPECT_EQ(rmod_register_plugin(h, "q", "", entry_a), 1);
    EXPECT_EQ(h->plugins.at("q").exclusive, "video");
    // Counted before the refused calls, so a refusal that still inserted an entry would change the
    // size.
    const size_t before = h->plugins.size();
    EXPECT_EQ(rmod_register_plugin(h, nullptr, "", entry_a), 0);
    EXPECT_EQ(rmod_register_plugin(h, "r", "", nullptr), 0);
    EXPECT_EQ(rmod_register_plugin(h, "Bad", "", entry_a), 0);
    EXPECT_EQ(rmod_register_plugin(h, "s", "Video", entry_a), 0);
    EXPECT_EQ(rmod_register_plugin(nullptr, "t", "", entry_a), 0);
    EXPECT_EQ(h->plugins.size(), before);
    EXPECT_STREQ(rmod_error(h), "earlier");  // registration leaves the text alone

    // The same function twice in a list gives one entry; null is refused.
    EXPECT_EQ(run_guarded(h, [](Runtime& r) {
                  // The expected 3 is 1 for the first registration, 1 for the repeat, 0 for null
                  // and 1 for the single entry in the list.
                  return internal_mod_register_reset_callback(entry_a) + internal_mod_register_reset_callback(entry_a) +
                         internal_mod_register_reset_callback(nullptr) + int(r.reset_callbacks.size());
              }),
              3);
}

TEST(ModPlugins, OutsideAnActivation) {
    // Caught by hand because EXPECT_THROW would check the type but not the text.
    try {
        internal_mod_register_frame_callback(entry_a);
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "no active mod context");
    }
    EXPECT_THROW(internal_mod_runtime_frame_tick_c(), std::logic_error);
    EXPECT_THROW(internal_mod_runtime_deactivate(), std::logic_error);
    Catalog c;
    char buf[8] = "keep";
    // Outside an activation the flat functions return 0 and leave the buffer alone, where the
    // internal ones above throw.
    EXPECT_EQ(rmod_option_get(c.h, "x", buf, sizeof buf), 0);
    EXPECT_EQ(rmod_resource_get(c.h, "x", buf, sizeof buf), 0);
    EXPECT_EQ(rmod_asset_get(c.h, "x", buf, sizeof buf), 0);
    EXPECT_EQ(rmod_option_get(nullptr, "x", buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "keep");
    uint8_t id[32];
    EXPECT_EQ(run_guarded(c.h, [&](Runtime& r) {
                  r.identity[0] = 0xAB;
                  r.last_error = "text";
                  internal_mod_runtime_identity_c(id);
                  // A null destination has to be ignored; a throw would turn the guarded result
                  // into 0.
                  internal_mod_runtime_identity_c(nullptr);
                  return std::string(internal_mod_runtime_last_error_c()) == "text";
              }),
              1);
    EXPECT_EQ(id[0], 0xAB);
}

// A catalog whose one feature names the sample plugin and a second plugin.
struct SampleCatalog : ::testing::Test {
    Catalog c;
    // Points into the catalog's package, so tests can alter it after SetUp and before they commit.
    Package* p = nullptr;
    void SetUp() override {
        // The record is global and shared by the tests, so it starts empty for each one.
        g_sample = SampleSeen{};
        ASSERT_EQ(rmod_register_plugin(c.h, "sample", "", sample_plugin_entry), 1);
        ASSERT_EQ(rmod_register_plugin(c.h, "second", "", second_plugin_entry), 1);
        p = &c.add("pkg");
        // Listed against the claim order, so a run that simply followed this list would fail the
        // ordering test.
        c.feature(*p, "f").plugins = {"second", "sample"};
        p->options.emplace_back();
        p->options.back().feature = "f";
        p->options.back().id = "speed";
        p->options.back().default_ = "3";
        c.resource(*p, "f", "track");
        // Resources are required by default, so without a real file here validation would report
        // an error.
        c.choose("pkg", "f").resources["track"] = c.file("music/track.wav", "RIFF");
        fs::create_directories(p->root / "data");
        std::ofstream(p->root / "data" / "info.txt") << "info";
    }
};

TEST_F(SampleCatalog, NothingRunsUntilInitializedAndCommitted) {
    c.run();
    // Copies the plan but sets neither flag, so the two refusals can be told apart below.
    c.h->committed_resolved = c.h->resolved;
    EXPECT_EQ(rmod_activate(c.h), 0);  // not committed
    c.h->committed = true;
    // A return of 1 does not prove that an entry ran: before initialization the call succeeds and
    // does nothing.
    EXPECT_EQ(rmod_activate(c.h), 1);  // not initialized: nothing runs
    EXPECT_TRUE(g_sample.events.empty());
}

TEST_F(SampleCatalog, ActivationRunsResetsThenEntriesByClaimKey) {
    c.commit();
    ASSERT_EQ(rmod_activate(c.h), 1) << rmod_error(c.h);
    // "plugin:sample" sorts before "plugin:second".
    EXPECT_EQ(g_sample.events, (std::vector<std::string>{"entry:sample", "entry:second"}));
    EXPECT_EQ(g_sample.option, "3");
    EXPECT_EQ(g_sample.resource, (c.dir / "music" / "track.wav").string());
    // Asset paths come back with links resolved, so the expected path goes through realpath too;
    // the temporary folder may itself be reached through a link.
    char real[PATH_MAX];
    ASSERT_NE(realpath((p->root / "data" / "info.txt").c_str(), real), nullptr);
    EXPECT_EQ(g_sample.asset, real);
    EXPECT_EQ(c.h->frame_callbacks.size(), 1u);  // registered twice, kept once
    EXPECT_EQ(c.h->activating, nullptr);

    g_sample.events.clear();
    // The tick needs an active runtime, which run_guarded supplies; called bare it throws.
    EXPECT_EQ(run_guarded(c.h, [](Runtime&) {
                  internal_mod_runtime_frame_tick_c();
                  return 1;
              }),
              1);
    EXPECT_EQ(g_sample.events, std::vector<std::string>{"frame"});

    // The next activation resets first and empties the frame list before the entries.
    g_sample.events.clear();
    c.choose("pkg", "f").values["speed"] = "9";
    // Activation works from the committed plan, so the new value stays unseen until this commit.
    c.commit();
    ASSERT_EQ(rmod_activate(c.h), 1);
    // One "reset" shows that the callback from the first activation ran before the entries, which
    // then register it anew.
    EXPECT_EQ(g_sample.events, (std::vector<std::string>{"reset", "entry:sample", "entry:second"}));
    EXPECT_EQ(g_sample.option, "9");
    EXPECT_EQ(c.h->frame_callbacks.size(), 1u);

    g_sample.events.clear();
    EXPECT_EQ(run_guarded(c.h, [](Runtime& r) {
                  internal_mod_runtime_deactivate();
                  return int(r.frame_callbacks.empty());
              }),
              1);
    EXPECT_EQ(g_sample.events, std::vector<std::string>{"reset"});
}

// Queries from inside an entry: the destination sizes and each refusal.
std::vector<std::pair<std::string, int>> g_probe;
std::string g_probe_error;
// Entries take no arguments and return nothing, so results go into globals that the test compares
// afterwards, in this order.
void probing_entry() {
    char buf[64];
    // The fill makes any write by a refused query visible.
    memset(buf, 'x', sizeof buf);
    // Three bytes hold "123" but not its terminator, so the query is refused without a partial
    // copy; size 4 is the smallest that works.
    g_probe.push_back({"option len", internal_mod_option("speed", buf, 3)});  // "123": its length
    g_probe.push_back({"untouched", buf[0] == 'x'});
    g_probe.push_back({"option len+1", internal_mod_option("speed", buf, 4)});
    g_probe.push_back({"terminated", std::string(buf) == "123"});
    g_probe.push_back({"option size 0", internal_mod_option("speed", buf, 0)});
    g_probe.push_back({"option null dst", internal_mod_option("speed", nullptr, 8)});
    g_probe.push_back({"option null id", internal_mod_option(nullptr, buf, 8)});
    g_probe.push_back({"option unknown", internal_mod_option("nope", buf, 8)});
    // An option set to empty text is an answer: the query returns 1 and writes just the
    // terminator. The unchosen resource below returns 0 instead.
    g_probe.push_back({"empty option", internal_mod_option("empty", buf, 8)});
    g_probe.push_back({"empty option text", buf[0] == '\0'});
    g_probe.push_back({"unchosen resource", internal_mod_resource("track", buf, sizeof buf)});
    // Covers a parent step, an absolute path, a backslash, a reserved device name, an empty name,
    // a folder, a missing file, a link leading out of the package and a climb out through an
    // existing folder.
    for (const char* bad : {"../x", "/etc/passwd", "a\\b", "con.txt", "", "data", "missing.txt", "out/secret.txt",
                            "data/../../../outside.txt"})
        g_probe.push_back({std::string("asset ") + bad, internal_mod_asset(bad, buf, sizeof buf)});
    // For package "pkg" at "1.0.0" the path has 56 characters, 57 bytes with the terminator, when
    // /tmp is not a link. A longer id or file name in this test may need a buffer above 64 bytes.
    g_probe.push_back({"asset fits", internal_mod_asset("data/info.txt", buf, sizeof buf)});
    try {
        // The internal form throws on invalid UTF-8, so it is caught here; left alone it would end
        // the entry and the probes below would not run.
        internal_mod_asset("bad\xFF", buf, sizeof buf);
    } catch (const std::exception& e) {
        g_probe_error = e.what();
    }
    // The flat form inside the activation records the conversion error.
    Runtime* self = &state();
    // The handle is the one being activated, so this call gets past the activation check and fails
    // on the text itself.
    g_probe.push_back({"flat asset not UTF-8", rmod_asset_get(self, "bad\xFF", buf, sizeof buf)});
    g_probe.push_back({"flat asset error", std::string(rmod_error(self)) == "path is not valid UTF-8"});
}

TEST_F(SampleCatalog, QueriesFromAnEntry) {
    g_probe.clear();
    ASSERT_EQ(rmod_register_plugin(c.h, "probe", "", probing_entry), 1);
    Feature& f = p->features[0];
    f.plugins = {"probe"};
    p->options[0].default_ = "123";
    p->options.emplace_back();
    p->options.back().feature = "f";
    p->options.back().id = "empty";
    p->options.back().default_ = "";
    // With its choice cleared, a required resource would fail validation and the entry would not
    // be reached.
    p->resources[0].required = false;
    c.choose("pkg", "f").resources.clear();
    // A link inside the package to a file outside it.
    std::ofstream(c.dir / "secret.txt") << "s";
    // The link points at the fixture folder, where secret.txt exists, so the refusal comes from
    // the file's place outside the package and not from a missing file.
    fs::create_directory_symlink(c.dir, p->root / "out");
    c.commit();
    ASSERT_EQ(rmod_activate(c.h), 1) << rmod_error(c.h);
    const std::vector<std::pair<std::string, int>> want = {
        {"option len", 0}, {"untouched", 1}, {"option len+1", 1}, {"terminated", 1}, {"option size 0", 0},
        {"option null dst", 0}, {"option null id", 0}, {"option unknown", 0}, {"empty option", 1},
        {"empty option text", 1}, {"unchosen resource", 0}, {"asset ../x", 0}, {"asset /etc/passwd", 0},
        {"asset a\\b", 0}, {"asset con.txt", 0}, {"asset ", 0}, {"asset data", 0}, {"asset missing.txt", 0},
        {"asset out/secret.txt", 0}, {"asset data/../../../outside.txt", 0}, {"asset fits", 1},
        {"flat asset not UTF-8", 0}, {"flat asset error", 1},
    };
    EXPECT_EQ(g_probe, want);
    EXPECT_EQ(g_probe_error, "path is not valid UTF-8");
    char buf[16];
    // No conversion is attempted here, so the call returns 0 whether or not the text is valid.
    EXPECT_EQ(rmod_asset_get(c.h, "bad\xFF", buf, sizeof buf), 0);  // outside an activation: refused first
}

// Entries that throw: the text (or the generic one), activating cleared,
// the active runtime restored, and the next activation runs.
int g_throw_mode;
// Mode 1 throws a standard exception whose text is kept; mode 2 throws an int, which carries no
// text and gets the generic message.
void throwing_entry() {
    if (g_throw_mode == 1) throw std::runtime_error("boom");
    if (g_throw_mode == 2) throw 42;
    g_sample.events.push_back("entry:thrower");
}

TEST_F(SampleCatalog, ThrowingEntry) {
    ASSERT_EQ(rmod_register_plugin(c.h, "thrower", "", throwing_entry), 1);
    p->features[0].plugins = {"thrower"};
    c.commit();
    // A second runtime is made active first, so restoring the previous pointer can be told apart
    // from just clearing it.
    Runtime* outer = rmod_create();
    active_runtime = outer;
    for (int mode : {1, 2}) {
        g_throw_mode = mode;
        EXPECT_EQ(rmod_activate(c.h), 0);
        EXPECT_STREQ(rmod_error(c.h), mode == 1 ? "boom" : "Mod core operation failed");
        EXPECT_EQ(c.h->activating, nullptr);
        EXPECT_EQ(active_runtime, outer);
    }
    g_throw_mode = 0;
    // No new commit is needed: the failed runs leave the committed plan usable.
    EXPECT_EQ(rmod_activate(c.h), 1);
    EXPECT_EQ(g_sample.events.back(), "entry:thrower");
    // Cleared before the runtime is destroyed, or the global pointer would be left dangling.
    active_runtime = nullptr;
    rmod_destroy(outer);
}

// Callbacks that change the lists they are walked from.
std::vector<std::string> g_walk;
void late_frame() { g_walk.push_back("late"); }
void registering_frame() {
    g_walk.push_back("registering");
    // Adding during the walk can move the list's storage, so the walk must not hold an iterator
    // across a callback and has to look at the size again after each one.
    internal_mod_register_frame_callback(late_frame);
}
void deactivating_frame() {
    g_walk.push_back("deactivating");
    internal_mod_runtime_deactivate();
}
void never_frame() { g_walk.push_back("never"); }
void registering_entry() { internal_mod_register_frame_callback(registering_frame); }
void replacing_entry() {
    // The committed plan is replaced while this entry runs; its queries still answer.
    state().committed_resolved.clear();
    // Asks for the old storage to be released too, so an answer still read from the committed list
    // would be reading freed memory. The running entry's data must be held elsewhere.
    state().committed_resolved.shrink_to_fit();
    char buf[16];
    g_walk.push_back(internal_mod_option("speed", buf, sizeof buf) ? std::string("speed=") + buf : "no answer");
}

TEST_F(SampleCatalog, CallbacksChangingTheirLists) {
    g_walk.clear();
    ASSERT_EQ(rmod_register_plugin(c.h, "registering", "", registering_entry), 1);
    // Replaces the feature's plugin list; the two sample plugins stay registered but are not
    // resolved, so they do not run.
    p->features[0].plugins = {"registering"};
    c.commit();
    ASSERT_EQ(rmod_activate(c.h), 1);
    // "late" is appended during the walk and runs in it.
    EXPECT_EQ(run_guarded(c.h, [](Runtime&) {
                  internal_mod_runtime_frame_tick_c();
                  return 1;
              }),
              1);
    EXPECT_EQ(g_walk, (std::vector<std::string>{"registering", "late"}));
    // A callback that deactivates empties the list: the walk ends there.
    g_walk.clear();
    EXPECT_EQ(run_guarded(c.h, [](Runtime&) {
                  // The list is now registering, late, deactivating, never. The first callback
                  // registers "late" again, which adds nothing, so it appears once in the walk.
                  internal_mod_register_frame_callback(deactivating_frame);
                  internal_mod_register_frame_callback(never_frame);
                  internal_mod_runtime_frame_tick_c();
                  return 1;
              }),
              1);
    // "never" is missing because the list was emptied one step before it; a walk using the size
    // taken at the start would read past the end.
    EXPECT_EQ(g_walk, (std::vector<std::string>{"registering", "late", "deactivating"}));
    EXPECT_TRUE(c.h->frame_callbacks.empty());

    g_walk.clear();
    ASSERT_EQ(rmod_register_plugin(c.h, "replacing", "", replacing_entry), 1);
    p->features[0].plugins = {"replacing"};
    c.commit();
    ASSERT_EQ(rmod_activate(c.h), 1);
    // The entry got the default "3" even though the committed plan was emptied before its query.
    EXPECT_EQ(g_walk, std::vector<std::string>{"speed=3"});
}

}  // namespace
