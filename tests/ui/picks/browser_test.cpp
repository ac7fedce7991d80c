// The built-in browser in the headless fixture over temporary folders:
// where it opens, what it lists, its buttons, and the save and open checks.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "launcher/model/launcher_theme.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/ui_items.h"
#include "tests/support/env_var.h"
#include "tests/support/scratch_dir.h"
#include "tests/ui/imgui_headless.h"

namespace fs = std::filesystem;

namespace {

// null is kept apart from path, because a cancelled pick and an empty path would both leave path
// empty.
struct Result {
    int calls = 0;
    bool null = false;
    std::string path;
};

// The callback keeps a bare pointer to out, so the Result has to live for as long as the pick can
// still finish.
PickRequest request(int kind, std::vector<std::string> patterns, std::string start, Result* out) {
    PickRequest r;
    r.kind = kind;
    r.patterns = std::move(patterns);
    r.start_path = std::move(start);
    r.on_done = [out](const char* p) {
        ++out->calls;
        out->null = p == nullptr;
        out->path = p ? p : "";
    };
    return r;
}

// The prefix keeps a folder called data.bin apart from a file of the same name, which the listing
// checks depend on.
std::vector<std::string> names(const std::vector<PickerEntry>& entries) {
    std::vector<std::string> out;
    for (const PickerEntry& e : entries) out.push_back((e.is_dir ? "[Folder] " : "") + e.path.filename().string());
    return out;
}

// Draws the browser's contents in a host window, steers it with mouse and keyboard input, and
// reads the outcome from the global g_picker and from the Result of the request.
class Browser : public ::testing::Test {
protected:
    void SetUp() override {
        launcher_theme_for_game(&theme_, nullptr);
        // The browser's state is one global, so each test starts from a default one.
        g_picker = BuiltinPickerState{};
        // Paths are compared as text, so links in the path of the temporary folder are resolved
        // once here.
        dir_ = fs::canonical(scratch_.path()).string();
    }
    // Also drops a callback that may still point to a Result of the finished test.
    void TearDown() override { g_picker = BuiltinPickerState{}; }

    // The host window has a fixed place and size, so item positions read in one frame still hold
    // in the next.
    void frame() {
        gui_.frame([&] {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(1000, 860));
            ImGui::Begin("host", nullptr, ImGuiWindowFlags_NoDecoration);
            draw_builtin_rom_picker_contents(nullptr, theme_, false);
            ImGui::End();
        });
        ASSERT_TRUE(gui_.stacks_empty());
    }
    // Move, press and release each get a frame of their own, because an ImGui button reacts to a
    // release over the item on which the press began.
    void click_at(float x, float y) {
        gui_.mouse_move(x, y);
        frame();
        gui_.mouse_button(0, true);
        frame();
        gui_.mouse_button(0, false);
        frame();
    }
    void click_item(const char* name) {
        UiNamedItem it;
        // Draws first, so that the item's rectangle belongs to the current state of the browser.
        frame();
        ASSERT_TRUE(ui_item_find(name, &it)) << name;
        click_at(it.x + it.w * 0.5f, it.y + it.h * 0.5f);
    }
    // The row of the listing at index i (as builtin_picker_list orders it).
    void click_row(int i) {
        frame();
        ImGuiWindow* list = nullptr;
        // ImGui builds a child window's full name from its parent's name and its own id, so the
        // list is found by a part of the name.
        for (ImGuiWindow* w : gui_.context()->Windows)
            if (strstr(w->Name, "##builtin_picker_entries")) list = w;
        ASSERT_NE(list, nullptr);
        const float fs = ImGui::GetFontSize(), sp = gui_.context()->Style.ItemSpacing.y;
        // Each row is one line of text plus the item spacing. With a font size of 13 and a spacing
        // of 4, row 2 starts 34 below the top of the list and is clicked at 40.5, its middle.
        click_at(list->Pos.x + 40.0f, list->DC.CursorStartPos.y + i * (fs + sp) + fs * 0.5f);
    }
    void press_enter() {
        gui_.key(ImGuiKey_Enter, true);
        frame();
        gui_.key(ImGuiKey_Enter, false);
        frame();
    }
    // The characters go to the field that has the focus, so a field has to be clicked first.
    void type(const char* text) {
        ImGui::SetCurrentContext(gui_.context());
        gui_.context()->IO.AddInputCharactersUTF8(text);
        frame();
    }
    void touch(const std::string& name) { scratch_.write(name, "x"); }
    void mkdir(const std::string& name) { fs::create_directories(dir_ + "/" + name); }

    ScratchDir scratch_;
    std::string dir_;
    ImguiHeadless gui_;
    LauncherTheme theme_{};
};

// The places are tried in order: the start path, the folder of the model's image, the folder of
// the AppImage, HOME, and last the working directory. A place that does not exist is passed over:
// for missing.bin the browser goes on to HOME, although the folder around the missing file exists.
TEST_F(Browser, StartPlace) {
    touch("a.bin");
    mkdir("app");
    touch("app/player.AppImage");
    const std::string home = dir_ + "/app";
    const std::string cwd = fs::current_path().string();
    struct Case {
        int kind;
        std::string start;
        const char* image;  // the model's image path, or null for no model
        const char* appimage;
        const char* home_env;
        std::string folder, selected;
    } cases[] = {
        {0, dir_ + "/a.bin", nullptr, nullptr, nullptr, dir_, dir_ + "/a.bin"},
        {2, dir_ + "/a.bin", nullptr, nullptr, nullptr, dir_, ""},
        {1, dir_ + "/app", nullptr, nullptr, nullptr, dir_ + "/app", ""},
        {0, "", "a.bin", nullptr, nullptr, dir_, dir_ + "/a.bin"},
        {0, "", nullptr, "app/player.AppImage", "/nowhere", dir_ + "/app", ""},
        {0, "", nullptr, nullptr, home.c_str(), home, ""},
        {0, dir_ + "/missing.bin", nullptr, nullptr, home.c_str(), home, ""},
        {0, "", nullptr, nullptr, nullptr, cwd, ""},
        {0, "", nullptr, nullptr, "/nowhere/at/all", cwd, ""},
    };
    for (const Case& c : cases) {
        const std::string app = c.appimage ? dir_ + "/" + c.appimage : "";
        // Both variables are set in each case, null included, so that the values of the machine
        // running the tests cannot decide the outcome.
        EnvVar a("RECOMP_APPIMAGE_PATH", c.appimage ? app.c_str() : nullptr);
        EnvVar h("HOME", c.home_env);
        LauncherModel* model = nullptr;
        auto m = std::make_unique<LauncherModel>();
        if (c.image) {
            memset(m.get(), 0, sizeof *m);
            snprintf(m->image_path, sizeof m->image_path, "%s/%s", dir_.c_str(), c.image);
            model = m.get();
        }
        // This Result ends with the loop pass while g_picker still holds a callback to it. That
        // works because opening the next pick drops the old callback without calling it.
        Result r;
        open_builtin_picker(model, request(c.kind, {}, c.start, &r));
        EXPECT_TRUE(g_picker.open);
        EXPECT_TRUE(g_picker.focus_name);
        EXPECT_EQ(g_picker.folder, c.folder) << c.start << " kind " << c.kind;
        // An existing start file is preselected only when a file is picked: the same a.bin gives a
        // selection for kind 0 and none for kind 2.
        EXPECT_EQ(g_picker.selected, c.selected) << c.start;
    }
}

// A kind outside 0 to 2 is treated as 0, and an empty title is replaced by the default for the
// kind, so 7 shows "Select file". A title that was given is kept even when the kind is not valid.
TEST_F(Browser, TitlesKindsAndFilterText) {
    Result r;
    struct Case {
        int kind;
        const char* title;
        int shown_kind;
        const char* shown;
    } cases[] = {{0, "", 0, "Select file"}, {1, "", 1, "Save file"}, {2, "", 2, "Select folder"},
                 {7, "", 0, "Select file"}, {-1, "Pick one", 0, "Pick one"}};
    for (const Case& c : cases) {
        PickRequest q = request(c.kind, {}, dir_, &r);
        q.title = c.title;
        open_builtin_picker(nullptr, std::move(q));
        EXPECT_EQ(g_picker.kind, c.shown_kind);
        EXPECT_STREQ(g_picker.title, c.shown);
        // q is read after the move on purpose: the browser has taken over the request, and no
        // second copy of the callback is left behind.
        EXPECT_TRUE(q.patterns.empty());
        EXPECT_FALSE(q.on_done);
    }
    // A long title is cut to the field.
    PickRequest q = request(0, {}, dir_, &r);
    q.title = std::string(200, 'T');
    open_builtin_picker(nullptr, std::move(q));
    // 95 characters and the terminator are what remains of the 200.
    EXPECT_EQ(strlen(g_picker.title), 95u);
}

TEST_F(Browser, ListingOrderAndKinds) {
    // Matching and sorting ignore case, so b.BIN is listed and Zeta.bin comes last. The star may
    // stand for nothing, which lets .bin through, while notes.txt is filtered out.
    for (const char* f : {"b.BIN", "a.bin", "ab.bin", "Zeta.bin", "notes.txt", ".bin"}) touch(f);
    // Folders come before files and are not filtered by the pattern, because they are needed for
    // moving around.
    for (const char* d : {"sub", "Alpha", "data.bin"}) mkdir(d);
    // Links are judged by what they lead to: one to nothing is left out, one to a file is listed
    // as a file, and one to a folder as a folder.
    fs::create_symlink(dir_ + "/nothing-here", dir_ + "/dangling.bin");
    fs::create_symlink(dir_ + "/a.bin", dir_ + "/link.bin");
    fs::create_symlink(dir_ + "/sub", dir_ + "/sublink");
    // The pipe's name fits the pattern, but it is not a regular file and has to stay out of the
    // list.
    ASSERT_EQ(mkfifo((dir_ + "/pipe.bin").c_str(), 0600), 0);
    Result r;
    open_builtin_picker(nullptr, request(0, {"*.bin"}, dir_, &r));
    bool opened = false;
    EXPECT_EQ(names(builtin_picker_list(&opened)),
              (std::vector<std::string>{"[Folder] Alpha", "[Folder] data.bin", "[Folder] sub", "[Folder] sublink",
                                        ".bin", "a.bin", "ab.bin", "b.BIN", "link.bin", "Zeta.bin"}));
    EXPECT_TRUE(opened);
    open_builtin_picker(nullptr, request(2, {"*.bin"}, dir_, &r));
    EXPECT_EQ(names(builtin_picker_list(&opened)),
              (std::vector<std::string>{"[Folder] Alpha", "[Folder] data.bin", "[Folder] sub", "[Folder] sublink"}));

    // Rows: a file row is taken whole, a folder row is entered.
    open_builtin_picker(nullptr, request(0, {"*.bin"}, dir_, &r));
    frame();
    // Four folders take rows 0 to 3 and .bin takes row 4, so row 5 is a.bin.
    click_row(5); // a.bin
    EXPECT_EQ(g_picker.selected, dir_ + "/a.bin");
    click_row(2); // sub
    EXPECT_EQ(g_picker.folder, dir_ + "/sub");
    // Entering a folder clears the selection, which would otherwise still name a file in the
    // folder that was left.
    EXPECT_STREQ(g_picker.selected, "");
    EXPECT_STREQ(g_picker.message, "");
}

TEST_F(Browser, FoldersThatCannotBeListed) {
    mkdir("gone");
    mkdir("locked/inner");
    Result r;
    open_builtin_picker(nullptr, request(0, {}, dir_ + "/gone", &r));
    frame();
    // An empty folder is not an error; only one that cannot be opened leaves a message.
    EXPECT_STREQ(g_picker.message, "");
    // The folder disappears while the browser is open, and the next frame notices it without any
    // click. The browser stays open, so the user can go elsewhere.
    fs::remove(dir_ + "/gone");
    frame();
    EXPECT_STREQ(g_picker.message, "Unable to open this folder.");
    EXPECT_TRUE(g_picker.open);
    // Starts as true, so the check below proves that the listing itself wrote false.
    bool opened = true;
    EXPECT_TRUE(builtin_picker_list(&opened).empty());
    EXPECT_FALSE(opened);

    // A folder without read permission (root reads it anyway).
    if (geteuid() != 0) {
        chmod((dir_ + "/locked").c_str(), 0);
        // The message from the first half has the same text, so it has to be cleared for the next
        // check to mean anything.
        g_picker.message[0] = '\0';
        snprintf(g_picker.folder, sizeof g_picker.folder, "%s/locked", dir_.c_str());
        frame();
        EXPECT_STREQ(g_picker.message, "Unable to open this folder.");
        // Gives the permission back, because the scratch folder cannot be emptied while the
        // entries of this one cannot be read.
        chmod((dir_ + "/locked").c_str(), 0700);
    }
}

TEST_F(Browser, PathTooLongForTheFields) {
    // Four 200-byte folders below the scratch folder, then a 200-byte name:
    // the folder fits the field, the file's full path (about 1,050 bytes)
    // does not.
    std::string deep = dir_;
    for (int i = 0; i < 4; ++i) deep += "/" + std::string(200, (char)('a' + i));
    while (deep.size() < 870) deep += "/x";
    fs::create_directories(deep);
    // The name fills the path up to 1,100 bytes, with 1 taken off for the slash. If the folder
    // path is 870 bytes long, the name gets 229, still a length that common file systems accept.
    const std::string name(1100 - deep.size() - 1, 'f');
    ScratchDir::write_path(deep + "/" + name, "x");
    ASSERT_EQ((deep + "/" + name).size(), 1100u);
    Result r;
    open_builtin_picker(nullptr, request(0, {}, deep, &r));
    // A marker: the refused click must leave the old selection whole rather than store a cut path.
    snprintf(g_picker.selected, sizeof g_picker.selected, "kept");
    frame();
    click_row(0);
    EXPECT_STREQ(g_picker.message, "That path is too long for this browser.");
    EXPECT_STREQ(g_picker.selected, "kept");
    EXPECT_EQ(g_picker.folder, deep);
    // A start file that long opens its folder with nothing selected.
    open_builtin_picker(nullptr, request(0, {}, deep + "/" + name, &r));
    EXPECT_EQ(g_picker.folder, deep);
    EXPECT_STREQ(g_picker.selected, "");
}

TEST_F(Browser, UpHomeAndFolderField) {
    Result r;
    // The root has no parent, so Up leaves the folder as it is.
    open_builtin_picker(nullptr, request(0, {}, "/", &r));
    click_item("browser.up");
    EXPECT_STREQ(g_picker.folder, "/");
    mkdir("sub");
    snprintf(g_picker.folder, sizeof g_picker.folder, "%s/sub", dir_.c_str());
    snprintf(g_picker.selected, sizeof g_picker.selected, "%s/sub/x", dir_.c_str());
    click_item("browser.up");
    EXPECT_EQ(g_picker.folder, dir_);
    EXPECT_STREQ(g_picker.selected, "");
    {
        // Without HOME the button does nothing and the listed folder stays.
        EnvVar h("HOME", nullptr);
        click_item("browser.home");
        EXPECT_EQ(g_picker.folder, dir_);
    }
    {
        // A HOME that does not fit the field is refused with a message, and the folder is not
        // replaced by a cut path.
        const std::string too_long = "/" + std::string(1100, 'h');
        EnvVar h("HOME", too_long.c_str());
        click_item("browser.home");
        EXPECT_EQ(g_picker.folder, dir_);
        EXPECT_STREQ(g_picker.message, "That path is too long for this browser.");
    }
    {
        EnvVar h("HOME", (dir_ + "/sub").c_str());
        click_item("browser.home");
        EXPECT_EQ(g_picker.folder, dir_ + "/sub");
        // A move that succeeds clears the message left by the one that failed.
        EXPECT_STREQ(g_picker.message, "");
    }
    // Enter in the folder field checks the text.
    click_item("browser.folder");
    type("/missing");
    press_enter();
    // The field edits g_picker.folder itself, so the typed text stays there after the check fails,
    // and folder can name a place that does not exist.
    EXPECT_EQ(g_picker.folder, dir_ + "/sub/missing");
    EXPECT_STREQ(g_picker.message, "That folder does not exist or cannot be opened.");
}

// A save pick may name a file that does not exist yet, so it is checked in steps: a file name is
// there, its folder exists, the target is not a folder, and an existing file has been confirmed.
TEST_F(Browser, SavePicks) {
    touch("A.sav");
    touch("B.sav");
    mkdir("sub");
    mkdir("folder.sav");
    Result r;
    open_builtin_picker(nullptr, request(1, {"*.sav"}, dir_, &r));
    struct Case {
        const char* typed;
        const char* message;
    } refusals[] = {
        {"", "Type a file name to save as."},
        {"sub/", "Type a file name to save as."},
        {"nosub/x.sav", "That folder does not exist."},
        {"folder.sav", "That is a folder. Type a file name to save as."},
    };
    for (const Case& c : refusals) {
        snprintf(g_picker.selected, sizeof g_picker.selected, "%s", c.typed);
        click_item("browser.accept");
        EXPECT_STREQ(g_picker.message, c.message) << c.typed;
        // A refusal leaves the browser open, so the name can be corrected.
        EXPECT_TRUE(g_picker.open);
    }
    // A relative name with a sub-folder part is joined to the listed folder.
    snprintf(g_picker.selected, sizeof g_picker.selected, "sub/x.sav");
    click_item("browser.accept");
    EXPECT_FALSE(g_picker.open);
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(r.path, dir_ + "/sub/x.sav");

    // An existing target takes two presses; a different target is warned
    // for again; an edit of the name starts over.
    r = Result{};
    open_builtin_picker(nullptr, request(1, {"*.sav"}, dir_, &r));
    // The folders folder.sav and sub take rows 0 and 1, so A.sav is row 2.
    click_row(2); // A.sav
    EXPECT_EQ(g_picker.selected, dir_ + "/A.sav");
    // The first press only arms the overwrite; the callback waits for a second press on the same
    // target.
    click_item("browser.accept");
    EXPECT_STREQ(g_picker.message, "That file already exists. Press Overwrite to replace it.");
    EXPECT_TRUE(g_picker.overwrite_armed);
    EXPECT_STREQ(g_picker.message, "That file already exists. Press Overwrite to replace it.");
    click_row(3); // B.sav: navigating keeps the warning...
    EXPECT_TRUE(g_picker.overwrite_armed);
    click_item("browser.accept"); // ...but it was given for A
    EXPECT_TRUE(g_picker.open);
    EXPECT_EQ(r.calls, 0);
    // The warning remembers its path. The press on B.sav does not match the warned A.sav, so it
    // gives a new warning instead of finishing the pick.
    EXPECT_EQ(g_picker.warned, dir_ + "/B.sav");
    click_item("browser.name");
    type("x"); // B.savx: an edit clears the warning
    EXPECT_FALSE(g_picker.overwrite_armed);
    // Deleting the x brings back the same name, but the warning stays cleared, so two more presses
    // are needed.
    gui_.key(ImGuiKey_Backspace, true);
    frame();
    gui_.key(ImGuiKey_Backspace, false);
    frame();
    EXPECT_EQ(g_picker.selected, dir_ + "/B.sav");
    click_item("browser.accept");
    EXPECT_TRUE(g_picker.overwrite_armed);
    click_item("browser.accept");
    EXPECT_FALSE(g_picker.open);
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(r.path, dir_ + "/B.sav");
}

TEST_F(Browser, OpenPicksAndCancel) {
    touch("game.cue");
    touch("notes.txt");
    mkdir("disc.cue");
    Result r;
    PickRequest q = request(0, {"*.cue"}, dir_, &r);
    q.filter_label = "CD-i disc";
    open_builtin_picker(nullptr, std::move(q));
    // Three ways to fail give one message: a folder whose name matches, a file that does not
    // match, and a name that is not there. The text joins the filter label with the pattern's
    // extension.
    for (std::string typed : {dir_ + "/disc.cue", dir_ + "/notes.txt", std::string("missing.cue")}) {
        snprintf(g_picker.selected, sizeof g_picker.selected, "%s", typed.c_str());
        click_item("browser.accept");
        EXPECT_STREQ(g_picker.message, "Select an existing file matching: CD-i disc (.cue)") << typed;
        EXPECT_EQ(r.calls, 0);
    }
    // A relative name is found in the listed folder, not the working one.
    snprintf(g_picker.selected, sizeof g_picker.selected, "game.cue");
    click_item("browser.accept");
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(r.path, dir_ + "/game.cue");

    // Cancel: once, with null, whatever is selected.
    r = Result{};
    open_builtin_picker(nullptr, request(0, {"*.cue"}, dir_ + "/game.cue", &r));
    click_item("browser.cancel");
    // One more frame shows that the callback is not called a second time after the browser has
    // closed.
    frame();
    EXPECT_EQ(r.calls, 1);
    EXPECT_TRUE(r.null);
    EXPECT_FALSE(g_picker.open);
    // Finishing puts the state back to its defaults, title and folder included.
    EXPECT_STREQ(g_picker.title, "Select file");
    EXPECT_STREQ(g_picker.folder, "");

    // Folder picks: the listed folder, or its message.
    r = Result{};
    open_builtin_picker(nullptr, request(2, {}, dir_, &r));
    // A folder pick returns the listed folder itself, so accept has to check that it still exists.
    snprintf(g_picker.folder, sizeof g_picker.folder, "%s/none", dir_.c_str());
    click_item("browser.accept");
    EXPECT_STREQ(g_picker.message, "Open an existing folder first.");
    snprintf(g_picker.folder, sizeof g_picker.folder, "%s", dir_.c_str());
    click_item("browser.accept");
    EXPECT_EQ(r.path, dir_);
}

TEST_F(Browser, ReplacedAndReentrantPicks) {
    Result first, second, third;
    open_builtin_picker(nullptr, request(0, {}, dir_, &first));
    open_builtin_picker(nullptr, request(1, {}, dir_, &second)); // the first is dropped uncalled
    EXPECT_EQ(first.calls, 0);
    // A callback that opens another pick finds a fresh browser.
    g_picker.on_done = [&](const char*) {
        ++second.calls;
        // The state has to be reset and the callback taken out of it before the call. A reset
        // after the call would wipe the pick that the callback opens.
        EXPECT_FALSE(g_picker.open);
        EXPECT_FALSE(g_picker.on_done);
        PickRequest next = request(2, {}, dir_, &third);
        next.title = "Next";
        open_builtin_picker(nullptr, std::move(next));
    };
    // Null ends the pick in the same way as a cancel.
    builtin_picker_finish(nullptr);
    EXPECT_EQ(second.calls, 1);
    EXPECT_TRUE(g_picker.open);
    EXPECT_STREQ(g_picker.title, "Next");
    EXPECT_EQ(g_picker.kind, 2);
    EXPECT_STREQ(g_picker.message, "");
}

// Draws the popup without a host window and follows it from opening to closing by Cancel.
TEST_F(Browser, ModalPopup) {
    Result r;
    open_builtin_picker(nullptr, request(0, {}, dir_, &r));
    auto modal = [&] {
        gui_.frame([&] { draw_builtin_picker_modal(nullptr, theme_); });
        ASSERT_TRUE(gui_.stacks_empty());
    };
    modal();
    // A second frame, because ImGui can keep a newly opened popup hidden while it measures it.
    modal();
    ImGuiWindow* w = gui_.drawn_window("##builtin_picker_modal");
    ASSERT_NE(w, nullptr);
    EXPECT_FLOAT_EQ(w->Size.x, 720.0f);
    // A width of 720 centred on 550 puts the popup between 190 and 910.
    EXPECT_NEAR(w->Pos.x + w->Size.x * 0.5f, 550.0f, 1.0f);
    // The warn colour of a message is drawn inside the popup.
    snprintf(g_picker.message, sizeof g_picker.message, "A note");
    modal();
    const RezColor& c = theme_.warn;
    ImRect box;
    // Finds where the warn colour was drawn, which shows that the message is inside the popup and
    // not in a window behind it.
    ASSERT_TRUE(gui_.colour_bounds(ImGui::GetColorU32(ImVec4(c.r, c.g, c.b, c.a)), &box));
    EXPECT_TRUE(w->Rect().Contains(box));
    UiNamedItem cancel;
    ASSERT_TRUE(ui_item_find("browser.cancel", &cancel));
    gui_.mouse_move(cancel.x + 5, cancel.y + 5);
    modal();
    gui_.mouse_button(0, true);
    modal();
    gui_.mouse_button(0, false);
    modal();
    // One more frame after the release lets the popup leave ImGui's stack before it is checked.
    modal();
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(gui_.context()->OpenPopupStack.Size, 0);
    EXPECT_EQ(gui_.drawn_window("##builtin_picker_modal"), nullptr);
    // A wizard-hosted pick draws no popup.
    PickRequest q = request(0, {}, dir_, &r);
    // The flag leaves the drawing to the wizard, so the modal must stay away although a pick is
    // open.
    q.in_wizard = true;
    open_builtin_picker(nullptr, std::move(q));
    modal();
    EXPECT_EQ(gui_.drawn_window("##builtin_picker_modal"), nullptr);
}

} // namespace
