// The optional Home cards in the headless fixture: the cover button's
// offer, serial list, tooltips and finished job; the system-files block;
// the fixed controller's clamps and microphone test; the peripherals box's
// kind rules and image pick; the pak cards' columns and headings; and none
// of them on the CD-i host.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "launcher/model/launcher_cover.h"
#include "launcher/model/launcher_model_init.h"
#include "launcher/model/launcher_paks.h"
#include "launcher/model/launcher_profiles.h"
#include "launcher/model/launcher_seats.h"
#include "launcher/ui/launcher_artwork.h"
#include "launcher/ui/launcher_controller_panel.h"
#include "launcher/ui/launcher_cover_buttons.h"
#include "launcher/ui/launcher_fixed_controller.h"
#include "launcher/ui/launcher_game_panel.h"
#include "launcher/ui/launcher_pak_cards.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/launcher_system_media.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/ui_items.h"
#include "launcher/ui/ui_pending.h"
#include "launcher/ui/ui_shared.h"
#include "tests/support/launcher_hosts.h"
#include "tests/ui/imgui_headless.h"

namespace fs = std::filesystem;

namespace {

// This template passes the offer rules: it is https, contains the {serial} placeholder and is
// short. The refused ones further down each break one of these.
const char kTemplate[] = "https://covers.example/c/{serial}.jpg";

// Each instance owns a fresh folder and removes it with its contents at the end. mkdtemp fills in
// the X's in place, so the name must be a writable array. Removal takes an error code because a
// throw from a destructor would end the program.
struct Scratch {
    fs::path dir;
    Scratch() {
        char tmpl[] = "/tmp/homecards_XXXXXX";
        dir = mkdtemp(tmpl);
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// A baseline JPEG header of w x h padded to 2 KiB: enough for the cover check.
std::string jpeg(int w, int h) {
    // A segment is 0xFF, the marker, a big-endian length and the payload. The length counts its
    // own two bytes, so a 14-byte payload is stored as 16.
    auto seg = [](int marker, const std::string& payload) {
        const size_t n = payload.size() + 2;
        return std::string{'\xFF', (char)marker, (char)(n >> 8), (char)(n & 0xFF)} + payload;
    };
    // Height comes before width, both high byte first. For 300 x 400 that is 1, 144 for the height
    // and 1, 44 for the width.
    std::string frame = {8, (char)(h >> 8), (char)(h & 0xFF), (char)(w >> 8), (char)(w & 0xFF), 3};
    // The length is given because the literal holds zero bytes, at which a plain C string would be
    // cut off. The same goes for the JFIF payload below.
    frame += std::string("\x01\x11\x00\x02\x11\x00\x03\x11\x00", 9);
    std::string data = std::string("\xFF\xD8", 2) + seg(0xE0, std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14)) +
                       seg(0xC0, frame) + std::string("\xFF\xD9", 2);
    data.resize(2048, '\0');
    return data;
}

// --- the cover job's download and the texture loader, both fakes
std::atomic<int> s_fetches{0};
// What the fake download serves. It must be set before the button is clicked, since the job reads
// it while it runs; empty means a 404.
std::string s_served;
// Calls are counted whatever the outcome, so a count of 0 proves the download was never reached.
// On success the bytes go to the path the job asked for; on a 404 no file is written.
int fake_fetch(void*, const char*, const char* out) {
    ++s_fetches;
    if (s_served.empty()) return LAUNCHER_COVER_FETCH_404;
    std::ofstream(out, std::ios::binary) << s_served;
    return LAUNCHER_COVER_FETCH_OK;
}
LauncherTexture* fake_load(LauncherTexture* out, const char* path) {
    *out = LauncherTexture{};
    // Any existing file loads as texture 900 without being decoded, so a test that sees a bad
    // picture refused knows the refusal came before the loader.
    if (fs::exists(path)) *out = LauncherTexture{900, 300, 400};
    return out;
}
void fake_free(LauncherTexture* t) { *t = LauncherTexture{}; }

// --- a host's model with its profile copied so a case may change it
struct Model {
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    LauncherTheme th;
    // The host and theme live in this object because the global theme pointer is set to th. A
    // Model must therefore outlive the drawing done with it, and the one built last supplies the
    // theme.
    RecompLauncherCHost host;
    explicit Model(const char* name, const std::function<void(RecompLauncherCHost&)>& adjust = nullptr) {
        LauncherTestPrefs prefs{};
        if (strcmp(name, "cdi") == 0)
            launcher_test_host_cdi(&host, nullptr, &prefs);
        else
            launcher_test_host_by_name(name, &host, nullptr, &prefs);
        // The change has to come before the model is initialised, since the model is filled from
        // the host.
        if (adjust) adjust(host);
        launcher_model_init(m.get(), nullptr, &host, nullptr);
        launcher_theme_for_game(&th, host.console_id);
        g_th = &th;
    }
    // The arrow reaches the launcher model's own fields, while a dot reaches this wrapper:
    // c->user_dir is the model's, c.m its owner.
    LauncherModel* operator->() { return m.get(); }
};

// The disc check the first-disc lookup runs: a serial per path.
int disc_check(const char* path, RecompLauncherCDiscCheck* out) {
    // The check succeeds for any path, but fills in a serial for the first disc alone. For other
    // paths the serial is left as the caller passed it.
    if (strcmp(path, "/d/one.cue") == 0) snprintf(out->serial, sizeof out->serial, "SLUS-00001");
    return 1;
}
int empty_check(const char*, RecompLauncherCDiscCheck*) { return 1; }
RecompLauncherCDisc s_discs[2] = {{1, nullptr, "/d/one.cue"}, {2, nullptr, "/d/two.cue"}};

// The cover, artwork and picker state under test is global, so the fixture resets it on both sides
// of each test. It replaces the download and texture loader with fakes and supplies the frame and
// click helpers that the cases are built from.
class HomeCards : public ::testing::Test {
protected:
    void SetUp() override {
        cover_set_loader(fake_load, fake_free);
        cover_set_fetch(fake_fetch, nullptr);
        g_cover_tool = 1;
        g_cover_path.clear();
        g_cover_line[0] = '\0';
        g_boxart = LauncherTexture{};
        g_fixed_controller = LauncherTexture{};
        g_artwork = ArtworkGallery{};
        // With the native picker marked as failed, picks go to the built-in one, which a test can
        // inspect through g_picker and answer with builtin_picker_finish.
        g_native_picker_failed = true;
        s_served.clear();
        s_fetches = 0;
        // A job still running is waited for, then its result is taken and dropped, so the first
        // frame of this test cannot show an outcome from an earlier one.
        wait_job();
        launcher_cover_job_take_finished();
    }
    void TearDown() override {
        // The wait comes before the fakes are removed, because a running job may still call the
        // fake download.
        wait_job();
        launcher_cover_job_take_finished();
        // A test may end with a pick unanswered. It is finished as cancelled, so the next test
        // does not start with an open picker.
        if (g_picker.open) builtin_picker_finish(nullptr);
        cover_set_loader(nullptr, nullptr);
        cover_set_fetch(nullptr, nullptr);
        g_cover_tool = -1;
        g_cover_path.clear();
        g_boxart = LauncherTexture{};
        g_artwork = ArtworkGallery{};
        g_native_picker_failed = false;
        recomp_launcher_set_n64_pak_options(1, nullptr);
    }
    static void wait_job() {
        // Waits at most 500 times 10 ms, about 5 seconds, then returns without failing even if the
        // job still runs.
        for (int i = 0; i < 500 && launcher_cover_job_poll(nullptr) == 1; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    // One frame of `body` in a window `width` wide; the text it drew.
    std::string frame(const std::function<void()>& body, float width = 0) {
        // A width of 0 passes a zero size instead of a fixed one. The ImGui stacks are checked
        // after every frame, so an unmatched push or pop fails whichever test draws it.
        const std::string text = gui.window_text(body, width > 0 ? ImVec2(width, 880) : ImVec2(0, 0), "home");
        EXPECT_TRUE(gui.stacks_empty());
        return text;
    }
    std::string frames(int n, const std::function<void()>& body, float width = 0) {
        std::string text;
        // Only the last frame's text is kept. Earlier frames give new windows, popups and named
        // items time to settle.
        for (int i = 0; i < n; ++i) text = frame(body, width);
        return text;
    }
    // Opens a combo and clicks one of its options once the popup has placed them.
    void choose(const char* combo, const char* option, const std::function<void()>& body) {
        click(combo, body);
        frames(2, body);
        click(option, body);
    }
    void click(const char* name, const std::function<void()>& body, float width = 0) {
        UiNamedItem it;
        // The position comes from the items recorded by an earlier frame, so the body must have
        // been drawn before the click. A missing item ends this helper only; the calling test goes
        // on.
        ASSERT_TRUE(ui_item_find(name, &it)) << name;
        // Hover, press and release each get their own frame, since ImGui compares the mouse state
        // between frames and activates a button on release over it.
        gui.mouse_move(it.x + it.w / 2, it.y + it.h / 2);
        frame(body, width);
        gui.mouse_button(0, true);
        frame(body, width);
        gui.mouse_button(0, false);
        frame(body, width);
    }
    static bool has_item(const char* name) {
        UiNamedItem it;
        return ui_item_find(name, &it) != 0;
    }
    static UiNamedItem item(const char* name) {
        UiNamedItem it{};
        // A missing item fails the test but still returns a zeroed record, so the caller can carry
        // on. has_item is the variant for asking without failing.
        EXPECT_TRUE(ui_item_find(name, &it)) << name;
        return it;
    }
    ImguiHeadless gui;
};

// A model of the psx host offering covers, with a user folder.
struct CoverModel : Model {
    Scratch s;
    CoverModel() : Model("psx", [](RecompLauncherCHost& h) { h.cover_url_template = kTemplate; }) {
        // The folder ends in a slash because the cover path is formed by appending the file name
        // directly to it.
        snprintf(m->user_dir, sizeof m->user_dir, "%s/", s.dir.c_str());
        snprintf(m->disc_check.serial, sizeof m->disc_check.serial, "SLUS-00002");
    }
    // The chosen disc's serial sits in the model's disc_check, while the first disc's is looked up
    // through verify_disc. Passing false installs a check that succeeds but finds no serial.
    void two_discs(int selected, bool with_check = true) {
        m->disc_table = s_discs;
        m->disc_count = 2;
        m->disc_selected = selected;
        for (int i = 0; i < 2; ++i) snprintf(m->disc_paths[i], sizeof m->disc_paths[i], "%s", s_discs[i].path);
        m->verify_disc = with_check ? disc_check : empty_check;
    }
};

std::vector<std::string> serials_of(const LauncherModel* m) {
    char out[4][16];
    // There is room for four serials of 15 characters plus the NUL. The count returned says how
    // many of them are filled.
    const int n = cover_serials(m, out);
    return std::vector<std::string>(out, out + n);
}

// ------------------------------------------------------------------ serials

TEST_F(HomeCards, SerialListTakesTheChosenDiscFirst) {
    CoverModel c;
    c.two_discs(1);
    // Disc two is chosen, so its stored serial leads and the lookup of /d/one.cue adds the second.
    // With the first disc chosen, below, there is nothing further to look up and the list has one
    // entry.
    EXPECT_EQ(serials_of(c.m.get()), (std::vector<std::string>{"SLUS-00002", "SLUS-00001"}));
    c.two_discs(0);
    EXPECT_EQ(serials_of(c.m.get()), (std::vector<std::string>{"SLUS-00002"}));
    // A 16-byte serial without its NUL is read as 15 bytes and ended.
    memset(c->disc_check.serial, 'A', sizeof c->disc_check.serial);
    EXPECT_EQ(serials_of(c.m.get()), (std::vector<std::string>{std::string(15, 'A')}));
    // Without the chosen disc's serial the first disc's alone.
    c->disc_check.serial[0] = '\0';
    c.two_discs(1);
    EXPECT_EQ(serials_of(c.m.get()), (std::vector<std::string>{"SLUS-00001"}));
}

TEST_F(HomeCards, NoSerialShowsStateSixForEightSecondsAndStartsNothing) {
    CoverModel c;
    c->disc_check.serial[0] = '\0';
    // Neither source gives a serial now: the stored one is empty and the check leaves the first
    // disc's empty.
    c.two_discs(1, false);
    auto body = [&] { draw_cover_buttons(c.m.get(), c.th, ImVec2(0, 0), 300); };
    frames(2, body);
    click("game.cover_fetch", body);
    EXPECT_STREQ(g_cover_line, "This disc has no serial to look up.");
    EXPECT_NEAR(g_cover_line_until - ImGui::GetTime(), 8.0, 0.1);
    // A poll result of 1 means a job is running, so this shows that the click ended in a message
    // alone.
    EXPECT_EQ(launcher_cover_job_poll(nullptr) == 1, false);
    EXPECT_EQ(s_fetches.load(), 0);
    // A serial the job's rule refuses (shell text) still starts a job, which
    // ends in state 6 without running the download.
    snprintf(c->disc_check.serial, sizeof c->disc_check.serial, "$(touch X)");
    click("game.cover_fetch", body);
    // The job must be over before the next frame, because it is that frame that picks up the
    // result and sets the line.
    wait_job();
    frame(body);
    EXPECT_STREQ(g_cover_line, "This disc has no serial to look up.");
    EXPECT_EQ(s_fetches.load(), 0);
}

// ------------------------------------------------------------- cover button

TEST_F(HomeCards, ButtonOnlyWithoutAPictureAndWithAGoodTemplate) {
    CoverModel c;
    auto body = [&] { draw_cover_buttons(c.m.get(), c.th, ImVec2(10, 20), 300); };
    frame(body);
    const UiNamedItem b = item("game.cover_fetch");
    EXPECT_FLOAT_EQ(b.w, 30);
    EXPECT_FLOAT_EQ(b.h, 30);
    // Drawing the button also works out the cover's path as a side effect, and other code in the
    // component reads it from the global.
    EXPECT_EQ(c->user_dir + std::string("launcher-cover.jpg"), g_cover_path);

    // Box art and a gallery picture each hide the button alone, so one is cleared before the other
    // is tried.
    g_boxart = LauncherTexture{5, 10, 10};
    frame(body);
    EXPECT_FALSE(has_item("game.cover_fetch"));
    g_boxart = LauncherTexture{};
    g_artwork.textures.push_back(LauncherTexture{6, 10, 10});
    frame(body);
    EXPECT_FALSE(has_item("game.cover_fetch"));
    g_artwork.textures.clear();

    // The fixed parts take 23 and 8 characters, so 369 letters bring the total to exactly 400, a
    // length that is refused.
    const std::string long_one = "https://covers.example/" + std::string(400 - 31, 'a') + "{serial}";
    ASSERT_EQ(long_one.size(), 400u);
    for (const std::string& t : {std::string("https://covers.example/c/serial.jpg"),
                                 std::string("http://covers.example/c/{serial}.jpg"), long_one}) {
        // The model borrows this pointer, and the string ends with the loop. That is why the good
        // template is put back before anything else is drawn.
        c->cover_url_template = t.c_str();
        frame(body);
        EXPECT_FALSE(has_item("game.cover_fetch")) << t;
    }
    // The cursor is where it was on entry.
    c->cover_url_template = kTemplate;
    ImVec2 before, after;
    // The button is placed over the picture at a given position, so it must restore the cursor or
    // the widgets after it would shift.
    frame([&] {
        ImGui::SetCursorPos(ImVec2(40, 50));
        before = ImGui::GetCursorPos();
        body();
        after = ImGui::GetCursorPos();
    });
    EXPECT_EQ(before.x, after.x);
    EXPECT_EQ(before.y, after.y);
}

TEST_F(HomeCards, UnknownFolderDisablesTheButtonWithItsTooltip) {
    CoverModel c;
    c->user_dir[0] = '\0';
    auto body = [&] { draw_cover_buttons(c.m.get(), c.th, ImVec2(0, 0), 300); };
    frame(body);
    EXPECT_TRUE(g_cover_path.empty());
    // The disabled button is still recorded, so the click reaches it but must start no download
    // and leave no message.
    click("game.cover_fetch", body);
    EXPECT_EQ(s_fetches.load(), 0);
    EXPECT_EQ(g_cover_line[0], '\0');
    // The disabled button still shows its tooltip once hovered a while.
    auto tip_shown = [&](int frames_hovered) {
        const UiNamedItem it = item("game.cover_fetch");
        gui.mouse_move(it.x + 15, it.y + 15);
        bool shown = false;
        for (int i = 0; i < frames_hovered; ++i) {
            frame(body);
            // The flag is reset every frame, so the answer is about the last frame hovered. The
            // pointer then leaves, so the next call starts its hover from the beginning: 3 frames
            // are too few, 60 are enough.
            shown = false;
            for (ImGuiWindow* w : GImGui->Windows) shown = shown || (w->Active && (w->Flags & ImGuiWindowFlags_Tooltip));
        }
        gui.mouse_move(-100, -100);
        frame(body);
        return shown;
    };
    EXPECT_FALSE(tip_shown(3));
    EXPECT_TRUE(tip_shown(60));
    EXPECT_STREQ(cover_tooltip_text(false, 1), "The game folder is not known, so a cover cannot be saved.");
    EXPECT_STREQ(cover_tooltip_text(true, 0), "This system has no curl to fetch the cover with.");
    EXPECT_STREQ(cover_tooltip_text(true, 1),
                 "Downloads this game's cover and saves it in the\ngame folder (launcher-cover.jpg).");
}

TEST_F(HomeCards, SavedCoverReplacesTheBoxArtInTheFrameTheLineChanges) {
    CoverModel c;
    s_served = jpeg(300, 400);
    auto body = [&] { draw_cover_buttons(c.m.get(), c.th, ImVec2(0, 0), 300); };
    frame(body);
    click("game.cover_fetch", body);
    // The job may already have fetched or may still be running; either one proves that the click
    // started it.
    EXPECT_GE(s_fetches.load() + (launcher_cover_job_poll(nullptr) == 1), 1);
    bool changed = false;
    for (int i = 0; i < 500 && !changed; ++i) {
        // The line and texture are noted before each frame, so the checks concern the very frame
        // in which the line changes. The texture must go from 0 to 900 in it, with no frame that
        // says "Cover saved." over an empty picture.
        const std::string before = g_cover_line;
        const unsigned id = g_boxart.id;
        frame(body);
        if (before != g_cover_line && strcmp(g_cover_line, "Cover saved.") == 0) {
            changed = true;
            EXPECT_EQ(id, 0u);
            EXPECT_EQ(g_boxart.id, 900u);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(changed);
    EXPECT_TRUE(fs::exists(c.s.dir / "launcher-cover.jpg"));
    frame(body);
    EXPECT_FALSE(has_item("game.cover_fetch")); // a cover is present now
}

TEST_F(HomeCards, CoverShowKeepsTheBoxArtForAFileThatIsNoPicture) {
    CoverModel c;
    g_boxart = LauncherTexture{5, 10, 10};
    // The file is larger than the fake JPEG, so its size is not what rules it out. The temporary
    // stream closes at the end of the statement, so the bytes are on disk before cover_show looks.
    std::ofstream(c.s.dir / "launcher-cover.jpg") << std::string(4096, 'x');
    cover_show(c.m.get());
    EXPECT_EQ(g_boxart.id, 5u);
    std::ofstream(c.s.dir / "launcher-cover.jpg", std::ios::binary) << jpeg(300, 400);
    cover_show(c.m.get());
    EXPECT_EQ(g_boxart.id, 900u);
    // An unknown folder also empties the cover path, so a path from an earlier folder is not kept.
    c->user_dir[0] = '\0';
    cover_show(c.m.get());
    EXPECT_TRUE(g_cover_path.empty());
}

// ------------------------------------------------------------- system files

struct SystemModel : Model {
    // The model is given a pointer to this buffer and writes the chosen path into it, so the
    // object must stay where it was built. A keys_size of 0 stands for a host that offers no
    // buffer.
    char keys[32] = "";
    explicit SystemModel(size_t keys_size = 32)
        : Model("wii", [](RecompLauncherCHost& h) {
              h.system_media_title = "Console system files";
              h.system_media_folder_ok = 1;
              h.system_media_show_art = 1;
          }) {
        m->console_keys_path = keys;
        m->console_keys_path_size = keys_size;
        // The stub makes a prepare callback present and returns 0 without preparing anything.
        m->prepare_disc = [](void*, const char*, char*, size_t, char*, size_t) { return 0; };
    }
};

TEST_F(HomeCards, SystemFilesBlockWithoutKeysBufferHasNoKeysNode) {
    // The pointer is still set here, so it is the size of 0 that removes the keys node.
    SystemModel s(0);
    const std::string text = frames(2, [&] { draw_system_media(s.m.get(), s.th, 400); });
    EXPECT_NE(text.find("Console system files"), std::string::npos);
    EXPECT_NE(text.find("System files have not been imported."), std::string::npos);
    EXPECT_NE(text.find("Import NAND backup..."), std::string::npos);
    EXPECT_NE(text.find("Import extracted folder..."), std::string::npos);
    EXPECT_EQ(text.find("Console keys (optional)"), std::string::npos);
    EXPECT_EQ(text.find("System file details"), std::string::npos);
}

TEST_F(HomeCards, SystemFilesDrawnPictureIs192Wide) {
    SystemModel s;
    // This colour identifies the drawn picture in the vertex data, so finding it or not tells
    // whether the picture was drawn.
    const ImU32 panel = IM_COL32(207, 221, 228, 255);
    ImRect r;
    frame([&] { draw_system_media(s.m.get(), s.th, 400); }, 420);
    ASSERT_TRUE(gui.colour_bounds(panel, &r));
    EXPECT_NEAR(r.GetWidth(), 192, 1.5f); // the fill sits half a pixel inside its fringe
    EXPECT_NEAR(r.GetHeight(), 120, 1.5f);
    // With 150 available, less than the usual 192, the picture shrinks to the space it has.
    frame([&] { draw_system_media(s.m.get(), s.th, 150); }, 420);
    ASSERT_TRUE(gui.colour_bounds(panel, &r));
    EXPECT_NEAR(r.GetWidth(), 150, 1.5f);
    // With the box art loaded the art is drawn instead.
    g_boxart = LauncherTexture{5, 300, 400};
    frame([&] { draw_system_media(s.m.get(), s.th, 400); }, 420);
    EXPECT_FALSE(gui.colour_bounds(panel, &r));
}

TEST_F(HomeCards, SystemFilesKeysPathFitsOrIsIgnored) {
    SystemModel s;
    auto body = [&] { draw_system_media(s.m.get(), s.th, 400); };
    frames(2, body);
    // The keys node starts closed, and its buttons are recorded only once this click has opened
    // it.
    click("system.keys", body);
    std::string text = frame(body);
    EXPECT_NE(text.find("No separate key backup selected."), std::string::npos);
    EXPECT_FALSE(has_item("system.keys_clear"));
    // The buffer holds 32 bytes with the NUL, so 31 characters are the longest path that fits. One
    // more is refused whole: the earlier path stays, rather than a cut one that would name another
    // file.
    const std::string fits(31, 'k'), too_long(32, 'k');
    click("system.keys_select", body);
    ASSERT_TRUE(g_picker.open);
    EXPECT_STREQ(g_picker.title, "Select console keys backup");
    EXPECT_EQ(g_picker.patterns, (std::vector<std::string>{"*.bin"}));
    builtin_picker_finish(fits.c_str());
    EXPECT_EQ(std::string(s.keys), fits);
    click("system.keys_select", body);
    builtin_picker_finish(too_long.c_str());
    EXPECT_EQ(std::string(s.keys), fits);
    frame(body);
    click("system.keys_clear", body);
    EXPECT_STREQ(s.keys, "");
}

TEST_F(HomeCards, SystemFilesImportJobDisablesTheButtons) {
    SystemModel s;
    snprintf(s.keys, sizeof s.keys, "/k/keys.bin");
    auto body = [&] { draw_system_media(s.m.get(), s.th, 400); };
    frames(2, body);
    click("system.keys", body);
    // The job starts after the node is opened, so the two key buttons are on screen to be clicked.
    // All four must then do nothing: no pick opens and the stored path survives Clear.
    s->prepare_running = 1;
    snprintf(s->job_status, sizeof s->job_status, "Importing system files...");
    const std::string text = frames(2, body);
    EXPECT_NE(text.find("Importing system files..."), std::string::npos);
    for (const char* name : {"system.import_backup", "system.import_folder", "system.keys_select", "system.keys_clear"}) {
        click(name, body);
        EXPECT_FALSE(g_picker.open) << name;
    }
    EXPECT_STREQ(s.keys, "/k/keys.bin");
    // Once the job ends the import opens its pick; the error shows, and the
    // details node comes with a chosen image.
    s->prepare_running = 0;
    s->image_chosen = 1;
    snprintf(s->image_path, sizeof s->image_path, "/nand/backup.bin");
    snprintf(s->job_error, sizeof s->job_error, "Import failed.");
    const std::string after = frames(2, body);
    EXPECT_NE(after.find("Import failed."), std::string::npos);
    EXPECT_NE(after.find("System file details"), std::string::npos);
    click("system.import_backup", body);
    // This pick is left open on purpose of the check, and TearDown cancels it.
    EXPECT_TRUE(g_picker.open);
}

// --------------------------------------------------------- fixed controller

struct MicHost {
    int32_t active = 0;
    float level = 0.5f;
    // Operations in the order they were called, so a test can count starts and stops apart from
    // the queries.
    std::vector<int> ops;
};
int mic_test(void* user, int op, int, void* record) {
    MicHost* h = static_cast<MicHost*>(user);
    h->ops.push_back(op);
    // Operation 1 starts the test, 2 stops it and 0 only asks. All of them fill the record with
    // the current state, and the note is written only while the test is active.
    if (op == 1) h->active = 1;
    if (op == 2) h->active = 0;
    LauncherMicTestStatus* s = static_cast<LauncherMicTestStatus*>(record);
    EXPECT_TRUE(op != 0 || (s->active == 0 && s->note[0] == 0 && s->message[0] == 0)); // zeroed before a query
    s->active = h->active;
    s->level = h->level;
    if (h->active) snprintf(s->note, sizeof s->note, "Listening");
    return 1;
}

struct FixedHost {
    // The controller record below points at this object's own devices, choice, gain and
    // microphone, so a copy would still refer to the original's values.
    const char* devices[3] = {"Default", "USB", "Line in"};
    int32_t choice = 0;
    int32_t gain = 10;
    MicHost mic;
    RecompLauncherCFixedController f{};
    FixedHost() {
        f.port = 0;
        f.name = "Microphone";
        f.device_label = "Input device";
        f.devices = devices;
        f.device_count = 3;
        f.device_choice = &choice;
        f.user = &mic;
        f.test = mic_test;
        f.input_gain_db = &gain;
    }
};

TEST_F(HomeCards, FixedControllerClampsItsValues) {
    Model m("snes");
    FixedHost h;
    // Three devices make 2 the last valid index, so 9 is pulled back to 2 and written to the
    // host's variable. It is read inside the frame to show that drawing itself does this.
    h.choice = 9;
    int seen = -1;
    auto body = [&] { draw_fixed_controller(h.f, m.th, 500); };
    std::string text = frame([&] {
        body();
        seen = h.choice;
    });
    EXPECT_EQ(seen, 2);
    EXPECT_NE(text.find("Line in"), std::string::npos);
    EXPECT_NE(text.find("+10 dB"), std::string::npos);
    // Gain is held within 0 to 30 dB and written back as well: -5 becomes 0 and 31 becomes 30.
    h.gain = -5;
    frame(body);
    EXPECT_EQ(h.gain, 0);
    h.gain = 31;
    text = frame(body);
    EXPECT_EQ(h.gain, 30);
    // Choosing a device writes its index back.
    frames(2, body);
    choose("fixed.device", "fixed.device.1", body);
    EXPECT_EQ(h.choice, 1);
    // No device list, no combo.
    h.f.device_count = 0;
    frames(2, body);
    EXPECT_FALSE(has_item("fixed.device"));
    h.f.device_count = 3;
    // A list of three devices is not enough: without a place to store the choice there is no combo
    // either.
    h.f.device_choice = nullptr;
    frames(2, body);
    EXPECT_FALSE(has_item("fixed.device"));
}

TEST_F(HomeCards, FixedControllerMicrophoneTest) {
    Model m("snes");
    FixedHost h;
    h.mic.level = 1.7f;
    ImGui::GetStyle().Colors[ImGuiCol_PlotHistogram] = ImVec4(1, 0, 1, 1);
    auto body = [&] {
        // Magenta marks the level bar's fill so it can be found among the vertices. It is set
        // again in every frame, just before drawing, so it holds whatever the style was set to
        // earlier.
        ImGui::GetStyle().Colors[ImGuiCol_PlotHistogram] = ImVec4(1, 0, 1, 1);
        draw_fixed_controller(h.f, m.th, 500);
    };
    std::string text = frames(2, body);
    EXPECT_NE(text.find("Test microphone"), std::string::npos);
    EXPECT_FALSE(has_item("fixed.level"));
    click("fixed.test", body);
    text = frames(2, body);
    EXPECT_NE(text.find("Stop microphone test"), std::string::npos);
    EXPECT_NE(text.find("Listening"), std::string::npos);
    // The level of 1.7 fills the bar exactly.
    const UiNamedItem bar = item("fixed.level");
    EXPECT_FLOAT_EQ(bar.h, 10);
    ImRect fill;
    ASSERT_TRUE(gui.colour_bounds(IM_COL32(255, 0, 255, 255), &fill));
    // The full fill is the bar's width less one border on each side, so a level above 1 must not
    // run past the frame.
    EXPECT_NEAR(fill.GetWidth(), bar.w - 2 * ImGui::GetStyle().FrameBorderSize, 1.0f);
    click("fixed.test", body);
    text = frame(body);
    EXPECT_NE(text.find("Test microphone"), std::string::npos);
    // The panel may query on every frame, but a click must send its start or stop exactly once.
    EXPECT_EQ(std::count(h.mic.ops.begin(), h.mic.ops.end(), 1), 1);
    EXPECT_EQ(std::count(h.mic.ops.begin(), h.mic.ops.end(), 2), 1);
}

// -------------------------------------------------------------- peripherals

struct Peripherals {
    // The number after each label says whether that option needs an image; of these, just the SD
    // card does.
    const RecompLauncherCPeripheralOption options[3] = {{"None", 0}, {"SD card", 1}, {"Adapter", 0}};
    RecompLauncherCPeripheralRow rows[2] = {};
    int calls = 0;
    bool refuse = false;
    RecompLauncherCPeripheralConfig last{};
    Model model;
    Peripherals()
        : model("snes") {
        rows[0].name = "Empty";
        rows[1].name = "SD card slot";
        rows[1].options = options;
        rows[1].option_count = 3;
        model->peripherals = rows;
        model->peripheral_count = 2;
        // The callback gets this object back through the user pointer, so it must not move while
        // the model is in use.
        model->peripheral_user = this;
        // The config is copied to last so a test can see what the host was sent. A refusal returns
        // 0 and leaves the error buffer alone, so the panel has to supply its own text.
        model->peripheral_set = [](void* user, int, const RecompLauncherCPeripheralConfig* c, char*, size_t) {
            Peripherals* p = static_cast<Peripherals*>(user);
            ++p->calls;
            p->last = *c;
            return p->refuse ? 0 : 1;
        };
    }
};

TEST_F(HomeCards, PeripheralImageKindOpensThePickPresetReadOnly) {
    Peripherals p;
    RecompLauncherCPeripheralRow& row = p.rows[1];
    auto body = [&] { draw_peripherals(p.model.m.get(), p.model.th); };
    frames(2, body);
    EXPECT_FALSE(has_item("peripherals.kind.0")); // no options: not listed
    // Item names carry the row and then the option: row 1, option 1, the SD card. An option that
    // needs an image opens the pick first, and neither the host nor the row changes until it is
    // answered.
    choose("peripherals.kind.1", "peripherals.kind.1.1", body);
    ASSERT_TRUE(g_picker.open);
    EXPECT_STREQ(g_picker.title, "Mount storage image");
    EXPECT_EQ(g_picker.patterns, (std::vector<std::string>{"*.img", "*.raw", "*.bin", "*.sd"}));
    EXPECT_EQ(p.calls, 0);
    EXPECT_EQ(row.config.choice, 0);
    builtin_picker_finish(nullptr); // cancelled
    EXPECT_EQ(p.calls, 0);
    EXPECT_EQ(row.config.choice, 0);

    choose("peripherals.kind.1", "peripherals.kind.1.1", body);
    // A path of 1024 characters does not fit the config. It is turned down before the host is
    // called, so the call count stays at 0.
    builtin_picker_finish(std::string(1024, 'p').c_str());
    EXPECT_EQ(p.calls, 0);
    EXPECT_STREQ(row.error, "The image path is too long.");

    choose("peripherals.kind.1", "peripherals.kind.1.1", body);
    builtin_picker_finish("/cards/sd.img");
    EXPECT_EQ(p.calls, 1);
    EXPECT_EQ(row.config.choice, 1);
    // A freshly mounted image starts read only, so writing to it takes a deliberate click.
    EXPECT_EQ(row.config.read_only, 1);
    EXPECT_STREQ(row.config.image_path, "/cards/sd.img");
    EXPECT_EQ(row.error[0], '\0');
    const std::string text = frames(2, body);
    // The row shows the file's name without its folder; the full path stays in the config.
    EXPECT_NE(text.find("sd.img"), std::string::npos);
    EXPECT_EQ(text.find("/cards/sd.img"), std::string::npos);

    // Read only toggles on a copy; Eject returns to option 0 with no image.
    click("peripherals.read_only.1", body);
    EXPECT_EQ(row.config.read_only, 0);
    click("peripherals.eject.1", body);
    EXPECT_EQ(row.config.choice, 0);
    EXPECT_STREQ(row.config.image_path, "");
}

TEST_F(HomeCards, PeripheralKindsWithoutImageAndRefusals) {
    Peripherals p;
    RecompLauncherCPeripheralRow& row = p.rows[1];
    // The row starts as if an SD image were already mounted, so there is a path for the next
    // choice to clear.
    row.config.choice = 1;
    snprintf(row.config.image_path, sizeof row.config.image_path, "/cards/sd.img");
    auto body = [&] { draw_peripherals(p.model.m.get(), p.model.th); };
    frames(2, body);
    // An option needing no image clears the path.
    choose("peripherals.kind.1", "peripherals.kind.1.2", body);
    EXPECT_EQ(p.calls, 1);
    EXPECT_EQ(row.config.choice, 2);
    // The path must already be empty in what the host receives, not merely in the row afterwards.
    EXPECT_STREQ(p.last.image_path, "");
    // A refusal without text.
    p.refuse = true;
    frame(body);
    choose("peripherals.kind.1", "peripherals.kind.1.0", body);
    EXPECT_STREQ(row.error, "The device could not be attached.");
    // The row takes the new choice only after the host accepts it, so a refusal leaves option 2 in
    // place.
    EXPECT_EQ(row.config.choice, 2);
    EXPECT_NE(frame(body).find("The device could not be attached."), std::string::npos);
    // A choice out of range previews the first option.
    row.config.choice = 7;
    // Index 7 lies past the three options, so the preview falls back to the first label instead of
    // reading beyond the array.
    EXPECT_NE(frames(2, body).find("None"), std::string::npos);
    // The note: hidden with a prepare callback at option 0 or while it says
    // the device connects at launch; shown otherwise.
    row.config.choice = 2;
    snprintf(row.note, sizeof row.note, "Ready");
    EXPECT_NE(frame(body).find("Ready"), std::string::npos);
    p.model->prepare_disc = [](void*, const char*, char*, size_t, char*, size_t) { return 0; };
    snprintf(row.note, sizeof row.note, "It connects at launch");
    EXPECT_EQ(frame(body).find("connects at launch"), std::string::npos);
    row.config.choice = 0;
    snprintf(row.note, sizeof row.note, "Ready");
    EXPECT_EQ(frame(body).find("Ready"), std::string::npos);
}

// -------------------------------------------------------------------- paks

TEST(PakCards, ColumnsAndWidths) {
    struct Case {
        // The column count is (avail + gap) / (300 + gap) cut to a whole number, then held between
        // 1 and the number of cards. For 2000 that is 2016 / 316 = 6, held to 4. The gaps between
        // columns are taken off before the width is shared out, here 3 x 16 = 48.
        float avail, gap;
        int cards, columns;
        float width;
    } cases[] = {
        {1000, 16, 4, 3, (1000 - 32) / 3.0f}, // trunc(1016 / 316)
        {200, 16, 4, 1, 200},                 // too narrow: one column at full width
        {1000, 16, 2, 2, (1000 - 16) / 2.0f}, // clamped to the card count
        {0.5f, 16, 1, 1, 0.5f},               // below one pixel: full width
        {2000, 16, 4, 4, (2000 - 48) / 4.0f},
    };
    for (const Case& c : cases) {
        float w = 0;
        EXPECT_EQ(pak_card_columns(c.avail, c.gap, c.cards, &w), c.columns) << c.avail;
        EXPECT_FLOAT_EQ(w, c.width) << c.avail;
    }
}

TEST(PakCards, Headings) {
    char out[64];
    // Ports count from 0 and players from 1, so port 1 is headed PLAYER 2. The kind's name is put
    // in capitals.
    pak_card_heading(1, 1, out);
    EXPECT_STREQ(out, "PLAYER 2 - TRANSFER PAK");
    pak_card_heading(0, 2, out);
    EXPECT_STREQ(out, "PLAYER 1 - RUMBLE PAK");
    pak_card_heading(3, 9, out); // a kind not in the table is "None"
    EXPECT_STREQ(out, "PLAYER 4 - NONE");
    // A Transfer Pak has contents of its own to draw, while a Rumble Pak's row has no body
    // function, so callers must test for null.
    EXPECT_EQ(pak_kind_row(1).body != nullptr, true);
    EXPECT_EQ(pak_kind_row(2).body, nullptr);
}

// The outer card windows drawn in the last frame, by their id.
std::vector<std::string> cards() {
    std::vector<std::string> out;
    for (ImGuiWindow* w : GImGui->Windows) {
        // A child window's name includes its parent's, so windows inside a card also contain
        // "/pk"; those with a later "/pak" are left out. The three characters after the slash are
        // the id, such as "pk0".
        const char* p = strstr(w->Name, "/pk");
        if (w->Active && p && !strstr(p, "/pak")) out.push_back(std::string(p + 1, 3));
    }
    // ImGui's window list is not kept in port order, so the ids are sorted before they are
    // compared.
    std::sort(out.begin(), out.end());
    return out;
}

// A built-in controller with no card of its own (no name).
const RecompLauncherCFixedController kBuiltIn = {};

TEST_F(HomeCards, TransferPakPanelLaysOutOnlyTransferPaks) {
    Model m("snes", [](RecompLauncherCHost& h) {
        h.system_name = "NINTENDO 64";
        // The host starts as another console and is turned into one with four pak ports. The
        // console id is looked up by name so that it agrees with the profile table.
        h.console_id = launcher_profile_for_name("NINTENDO 64")->console_id;
        h.n64_pak_ports = 4;
        h.player_count = 4;
        h.controller_cards_hidden = 1;
        h.fixed_controller = &kBuiltIn;
    });
    // Kind 1 is a Transfer Pak, 2 a Rumble Pak and 0 an empty port.
    int kinds[4] = {1, 1, 1, 1};
    recomp_launcher_set_n64_pak_options(3, kinds);
    ASSERT_EQ(launcher_model_pak_ports(m.m.get()), 4);
    EXPECT_TRUE(avail_tpak(m.m.get()));
    auto body = [&] {
        ImGui::SetCursorPos(ImVec2(ImGui::GetStyle().WindowPadding.x, ImGui::GetStyle().WindowPadding.y));
        panel_tpak_draw(m.m.get(), m.th);
    };
    // Padding on both sides is added so that exactly 1000 is left for the cards, the same case as
    // in ColumnsAndWidths: three columns with gaps of 16.
    const float width = 1000 + 2 * ImGui::GetStyle().WindowPadding.x;
    frames(3, body, width);
    EXPECT_EQ(cards(), (std::vector<std::string>{"pk0", "pk1", "pk2", "pk3"}));
    ImGuiWindow* pk[4];
    for (int i = 0; i < 4; ++i) {
        char name[16];
        snprintf(name, sizeof name, "pk%d", i);
        pk[i] = nullptr;
        for (ImGuiWindow* w : GImGui->Windows)
            if (w->Active && w->ParentWindow && strstr(w->Name, name) && !strstr(w->Name, "pak")) pk[i] = w;
        // The window must be found before its position and size are read below.
        ASSERT_NE(pk[i], nullptr) << name;
    }
    // Two gaps of 16 leave 968 for three cards, about 322.67 each. Whole-pixel windows cannot
    // match that exactly, hence the tolerance of 1.
    const float card = (1000 - 32) / 3.0f;
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(pk[i]->Size.x, card, 1.0f); // windows take whole pixels
        EXPECT_EQ(pk[i]->Pos.y, pk[0]->Pos.y);
        if (i) {
            EXPECT_NEAR(pk[i]->Pos.x - (pk[i - 1]->Pos.x + card), 16, 1.0f);
        }
    }
    // The fourth card wraps to a second row under the first, at least one gap below it.
    EXPECT_EQ(pk[3]->Pos.x, pk[0]->Pos.x);
    EXPECT_GE(pk[3]->Pos.y, pk[0]->Pos.y + pk[0]->Size.y + 16);

    // Rumble and empty ports get no card; no Transfer Pak, no panel.
    int mixed[4] = {0, 2, 1, 0};
    recomp_launcher_set_n64_pak_options(3, mixed);
    frames(2, body, width);
    // The card keeps its port's number, so the one Transfer Pak on port 2 is "pk2" and not "pk0".
    EXPECT_EQ(cards(), (std::vector<std::string>{"pk2"}));
    int none[4] = {0, 2, 0, 2};
    recomp_launcher_set_n64_pak_options(3, none);
    EXPECT_FALSE(avail_tpak(m.m.get()));
    // The panel is drawn although it is unavailable, to show that drawing by itself adds no card
    // either.
    frame(body, width);
    EXPECT_TRUE(cards().empty());
    // Without a fixed controller the panel is not available.
    recomp_launcher_set_n64_pak_options(3, kinds);
    // The Transfer Paks were put back just before, so the missing controller is the one reason
    // left for the refusal.
    m->fixed_controller = nullptr;
    EXPECT_FALSE(avail_tpak(m.m.get()));
}

// --------------------------------------------------------------------- CD-i

TEST_F(HomeCards, NoneOfTheCardsDrawsOnTheCdiHost) {
    Model m("cdi");
    auto count = [] { return ImGui::GetWindowDrawList()->VtxBuffer.Size; };
    int added = -1;
    frame([&] {
        // Comparing the vertex count before and after catches anything drawn into this window.
        // Child windows have draw lists of their own, so the window names are checked further down
        // too.
        const int before = count();
        draw_cover_buttons(m.m.get(), m.th, ImGui::GetCursorPos(), 300);
        draw_system_media(m.m.get(), m.th, 300);
        draw_peripherals(m.m.get(), m.th);
        panel_tpak_draw(m.m.get(), m.th);
        added = count() - before;
    });
    EXPECT_EQ(added, 0);
    EXPECT_EQ(launcher_model_fixed_controller(m.m.get(), 0), nullptr);
    EXPECT_FALSE(avail_tpak(m.m.get()));
    // Nothing was recorded as a named item either, so not even an invisible button was left
    // behind.
    EXPECT_EQ(ui_items_count(), 0);
    // The whole game and controller panels draw none of them either.
    const std::string text = frames(2, [&] {
        draw_game_panel(m.m.get(), m.th, false);
        panel_controller_draw(m.m.get(), m.th);
    });
    EXPECT_FALSE(has_item("game.cover_fetch"));
    for (ImGuiWindow* w : GImGui->Windows) {
        // ImGui keeps windows from earlier frames in its list, so those not active in the last
        // frame are skipped.
        if (!w->Active) continue;
        for (const char* name : {"fixed_controller", "peripherals", "/pk", "/pak"}) EXPECT_EQ(strstr(w->Name, name), nullptr) << w->Name;
    }
    EXPECT_EQ(text.find("Import NAND backup..."), std::string::npos);
}

// The rows this component replaced are gone from the placeholder table.
TEST(HomeCardsPending, ReplacedRowsAreGone) {
    int n = 0;
    const UiPendingRow* rows = launcher_ui_pending_list(&n);
    // Each row still in the table is compared with all the replaced names; an empty table passes.
    for (int i = 0; i < n; ++i)
        for (const char* gone : {"cover_show", "draw_cover_buttons", "draw_system_media", "draw_fixed_controller",
                                 "draw_peripherals", "draw_pak_card", "panel_tpak_draw", "avail_tpak"})
            EXPECT_STRNE(rows[i].name, gone);
}

} // namespace
