// The Files section, its picks and the missing-files walk in the headless
// fixture. No desktop dialog tool can run, so every pick lands in the
// built-in browser, whose request is read back and finished by the case.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <list>
#include <string>

#include "launcher/model/launcher_platform.h"
#include "launcher/ui/launcher_mod_options.h"
#include "launcher/ui/launcher_mod_resources.h"
#include "launcher/ui/launcher_mod_widgets.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/ui_items.h"
#include "tests/support/env_var.h"
#include "tests/support/scratch_dir.h"
#include "tests/ui/modopts/modopts_fixture.h"

namespace {

// Members are destroyed in reverse order: the headless ImGui and the mod case go first, then the
// environment variables, then the scratch folder. Keep the declarations in this order.
class Files : public ::testing::Test {
protected:
    void SetUp() override {
        // With no usable PATH and no display, a pick can't start a desktop dialog and falls
        // through to the built-in browser.
        env_.emplace_back("PATH", "/nonexistent");
        env_.emplace_back("DISPLAY", nullptr);
        env_.emplace_back("WAYLAND_DISPLAY", nullptr);
        // The picker is global, so a pick left open by another case would look like one started
        // here.
        g_picker = BuiltinPickerState{};
    }
    // Runs even when an ASSERT ends the case early, so the stubbed opener never outlives its case.
    void TearDown() override {
        g_picker = BuiltinPickerState{};
        launcher_platform_open_folder = saved_opener_;
    }
    RecompLauncherCModResource& res(const char* id) { return *c_.fake.resource(kFakeModFeature, id); }
    std::string draw() {
        return in_window(gui_, [&] { draw_mod_resources(c_.m.get(), c_.feature()); });
    }
    // Draws first, so that the item's rectangle matches the current state of the resources. A
    // failed ASSERT leaves only this helper, not the calling case. The mouse is moved away at the
    // end, so that later frames don't hover the button.
    void click(const char* name) {
        draw();
        UiNamedItem it{};
        ASSERT_TRUE(ui_item_find(name, &it)) << name;
        gui_.mouse_move(it.x + it.w / 2, it.y + it.h / 2);
        draw();
        gui_.mouse_button(0, true);
        draw();
        gui_.mouse_button(0, false);
        draw();
        gui_.mouse_move(-100, -100);
    }
    // Redraws before looking, so a change made to a resource or to the provider shows in the same
    // call.
    bool shown(const char* name) {
        draw();
        UiNamedItem it{};
        return ui_item_find(name, &it) != 0;
    }

    ScratchDir dir_; // removed after the environment is back
    // A list builds each variable in place and never moves it, so each is set once and put back
    // once.
    std::list<EnvVar> env_;
    ModsCase c_;
    ImguiHeadless gui_;
    // Saved while the fixture is built, before a case can install its stub.
    int (*saved_opener_)(const char*) = launcher_platform_open_folder;
};

std::string g_opened;
int g_open_answer = 1;
// Records the path and returns the answer the case has chosen: 1 for success, 0 for a failed
// opener.
int stub_open(const char* path) {
    g_opened = path;
    return g_open_answer;
}

TEST_F(Files, SectionTextsAndSkips) {
    const std::string text = draw();
    for (const char* want : {"Files", "Texture folder", "Data file", "File types: .bin (other filenames also shown)",
                             "Extra content (optional)", "Not selected", "Select folder", "Select file"})
        EXPECT_NE(text.find(want), std::string::npos) << want;
    EXPECT_EQ(text.find("Internal"), std::string::npos); // managed
    EXPECT_NE(text.find("File types: Any file"), std::string::npos); // the extra content's empty patterns
    EXPECT_TRUE(gui_.stacks_empty());

    // Without set_resource_path only the importable resource can be shown.
    c_.fake.provider.set_resource_path = nullptr;
    // The pack can only be set by path, so its button goes; the extra content can still be
    // imported.
    EXPECT_FALSE(shown("files.pack"));
    EXPECT_TRUE(shown("files.extra"));
    // Neither road: no section at all.
    c_.fake.provider.import_resource = nullptr;
    EXPECT_EQ(draw().find("Files"), std::string::npos);
}

TEST_F(Files, ButtonsFollowTheResource) {
    // The type label changes the button's wording while no path is set. It is emptied again so
    // that the plain texts can be checked.
    snprintf(res("pack").type_label, 128, "HD texture pack");
    EXPECT_NE(draw().find("Select Texture Pack Folder"), std::string::npos);
    res("pack").type_label[0] = '\0';
    snprintf(res("pack").path, 1024, "%s", dir_.path().c_str());
    snprintf(res("data").path, 1024, "/x/data.bin");
    const std::string text = draw();
    EXPECT_NE(text.find("Change folder"), std::string::npos);
    EXPECT_NE(text.find("Change file"), std::string::npos);
    EXPECT_NE(text.find("data.bin"), std::string::npos);
    EXPECT_EQ(text.find("/x/data.bin"), std::string::npos); // the last component only
    EXPECT_FALSE(shown("files.data.clear")); // required
    EXPECT_FALSE(shown("files.extra.clear")); // no path
    snprintf(res("extra").kind, 64, "file-or-directory");
    EXPECT_TRUE(shown("files.extra.folder"));
    snprintf(res("extra").path, 1024, "/x/extra.dat");
    EXPECT_TRUE(shown("files.extra.clear"));
    // The open button belongs to folders: the data file has a path too, but gets none.
    EXPECT_TRUE(shown("files.pack.open"));
    EXPECT_FALSE(shown("files.data.open"));

    click("files.extra.clear");
    EXPECT_EQ(c_.fake.calls_of("set_resource_path"),
              (std::vector<std::string>{"set_resource_path fake.pkg fake.feature extra "}));
    EXPECT_STREQ(c_.m->mod_message, "Extra content selection cleared. Changes apply on PLAY.");

    // The second folder pick of a file-or-directory resource is a folder pick.
    snprintf(res("extra").path, 1024, "/x/extra.dat");
    click("files.extra.folder");
    EXPECT_TRUE(g_picker.open);
    // Kind 2 is a folder pick; a file pick has kind 0.
    EXPECT_EQ(g_picker.kind, 2);
}

TEST_F(Files, OpenFolder) {
    launcher_platform_open_folder = stub_open;
    // The space in the name has to be escaped in a URL, so the comparison below covers more than a
    // plain path.
    const std::string folder = dir_.file("My Pack");
    // The folder must exist, since a missing one is refused before the opener is called.
    mkdir(folder.c_str(), 0755);
    snprintf(res("pack").path, 1024, "%s", folder.c_str());
    g_open_answer = 1;
    click("files.pack.open");
    EXPECT_EQ(g_opened, folder);
    char url[2048];
    ASSERT_TRUE(launcher_platform_folder_url(g_opened.c_str(), url, sizeof url));
    std::string want, error;
    ASSERT_TRUE(launcher_directory_url(folder.c_str(), want, error));
    EXPECT_EQ(url, want); // the opener is handed the file URL's folder
    EXPECT_STREQ(c_.m->mod_message, "Texture folder opened.");

    g_open_answer = 0;
    click("files.pack.open");
    EXPECT_STREQ(c_.m->mod_message, "Could not open folder: The system folder opener failed.");

    // Emptied so that a call to the opener would show. The folder was never created, so the
    // message is the system's error text and the stub stays untouched.
    g_opened.clear();
    snprintf(res("pack").path, 1024, "%s", dir_.file("gone").c_str());
    click("files.pack.open");
    EXPECT_EQ(g_opened, "");
    EXPECT_STREQ(c_.m->mod_message, "Could not open folder: No such file or directory");
}

TEST_F(Files, SelectRunsThePickAndTheProvider) {
    click("files.data");
    ASSERT_TRUE(g_picker.open);
    EXPECT_EQ(g_picker.kind, 0);
    EXPECT_STREQ(g_picker.title, "Data file");
    // The pattern is listed in both letter cases, as file names may be case sensitive, and "*"
    // lets other names through.
    EXPECT_EQ(g_picker.patterns, (std::vector<std::string>{"*.bin", "*.BIN", "*"}));
    // Plays the user's choice. The completion runs inside this call, so the results can be checked
    // at once.
    builtin_picker_finish("/x/new.bin");
    EXPECT_EQ(c_.fake.calls_of("set_resource_path").back(), "set_resource_path fake.pkg fake.feature data /x/new.bin");
    EXPECT_STREQ(c_.m->mod_message, "Data file verified. Changes apply on PLAY.");

    // A refusal: the provider's error, and the completion hears false.
    c_.fake.set_resource_answer = 0;
    // Starts at -1 so that a completion that never ran can be told from one that heard false.
    int heard = -1;
    std::string path;
    pick_mod_feature_resource(c_.m.get(), kFakeModPackage, kFakeModFeature, res("data"), [&](const char* p, bool ok) {
        heard = ok;
        path = p ? p : "null";
    });
    builtin_picker_finish("/x/other.bin");
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(path, "/x/other.bin");
    EXPECT_STREQ(c_.m->mod_message, "The fake provider refused.");

    // A managed resource starts no pick.
    pick_mod_feature_resource(c_.m.get(), kFakeModPackage, kFakeModFeature, res("internal"), {});
    EXPECT_FALSE(g_picker.open);
}

TEST_F(Files, WalkThroughMissingResources) {
    // The last argument is the index to start from. The walk goes through the required resources
    // without a path, one pick at a time, and each accepted pick starts the next.
    prompt_missing_mod_resources(c_.m.get(), kFakeModPackage, kFakeModFeature, 0);
    ASSERT_TRUE(g_picker.open);
    EXPECT_EQ(g_picker.kind, 2); // the folder first
    EXPECT_STREQ(g_picker.title, "Texture folder");
    builtin_picker_finish("/x/pack");
    EXPECT_EQ(c_.fake.calls_of("set_resource_path").back(), "set_resource_path fake.pkg fake.feature pack /x/pack");
    ASSERT_TRUE(g_picker.open); // accepted: the next required one
    EXPECT_STREQ(g_picker.title, "Data file");
    // A null path means the user cancelled: the walk ends there and the message names the resource
    // still to be selected.
    builtin_picker_finish(nullptr);
    EXPECT_FALSE(g_picker.open);
    EXPECT_STREQ(c_.m->mod_message, "Data file not selected. Select it under Files before PLAY.");

    // Nothing missing from the start: no pick.
    prompt_missing_mod_resources(c_.m.get(), kFakeModPackage, kFakeModFeature, 2);
    EXPECT_FALSE(g_picker.open);
}

TEST_F(Files, WalkStopsAfterAnImport) {
    // With a path set the pack is no longer missing, so the walk begins at the extra content,
    // which is now required and comes before the data file.
    snprintf(res("pack").path, 1024, "/x/pack");
    res("extra").required = 1;
    std::swap(c_.fake.resources[kFakeModFeature][1], c_.fake.resources[kFakeModFeature][2]); // extra before data
    prompt_missing_mod_resources(c_.m.get(), kFakeModPackage, kFakeModFeature, 0);
    ASSERT_TRUE(g_picker.open);
    EXPECT_STREQ(g_picker.title, "Extra content");
    // Emptied so that the text checked below must come from this import.
    c_.m->notice_text[0] = '\0';
    builtin_picker_finish("/x/extra.dat");
    // The import went to the model's prepare worker, which first wants a
    // game image; the data file is not asked for.
    EXPECT_STREQ(c_.m->notice_text, "Select your game image before importing content.");
    EXPECT_TRUE(c_.fake.calls_of("set_resource_path").empty());
    EXPECT_FALSE(g_picker.open);
}

} // namespace

namespace {

TEST_F(Files, PathOptionBrowseAndClear) {
    // The fixture's click draws the Files section, but this row belongs to the option, so the case
    // needs its own draw and click.
    auto draw_path = [&] {
        in_window(gui_, [&] { draw_mod_feature_option(c_.m.get(), c_.feature(), c_.option("path")); });
    };
    draw_path();
    UiNamedItem g{};
    ASSERT_TRUE(ui_item_find("modopt.path", &g));
    // Browse sits right of the field, Clear right of Browse: the last two
    // buttons of the row.
    const float clear_w = ImGui::CalcTextSize("Clear").x + 2 * ImGui::GetStyle().FramePadding.x;
    const float y = g.y + g.h / 2;
    auto click_at = [&](float x) {
        gui_.mouse_move(x, y);
        draw_path();
        gui_.mouse_button(0, true);
        draw_path();
        gui_.mouse_button(0, false);
        draw_path();
        gui_.mouse_move(-100, -100);
    };
    // Counts back from the row's right end: the Clear button, one spacing, then 10 pixels into
    // Browse.
    click_at(g.x + g.w - clear_w - ImGui::GetStyle().ItemSpacing.x - 10);
    ASSERT_TRUE(g_picker.open);
    EXPECT_STREQ(g_picker.title, "Data path");
    // Unlike the data file's pick, this one offers the option's pattern alone, without "*".
    EXPECT_EQ(g_picker.patterns, (std::vector<std::string>{"*.dat"}));
    EXPECT_NE(g_picker.filter_text.find("Data files"), std::string::npos) << g_picker.filter_text;
    builtin_picker_finish("/x/a.dat");
    EXPECT_EQ(c_.fake.calls_of("set_option"), (std::vector<std::string>{"set_option fake.pkg fake.feature path /x/a.dat"}));
    EXPECT_STREQ(c_.option("path").value_text, "/x/a.dat");

    click_at(g.x + g.w - clear_w / 2);
    // Clear writes an empty value, hence the space at the end.
    EXPECT_EQ(c_.fake.calls_of("set_option").back(), "set_option fake.pkg fake.feature path ");
}

} // namespace
