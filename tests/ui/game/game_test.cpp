// The Home game panel: the artwork scan and its order, the gallery's
// textures and modal, the verdict's table of cases, the disc selector, the
// picture budget and the panel's layouts in the headless fixture. Texts are
// read back from ImGui's text log, textures from the draw data.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "launcher/model/launcher_discs.h"
#include "launcher/model/launcher_model_init.h"
#include "launcher/model/launcher_profiles.h"
#include "launcher/ui/launcher_artwork.h"
#include "launcher/ui/launcher_frame.h"
#include "launcher/ui/launcher_game_panel.h"
#include "launcher/ui/launcher_panels.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/launcher_verdict.h"
#include "launcher/ui/ui_items.h"
#include "launcher/ui/ui_shared.h"
#include "tests/support/launcher_hosts.h"
#include "tests/ui/imgui_headless.h"

namespace fs = std::filesystem;

namespace {

// What a verdict row shows in place of a value it does not have. Written as bytes, so the
// comparison does not depend on the encoding the compiler assumes for the source.
const char kDash[] = "\xE2\x80\x94";

// --- a scratch folder
struct Scratch {
    fs::path dir;
    Scratch() {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/game_test_XXXXXX";
        dir = mkdtemp(tmpl);
    }
    // One test takes all rights from a folder, and remove_all could not empty it like that. The
    // rights come back first, from the top down: the iterator hands over a folder before it
    // descends, so the change in the loop body is in time for the descent.
    ~Scratch() {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto& e : fs::recursive_directory_iterator(dir, ec)) fs::permissions(e.path(), fs::perms::owner_all,
                                                                                  fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    // The default text is a 10 by 10 picture to fake_load. Missing parent folders are made on the
    // way, and the stream closes within its statement, so a caller can resize or scan the file
    // straight away.
    fs::path file(const std::string& rel, const std::string& text = "10 10") const {
        fs::path p = dir / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
        return p;
    }
};

// Keeps the order of the list, since the scan tests compare the order as well as the contents.
std::vector<std::string> names(const std::vector<fs::path>& list) {
    std::vector<std::string> out;
    for (const fs::path& p : list) out.push_back(p.filename().string());
    return out;
}

// --- the gallery's loader without GL: a fixture picture holds "W H" as
// text; anything else fails to load. The per-texture limit applies.
unsigned s_next_id = 100;
// Counts the textures really released; SetUp puts it back to 0 for each GameUi test.
int s_frees = 0;
LauncherTexture* fake_load(LauncherTexture* out, const char* path) {
    *out = LauncherTexture{};
    FILE* f = fopen(path, "rb");
    if (!f) return out;
    int w = 0, h = 0;
    const int n = fscanf(f, "%d %d", &w, &h);
    fclose(f);
    // The product is taken as long long so that large sides cannot overflow an int. 4096 by 4096
    // passes, while 6000 by 3000, which is 18,000,000 pixels, is over the limit and leaves the
    // texture at id 0.
    if (n != 2 || w < 1 || h < 1 || (long long)w * h > LAUNCHER_TEXTURE_MAX_PIXELS) return out;
    *out = LauncherTexture{s_next_id++, w, h};
    return out;
}
void fake_free(LauncherTexture* t) {
    // An id of 0 means there is no texture, so a failed load or a second free of the same texture
    // is not counted.
    if (t->id) ++s_frees;
    t->id = 0;
}

// --- the model of a CD-i host with a chosen, verified disc
struct Game {
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    LauncherTheme th;
    LauncherSystemProfile prof{};
    // Neither path is meant to exist: the tests set the check's results by hand and need only the
    // two entries.
    RecompLauncherCDisc discs[2] = {{1, nullptr, "/nowhere/a.cue"}, {2, nullptr, "/nowhere/b.cue"}};
    std::string root;
    LauncherTestPrefs prefs{};  // the host's persistence record, alive for the case
    // The order matters: the host record is filled first, the model is built from it, and only
    // then is there a profile to copy. What follows sets the state of a chosen disc that passed
    // its check, which the tests then change field by field.
    explicit Game(const char* host_name = "cdi") {
        RecompLauncherCHost host;
        if (strcmp(host_name, "cdi") == 0)
            launcher_test_host_cdi(&host, nullptr, &prefs);
        else
            launcher_test_host_by_name(host_name, &host, nullptr, &prefs);
        launcher_model_init(m.get(), nullptr, &host, nullptr);
        launcher_theme_for_game(&th, host.console_id);
        // The global points into this object, so a Game has to stay alive for as long as frames
        // are drawn with its theme.
        g_th = &th;
        // The model is turned to a private copy of its profile, so a test can set a field such as
        // tabbed_home or swap the whole profile without changing the one that other tests start
        // from.
        prof = *m->profile;
        m->profile = &prof;
        m->image_chosen = m->image_loaded = 1;
        snprintf(m->image_name, sizeof m->image_name, "d.cue");
        m->disc_check = RecompLauncherCDiscCheck{};
        m->disc_check.status = 1;
        m->disc_check.identified = 1;
        snprintf(m->disc_check.region, sizeof m->disc_check.region, "USA");
    }
    // The selection counts from 0, so 1 picks the entry numbered 2. The model gets a pointer to
    // the member array, not a copy made here.
    void two_discs(int selected) {
        m->disc_table = discs;
        m->disc_count = 2;
        m->disc_selected = selected;
    }
    void serial(const char* s) { snprintf(m->disc_check.serial, sizeof m->disc_check.serial, "%s", s); }
};

class GameUi : public ::testing::Test {
protected:
    // The fake loader goes in before the gallery is emptied, so that a leftover is released
    // through fake_free, and the counter is reset after that, so such a release does not show up
    // in a test's count.
    void SetUp() override {
        artwork_set_loader(fake_load, fake_free);
        artwork_gallery_free();
        s_frees = 0;
        // Loaded fixtures get ids from 100 up, so a drawn texture 7 can only be this box art.
        g_boxart = LauncherTexture{7, 300, 400};
        g_verdict_ok = g_verdict_warn = g_verdict_bad = g_verdict_none = LauncherTexture{};
        g_native_picker_failed = true; // the built-in row shows whatever the machine has
        g_game_visible_h = 880;
    }
    void TearDown() override {
        // Must come before the loader is reset: the textures held here came from fake_load and
        // have to go back through fake_free.
        artwork_gallery_free();
        artwork_set_loader(nullptr, nullptr);
        g_boxart = LauncherTexture{};
        g_native_picker_failed = false;
    }

    // One frame of `body` in a full-viewport window; the text it drew.
    std::string frame(const std::function<void()>& body) {
        return gui.window_text(body, ImVec2(0, 0), "home");
    }
    // Two frames by default, because ImGui lays out part of a window from sizes measured in the
    // frame before. Only the last frame's text is returned.
    std::string panel(Game& g, int frames = 2) {
        std::string text;
        for (int i = 0; i < frames; ++i) text = frame([&] { draw_game_panel(g.m.get(), g.th, false); });
        return text;
    }
    // A failed ASSERT leaves only this helper and the calling test runs on, so the checks after a
    // click can fail as a consequence of it. The click draws its own frames through body.
    void click(const char* name, const std::function<void()>& body) {
        ASSERT_TRUE(gui.click_item(name, [&] { frame(body); })) << name;
    }
    // The texture ids the last frame drew.
    static std::vector<unsigned> drawn_textures() {
        std::vector<unsigned> ids;
        ImDrawData* dd = ImGui::GetDrawData();
        // The draw data is null before anything has been rendered; the list of ids is then empty.
        for (int i = 0; dd && i < dd->CmdListsCount; ++i)
            for (const ImDrawCmd& c : dd->CmdLists[i]->CmdBuffer)
                if (c.ElemCount) ids.push_back((unsigned)(intptr_t)c.TextureId);
        return ids;
    }
    static bool drew(unsigned id) {
        const std::vector<unsigned> ids = drawn_textures();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    static bool has_item(const char* name) {
        UiNamedItem it;
        return ui_item_find(name, &it) != 0;
    }
    static float item_y(const char* name) {
        // Zeroed, so that a missing item yields 0 after the recorded failure and not an undefined
        // position.
        UiNamedItem it{};
        EXPECT_TRUE(ui_item_find(name, &it)) << name;
        return it.y;
    }

    // GoogleTest builds a new fixture object for each test, so no window or popup is carried over
    // from one test to the next.
    ImguiHeadless gui;
};

// ------------------------------------------------------------- scan, rank

TEST(ArtworkScan, ListsPicturesInArtworkOrder) {
    Scratch s;
    // The names cover the four ranks, front, back, disc and the rest, in mixed case. notes.txt has
    // no picture extension and must drop out, while poster.PNG shows that the extension's case
    // does not matter.
    for (const char* n : {"Back.jpg", "disc.png", "front.png", "notes.txt", "poster.PNG"}) s.file(std::string("S1/") + n);
    EXPECT_EQ(names(launcher_artwork::scan(s.dir, "S1")),
              (std::vector<std::string>{"front.png", "Back.jpg", "disc.png", "poster.PNG"}));
    // Equal ranks keep their byte order: "F" (0x46) before "f".
    s.file("S2/front2.png");
    s.file("S2/Front.png");
    s.file("S2/a.jpeg");
    s.file("S2/b.TGA");
    EXPECT_EQ(names(launcher_artwork::scan(s.dir, "S2")),
              (std::vector<std::string>{"Front.png", "front2.png", "a.jpeg", "b.TGA"}));
    // The base is made absolute and normalised.
    EXPECT_EQ(launcher_artwork::scan(s.dir / "x" / "..", "S1").size(), 4u);
}

TEST(ArtworkScan, SkipsLinksFifosFoldersAndBigFiles) {
    Scratch s;
    const fs::path pic = s.file("S/front.png");
    // An empty file is still listed: the scan goes by kind, name and size limit and leaves a bad
    // picture for the loader to refuse.
    s.file("S/empty.png", "");
    // The link leads to a good picture in the same folder, so it can only be left out for being a
    // link.
    fs::create_symlink(pic, s.dir / "S" / "link.png");
    // Opening a pipe that has no writer would block, so the scan must turn it away by its type
    // before anything tries to read it.
    ASSERT_EQ(mkfifo((s.dir / "S" / "pipe.png").c_str(), 0600), 0);
    fs::create_directories(s.dir / "S" / "dir.png");
    {
        // The inner block closes the stream before the file is resized.
        std::ofstream big(s.dir / "S" / "big.png");
    }
    fs::resize_file(s.dir / "S" / "big.png", 40u << 20); // sparse
    s.file("S/edge.png");
    fs::resize_file(s.dir / "S" / "edge.png", 32u << 20); // exactly the limit
    // front.png has rank 0. The other two share the last rank and stand in byte order, "edge"
    // before "empty".
    EXPECT_EQ(names(launcher_artwork::scan(s.dir, "S")), (std::vector<std::string>{"front.png", "edge.png", "empty.png"}));
}

TEST(ArtworkScan, RefusesNamesThatCouldLeaveTheBase) {
    Scratch s;
    s.file("ok/front.png");
    // A picture in the base folder itself: if "." or the empty name were accepted, the scan would
    // find this one and the list would not be empty.
    s.file("front.png");
    // The explicit length keeps the zero byte and the "b" after it; built from the bare literal,
    // the string would end at "a" and be an ordinary name.
    const std::string nul("a\0b", 3);
    for (const std::string& name : {std::string("."), std::string(".."), std::string("a/b"), std::string("a b"),
                                    std::string(""), std::string(65, 'A'), std::string(".hidden"), nul,
                                    std::string("../ok")})
        EXPECT_TRUE(launcher_artwork::scan(s.dir, name).empty()) << name;
    // The longest name allowed: 64 letters are found here, while the 65 in the list above are
    // refused.
    s.file(std::string(64, 'A') + "/front.png");
    EXPECT_EQ(launcher_artwork::scan(s.dir, std::string(64, 'A')).size(), 1u);
    EXPECT_EQ(launcher_artwork::scan(s.dir, "ok").size(), 1u);
}

TEST(ArtworkScan, UnreadableOrMissingFolderIsEmpty) {
    Scratch s;
    s.file("S/front.png");
    EXPECT_TRUE(launcher_artwork::scan(s.dir, "missing").empty());
    EXPECT_TRUE(launcher_artwork::scan(s.dir / "nowhere", "S").empty());
    fs::permissions(s.dir / "S", fs::perms::none);
    std::vector<fs::path> got;
    // Checked for every user, root included: a folder that cannot be opened must not turn into an
    // exception. The emptiness below holds only where the permission bits bind the user.
    EXPECT_NO_THROW(got = launcher_artwork::scan(s.dir, "S"));
    if (geteuid() != 0) {
        EXPECT_TRUE(got.empty()); // root reads it anyway
    }
}

TEST(ArtworkScan, RankByFileName) {
    // Only the file name counts, so a folder called front gives no rank, and "/a/front/" has no
    // file name at all. Front is tried before back, which is why backfront.png gets 0.
    const struct {
        const char* path;
        int rank;
    } cases[] = {{"/a/FRONT_cover.png", 0}, {"/a/backfront.png", 0}, {"/a/Back.jpg", 1}, {"/a/disc-1.png", 2},
                 {"/front/poster.png", 3}, {"/a/front/", 3},        {"", 3}};
    for (const auto& c : cases) EXPECT_EQ(launcher_artwork::rank(c.path), c.rank) << c.path;
}

// ---------------------------------------------------------------- gallery

TEST_F(GameUi, OnePictureHasNoArrowsAndEnlarges) {
    Scratch s;
    s.file("ONE/front.png", "300 400");
    Game g;
    // artwork_root is a bare pointer, so the path is kept in a string that lives as long as the
    // Game; the temporary from s.dir.string() would be gone after its statement.
    g.root = s.dir.string();
    g.m->artwork_root = g.root.c_str();
    g.serial("ONE");
    auto body = [&] { draw_artwork_gallery(g.m.get(), 300, 400); };
    std::string text = frame(body);
    text = frame(body);
    // With a single picture there is nothing to step to, so neither the arrow nor the "1 / 1"
    // counter may appear.
    ASSERT_EQ(g_artwork.textures.size(), 1u);
    EXPECT_FALSE(has_item("game.cover_previous"));
    EXPECT_EQ(text.find("1 / 1"), std::string::npos);
    EXPECT_TRUE(drew(g_artwork.textures[0].id));
    click("game.picture", body);
    ImGuiWindow* modal = gui.drawn_window("Cover gallery");
    ASSERT_NE(modal, nullptr);
    EXPECT_TRUE(g_artwork.enlarged);
    // The modal takes 80% of the 1100 wide viewport, 880, and 85% of its 880 height, 748.
    EXPECT_FLOAT_EQ(modal->Size.x, 1100 * 0.8f);
    EXPECT_FLOAT_EQ(modal->Size.y, 880 * 0.85f);
    frame(body); // the modal takes its centred place in its second frame
    click("gallery.close", body);
    EXPECT_FALSE(g_artwork.enlarged);
    // The click has cleared the flag; one more frame without the modal is drawn before the window
    // is looked for.
    frame(body);
    EXPECT_EQ(gui.drawn_window("Cover gallery"), nullptr);
    EXPECT_TRUE(gui.stacks_empty());
}

TEST_F(GameUi, ArrowsWrapAroundAndTheCounterFollows) {
    Scratch s;
    for (const char* n : {"Back.jpg", "disc.png", "front.png", "notes.txt", "poster.PNG"})
        s.file(std::string("SET/") + n, "200 300");
    Game g;
    g.root = s.dir.string();
    g.m->artwork_root = g.root.c_str();
    g.serial("SET");
    auto body = [&] { draw_artwork_gallery(g.m.get(), 300, 400); };
    frame(body);
    EXPECT_NE(frame(body).find("1 / 4"), std::string::npos);
    // Read after the first frames, since those do the scan that this serial needs; from here on
    // the count has to stand still.
    const unsigned scans = artwork_scan_count();
    // The index counts from 0 and the counter from 1. Stepping back from 0 wraps to 3, shown as "4
    // / 4" because notes.txt is no picture, and stepping on from 3 wraps to 0.
    click("game.cover_previous", body);
    EXPECT_EQ(g_artwork.index, 3u); // the last: poster.PNG
    EXPECT_NE(frame(body).find("4 / 4"), std::string::npos);
    click("game.cover_next", body);
    EXPECT_EQ(g_artwork.index, 0u);
    EXPECT_EQ(artwork_scan_count(), scans); // stepping never rescans
}

TEST_F(GameUi, SerialChangeFreesAndRescansInTheSameFrame) {
    Scratch s;
    s.file("A/front.png", "10 10");
    s.file("A/back.png", "10 10");
    s.file("B/front.png", "20 20");
    Game g;
    g.root = s.dir.string();
    g.m->artwork_root = g.root.c_str();
    g.serial("A");
    auto body = [&] { draw_artwork_gallery(g.m.get(), 300, 400); };
    frame(body);
    ASSERT_EQ(g_artwork.textures.size(), 2u);
    const unsigned scans = artwork_scan_count();
    g.serial("B");
    // A single frame must do it all: release both textures of A, scan once, load B and draw it.
    // The width of 20 tells B's picture from the 10 wide ones of A.
    frame(body);
    EXPECT_EQ(s_frees, 2);
    ASSERT_EQ(g_artwork.textures.size(), 1u);
    EXPECT_EQ(g_artwork.textures[0].width, 20);
    EXPECT_EQ(artwork_scan_count(), scans + 1);
    EXPECT_TRUE(drew(g_artwork.textures[0].id));
}

TEST_F(GameUi, PixelBudgetFreesThePictureThatPassesIt) {
    Scratch s;
    // 4096² + 4096×4095 fill the budget but for 4,096 pixels: the 100×100
    // is freed at once, the 50×50 after it still fits.
    s.file("BIG/1.png", "4096 4096");
    s.file("BIG/2.png", "4096 4095");
    s.file("BIG/3.png", "100 100");
    s.file("BIG/4.png", "50 50");
    // 6000×3000 is past the per-texture limit and fails to load.
    s.file("WIDE/1.png", "6000 3000");
    s.file("WIDE/2.png", "3000 3000");
    s.file("WIDE/3.png", "100 100");
    s.file("WIDE/4.png", "not a picture");
    Game g;
    g.root = s.dir.string();
    g.m->artwork_root = g.root.c_str();
    auto body = [&] { draw_artwork_gallery(g.m.get(), 300, 400); };
    g.serial("BIG");
    frame(body);
    // The first two pictures take 16,777,216 and 16,773,120 pixels. The 10,000 of 3.png do not fit
    // into the 4,096 left, so it is the one texture freed, but the 2,500 of 4.png do. A picture
    // that is too big therefore does not end the loading.
    ASSERT_EQ(g_artwork.textures.size(), 3u);
    EXPECT_EQ(g_artwork.textures[1].height, 4095);
    EXPECT_EQ(g_artwork.textures[2].width, 50);
    EXPECT_EQ(s_frees, 1);
    // The budget starts again with each set: BIG left 1,596 pixels, far too few for the 9,000,000
    // of the 3000 by 3000 picture.
    g.serial("WIDE");
    frame(body);
    ASSERT_EQ(g_artwork.textures.size(), 2u);
    // Pictures that fail to load leave no gap, so index 0 is already 2.png.
    EXPECT_EQ(g_artwork.textures[0].width, 3000);
    EXPECT_EQ(g_artwork.textures[1].width, 100);
}

TEST_F(GameUi, NoSerialOrABadOneShowsTheBoxArt) {
    Scratch s;
    s.file("ok/front.png", "10 10");
    Game g;
    g.root = s.dir.string();
    g.m->artwork_root = g.root.c_str();
    auto body = [&] { draw_artwork_gallery(g.m.get(), 300, 400); };
    const unsigned scans = artwork_scan_count();
    // The folder "ok" holds a picture, but none of these serials names it, and each must fall back
    // to the box art without a scan being counted.
    for (const char* serial : {"", ".", "..", "a/b", "a b"}) {
        g.serial(serial);
        frame(body);
        EXPECT_TRUE(g_artwork.textures.empty()) << serial;
        EXPECT_TRUE(drew(7)) << serial;
    }
    // The field is full to its last byte, so the serial has to be read with a length limit;
    // reading on to a zero byte would run into the memory behind it.
    memset(g.m->disc_check.serial, 'A', sizeof g.m->disc_check.serial); // 16 bytes, no NUL
    frame(body);
    EXPECT_TRUE(drew(7));
    EXPECT_EQ(artwork_scan_count(), scans + 1); // only the 16-letter serial was looked up
    // Without box art: the placeholder and its line.
    g_boxart = LauncherTexture{};
    g.serial("");
    EXPECT_NE(frame(body).find("No readable cover images in this folder."), std::string::npos);
    // The box art alone still enlarges.
    g_boxart = LauncherTexture{7, 300, 400};
    frame(body);
    click("game.picture", body);
    EXPECT_NE(gui.drawn_window("Cover gallery"), nullptr);
}

// ---------------------------------------------------------------- verdict

const VerdictRow* row(const Verdict& v, const char* key) {
    // Looks a row up by its key, since the set of rows changes with the console and the state. The
    // result points into v, so it is good only while that verdict lives; null means there is no
    // such row.
    for (int i = 0; i < v.row_count; ++i)
        if (strcmp(v.rows[i].key, key) == 0) return &v.rows[i];
    return nullptr;
}

TEST(Verdict, WholeImageConsole) {
    Game g;
    Verdict v = verdict_of(g.m.get());
    EXPECT_STREQ(v.text, "Disc verified");
    EXPECT_EQ(v.icon, kIconOk);
    EXPECT_EQ(v.tone, kToneGood);
    ASSERT_EQ(v.row_count, 2);
    EXPECT_STREQ(v.rows[0].key, "Region");
    EXPECT_STREQ(v.rows[0].value, "USA");
    EXPECT_TRUE(v.rows[0].marked && v.rows[0].ok);
    EXPECT_STREQ(v.rows[1].key, "Disc image");
    EXPECT_STREQ(v.rows[1].value, "Matches");
    EXPECT_TRUE(v.rows[1].marked && v.rows[1].ok);

    // Each state is tested with identified at 0, which turns the image row into a marked mismatch
    // whatever the status says. Status 0 is the one with no icon.
    const struct {
        int status;
        const char* text;
        VerdictIcon icon;
        VerdictTone tone;
    } states[] = {{2, "Disc verified (warnings)", kIconWarn, kToneWarn},
                  {3, "Disc verification failed", kIconBad, kToneRed},
                  {0, "Disc not recognized", kIconNone, kToneWarn}};
    for (const auto& s : states) {
        g.m->disc_check.status = s.status;
        g.m->disc_check.identified = 0;
        v = verdict_of(g.m.get());
        EXPECT_STREQ(v.text, s.text);
        EXPECT_EQ(v.icon, s.icon);
        EXPECT_EQ(v.tone, s.tone);
        EXPECT_STREQ(v.rows[1].value, "Mismatch");
        EXPECT_TRUE(v.rows[1].marked);
        EXPECT_FALSE(v.rows[1].ok);
    }
    // With a disc chosen, a missing region is a fault: the dash is marked as not ok. Without a
    // disc, further down, the same dash carries no mark.
    g.m->disc_check.region[0] = 0;
    v = verdict_of(g.m.get());
    EXPECT_STREQ(v.rows[0].value, kDash);
    EXPECT_TRUE(v.rows[0].marked);
    EXPECT_FALSE(v.rows[0].ok);

    // The check's old results stay in the model, so the rows must go by image_chosen and not by
    // what is left in disc_check.
    g.m->image_chosen = 0;
    v = verdict_of(g.m.get());
    EXPECT_STREQ(v.text, "No disc selected");
    EXPECT_EQ(v.tone, kToneMuted);
    for (int i = 0; i < v.row_count; ++i) {
        EXPECT_STREQ(v.rows[i].value, kDash);
        EXPECT_FALSE(v.rows[i].marked);
    }
}

TEST(Verdict, SerialConsoleRows) {
    Game g("psx");
    g.serial("SLUS-00001");
    // Verdict 2 stands for a serial that was refused. It turns the row red and gives the note,
    // which names both the disc's serial and the expected one and is flagged as an error.
    g.m->disc_check.status = 3;
    g.m->disc_check.serial_verdict = 2;
    snprintf(g.m->disc_check.expected_serial, sizeof g.m->disc_check.expected_serial, "SLUS-00002");
    Verdict v = verdict_of(g.m.get());
    const VerdictRow* serial = row(v, "Serial");
    ASSERT_NE(serial, nullptr);
    EXPECT_STREQ(serial->value, "SLUS-00001");
    EXPECT_TRUE(serial->marked);
    EXPECT_FALSE(serial->ok);
    EXPECT_TRUE(serial->red);
    ASSERT_NE(row(v, "ISO header"), nullptr);
    char note[256];
    int is_error = 0;
    launcher_model_disc_note(g.m.get(), note, sizeof note, &is_error);
    EXPECT_EQ(is_error, 1);
    EXPECT_STREQ(note, "This disc is SLUS-00001. This build needs SLUS-00002.");

    // Without a disc the value is a dash whatever the state. With one, 2 is OK, 1 is Missing, and
    // other numbers read N/A: 0 without a mark, 5 with a failed one.
    const struct {
        int sbi;
        bool chosen;
        const char* value;
        bool marked, ok;
    } sbi[] = {{2, true, "OK", true, true},      {2, false, kDash, false, true}, {1, true, "Missing", true, false},
               {1, false, kDash, false, false},  {0, true, "N/A", false, false}, {5, true, "N/A", true, false}};
    for (const auto& c : sbi) {
        g.m->disc_check.sbi_state = c.sbi;
        g.m->image_chosen = c.chosen;
        v = verdict_of(g.m.get());
        const VerdictRow* r = row(v, "SBI File");
        ASSERT_NE(r, nullptr);
        EXPECT_STREQ(r->value, c.value) << c.sbi << c.chosen;
        EXPECT_EQ(r->marked, c.marked) << c.sbi << c.chosen;
        // ok has a meaning only on a marked row, so it is not compared for the others.
        if (r->marked) {
            EXPECT_EQ(r->ok, c.ok);
        }
    }
    g.m->image_chosen = 0;
    v = verdict_of(g.m.get());
    EXPECT_STREQ(row(v, "Serial")->value, kDash);
}

TEST(Verdict, TracksOnlyWithNetplay) {
    Game g;
    g.m->disc_check.track_count = 3;
    g.m->disc_check.tracks_ok = 1;
    g.m->netplay_offered = 0;
    // The verdict is a temporary that is gone after this statement, so the row's pointer may be
    // compared with null but not read.
    EXPECT_EQ(row(verdict_of(g.m.get()), "Tracks"), nullptr);
    g.m->netplay_offered = 1;
    Verdict v = verdict_of(g.m.get());
    const VerdictRow* r = row(v, "Tracks");
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->value, "3");
    EXPECT_TRUE(r->marked && r->ok);
    // A count of 0 with no complaint gives no row. Once the check has a message and tracks_ok is
    // 0, the row is back with a dash, so that the failure can be seen.
    g.m->disc_check.track_count = 0;
    EXPECT_EQ(row(verdict_of(g.m.get()), "Tracks"), nullptr);
    snprintf(g.m->disc_check.message, sizeof g.m->disc_check.message, "Track 2 is missing.");
    g.m->disc_check.tracks_ok = 0;
    v = verdict_of(g.m.get());
    r = row(v, "Tracks");
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->value, kDash);
    EXPECT_FALSE(r->ok);
    g.m->image_chosen = 0;
    EXPECT_EQ(row(verdict_of(g.m.get()), "Tracks"), nullptr);
}

TEST_F(GameUi, VerdictBlockColoursAndMarks) {
    Game g;
    auto body = [&] { draw_verdict_block(g.m.get(), g.th, 400, false, false); };
    EXPECT_NE(frame(body).find("Disc verified"), std::string::npos);
    ImRect r;
    // SetUp cleared the icon textures, so the marks are drawn as shapes and the theme's colour can
    // be looked for in the draw data.
    EXPECT_TRUE(gui.colour_bounds(ui_col(g.th.good), &r)); // the text and the drawn checks
    // State 3 with no icon texture: a cross in warn, the text in the fixed red.
    g.m->disc_check.status = 3;
    g.m->disc_check.identified = 0;
    const std::string text = frame(body);
    EXPECT_NE(text.find("Disc verification failed"), std::string::npos);
    EXPECT_NE(text.find("Mismatch"), std::string::npos);
    ImRect red, warn;
    ASSERT_TRUE(gui.colour_bounds(ui_col(kVerdictRed), &red));
    ASSERT_TRUE(gui.colour_bounds(ui_col(g.th.warn), &warn));
    EXPECT_LT(warn.Min.x, red.Min.x); // the mark stands before the text
    // No disc: the muted line.
    g.m->image_chosen = 0;
    EXPECT_NE(frame(body).find("No disc selected"), std::string::npos);
    EXPECT_FALSE(gui.colour_bounds(ui_col(kVerdictRed), &red));
    EXPECT_TRUE(gui.stacks_empty());
}

TEST_F(GameUi, RefusedNoteIsRedAndRevealedWhileNew) {
    Game g("psx");
    g.serial("SLUS-00001");
    g.m->disc_check.status = 3;
    g.m->disc_check.serial_verdict = 2;
    auto body = [&] { draw_verdict_block(g.m.get(), g.th, 400, false, true); };
    int revealed = 0;
    for (int i = 0; i < 4; ++i) {
        // Cleared before each frame, so that a raised flag can only come from the frame just
        // drawn. The note's top and bottom are compared only when it was raised.
        g_disc_note_reveal = false;
        const std::string text = frame(body);
        EXPECT_NE(text.find("This disc is SLUS-00001."), std::string::npos);
        if (g_disc_note_reveal) {
            ++revealed;
            EXPECT_LT(g_disc_note_top, g_disc_note_bottom);
        }
    }
    EXPECT_EQ(revealed, 2); // new, then once more as the model asks, then no more
    ImRect red;
    EXPECT_TRUE(gui.colour_bounds(ui_col(kVerdictRed), &red));
    // TearDown does not reset this flag, so the test clears it for the ones that follow.
    g_disc_note_reveal = false;
}

// --------------------------------------------------------------- selector

TEST_F(GameUi, DiscSelector) {
    Game g;
    for (bool framed : {false, true}) {
        frame([&] { draw_disc_selector(g.m.get(), g.th, 400, framed); });
        frame([&] { draw_disc_selector(g.m.get(), g.th, 400, framed); });
        EXPECT_FALSE(has_item("game.disc_selection")) << framed; // one disc
    }
    g.two_discs(0);
    // A locked image hides the selector even with two discs, while the verdict around it stays.
    g.m->image_locked = 1;
    auto block = [&] { draw_verdict_block(g.m.get(), g.th, 400, true, false); };
    frame(block);
    EXPECT_NE(frame(block).find("Disc verified"), std::string::npos);
    EXPECT_FALSE(has_item("game.disc_selection"));
    g.m->image_locked = 0;
    for (bool framed : {false, true}) {
        // Back to the first disc for each form; otherwise the choice made in the first pass would
        // satisfy the check in the second without a click.
        g.m->disc_selected = 0;
        auto body = [&] { draw_disc_selector(g.m.get(), g.th, 400, framed); };
        frame(body);
        EXPECT_NE(frame(body).find("Disc 1"), std::string::npos);
        click("game.disc_selection", body);
        // One frame with the list open before an entry is clicked. The entry's number counts from
        // 0, so disc_item.1 is the second disc.
        frame(body);
        click("game.disc_item.1", body);
        EXPECT_EQ(launcher_model_disc_selected(g.m.get()), 1) << framed;
    }
    EXPECT_TRUE(gui.stacks_empty());
}

// ----------------------------------------------------------------- budget

TEST(GameBudget, BasesExtrasCapAndFloor) {
    GamePictureInputs in;
    in.visible_h = 2000;
    in.pad_y = 10;
    // The padding is taken off at both ends, 2 times 10.
    const float room = 2000 - 20;
    // Without a cap the sum shows: subtract from a tall window, then cap.
    auto h = [&](GamePictureInputs i) {
        i.visible_h = 880;
        return game_picture_budget(i);
    };
    const struct {
        bool verifying, several, tabbed;
        float base;
    } bases[] = {{true, false, false, 372}, {true, true, false, 434}, {true, true, true, 464},
                 {false, false, false, 198}, {false, true, false, 260}, {false, true, true, 260}};
    for (const auto& b : bases) {
        GamePictureInputs i = in;
        i.verifying = b.verifying;
        i.several_discs = b.several;
        i.tabbed = b.tabbed;
        EXPECT_FLOAT_EQ(h(i), std::min(368.0f, 860 - b.base)) << b.base;
    }
    // 2000 less 20 of padding and the 198 base leaves 1782, far over the limit of 368.
    EXPECT_FLOAT_EQ(game_picture_budget(in), 368); // capped
    (void)room;
    // Each setter switches on one section. The DLC path adds one line to the section, 88 + 20 =
    // 108, and its status adds its own height, 88 + 34 = 122; a status without DLC adds nothing.
    const struct {
        const char* what;
        void (*set)(GamePictureInputs&);
        float extra;
    } extras[] = {
        {"dlc", [](GamePictureInputs& i) { i.dlc = true; }, 88},
        {"dlc path", [](GamePictureInputs& i) { i.dlc = i.dlc_path = true; i.line_h = 20; }, 108},
        {"dlc status", [](GamePictureInputs& i) { i.dlc = true; i.dlc_status_h = 34; }, 122},
        {"status without dlc", [](GamePictureInputs& i) { i.dlc_status_h = 34; }, 0},
        {"native save", [](GamePictureInputs& i) { i.native_save = true; }, 96},
        {"password", [](GamePictureInputs& i) { i.password = true; }, 96},
        {"bios", [](GamePictureInputs& i) { i.bios_note = true; }, 110},
        {"msu1", [](GamePictureInputs& i) { i.msu1 = true; }, 198},
        {"fallback", [](GamePictureInputs& i) { i.fallback = true; }, 84},
        {"error", [](GamePictureInputs& i) { i.error_h = 25; }, 25},
        {"report", [](GamePictureInputs& i) { i.report_h = 57; }, 57},
    };
    for (const auto& e : extras) {
        GamePictureInputs i = in;
        i.visible_h = 20 + 198 + 200; // non-verifying, 200 left before the extra
        e.set(i);
        EXPECT_FLOAT_EQ(game_picture_budget(i), 200 - e.extra < 96 ? 0 : 200 - e.extra) << e.what;
    }
    GamePictureInputs v = in;
    v.verifying = true;
    v.report_h = 57; // a verifying console has no report in its sum
    v.visible_h = 20 + 372 + 200;
    EXPECT_FLOAT_EQ(game_picture_budget(v), 200);
    // The floor itself still counts: 96 left gives a picture of 96, 95 left gives none.
    v.visible_h = 20 + 372 + 96;
    EXPECT_FLOAT_EQ(game_picture_budget(v), 96);
    v.visible_h = 20 + 372 + 95;
    EXPECT_FLOAT_EQ(game_picture_budget(v), 0);
}

// ------------------------------------------------------------------ labels

TEST(GameLabels, BrowseTitlesAndCuts) {
    char b[48], t[64], bi[64];
    // Disc number 0 means that no number is shown.
    game_browse_label("Disc", 0, false, b);
    EXPECT_STREQ(b, "Browse For Disc");
    game_browse_label("Disc", 2, true, b);
    EXPECT_STREQ(b, "Browse For Disc 2 / SBI");
    // The title drops the SBI part when there is a disc number, though the button for the same
    // disc keeps it.
    game_pick_title("Disc", 2, true, t);
    EXPECT_STREQ(t, "Select Disc 2");
    game_pick_title("Disc", 0, true, t);
    EXPECT_STREQ(t, "Select Disc / SBI");
    game_builtin_label("Disc", bi);
    EXPECT_STREQ(bi, "Browse For Disc (built-in)");
    LauncherModel m{};
    // A missing noun and an empty one both fall back to "ROM".
    EXPECT_STREQ(game_media_noun(&m), "ROM");
    m.media_noun = "";
    EXPECT_STREQ(game_media_noun(&m), "ROM");
    // A noun of three-byte characters: cut before a whole character.
    std::string noun;
    // Ninety bytes, too long for either buffer, so both texts have to be cut.
    for (int i = 0; i < 30; ++i) noun += "\xE3\x83\x87"; // デ
    game_browse_label(noun.c_str(), 3, true, b);
    EXPECT_LE(strlen(b), 47u);
    // "Browse For " takes 11 bytes and whatever follows must divide by 3; a remainder would mean a
    // character cut in half.
    EXPECT_EQ((strlen(b) - strlen("Browse For ")) % 3, 0u);
    game_pick_title(noun.c_str(), 0, false, t);
    EXPECT_EQ((strlen(t) - strlen("Select ")) % 3, 0u);
    // 63 usable bytes less the 7 of "Select " leave 56, room for 18 whole characters or 54 bytes.
    // That makes 61, so the cut may not drop more than it has to.
    EXPECT_GE(strlen(t), 61u);
}

// ------------------------------------------------------------------ panel

TEST_F(GameUi, CdiPanelIsTheSingleImageLayout) {
    Game g;
    const std::string text = panel(g);
    for (const char* s : {"Disc verified", "Region", "USA", "Disc image", "Matches", "File", "d.cue",
                          "Browse For Disc"})
        EXPECT_NE(text.find(s), std::string::npos) << s;
    for (const char* s : {"DLC (optional)", "required", "MSU-1", "Disc Selection", "Disc to boot"})
        EXPECT_EQ(text.find(s), std::string::npos) << s;
    EXPECT_TRUE(has_item("game.picture"));
    EXPECT_TRUE(has_item("game.browse"));
    EXPECT_TRUE(has_item("game.browse_builtin"));
    EXPECT_FALSE(has_item("save_row.import"));
    EXPECT_TRUE(drew(7)); // the title picture
    // Larger y is lower on the screen: the picture stands over the verdict and the verdict over
    // the browse button.
    EXPECT_LT(item_y("game.picture"), item_y("game.verdict"));
    EXPECT_LT(item_y("game.verdict"), item_y("game.browse"));
    EXPECT_TRUE(gui.stacks_empty());
    // A short window: no picture, the rest unchanged.
    g_game_visible_h = 400;
    const std::string short_text = panel(g);
    EXPECT_FALSE(has_item("game.picture"));
    EXPECT_NE(short_text.find("Browse For Disc"), std::string::npos);
}

TEST_F(GameUi, TwoDiscsPlaceTheSelectorByTabbing) {
    Game g;
    g.two_discs(1);
    std::string text = panel(g);
    EXPECT_NE(text.find("Browse For Disc 2"), std::string::npos);
    EXPECT_NE(text.find("Disc Selection"), std::string::npos);
    EXPECT_LT(item_y("game.disc_selection"), item_y("game.browse"));
    // The profile copy in the Game is the one the model reads, so this takes effect in the next
    // frame: the selector moves from above the browse button to below the built-in one and gets
    // another heading.
    g.prof.tabbed_home = 1;
    text = panel(g);
    EXPECT_NE(text.find("Disc to boot"), std::string::npos);
    EXPECT_GT(item_y("game.disc_selection"), item_y("game.browse_builtin"));
    // Locked by the host: the explanation, no buttons and no selector.
    g.m->image_locked = 1;
    text = panel(g);
    EXPECT_NE(text.find("This disc was chosen before the game started."), std::string::npos);
    EXPECT_FALSE(has_item("game.browse"));
    EXPECT_FALSE(has_item("game.disc_selection"));
    EXPECT_TRUE(gui.stacks_empty());
}

TEST_F(GameUi, TailSectionsFollowTheModel) {
    Game g;
    // Static because the callback is a plain function pointer, and a lambda that converts to one
    // cannot capture a local variable.
    static int dlc_calls;
    // Having an import function is what makes the panel offer the DLC section.
    g.m->dlc_import = [](void*, const char*, RecompLauncherCProgressFn, void*, char*, size_t) { return ++dlc_calls; };
    snprintf(g.m->dlc_path, sizeof g.m->dlc_path, "/packs/extra.pak");
    snprintf(g.m->dlc_message, sizeof g.m->dlc_message, "Pack refused.");
    g.m->bios_file_name = "cdimono1.rom";
    g.m->bios_ok = 0;
    snprintf(g.m->job_error, sizeof g.m->job_error, "Prepare failed.");
    g.m->msu1_patch_offer = 1;
    g.m->password_text_path = "/nowhere/password.txt";
    const std::string text = panel(g);
    for (const char* s : {"DLC (optional)", "Add DLC pack...", "extra.pak", "Pack refused.", "Prepare failed.",
                          "MSU-1 patch available", "Patch ROM", "Skip (Play Unpatched)"})
        EXPECT_NE(text.find(s), std::string::npos) << s;
    // Either button will do: the test asks only that the save row is there.
    EXPECT_TRUE(has_item("save_row.edit") || has_item("save_row.import")) << "the save row";
    EXPECT_TRUE(gui.stacks_empty());
}

TEST_F(GameUi, Ps2VariantDrawsADiscAndItsFacts) {
    Game g;
    // Replaces the contents of the copy, so the model's pointer to it stays good.
    g.prof = kSystemProfilePs2;
    // With the host's system name gone the platform line still has a name to show, and with an
    // empty region the Region line is left out.
    g.m->system_name = nullptr;
    g.m->region = "";
    // Without box art the panel draws a disc shape instead, found below by its colour.
    g_boxart = LauncherTexture{};
    std::string text = panel(g);
    for (const char* s : {"Orvane Pellin", "Platform", "PLAYSTATION 2", "Game ID", "d.cue", "Change Game..."})
        EXPECT_NE(text.find(s), std::string::npos) << s;
    for (const char* s : {"Region", "Disc verified", "Browse For"}) EXPECT_EQ(text.find(s), std::string::npos) << s;
    ImRect disc;
    ASSERT_TRUE(gui.colour_bounds(ui_col(g.th.panel_hovered), &disc));
    EXPECT_NEAR(disc.GetWidth(), disc.GetHeight(), 2); // a circle
    g.m->file_patterns = nullptr; // no host patterns: no Change Game
    EXPECT_EQ(panel(g).find("Change Game..."), std::string::npos);
    EXPECT_TRUE(gui.stacks_empty());
}

TEST_F(GameUi, ConsoleWithoutDiscCheckShowsTheHeadlineAndReport) {
    Game g("snes");
    snprintf(g.m->image_message, sizeof g.m->image_message, "CRC-32 1234abcd does not match.");
    g.m->image_status = 0;
    const std::string text = panel(g);
    for (const char* s : {"CRC-32 1234abcd does not match.", "Copy details", "File", "d.cue", "Browse For"})
        EXPECT_NE(text.find(s), std::string::npos) << s;
    EXPECT_EQ(text.find("Disc verified"), std::string::npos);
    EXPECT_FALSE(has_item("game.picture")); // box art, not the gallery
    EXPECT_TRUE(drew(7));
    EXPECT_TRUE(gui.stacks_empty());
}

// A host with four image sources; source 1 cannot be fetched, source 2 is
// the primary one.
struct Sources {
    static int get(void*, int i, RecompLauncherCRomSource* out) {
        // A return of 0 marks the source as failing, which gives its tab the generic name "Game
        // 2", counted from 1, and a red mark. Source 3 does answer, but with an empty name, and is
        // labelled "Game image".
        if (i == 1) return 0;
        snprintf(out->name, sizeof out->name, "%s", i == 0 ? "Base game" : i == 2 ? "Main" : "");
        out->primary = i == 2;
        out->state = i == 0 ? 1 : 0;
        return 1;
    }
    static int count(void*) { return 4; }
    static int import(void*, int, const char*) { return 1; }
    // The callbacks are static and keep no state, so the user pointer can be null. The model
    // points at this member, so the Sources object must live as long as the panel is drawn.
    RecompLauncherCRomSourceProvider p{nullptr, count, get, import, nullptr, nullptr};
};

TEST_F(GameUi, ImageSourcesTabsAndTheirEnd) {
    Game g;
    Sources s;
    g.m->rom_sources = &s.p;
    static int dlc_calls;
    g.m->dlc_import = [](void*, const char*, RecompLauncherCProgressFn, void*, char*, size_t) { return ++dlc_calls; };
    const GameSourceTabs tabs = game_source_tabs(g.m.get(), g.th);
    ASSERT_EQ(tabs.count, 4);
    EXPECT_STREQ(tabs.labels[0], "Base game");
    EXPECT_STREQ(tabs.labels[1], "Game 2");
    EXPECT_STREQ(tabs.labels[3], "Game image");
    EXPECT_TRUE(tabs.marks[1]);
    // Compared byte by byte, so the tab has to carry exactly the colour of the constant.
    EXPECT_EQ(memcmp(&tabs.colours[1], &kSourceErrorRed, sizeof(RezColor)), 0);
    EXPECT_EQ(memcmp(&tabs.colours[0], &g.th.good, sizeof(RezColor)), 0);
    EXPECT_FALSE(tabs.marks[3]);

    g.m->rom_source_selected = 1; // the failing one: ends after its pickers
    std::string text = panel(g);
    EXPECT_TRUE(has_item("game_sources.3")); // four tabs
    EXPECT_NE(text.find("This game image is not supported"), std::string::npos);
    EXPECT_TRUE(has_item("game.browse"));
    EXPECT_EQ(text.find("DLC (optional)"), std::string::npos);
    // The red starts in the tab row: the second tab's mark.
    ImRect red;
    UiNamedItem tab{};
    ASSERT_TRUE(ui_item_find("game_sources.1", &tab));
    ASSERT_TRUE(gui.colour_bounds(ui_col(kSourceErrorRed), &red));
    // The bounds enclose all the red in the frame, including the message below, so only the edges
    // can be tested: the top must reach up to the tab row and the right side to the second tab.
    EXPECT_LE(red.Min.y, tab.y + tab.h);
    EXPECT_GE(red.Max.x, tab.x);
    g.m->rom_source_selected = 0; // not primary
    text = panel(g);
    EXPECT_NE(text.find("Original game image verified"), std::string::npos);
    EXPECT_EQ(text.find("DLC (optional)"), std::string::npos);
    // Source 0 was fine but not primary and ended without the DLC section; only the primary source
    // is followed by it.
    g.m->rom_source_selected = 2; // primary: the tail follows
    text = panel(g);
    EXPECT_NE(text.find("Choose this game image"), std::string::npos);
    EXPECT_NE(text.find("DLC (optional)"), std::string::npos);
    // Four sources end at index 3, and drawing writes the corrected selection back into the model.
    g.m->rom_source_selected = 9; // clamped
    panel(g);
    EXPECT_EQ(g.m->rom_source_selected, 3);
    EXPECT_TRUE(gui.stacks_empty());
}

} // namespace
