// Catalog validation: which enabled features pass, every diagnostic's six
// texts and order, and the plugins resolved for activation.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include "catalog_fixture.h"
#include "mods/rmod_plugins.h"
#include "sample_plugin.h"

using namespace RecompMod;

namespace {

// "package/feature subject message" of every diagnostic, related pair shown when set.
std::vector<std::string> texts(const Validation& v) {
    std::vector<std::string> out;
    for (const Diagnostic& d : v.diagnostics) {
        // Builds lines such as "b/two (a/one) plugin:shared ..."; without a related pair the
        // brackets are left out. Keeping the list's order lets tests check order and content in
        // one comparison.
        std::string s = d.package_id + "/" + d.feature_id;
        if (!d.related_package_id.empty() || !d.related_feature_id.empty())
            s += " (" + d.related_package_id + "/" + d.related_feature_id + ")";
        out.push_back(s + " " + d.subject + " " + d.message);
    }
    return out;
}

// Two functions with separate addresses, so a test can tell which plugin's entry was resolved.
void plain() {}
void other() {}

int register_plugin(Runtime* h, const char* id, const char* exclusive, PluginFunction fn) {
    return rmod_register_plugin(h, id, exclusive, fn);
}

TEST(ModValidate, FeatureOffByDefaultIsNotChecked) {
    Catalog c;
    Package& p = c.add("pkg");
    Feature& f = c.feature(p, "off", false);
    // The missing plugin, the unmet requirement, the unfilled resource and the empty target list
    // would each be an error if the feature were on.
    f.plugins = {"missing"};
    f.requires_ = {"nothing/here"};
    c.resource(p, "off", "needed");
    p.targets.clear();
    const Validation v = c.run();
    EXPECT_TRUE(v.valid);
    EXPECT_TRUE(v.diagnostics.empty());
    // Validation creates a record even for a feature left off, since at() would throw without one.
    // The unset enabled_set shows that the default was not turned into a choice.
    const FeatureSelection& s = c.h->selections.at("pkg").features.at("off");
    EXPECT_FALSE(s.enabled);
    EXPECT_FALSE(s.enabled_set);
    EXPECT_EQ(c.h->selections.at("pkg").version, "1.0.0");  // pinned
}

TEST(ModValidate, TargetFailureStopsTheFeature) {
    Catalog c;
    Package& p = c.add("pkg");
    // This missing plugin and the unmet requirement below do not appear in the expected list: a
    // failed target ends the checks for that feature. Targets belong to the package, so both
    // features of "pkg" fail.
    c.feature(p, "a").plugins = {"missing"};
    c.feature(p, "b").requires_ = {"x/y"};
    p.targets.clear();
    Package& q = c.add("qkg");
    c.feature(q, "c");
    q.targets = {{kGame, std::string(64, 'C')}};  // capitals: no match
    EXPECT_EQ(texts(c.run()), (std::vector<std::string>{
                                  "pkg/a target:cdi.orvane-pellin This feature does not support the selected stock ROM.",
                                  "pkg/b target:cdi.orvane-pellin This feature does not support the selected stock ROM.",
                                  "qkg/c target:cdi.orvane-pellin This feature does not support the selected stock ROM.",
                              }));
}

TEST(ModValidate, RequirementFollowsTheEnabledRule) {
    Catalog c;
    Package& base = c.add("base");
    c.feature(base, "extra", false);
    Package& user = c.add("user");
    // Three causes give one message: a feature that is off, a feature the package lacks and a
    // package that is not installed.
    c.feature(user, "f").requires_ = {"base/extra", "base/missing", "gone/x"};
    EXPECT_EQ(texts(c.run()), (std::vector<std::string>{
                                  "user/f requires:base/extra Required feature is not enabled.",
                                  "user/f requires:base/missing Required feature is not enabled.",
                                  "user/f requires:gone/x Required feature is not enabled.",
                              }));
    FeatureSelection& extra = c.choose("base", "extra");
    // Sets both the value and the mark that it was chosen, overriding the feature's default of
    // off. One of the three requirements is then met, leaving two.
    extra.enabled = extra.enabled_set = true;
    EXPECT_EQ(c.run().diagnostics.size(), 2u);
}

TEST(ModValidate, Resources) {
    Catalog c;
    const std::string file = c.file("res/data.bin", "0123456789");
    const std::string folder = (c.dir / "res").string();
    const std::string fifo = (c.dir / "fifo").string();
    // Opening a pipe for reading can block until a writer appears, and /dev/zero has no end, so
    // validation has to check the file type before it reads.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Package& p = c.add("pkg");
    c.feature(p, "f");
    struct Row {
        std::string id, format, path;
        bool required;
        int64_t size;
        std::string sha;
        const char* message;  // null: passes
    };
    // The expected digest comes from the system tool, so the hash code under test is not checked
    // against itself.
    const std::string good_sha = sha256sum_of(file);
    std::string bad_sha = good_sha;
    // Changes one hex digit, so the text keeps its length and form but is sure to differ.
    bad_sha[0] = bad_sha[0] == '0' ? '1' : '0';
    // A size of 0 turns the size check off. Size is compared before the digest, so a file failing
    // both reports size alone: 11 is declared for the 10 bytes written. For a folder the declared
    // size of 5 is ignored.
    const Row rows[] = {
        {"optional", "", "", false, 0, "", nullptr},
        {"req-file", "", "", true, 0, "", "Required: select a file"},
        {"req-folder", "folder", "", true, 0, "", "Required: select a folder"},
        {"folder-on-file", "directory", file, true, 0, "", "Folder not found"},
        {"file-on-folder", "file", folder, true, 0, "", "File not found"},
        {"missing", "", folder + "/nope", true, 0, "", "File not found"},
        {"fifo", "", fifo, true, 0, "", "File not found"},
        {"device", "", "/dev/zero", true, 0, "", "File not found"},
        {"size-unchecked", "", file, true, 0, "", nullptr},
        {"size-ok", "", file, true, 10, "", nullptr},
        {"size-and-sha-wrong", "", file, true, 11, bad_sha, "File size does not match"},
        {"sha-ok", "", file, true, 0, good_sha, nullptr},
        {"sha-wrong", "", file, true, 0, bad_sha, "Resource SHA-256 does not match"},
        {"folder-ok", "folder", folder, true, 5, "", nullptr},
    };
    std::vector<std::string> want;
    for (const Row& r : rows) {
        Resource& res = c.resource(p, "f", r.id, r.format);
        res.required = r.required;
        res.size = r.size;
        res.sha256 = r.sha;
        // Rows without a path store no choice at all, which is the case the "Required" messages
        // are for.
        if (!r.path.empty()) c.choose("pkg", "f").resources[r.id] = r.path;
        if (r.message) want.push_back("pkg/f resource:" + r.id + " " + r.message);
    }
    EXPECT_EQ(texts(c.run()), want);

    // One changed byte: the digest no longer matches.
    c.file("res/data.bin", "0123456780");
    const std::vector<std::string> after = texts(c.run());
    EXPECT_NE(std::find(after.begin(), after.end(), "pkg/f resource:sha-ok Resource SHA-256 does not match"), after.end());
}

TEST(ModValidate, PathNotUtf8Throws) {
    Catalog c;
    Package& p = c.add("pkg");
    c.feature(p, "f");
    c.resource(p, "f", "r");
    c.choose("pkg", "f").resources["r"] = "bad\xFFpath";
    // Goes through run_guarded directly because the fixture's run() expects success. The exception
    // becomes a return of 0 with its text in the handle, instead of a diagnostic.
    EXPECT_EQ(run_guarded(c.h, [&](Runtime& r) {
                  validate(r);
                  return 1;
              }),
              0);
    EXPECT_STREQ(rmod_error(c.h), "path is not valid UTF-8");
}

TEST(ModValidate, PluginsClaimsAndOrder) {
    Catalog c;
    ASSERT_EQ(register_plugin(c.h, "shared", "", plain), 1);
    ASSERT_EQ(register_plugin(c.h, "zeta", "", plain), 1);
    ASSERT_EQ(register_plugin(c.h, "alpha", "video", other), 1);
    ASSERT_EQ(register_plugin(c.h, "beta", "video", plain), 1);
    Package& a = c.add("a");
    // Naming "shared" twice makes the feature conflict with itself. A conflict is reported once
    // from each side, so here the same text appears twice.
    c.feature(a, "one").plugins = {"shared", "zeta", "shared"};
    Package& b = c.add("b");
    // "shared" collides with a/one, giving two diagnostics; "alpha" and "beta" both claim "video",
    // giving two more; "unknown" gives one. With the two from the first package that makes seven.
    c.feature(b, "two").plugins = {"shared", "alpha", "beta", "unknown"};
    const Validation v = c.run();
    const char* conflict = "Two enabled features claim the same plugin or exclusive resource.";
    EXPECT_EQ(texts(v), (std::vector<std::string>{
                            "a/one (a/one) plugin:shared " + std::string(conflict),
                            "a/one (a/one) plugin:shared " + std::string(conflict),
                            "b/two (a/one) plugin:shared " + std::string(conflict),
                            "a/one (b/two) plugin:shared " + std::string(conflict),
                            "b/two (b/two) exclusive:video " + std::string(conflict),
                            "b/two (b/two) exclusive:video " + std::string(conflict),
                            "b/two plugin:unknown The executable does not provide this trusted plugin.",
                        }));
    EXPECT_FALSE(v.valid);
    ASSERT_EQ(v.resolved.size(), 3u);  // exclusive:video, plugin:shared, plugin:zeta
    EXPECT_EQ(v.resolved[0].id, "alpha");
    // The first claimant keeps the key: alpha was registered with other and beta with plain, so
    // this address shows that beta did not replace it.
    EXPECT_EQ(v.resolved[0].entry, &other);
    EXPECT_EQ(v.resolved[1].id, "shared");
    EXPECT_EQ(v.resolved[1].package_id, "a");
    EXPECT_EQ(v.resolved[2].id, "zeta");

    // Registered later: unchanged until the next run.
    ASSERT_EQ(register_plugin(c.h, "unknown", "", plain), 1);
    // The stored result is a snapshot, so registering a plugin does not change it. The next run
    // finds the plugin and drops that one diagnostic, from seven to six.
    EXPECT_EQ(c.h->diagnostics.size(), 7u);
    EXPECT_EQ(c.run().diagnostics.size(), 6u);
}

TEST(ModValidate, ResolvedPluginCarriesOptionsAndResources) {
    Catalog c;
    ASSERT_EQ(register_plugin(c.h, "sample", "", sample_plugin_entry), 1);
    Package& p = c.add("pkg", "2.0.0");
    c.feature(p, "f").plugins = {"sample"};
    // This feature is off and owns the option "elsewhere" below, which must not show up among the
    // options resolved for "f".
    c.feature(p, "g", false);
    for (const char* id : {"speed", "mode"}) {
        p.options.emplace_back();
        p.options.back().feature = "f";
        p.options.back().id = id;
        p.options.back().default_ = std::string("default-") + id;
    }
    p.options.emplace_back();
    p.options.back().feature = "g";
    p.options.back().id = "elsewhere";
    c.resource(p, "f", "track").required = false;
    c.resource(p, "f", "cover").required = false;
    c.choose("pkg", "f").values["speed"] = "7";
    c.choose("pkg", "f").resources["cover"] = c.file("cover.png", "png");
    const Validation v = c.run();
    // The message operand is evaluated on failure alone, so front() is not called on the empty
    // list of a valid result.
    ASSERT_TRUE(v.valid) << texts(v).front();
    ASSERT_EQ(v.resolved.size(), 1u);
    const ResolvedPlugin& r = v.resolved[0];
    EXPECT_EQ(r.feature_id, "f");
    EXPECT_EQ(r.root, p.root);
    // "speed" takes the chosen value and "mode" falls back to its default.
    EXPECT_EQ(r.options, (std::map<std::string, std::string>{{"mode", "default-mode"}, {"speed", "7"}}));
    // An optional resource without a choice stays in the map with empty text, so a lookup can tell
    // it from an unknown id.
    EXPECT_EQ(r.resources, (std::map<std::string, std::string>{{"cover", (c.dir / "cover.png").string()}, {"track", ""}}));
}

TEST(ModValidate, UninstalledSelectionFallsBack) {
    Catalog c;
    Package& old_version = c.add("pkg", "1.0.0");
    // This requirement cannot be met, so validating the older version would fail; a valid result
    // shows that the newer one was used.
    c.feature(old_version, "f").requires_ = {"x/y"};
    Package& newer = c.add("pkg", "1.1.0");
    c.feature(newer, "f");
    c.h->selections["pkg"].version = "9.9.9";
    EXPECT_TRUE(c.run().valid);  // validated against 1.1.0
    // The fallback does not overwrite the selection, so the chosen version would apply again once
    // installed.
    EXPECT_EQ(c.h->selections["pkg"].version, "9.9.9");
}

TEST(ModValidate, DiagnosticsByPackageThenCheckOrder) {
    Catalog c;
    // Added before "abc" so that insertion order and id order differ; the result follows the ids.
    Package& z = c.add("zed");
    Feature& zf = c.feature(z, "f");
    zf.requires_ = {"a/b"};
    zf.plugins = {"nope"};
    c.resource(z, "f", "r");
    Package& a = c.add("abc");
    Feature& af = c.feature(a, "f");
    // Plugins are set before requirements here and after them for "zed", yet both report
    // requirement, resource, plugin: the order belongs to the checks and not to how the feature
    // was filled in.
    af.plugins = {"nope"};
    af.requires_ = {"q/r"};
    c.resource(a, "f", "r", "folder");
    EXPECT_EQ(texts(c.run()), (std::vector<std::string>{
                                  "abc/f requires:q/r Required feature is not enabled.",
                                  "abc/f resource:r Required: select a folder",
                                  "abc/f plugin:nope The executable does not provide this trusted plugin.",
                                  "zed/f requires:a/b Required feature is not enabled.",
                                  "zed/f resource:r Required: select a file",
                                  "zed/f plugin:nope The executable does not provide this trusted plugin.",
                              }));
}

}  // namespace
