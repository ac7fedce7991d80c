// The feature list and the Mods page over the fake provider: the order, the
// list data, "Disable all" and its rollback, the packages view and the
// page's scopes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "launcher/ui/launcher_mod_features.h"
#include "launcher/ui/launcher_mods_page.h"
#include "launcher/ui/ui_items.h"
#include "tests/ui/modopts/modopts_fixture.h"

namespace {

// Tests the feature list and the Mods page by filling a fake provider with features or packages
// and then calling the list functions or drawing the page. A page test draws a frame, clicks an
// item by name, and checks the text, the model fields and the fake's log of calls. Clicks use
// positions recorded by the frame before, so a draw must come first and again after a change of
// state. Setting a provider callback to null or replacing it imitates providers with fewer
// abilities or broken data.
RecompLauncherCModFeature make(const char* package, const char* id, const char* name, const char* group,
                               int enabled = 0) {
    RecompLauncherCModFeature f;
    memset(&f, 0, sizeof f);
    snprintf(f.package_id, sizeof f.package_id, "%s", package);
    snprintf(f.id, sizeof f.id, "%s", id);
    snprintf(f.name, sizeof f.name, "%s", name);
    snprintf(f.group, sizeof f.group, "%s", group);
    f.enabled = enabled;
    return f;
}

RecompLauncherCModPackage make_package(const char* id, const char* name, const char* description = "") {
    RecompLauncherCModPackage p;
    memset(&p, 0, sizeof p);
    snprintf(p.id, sizeof p.id, "%s", id);
    snprintf(p.name, sizeof p.name, "%s", name);
    // The fixed version is what the removal test expects to see in its logged call.
    snprintf(p.version, sizeof p.version, "1.0");
    snprintf(p.description, sizeof p.description, "%s", description);
    return p;
}

// Gives "package/id" for each row in display order, since an id alone may occur in several
// packages.
std::vector<std::string> ids(const ModFeatureRows& rows) {
    std::vector<std::string> out;
    for (const ModFeatureListItem& r : rows.rows) out.push_back(std::string(r.feature.package_id) + "/" + r.feature.id);
    return out;
}

// A checked disc, so the Mods page may open.
void allow_mods(LauncherModel* m) {
    m->image_loaded = 1;
    snprintf(m->image_path, sizeof m->image_path, "/tmp/disc.cue");
    m->disc_check.status = 1;
}

// Starts from an empty feature list, so the indexes used in the tests follow the order of the
// add() calls.
struct Page : ModsCase {
    ImguiHeadless gui;
    Page() {
        fake.features.clear();
        allow_mods(m.get());
    }
    void add(const RecompLauncherCModFeature& f) { fake.features.push_back(f); }
    std::string draw_page() {
        std::string text = in_window(gui, [&] { draw_mods(m.get(), th); }, 1000.0f);
        // Checked on each draw, so an unbalanced ImGui push or begin is caught in the frame that
        // causes it.
        EXPECT_TRUE(gui.stacks_empty());
        return text;
    }
    // A click at the centre of a named item of the last frame, then a frame.
    void click(const char* name) {
        UiNamedItem it;
        // The assertion leaves this helper and not the calling test, so the test goes on to its
        // own checks after a missing item.
        ASSERT_TRUE(ui_item_find(name, &it)) << name;
        gui.mouse_move(it.x + it.w / 2, it.y + it.h / 2);
        // The press and the release each need their own frame, because an ImGui button acts on the
        // release over the item it was pressed on.
        gui.mouse_button(0, true);
        draw_page();
        gui.mouse_button(0, false);
        draw_page();
    }
};

} // namespace

TEST(ModFeatureOrder, GroupsDebugServerAndStableTies) {
    std::vector<ModFeatureListItem> v;
    // The index is the size before the push, so it records the original position of each entry.
    auto push = [&](const RecompLauncherCModFeature& f) { v.push_back({(int)v.size(), f}); };
    push(make("p", "a", "Alpha", "Advanced"));
    push(make("p", "b", "Beta", "Video"));
    push(make("p", "c", "Gamma", ""));
    push(make("p", "debug-server", "Aardvark", "Video"));
    push(make("p", "d", "Delta", "Video"));
    push(make("p", "d", "Delta", "Video")); // equal to the one before
    // Entries 4 and 5 compare equal, and a stable sort is what keeps them in their original order.
    std::stable_sort(v.begin(), v.end(), mod_feature_less);
    std::vector<int> order;
    for (const auto& it : v) order.push_back(it.index);
    // The feature without a group comes first and "Advanced" last. Within "Video" the names are
    // sorted, but debug-server goes to the end of its group although "Aardvark" would be first by
    // name.
    EXPECT_EQ((std::vector<int>{2, 1, 4, 5, 3, 0}), order);
}

TEST(ModFeatureRowsTest, SearchSettingsPackagesSiblingsAndHidden) {
    Page c;
    c.add(make("a", "one", "One", "Video"));
    c.add(make("psx.feature.rewind", "rewind", "Rewind", "", 1));
    c.add(make("pad", "osd", "Overlay", "Input", 1));
    c.add(make("pad", "inputs", "Inputs", "Input"));
    RecompLauncherCModFeature hidden = make("h", "secret", "Secret", "");
    // A hidden feature that is also off is left out of the rows below.
    hidden.hidden = 1;
    c.add(hidden);
    c.m->mod_feature_index = 1; // a Settings package's feature is never selected
    ModFeatureRows rows = mod_feature_rows(c.m.get(), "");
    // "Input" sorts before "Video". The pad package's "osd" gets no row of its own beside
    // "inputs", and the rewind feature belongs to a Settings package.
    EXPECT_EQ((std::vector<std::string>{"pad/inputs", "a/one"}), ids(rows));
    EXPECT_EQ(2, rows.listed);
    // The selection is an index into the provider's list, not a row number: the first row,
    // pad/inputs, was added fourth and has index 3.
    EXPECT_EQ(3, rows.selected);

    c.fake.features[4].enabled = 1;
    // A hidden feature appears once it is enabled, so that it can be switched off, unless the
    // provider asks for hidden ones to be concealed.
    EXPECT_EQ(3, mod_feature_rows(c.m.get(), "").listed);
    c.fake.provider.conceal_hidden_features = 1;
    EXPECT_EQ(2, mod_feature_rows(c.m.get(), "").listed);

    c.m->mod_feature_index = 99;
    rows = mod_feature_rows(c.m.get(), "nothing at all");
    EXPECT_TRUE(rows.rows.empty());
    EXPECT_EQ(0, rows.selected); // clamped to the last, not listed: the first listed
    // The search ignores case and also looks at the group, as neither the id nor the name holds
    // "video".
    rows = mod_feature_rows(c.m.get(), "VIDEO");
    EXPECT_EQ((std::vector<std::string>{"a/one"}), ids(rows));
}

TEST(ModFeaturePage, EmptyAndUnmatchedTextsAndTheInputDisplay) {
    Page c;
    EXPECT_NE(std::string::npos, c.draw_page().find("No mod features installed."));
    c.add(make("pad", "osd", "Overlay", "Input", 1));
    c.add(make("pad", "inputs", "Inputs", "Input"));
    snprintf(c.m->mod_search, sizeof c.m->mod_search, "zzz");
    std::string text = c.draw_page();
    EXPECT_NE(std::string::npos, text.find("No matching features."));
    // The selection is repaired even though the search leaves no row, because index 0 is the "osd"
    // feature, which isn't listed.
    EXPECT_EQ(1, c.m->mod_feature_index); // the first listed: "inputs"
    c.m->mod_search[0] = '\0';
    text = c.draw_page();
    // The page shows the second feature under its own caption, so the name "Overlay" must not
    // appear.
    EXPECT_NE(std::string::npos, text.find("Input Display"));
    EXPECT_EQ(std::string::npos, text.find("Overlay"));
}

TEST(ModDisableAll, RefusalRestoresSuccessAndFailedRead) {
    Page c;
    c.add(make("a", "f", "A", "", 1));
    c.add(make("b", "f", "B", "", 1));
    c.add(make("c", "f", "C", "", 1));
    c.add(make("psx.feature.rewind", "rewind", "Rewind", "", 1));
    c.fake.refuse_enable = {"b/f"};
    c.fake.error = "B is locked.";
    EXPECT_EQ(0, mod_disable_all(c.m.get()));
    // The features are switched off in order until b refuses; then a, already switched, is turned
    // on again, and c is not tried.
    EXPECT_EQ((std::vector<std::string>{"set_feature_enabled a f 0", "set_feature_enabled b f 0",
                                        "set_feature_enabled a f 1"}),
              c.fake.calls_of("set_feature_enabled"));
    EXPECT_STREQ("B is locked.", c.m->mod_message);
    EXPECT_EQ(1, c.fake.features[0].enabled);

    // The refusal is lifted but the features keep their state, so the second run starts from a, b
    // and c enabled again.
    c.fake.refuse_enable.clear();
    c.fake.calls.clear();
    EXPECT_EQ(1, mod_disable_all(c.m.get()));
    EXPECT_EQ(3u, c.fake.calls_of("set_feature_enabled").size()); // never the Settings package
    EXPECT_STREQ("All mod features disabled. Changes apply on PLAY.", c.m->mod_message);
    EXPECT_EQ(1, c.fake.features[3].enabled);

    // One feature is on again, so there would be something to switch off if the failed read were
    // ignored.
    c.fake.features[0].enabled = 1;
    c.fake.calls.clear();
    c.fake.provider.feature_count = [](void*) { return 9; }; // index 4 does not read
    EXPECT_EQ(0, mod_disable_all(c.m.get()));
    // The full list is read before anything is switched, so a failed read needs no rollback.
    EXPECT_TRUE(c.fake.calls_of("set_feature_enabled").empty());
    // The fake's error text is still the one set above, and it replaces the success message of the
    // former run.
    EXPECT_STREQ("B is locked.", c.m->mod_message);
}

TEST(ModFeaturePage, RowClickSwitchesAndDisableAllButton) {
    Page c;
    c.add(make("a", "f", "A", "", 0));
    c.add(make("b", "f", "B", "", 1));
    c.draw_page();
    // The number in the item name is the feature's index in the provider.
    c.click("mods.enabled.0");
    EXPECT_EQ((std::vector<std::string>{"set_feature_enabled a f 1"}), c.fake.calls_of("set_feature_enabled"));
    EXPECT_EQ(1, c.fake.features[0].enabled);
    // Both features are on by now, the first through the click above, so the button has two to
    // switch off.
    c.click("mods.disable_all");
    EXPECT_EQ(0, c.fake.features[0].enabled);
    EXPECT_EQ(0, c.fake.features[1].enabled);
    EXPECT_FALSE(ui_item_find("mods.install", nullptr)); // the fake installs nothing
}

TEST(ModQuickMods, OnlyFlaggedListedFeatures) {
    Page c;
    RecompLauncherCModFeature a = make("a", "f", "Quick A", ""), s = make("psx.feature.rewind", "r", "Quick S", "");
    // The Settings feature is flagged as well, so its absence below comes from its package and not
    // from a missing flag.
    a.show_in_quick_mods = s.show_in_quick_mods = 1;
    c.add(a);
    c.add(s);
    c.add(make("b", "f", "Plain B", ""));
    const std::string text = in_window(c.gui, [&] { draw_quick_mods(c.m.get(), c.th); });
    EXPECT_NE(std::string::npos, text.find("Quick A"));
    EXPECT_EQ(std::string::npos, text.find("Quick S"));
    EXPECT_EQ(std::string::npos, text.find("Plain B"));
    EXPECT_TRUE(c.gui.stacks_empty());
}

TEST(ModTextMatches, Table) {
    const RecompLauncherCModPackage p = make_package("pkg.hud", "Screen", "A hud overlay");
    const struct {
        const char* search;
        bool match;
    } rows[] = {{"", true}, {"HUD", true}, {"pkg.HUD", true}, {"screen a", false}, {"overlays", false}};
    for (const auto& r : rows) EXPECT_EQ(r.match, mod_text_matches(r.search, p)) << r.search;
}

TEST(ModPackages, EmptyListRemovalAndBooleanCase) {
    Page c;
    // Mode 1 is the packages view; the list is still empty at this point.
    c.m->mod_page_mode = 1;
    EXPECT_NE(std::string::npos, c.draw_page().find("No matching packages."));

    RecompLauncherCModPackage only = make_package("solo", "Solo");
    // The removal at the end relies on this flag, which marks the package as one the user may
    // remove.
    only.removable = 1;
    c.fake.packages = {only};
    RecompLauncherCModOption o;
    memset(&o, 0, sizeof o);
    snprintf(o.id, sizeof o.id, "loud");
    snprintf(o.label, sizeof o.label, "Loud");
    // The capital letter is deliberate: the option is not read as on, so the click below turns it
    // on and sends "true".
    snprintf(o.value_text, sizeof o.value_text, "True");
    c.fake.package_options["solo"] = {o};
    // A provider with features has no package options; without, the option shows.
    c.fake.provider.feature_count = nullptr;
    std::string text = c.draw_page();
    EXPECT_NE(std::string::npos, text.find("Loud"));
    EXPECT_NE(std::string::npos, text.find("[disabled]"));
    c.click("mods.package_option.loud");
    EXPECT_EQ((std::vector<std::string>{"set_package_option solo loud true"}),
              c.fake.calls_of("set_package_option")); // "True" was shown unchecked

    c.click("mods.remove");
    // The removal dialog needs one more frame before the position of its button can be used for a
    // click.
    c.draw_page(); // the modal is measured on its first frame
    c.click("mods.remove_confirm");
    EXPECT_EQ((std::vector<std::string>{"remove_package solo 1.0"}), c.fake.calls_of("remove_package"));
    // The only package is gone, so the selection must be back at 0 and the next draw must cope
    // with an empty list.
    EXPECT_EQ(0, c.m->mod_package_selected);
    EXPECT_NE(std::string::npos, c.draw_page().find("No matching packages."));
}

TEST(ModPackages, FeaturesOnlyProviderDrawsNothingBelowTheSwitch) {
    Page c;
    c.add(make("a", "f", "A", ""));
    // Without this callback there are no packages to list. The view switch still appears, but the
    // search field and the features must not.
    c.fake.provider.package_count = nullptr;
    c.m->mod_page_mode = 1;
    const std::string text = c.draw_page();
    EXPECT_NE(std::string::npos, text.find("Installed packages"));
    EXPECT_EQ(std::string::npos, text.find("Search"));
    EXPECT_EQ(std::string::npos, text.find("A\n"));
}

TEST(ModCatalogProblems, CountTitles) {
    Page c;
    // A lambda can become a plain C function pointer only without captures, so the count it
    // returns has to live in a static.
    static int count;
    c.fake.provider.catalog_failure_count = [](void*) { return count; };
    c.fake.provider.catalog_failure_get = [](void*, int i, RecompLauncherCModDiagnostic* d) {
        snprintf(d->message, sizeof d->message, "bad manifest %d", i);
        snprintf(d->subject, sizeof d->subject, "/mods/p%d", i);
        return 1;
    };
    count = 1;
    std::string text = c.draw_page();
    EXPECT_NE(std::string::npos, text.find("1 mod package could not be loaded"));
    EXPECT_NE(std::string::npos, text.find("or run: rmod manifest <path>"));
    EXPECT_NE(std::string::npos, text.find("/mods/p0"));
    count = 2;
    // The title switches from the singular to the plural wording with the count.
    EXPECT_NE(std::string::npos, c.draw_page().find("2 mod packages could not be loaded"));
}

TEST(ModRomPatch, ClearOnlyWithAPath) {
    Page c;
    c.m->rom_patch_offered = 1;
    std::string text = c.draw_page();
    EXPECT_NE(std::string::npos, text.find("No patch selected"));
    c.m->settings.rom_patch_enabled = 1;
    // The button is drawn while no path is set, so the click finds it, but it has no effect.
    c.click("mods.rom_patch_clear"); // disabled: the switch stays
    EXPECT_EQ(1, c.m->settings.rom_patch_enabled);
    snprintf(c.m->settings.rom_patch_path, sizeof c.m->settings.rom_patch_path, "/tmp/fix.ips");
    // The path was set after the last frame, so a new one has to be drawn for the button to become
    // active before the click.
    c.draw_page();
    c.click("mods.rom_patch_clear");
    EXPECT_STREQ("", c.m->settings.rom_patch_path);
}

TEST(ModScript, CommandsAndRefusals) {
    Page c;
    c.add(make("a", "f", "A", "", 0));
    // The result is 1 for a command carried out, 0 for one that was recognised but refused, and -1
    // for one not handled here, such as mod-select.
    EXPECT_EQ(1, mods_debug_command(c.m.get(), "mod-enable:a/f=1"));
    EXPECT_EQ(1, c.fake.features[0].enabled);
    // Just 0 and 1 are accepted as the switch, so 2 is refused and not taken as on.
    EXPECT_EQ(0, mods_debug_command(c.m.get(), "mod-enable:a/f=2"));
    EXPECT_EQ(0, mods_debug_command(c.m.get(), "mod-enable:a/none=1"));
    EXPECT_EQ(0, mods_debug_command(c.m.get(), "mod-install:/tmp/x.rmod")); // no install_package
    // The reason for the refusal reaches the page's message, so a script and a user see the same
    // text.
    EXPECT_STREQ("The fake provider refused.", c.m->mod_message);
    EXPECT_EQ(1, mods_debug_command(c.m.get(), "mod-disable-all"));
    EXPECT_EQ(-1, mods_debug_command(c.m.get(), "mod-select:0"));
}
