// Small launcher services: assets folder, command line, game version, mod
// text-path registry, listing rules and boot timing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "launcher/model/launcher_services.h"

namespace {

// mkdtemp fills in the X's inside the buffer it is given and returns that same buffer, so the
// template has to be a writable local array. The return value is copied into a string before the
// array goes away.
std::string temp_dir() {
    char tmpl[] = "/tmp/launcher_services_XXXXXX";
    return mkdtemp(tmpl);
}

// Builds an argument list the way main receives one, lets the parser shorten it in place, and
// returns what is left. The choice comes back through the pointer. Null elements are shown as
// "<null>" so that a test can compare them as strings.
std::vector<std::string> parse(std::vector<const char*> args, int* choice) {
    std::vector<char*> argv;
    for (const char* a : args) argv.push_back(const_cast<char*>(a));
    // The closing null is not counted in argc. The check after the loop expects it at the new
    // argc, so it must move down when options are removed.
    argv.push_back(nullptr);
    int argc = (int)args.size();
    *choice = recomp_launcher_parse_cli_args(&argc, argv.data());
    std::vector<std::string> out;
    for (int i = 0; i < argc; ++i) out.push_back(argv[i] ? argv[i] : "<null>");
    EXPECT_EQ(nullptr, argv[argc]);
    return out;
}

} // namespace

// Trailing slashes and backslashes are trimmed, "/assets" is added only where that folder exists,
// and the return value is the length of the result. Each failure returns 0, and where there is a
// buffer it is left as an empty string.
TEST(Assets, Resolve) {
    std::string with = temp_dir(), without = temp_dir();
    ASSERT_EQ(0, mkdir((with + "/assets").c_str(), 0755));
    char out[4200];
    struct {
        std::string dir, want;
    } cases[] = {
        {with + "\\", with + "/assets"}, {with + "/", with + "/assets"}, {with + "//", with + "/assets"},
        {without + "\\", without},       {without + "/", without},      {"/", "/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.want.size(), launcher_assets_dir_resolve(c.dir.c_str(), out, sizeof out)) << c.dir;
        EXPECT_EQ(c.want, out) << c.dir;
    }
    // Even with "/assets" and the terminator this path needs 4104 bytes, which would fit the 4200
    // of the buffer. The refusal therefore comes from a limit on the path itself, not from the
    // size passed in.
    std::string long_dir(4096, 'd');
    EXPECT_EQ(0u, launcher_assets_dir_resolve(long_dir.c_str(), out, sizeof out));
    EXPECT_STREQ("", out);
    // The "x" shows that a failed call clears the buffer: the 29-character folder cannot fit in 8
    // bytes, and nothing cut short may be left behind.
    char small[8] = "x";
    EXPECT_EQ(0u, launcher_assets_dir_resolve(with.c_str(), small, sizeof small));
    EXPECT_STREQ("", small);
    EXPECT_EQ(0u, launcher_assets_dir_resolve("", out, sizeof out));
    EXPECT_EQ(0u, launcher_assets_dir_resolve(with.c_str(), nullptr, 10));
}

TEST(Cli, LauncherOptions) {
    int choice = -1;
    // Both options are taken out of the list, and the last one given decides: skip followed by
    // force ends as force.
    EXPECT_EQ(std::vector<std::string>({"game"}), parse({"game", "--skip-launcher", "--launcher"}, &choice));
    EXPECT_EQ(LAUNCHER_CLI_FORCE, choice);
    // A "--" ends the launcher's options. It stays in the list together with all that follows, so
    // the later "--launcher" is left for the game and makes no choice.
    EXPECT_EQ(std::vector<std::string>({"game", "--", "--launcher"}), parse({"game", "--", "--launcher"}, &choice));
    EXPECT_EQ(LAUNCHER_CLI_NONE, choice);
    EXPECT_EQ(std::vector<std::string>({"game", "a.rom", "-x"}),
              parse({"game", "--no-launcher", "a.rom", "-x"}, &choice));
    EXPECT_EQ(LAUNCHER_CLI_SKIP, choice);
    // A null inside the counted range stops the scan. The option behind it is neither removed nor
    // obeyed, and argc stays at 3.
    EXPECT_EQ(std::vector<std::string>({"game", "<null>", "--launcher"}),
              parse({"game", nullptr, "--launcher"}, &choice));
    EXPECT_EQ(LAUNCHER_CLI_NONE, choice);
    EXPECT_EQ(LAUNCHER_CLI_NONE, recomp_launcher_parse_cli_args(nullptr, nullptr));

    // The default decides only in the first row. Force gives 0 and skip gives 1 in both columns.
    // The row index is passed as the choice, so the rows must stay in the order 0, 1, 2.
    const int skip[3][2] = {{0, 1}, {0, 0}, {1, 1}};  // choice none, force, skip; by default off / on
    for (int c = 0; c < 3; ++c)
        for (int d = 0; d < 2; ++d) EXPECT_EQ(skip[c][d], recomp_launcher_cli_should_skip(c, d)) << c << d;
}

// The version is kept for the whole process. The first check needs that no earlier test in the
// same run has left a version set, and this test ends by clearing it again.
TEST(Version, CutAndCleared) {
    EXPECT_STREQ("", recomp_launcher_get_game_version());
    std::string long_text(200, 'v');
    // 200 characters go in and 127 come back, so a long version is cut rather than refused.
    recomp_launcher_set_game_version(long_text.c_str());
    EXPECT_EQ(127u, strlen(recomp_launcher_get_game_version()));
    recomp_launcher_set_game_version(nullptr);
    EXPECT_STREQ("", recomp_launcher_get_game_version());
    EXPECT_STREQ("en", launcher_i18n_language());
    // A null key gives an empty string, and in "en" a key such as "Play" comes back as its own
    // text.
    EXPECT_STREQ("", launcher_i18n_text(nullptr));
    EXPECT_STREQ("Play", launcher_i18n_text("Play"));
}

// An entry is found by provider address, package, feature and option together. The registry
// outlives the test, so the provider's entries are removed at the end.
TEST(TextPaths, Registry) {
    RecompLauncherCModProvider provider{}, other{};
    ModTextPathValue v{};
    strcpy(v.base, "base");
    // A count of 9 is refused. It is then set to 1, so that the next two refusals can only come
    // from the null provider and the empty package name.
    v.count = 9;
    EXPECT_EQ(0, recomp_launcher_register_mod_text_path_v1(&provider, "pkg", nullptr, "opt", &v));
    v.count = 1;
    strcpy(v.parts[0], "part");
    EXPECT_EQ(0, recomp_launcher_register_mod_text_path_v1(nullptr, "pkg", nullptr, "opt", &v));
    EXPECT_EQ(0, recomp_launcher_register_mod_text_path_v1(&provider, "", nullptr, "opt", &v));
    // 128 entries fill the registry, which also shows that the refused calls above took up no
    // place. The option "128" is the 129th and is turned away.
    for (int i = 0; i < 128; ++i)
        ASSERT_EQ(1, recomp_launcher_register_mod_text_path_v1(&provider, "pkg", "f", std::to_string(i).c_str(), &v));
    EXPECT_EQ(0, recomp_launcher_register_mod_text_path_v1(&provider, "pkg", "f", "128", &v));
    // Registering an existing key replaces its value and needs no free place, so it works while
    // the registry is full.
    strcpy(v.base, "updated");
    EXPECT_EQ(1, recomp_launcher_register_mod_text_path_v1(&provider, "pkg", "f", "127", &v));
    ModTextPathValue got;
    EXPECT_EQ(1, recomp_launcher_get_mod_text_path_v1(&provider, "pkg", "f", "127", &got));
    EXPECT_STREQ("updated", got.base);
    // The same names under another provider are not found. The output still holds the value of the
    // lookup before, so the count of 0 shows that a miss clears it.
    EXPECT_EQ(0, recomp_launcher_get_mod_text_path_v1(&other, "pkg", "f", "127", &got));
    EXPECT_EQ(0, got.count);
    // A null value removes the entry, and removing one that was never there also returns 1. Taking
    // out "5" frees the place that "128" gets below.
    EXPECT_EQ(1, recomp_launcher_register_mod_text_path_v1(&provider, "pkg", "f", "nope", nullptr));
    EXPECT_EQ(1, recomp_launcher_register_mod_text_path_v1(&provider, "pkg", "f", "5", nullptr));
    EXPECT_EQ(0, recomp_launcher_get_mod_text_path_v1(&provider, "pkg", "f", "5", nullptr));
    EXPECT_EQ(1, recomp_launcher_register_mod_text_path_v1(&provider, "pkg", "f", "128", &v));
    // Drops what is left of this provider in one call. The provider is a local variable, so its
    // address must not stay in the registry after the test.
    recomp_launcher_unregister_mod_text_paths(&provider);
    EXPECT_EQ(0, recomp_launcher_get_mod_text_path_v1(&provider, "pkg", "f", "0", nullptr));
}

namespace {

struct Call {
    std::string package, feature, option, value;
    int calls;
};
Call g_call;

int set_package(void*, const char* package, const char* option, const char* value) {
    // The right side is built before the assignment, so the old count is read first and goes up by
    // one although the whole record is replaced.
    g_call = {package, "", option, value, g_call.calls + 1};
    return 1;
}
// Returns 0 where the package setter returns 1, so a test can see that the launcher hands back the
// setter's own result.
int set_feature(void*, const char* package, const RecompLauncherCModFeature* feature,
                const RecompLauncherCModOption* option, const char* value) {
    g_call = {package, feature->id, option->id, value, g_call.calls + 1};
    return 0;
}

// The two callbacks below read this array and get no context, so a test fills all four entries
// before it calls the launcher. The count returned must match the array size, since the getter
// does not check its index.
RecompLauncherCModFeature g_features[4];
int feature_count(void*) { return 4; }
int feature_get(void*, int i, RecompLauncherCModFeature* out) {
    *out = g_features[i];
    return 1;
}

RecompLauncherCModFeature feature(const char* id, const char* package, int hidden, int enabled) {
    RecompLauncherCModFeature f{};
    strcpy(f.id, id);
    strcpy(f.package_id, package);
    f.hidden = hidden;
    f.enabled = enabled;
    return f;
}

} // namespace

TEST(TextPaths, SetThroughTheProvider) {
    RecompLauncherCModProvider p{};
    // Without setters in the provider there is nothing to call, and the result is 0.
    EXPECT_EQ(0, launcher_mod_text_path_set(&p, "pkg", "", "opt", "a.png"));
    p.set_package_option = set_package;
    p.set_option = set_feature;
    EXPECT_EQ(1, launcher_mod_text_path_set(&p, "pkg", "", "opt", "a.png"));
    EXPECT_EQ("opt", g_call.option);
    // An empty feature id went to the package setter; a non-empty one goes to the feature setter.
    // The 0 here is that setter's answer, so only the recorded call proves that it ran.
    EXPECT_EQ(0, launcher_mod_text_path_set(&p, "pkg", "feat", "opt", "b.png"));
    EXPECT_EQ("feat", g_call.feature);
    EXPECT_EQ("b.png", g_call.value);
    // A value of 128 characters and a null package are refused before any setter runs. The return
    // value alone could not show this, as the feature setter returns 0 too, so the call count is
    // compared.
    int before = g_call.calls;
    EXPECT_EQ(0, launcher_mod_text_path_set(&p, "pkg", "feat", "opt", std::string(128, 'x').c_str()));
    EXPECT_EQ(0, launcher_mod_text_path_set(&p, nullptr, "feat", "opt", "v"));
    EXPECT_EQ(before, g_call.calls);
}

TEST(ModListing, Rules) {
    // Covers the reasons for leaving a feature out: the first is skipped for what it is although
    // visible and enabled, and the last because it is hidden and disabled. "shown" and "hidden-on"
    // remain, which gives the count of 2.
    g_features[0] = feature("psx.runtime.settings", "psx", 0, 1);
    g_features[1] = feature("shown", "a", 0, 0);
    g_features[2] = feature("hidden-on", "b", 1, 1);
    g_features[3] = feature("hidden-off", "b", 1, 0);
    RecompLauncherCModProvider p{};
    p.feature_count = feature_count;
    p.feature_get = feature_get;
    EXPECT_EQ(2, launcher_mod_listed_feature_count(&p));
    EXPECT_EQ(0, launcher_mod_feature_concealed(&p, &g_features[2]));
    EXPECT_EQ(1, launcher_mod_package_listed(&p, "b"));
    // With this flag a hidden feature is concealed even when enabled, so the count falls from 2 to
    // 1. Package "b" has only hidden features and drops out with them.
    p.conceal_hidden_features = 1;
    EXPECT_EQ(1, launcher_mod_listed_feature_count(&p));
    EXPECT_EQ(1, launcher_mod_feature_concealed(&p, &g_features[2]));
    EXPECT_EQ(0, launcher_mod_package_listed(&p, "b"));
    EXPECT_EQ(1, launcher_mod_package_listed(&p, "a"));
    // A package without any feature stays listed; only one whose features are all unlisted is left
    // out.
    EXPECT_EQ(1, launcher_mod_package_listed(&p, "none"));
    EXPECT_EQ(1, launcher_mod_package_listed(nullptr, "b"));
    EXPECT_EQ(0, launcher_mod_feature_listed(&p, nullptr));
    EXPECT_EQ(1, launcher_mod_feature_listed(nullptr, &g_features[2]));
    EXPECT_EQ(0, launcher_mod_feature_listed(nullptr, &g_features[3]));
    EXPECT_EQ(0, launcher_mod_listed_feature_count(nullptr));
}

TEST(BootTiming, Switches) {
    // The threadsafe style runs the test program anew for each exit check, so the timer starts
    // fresh and the environment changes stay in the child process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // "0" in the first variable switches timing off even though the second asks for it. The
    // pattern "^$" demands that nothing at all is written to stderr.
    EXPECT_EXIT(
        {
            setenv("PSX_LAUNCHER_BOOT_TIMING", "0", 1);
            setenv("REZ_BOOT_TIMING", "1", 1);
            launcher_boot_timing_mark("rui:run_window:enter");
            exit(0);
        },
        ::testing::ExitedWithCode(0), "^$");
    // With the first variable unset, the second one switches timing on. The first mark starts the
    // clock and so prints exactly 0.0 twice; the second has real times, matched only by shape, and
    // its null name is printed as "?".
    EXPECT_EXIT(
        {
            unsetenv("PSX_LAUNCHER_BOOT_TIMING");
            setenv("REZ_BOOT_TIMING", "1", 1);
            launcher_boot_timing_mark("rui:run_window:enter");
            launcher_boot_timing_mark(nullptr);
            exit(0);
        },
        ::testing::ExitedWithCode(0),
        "\\[boot-timing\\] \\+    0\\.0 ms  total     0\\.0 ms  rui:run_window:enter\n"
        "\\[boot-timing\\] \\+ +[0-9]+\\.[0-9] ms  total +[0-9]+\\.[0-9] ms  \\?\n");
}
