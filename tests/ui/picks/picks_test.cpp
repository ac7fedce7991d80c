// Pick requests without drawing: the request's moves, the pattern rules,
// the road through a fake dialog tool, the completions on the test hosts'
// models, the media request builders and the custom-content completion.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "launcher/model/launcher_discs.h"
#include "launcher/model/launcher_model_init.h"
#include "launcher/ui/card_manager.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/ui_jobs.h"
#include "tests/support/env_var.h"
#include "tests/support/launcher_hosts.h"
#include "tests/support/scratch_dir.h"

namespace {

// The model writes its sidecars to the working folder: the run works in a
// scratch folder of its own.
class InScratch : public ::testing::Environment {
public:
    // The old working folder is read before the switch, since TearDown has only old_ to go back
    // by.
    void SetUp() override {
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
    }
    // Runs after the last test and leaves the scratch folder while dir_, a member, still keeps it
    // alive.
    void TearDown() override { std::filesystem::current_path(old_); }

private:
    ScratchDir dir_;
    std::filesystem::path old_;
};
// Registration happens during static initialisation, before main can start the run. GoogleTest
// takes ownership of the environment and deletes it, so the bare new has no matching delete here.
const auto* const kInScratch = ::testing::AddGlobalTestEnvironment(new InScratch);

// Builds a model on one of the named test hosts. LauncherModel is handled as plain bytes, zeroed
// here and copied and compared with memcpy and memcmp further down, so a member with a constructor
// or storage of its own would break these tests.
std::unique_ptr<LauncherModel> host_model(const char* host_name) {
    auto m = std::make_unique<LauncherModel>();
    memset(m.get(), 0, sizeof *m);
    RecompLauncherCHost host;
    static LauncherTestPrefs kept;  // the host's persistence record outlives the call
    // One record serves every call, so it is reset to keep one test's preferences out of the next.
    // A second call also resets it under a model made earlier, so a test should hold one host
    // model at a time.
    kept = LauncherTestPrefs{};
    // EXPECT rather than ASSERT, because ASSERT macros return void and this function returns a
    // pointer. An unknown host name is therefore reported, but the code runs on into
    // launcher_model_init.
    EXPECT_TRUE(launcher_test_host_by_name(host_name, &host, nullptr, &kept));
    launcher_model_init(m.get(), nullptr, &host, nullptr);
    return m;
}

// Sends one request through the move constructor (a to b) and then move assignment (b to c),
// checking both the emptied source and the contents that arrive.
TEST(PickRequest, MovesLeaveEmptyMembers) {
    int called = 0;
    PickRequest a;
    a.kind = 1;
    a.title = "T";
    a.patterns = {"*.sav"};
    a.filter_label = "L";
    a.start_path = "/s";
    a.in_wizard = true;
    a.on_done = [&](const char*) { ++called; };
    PickRequest b(std::move(a));
    for (const PickRequest* moved : {&a}) {
        // The standard promises only a valid but unspecified state for a moved-from std::string or
        // std::function, so emptiness here is a rule of PickRequest that the language alone does
        // not give.
        EXPECT_TRUE(moved->title.empty() && moved->patterns.empty() && moved->filter_label.empty() &&
                    moved->start_path.empty() && !moved->on_done);
    }
    PickRequest c;
    c = std::move(b);
    EXPECT_TRUE(b.title.empty() && b.patterns.empty() && !b.on_done);
    EXPECT_EQ(c.kind, 1);
    EXPECT_EQ(c.title, "T");
    EXPECT_EQ(c.patterns, std::vector<std::string>{"*.sav"});
    EXPECT_EQ(c.start_path, "/s");
    EXPECT_TRUE(c.in_wizard);
    // The callback still reaches the local counter after two moves, and a count of exactly 1 shows
    // that neither move called it.
    c.on_done(nullptr);
    EXPECT_EQ(called, 1);
}

// The table fixes the pattern rules. A leading star means "ends with", so "*.bin" rejects "cabin"
// while "*bin" takes it. Without a leading star the pattern must equal the file name, ignoring
// case. A question mark or a later star is an ordinary character: "a*.bin" matches a file named
// exactly that, not "abc.bin". An empty list, "", "*" or "*.*" lets any name through, even one
// without a dot.
TEST(PickPatterns, Matching) {
    struct Case {
        std::vector<std::string> patterns;
        const char* name;
        bool match;
    } cases[] = {
        {{"*.bin"}, "/d/GAME.BIN", true},   {{"*.bin"}, "/d/.bin", true},       {{"*.bin"}, "/d/cabin", false},
        {{"*bin"}, "/d/cabin", true},       {{"image.iso"}, "/x/IMAGE.ISO", true},
        {{"image.iso"}, "/x/my-image.iso", false},                              {{"?.bin"}, "/d/a.bin", false},
        {{"?.bin"}, "/d/?.bin", true},      {{"a*.bin"}, "/d/abc.bin", false},  {{"a*.bin"}, "/d/a*.bin", true},
        {{}, "/d/anything", true},          {{"*.cue", "*"}, "/d/x.txt", true}, {{"*.cue", ""}, "/d/x.txt", true},
        {{"*.cue", "*.*"}, "/d/noext", true}, {{"*.cue"}, "/cue.dir/x", false},
    };
    for (const Case& c : cases) {
        // builtin_picker_matches takes only the name and reads the patterns from the global
        // g_picker, so each case starts from a fresh state with its own list.
        g_picker = BuiltinPickerState{};
        g_picker.patterns = c.patterns;
        EXPECT_EQ(builtin_picker_matches(c.name), c.match) << c.name;
    }
    // The last case's patterns would otherwise stay in the global for later tests.
    g_picker = BuiltinPickerState{};
}

// The text is built from the pattern list: "*.cue" shows as ".cue", repeats that differ only in
// case appear once, and a catch-all beside real patterns becomes the "other filenames" note.
// "*bin" and "image.iso" have no "*." to strip and stay as written. A label goes in front and
// pushes the rest into brackets, even when the label already lists the extensions.
TEST(PickPatterns, FilterText) {
    struct Case {
        std::vector<std::string> patterns;
        const char* label;
        const char* text;
    } cases[] = {
        {{}, "", "Any file"},
        {{"*.cue", "*.CUE", "*"}, "", ".cue (other filenames also shown)"},
        {{"*.cue", "*.bin"}, "CD-i disc (.cue .bin)", "CD-i disc (.cue .bin) (.cue, .bin)"},
        {{"", "*"}, "", "Any file"},
        {{"*bin", "image.iso"}, "", "*bin, image.iso"},
        {{}, "Saves", "Saves (Any file)"},
    };
    for (const Case& c : cases) EXPECT_EQ(builtin_picker_filter_text(c.patterns, c.label), c.text);
}

// A fake zenity first on PATH answers with FAKE_ANSWER and exits with
// FAKE_EXIT.
class Routing : public ::testing::Test {
protected:
    // Sets up a desktop where the one dialog tool to be found is a script, so ui_pick takes its
    // real path through a child process with an answer the test controls.
    void SetUp() override {
        const std::string bin = dir_.file("bin");
        mkdir(bin.c_str(), 0755);
        const std::string tool = bin + "/zenity";
        // The script appends each argument to FAKE_LOG on a line of its own, prints FAKE_ANSWER
        // only if it is not empty, and exits with 0 unless FAKE_EXIT says otherwise. It appends,
        // so the arguments of several runs pile up until log() removes the file.
        ScratchDir::write_path(tool, "#!/bin/sh\n"
                                     "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$FAKE_LOG\"\n"
                                     "[ -n \"$FAKE_ANSWER\" ] && printf '%s\\n' \"$FAKE_ANSWER\"\n"
                                     "exit ${FAKE_EXIT:-0}\n");
        // A PATH search runs only files with the execute bit, so without this the fake would not
        // be started.
        chmod(tool.c_str(), 0755);
        log_ = dir_.file("log");
        // PATH names this folder alone, which keeps a dialog tool installed on the machine from
        // opening a real window. The script still runs because its interpreter is given by
        // absolute path.
        env_.emplace_back("PATH", bin.c_str());
        env_.emplace_back("DISPLAY", ":99");
        // With the Wayland variable cleared, DISPLAY alone says whether there is a desktop, so a
        // test can take the display away by clearing that one variable.
        env_.emplace_back("WAYLAND_DISPLAY", nullptr);
        env_.emplace_back("FAKE_LOG", log_.c_str());
        // Both globals outlive a test, so a failure or an open browser from an earlier one would
        // change the routing seen here.
        g_native_picker_failed = false;
        g_picker = BuiltinPickerState{};
    }
    void TearDown() override {
        g_native_picker_failed = false;
        // A request left open in the browser may still hold a callback that captures this fixture,
        // so it is dropped before the fixture is destroyed.
        g_picker = BuiltinPickerState{};
    }
    // Makes a request whose callback counts its calls and records the answer. Kind 0 opens a file,
    // 1 saves one and 2 picks a folder.
    PickRequest request(int kind) {
        PickRequest r;
        r.kind = kind;
        r.patterns = {"*.sav"};
        r.start_path = dir_.path();
        r.on_done = [this](const char* p) {
            ++calls_;
            // A null path becomes nullopt, which keeps a cancelled pick apart from one that
            // returned an empty string.
            got_ = p ? std::optional<std::string>(p) : std::nullopt;
        };
        return r;
    }
    // Returns the arguments logged since the last call and deletes the file, so each check sees
    // only the dialogs run after the previous check. An empty result means that the tool did not
    // run.
    std::string log() {
        FILE* f = fopen(log_.c_str(), "rb");
        std::string s;
        if (!f) return s;
        char b[4096];
        size_t n;
        while ((n = fread(b, 1, sizeof b, f)) > 0) s.append(b, n);
        fclose(f);
        remove(log_.c_str());
        return s;
    }

    // Declared first and so destroyed last: env_ puts PATH and the other variables back while the
    // folder they point into still exists.
    ScratchDir dir_;
    std::string log_;
    std::list<EnvVar> env_; // never relocated: each restores on destruction
    int calls_ = 0;
    std::optional<std::string> got_;
};

TEST_F(Routing, DesktopAnswersAndFallbacks) {
    {
        EnvVar a("FAKE_ANSWER", "/picked/game.sav"), e("FAKE_EXIT", "0");
        ui_pick(nullptr, request(0));
        EXPECT_EQ(calls_, 1);
        EXPECT_EQ(got_, "/picked/game.sav");
        // The open dialog starts in the request's folder.
        EXPECT_NE(log().find("--filename=" + dir_.path() + "/"), std::string::npos);
        ui_pick(nullptr, request(1));
        EXPECT_EQ(got_, "/picked/game.sav");
        // The check above emptied the log, so this flag can only come from the save dialog.
        EXPECT_NE(log().find("--save"), std::string::npos);
    }
    {
        // Exit status 1 is how zenity reports Cancel. That counts as an answer: the callback runs
        // once with null, the failure flag stays clear and the browser does not open.
        EnvVar e("FAKE_EXIT", "1");
        calls_ = 0;
        ui_pick(nullptr, request(2));
        EXPECT_EQ(calls_, 1);
        EXPECT_FALSE(got_.has_value());
        EXPECT_FALSE(g_native_picker_failed);
        EXPECT_FALSE(g_picker.open);
    }
    {
        // A dialog that fails: the same request in the built-in browser.
        EnvVar e("FAKE_EXIT", "3");
        calls_ = 0;
        PickRequest r = request(1);
        r.title = "Keep me";
        ui_pick(nullptr, std::move(r));
        // Unlike Cancel, a failed dialog does not answer the callback. It waits in the browser
        // along with the kind, title and folder until builtin_picker_finish supplies a path.
        EXPECT_EQ(calls_, 0);
        EXPECT_TRUE(g_native_picker_failed);
        EXPECT_TRUE(g_picker.open);
        EXPECT_EQ(g_picker.kind, 1);
        EXPECT_STREQ(g_picker.title, "Keep me");
        EXPECT_EQ(g_picker.folder, dir_.path());
        builtin_picker_finish("/b/x.sav");
        EXPECT_EQ(calls_, 1);
        EXPECT_EQ(got_, "/b/x.sav");
        // Later picks still try the desktop dialog first.
        EnvVar a("FAKE_ANSWER", "/again.sav"), e0("FAKE_EXIT", "0");
        // g_native_picker_failed is still true from the failure above, so this answer shows that
        // the flag does not block the next attempt.
        ui_pick(nullptr, request(0));
        EXPECT_EQ(got_, "/again.sav");
    }
    // An invalid kind opens no dialog.
    log();
    // Cleared so that finding it set below can only be the work of the invalid request.
    g_native_picker_failed = false;
    // Kind 7 never reaches the tool, as the empty log shows. It is treated as a dialog failure,
    // and the browser opens with the kind replaced by 0.
    ui_pick(nullptr, request(7));
    EXPECT_EQ(log(), "");
    EXPECT_TRUE(g_native_picker_failed);
    EXPECT_TRUE(g_picker.open);
    EXPECT_EQ(g_picker.kind, 0);
    // No display: the browser, the flag untouched.
    g_native_picker_failed = false;
    // Hides the fixture's DISPLAY value until the test body ends. As a local it is undone before
    // env_ is, so the two changes unwind in the right order.
    EnvVar d("DISPLAY", nullptr);
    // A null title falls back to a default that depends on the kind of pick: "Select file" here
    // and "Save file" below.
    ui_pick_file(nullptr, nullptr, {"*.cue"}, nullptr, nullptr);
    EXPECT_TRUE(g_picker.open);
    EXPECT_STREQ(g_picker.title, "Select file");
    EXPECT_FALSE(g_native_picker_failed);
    // The previous request is still open and unanswered; a new one simply takes its place in
    // g_picker.
    ui_pick_save_file(nullptr, nullptr, {}, "Saves", nullptr);
    EXPECT_STREQ(g_picker.title, "Save file");
    EXPECT_EQ(g_picker.filter_text, "Saves (Any file)");
    ui_pick_folder(nullptr, "Where", nullptr);
    EXPECT_EQ(g_picker.kind, 2);
    EXPECT_STREQ(g_picker.title, "Where");
    // A request without a callback: finishing it calls nothing.
    builtin_picker_finish("/x");
    EXPECT_FALSE(g_picker.open);
}

// A completion may start another pick. The nested call runs to its end inside the outer callback,
// so both strings are set by the time the outer ui_pick returns.
TEST_F(Routing, NestedDesktopPickSeesItsOwnPath) {
    EnvVar a("FAKE_ANSWER", "/first.sav");
    std::string outer, inner;
    PickRequest r = request(0);
    r.on_done = [&](const char* p) {
        outer = p; // copied before the nested dialog overwrites the buffer
        // Set directly while the EnvVar above is alive, so the value is still undone when that
        // object goes out of scope.
        setenv("FAKE_ANSWER", "/second.sav", 1);
        ui_pick_file(nullptr, nullptr, {}, nullptr, [&](const char* q) { inner = q ? q : "(null)"; });
    };
    ui_pick(nullptr, std::move(r));
    EXPECT_EQ(outer, "/first.sav");
    EXPECT_EQ(inner, "/second.sav");
}

// Every completion with no path leaves the model's bytes as they were.
TEST(PickCompletions, MissingPathChangesNothing) {
    auto m = host_model("psx");
    // Holds a byte copy of the model, taken anew for each kind of missing path.
    auto before = std::make_unique<LauncherModel>();
    RecompLauncherCPeripheralConfig cfg{};
    // Null and the empty string both count as no path. The cast gives the two list elements one
    // common type, which a braced list in a range-for needs.
    for (const char* none : {static_cast<const char*>(nullptr), ""}) {
        memcpy(before.get(), m.get(), sizeof *m);
        pick_done_bios(m.get(), none);
        pick_done_rom(m.get(), none);
        pick_done_rom_source(m.get(), 0, none);
        pick_done_disc_slot(m.get(), 0, none);
        pick_done_prepare_disc(m.get(), none);
        pick_done_wizard_path(m.get(), none);
        pick_done_host_card_import(m.get(), 0, none);
        pick_done_host_card_new(m.get(), 0, none);
        pick_done_memcard_browse(m.get(), 0, none);
        pick_done_memcard_new(m.get(), 0, none);
        pick_done_import_sram(m.get(), none);
        pick_done_peripheral(m.get(), 0, cfg, none);
        pick_done_dlc(m.get(), none);
        pick_done_review_path(m.get(), "k", none);
        content_pick_done(m.get(), "t", false, true, none);
        // Compares the struct's own bytes, pointers included. Memory behind those pointers is not
        // covered, so a change made there would go unnoticed.
        EXPECT_EQ(memcmp(before.get(), m.get(), sizeof *m), 0);
    }
    launcher_model_release(m.get());
}

// Hands each completion a usable path and checks the model field it ends up in, then checks the
// length limit of the wizard's field.
TEST(PickCompletions, PathsReachTheModel) {
    ScratchDir dir;
    auto m = host_model("psx");
    const std::string cue = dir.file("game.cue");
    // ASSERT, because the ROM and disc-slot checks below both need this file on disk.
    ASSERT_TRUE(launcher_test_write_cue(cue, "game.bin", 1000, 2));
    pick_done_rom(m.get(), cue.c_str());
    EXPECT_EQ(std::string(m->image_path), cue);

    const std::string bios = dir.file("scph.bin");
    ASSERT_TRUE(launcher_test_write_bios(bios, 512 * 1024, 7));
    pick_done_bios(m.get(), bios.c_str());
    EXPECT_TRUE(std::string(m->settings.bios_path) == bios || m->bios_message[0]) << "a verdict either way";

    // The model stores only a pointer to the table, so the table is static. Pointer and count are
    // changed together here and cleared together afterwards.
    static const RecompLauncherCDisc kDiscs[] = {{1, "Disc 1", ""}, {2, "Disc 2", ""}};
    m->disc_table = kDiscs;
    m->disc_count = 2;
    m->disc_selected = 0;
    // Slot 1 is filled while slot 0 is the selected disc, so the path must follow the slot passed
    // in and not the selection.
    pick_done_disc_slot(m.get(), 1, cue.c_str());
    EXPECT_STREQ(launcher_model_disc_path(m.get(), 1), cue.c_str());
    m->disc_table = nullptr;
    m->disc_count = 0;

    snprintf(m->job_error, sizeof m->job_error, "old error");
    pick_done_wizard_path(m.get(), "/w/disc.cue");
    EXPECT_STREQ(m->wizard_path, "/w/disc.cue");
    // An accepted path clears the error left from before.
    EXPECT_STREQ(m->job_error, "");
    // The wizard's field takes 511 bytes at most; a longer path is dropped.
    snprintf(m->job_error, sizeof m->job_error, "kept");
    // One slash and 511 letters make 512 bytes, one more than fits. The drop is silent: the
    // earlier path stays and job_error is neither cleared nor replaced.
    pick_done_wizard_path(m.get(), ("/" + std::string(511, 'w')).c_str());
    EXPECT_STREQ(m->wizard_path, "/w/disc.cue");
    EXPECT_STREQ(m->job_error, "kept");
    launcher_model_release(m.get());
}

// A peripheral row whose host records what it was handed.
RecompLauncherCPeripheralConfig g_applied;
// Keeps a copy of the whole config, since the pointer need only be valid during the call, and
// returns 1 to report success.
int record_peripheral(void*, int, const RecompLauncherCPeripheralConfig* c, char*, size_t) {
    g_applied = *c;
    return 1;
}

// Tries the image path at its limit and one byte past it, watching both what the host receives and
// what the row keeps.
TEST(PickCompletions, PeripheralImageLength) {
    auto m = host_model("psx");
    static const RecompLauncherCPeripheralOption kOptions[] = {{"None", 0}, {"Disk", 1}};
    RecompLauncherCPeripheralRow row{};
    row.name = "Port";
    row.options = kOptions;
    row.option_count = 2;
    m->peripherals = &row;
    m->peripheral_count = 1;
    m->peripheral_set = record_peripheral;
    RecompLauncherCPeripheralConfig cfg{};
    cfg.choice = 1;
    // 1 + 1022 = 1023 characters, which fill 1024 bytes with the terminator. The refused path
    // below has 1024 characters and would need 1025.
    const std::string fits = "/" + std::string(1022, 'p');
    pick_done_peripheral(m.get(), 0, cfg, fits.c_str());
    EXPECT_EQ(std::string(g_applied.image_path), fits);
    EXPECT_EQ(row.applied, 1);
    EXPECT_STREQ(row.error, "");
    const std::string too_long = "/" + std::string(1023, 'p');
    // Wiped so that an empty image_path after the next call proves that the host was not handed
    // the long path.
    memset(&g_applied, 0, sizeof g_applied);
    pick_done_peripheral(m.get(), 0, cfg, too_long.c_str());
    EXPECT_STREQ(row.error, "The image path is too long.");
    EXPECT_STREQ(g_applied.image_path, "");
    // The refusal sets only the error; the row goes on holding the last path that was applied.
    EXPECT_EQ(std::string(row.config.image_path), fits);
}

TEST(PickCompletions, TextFieldsAndReviewPaths) {
    char field[8] = "old";
    EXPECT_TRUE(pick_done_text_field(field, sizeof field, "/a/b/c"));
    EXPECT_STREQ(field, "/a/b/c");
    // The field has 8 bytes. "/a/b/c" needs 7 with its terminator and fits; "/a/b/cde" needs 9, so
    // the call returns false and leaves the old text whole instead of cutting the new one.
    EXPECT_FALSE(pick_done_text_field(field, sizeof field, "/a/b/cde"));
    EXPECT_STREQ(field, "/a/b/c");

    auto m = host_model("psx");
    RecompLauncherCCustomContentSubmit rows[2] = {};
    snprintf(rows[0].key, sizeof rows[0].key, "cover");
    snprintf(rows[1].key, sizeof rows[1].key, "music");
    // The model's own rows and count are kept and put back before the release, which must not see
    // the address of an array on this stack.
    auto* saved_rows = m->submit_rows;
    const int saved_count = m->review_count;
    m->submit_rows = rows;
    m->review_count = 2;
    // The row is found by its key, not its position: "music" fills rows[1] and leaves rows[0]
    // empty.
    pick_done_review_path(m.get(), "music", "/m/song.ogg");
    EXPECT_STREQ(rows[1].text, "/m/song.ogg");
    EXPECT_STREQ(rows[0].text, "");
    // 1024 characters are refused with a message, and the row's text stays empty.
    pick_done_review_path(m.get(), "cover", ("/" + std::string(1023, 'c')).c_str());
    EXPECT_STREQ(rows[0].text, "");
    EXPECT_STREQ(m->content_message, "The selected path is too long.");
    m->submit_rows = saved_rows;
    m->review_count = saved_count;
    launcher_model_release(m.get());
}

// The card manager has one slot for a pending pick. A second pick throws and must leave the first
// request and its callback as they were.
TEST(PickCompletions, CardSlotRefusesASecondPick) {
    namespace cm = card_manager_ui;
    cm::picker = cm::PendingPick{};
    int first = 0;
    cm::pick(cardpicker::Kind::ExportSave, "/c/a.mcs", [&](const std::filesystem::path&) { ++first; });
    try {
        cm::pick(cardpicker::Kind::OpenCard, "/other", [](const std::filesystem::path&) {});
        // Reached only if the second pick did not throw, which would otherwise let the test pass
        // unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "A file selection is already pending");
    }
    EXPECT_EQ(cm::picker.request.kind, cardpicker::Kind::ExportSave);
    EXPECT_EQ(cm::picker.request.path, "/c/a.mcs");
    cm::picker.done("/x");
    EXPECT_EQ(first, 1);
    // The stored callback refers to the local counter, so the slot is emptied before that goes out
    // of scope.
    cm::picker = cm::PendingPick{};
}

// Builders: no desktop tool, so every request lands in the browser, where
// its fields are read back.
class Builders : public ::testing::Test {
protected:
    void SetUp() override {
        env_.emplace_back("PATH", "/nonexistent");
        // The hint can supply a start path, so a value from the developer's own environment would
        // upset the expected folders.
        env_.emplace_back("RECOMP_DISC_HINT", nullptr);
        g_picker = BuiltinPickerState{};
    }
    // By now a test's model is already destroyed, so a request still open must not stay behind
    // with a callback that could use it.
    void TearDown() override { g_picker = BuiltinPickerState{}; }
    ScratchDir dir_;
    std::list<EnvVar> env_; // never relocated: each restores on destruction
};

TEST_F(Builders, GameImageRequests) {
    // The null entry is skipped although the count of 3 includes it, leaving two patterns. Further
    // down, a zero count or a null array gives no patterns at all.
    const char* pats[] = {"*.cue", nullptr, "*.bin"};
    PickRequest r = rom_pick_request(nullptr, nullptr, pats, 3, nullptr, true);
    EXPECT_EQ(r.kind, 0);
    EXPECT_EQ(r.title, "Select game file");
    EXPECT_EQ(r.patterns, (std::vector<std::string>{"*.cue", "*.bin"}));
    EXPECT_EQ(r.filter_label, "");
    EXPECT_EQ(r.start_path, "");
    EXPECT_TRUE(r.in_wizard);
    EXPECT_TRUE(rom_pick_request(nullptr, "", pats, 0, "L", false).patterns.empty());
    EXPECT_TRUE(rom_pick_request(nullptr, "", nullptr, 3, "L", false).patterns.empty());

    const std::string hint = dir_.write("hint.cue", "x");
    auto m = host_model("psx");
    // Names a file that does not exist. A missing image is not used as the start path, which
    // leaves room for the hint.
    snprintf(m->image_path, sizeof m->image_path, "%s", dir_.file("deleted.cue").c_str());
    {
        EnvVar h("RECOMP_DISC_HINT", hint.c_str());
        EXPECT_EQ(rom_pick_request(m.get(), "T", nullptr, 0, nullptr, false).start_path, hint);
    }
    {
        EnvVar h("RECOMP_DISC_HINT", dir_.path().c_str()); // a folder: ignored
        EXPECT_EQ(rom_pick_request(m.get(), "T", nullptr, 0, nullptr, false).start_path, "");
    }
    const std::string image = dir_.write("image.cue", "x");
    snprintf(m->image_path, sizeof m->image_path, "%s", image.c_str());
    // The image now exists and the hint is unset, so the image itself is the start path.
    EXPECT_EQ(rom_pick_request(m.get(), "T", nullptr, 0, nullptr, false).start_path, image);

    // The ROM picker's completion sets the image.
    const char* cue[] = {"*.cue"};
    request_rom_picker(m.get(), "Pick", cue, 1, "Disc", false);
    EXPECT_STREQ(g_picker.title, "Pick");
    // A start path that names a file also preselects that file in the browser.
    EXPECT_EQ(g_picker.selected, image);
    const std::string other = dir_.write("other.cue", "x");
    builtin_picker_finish(other.c_str());
    EXPECT_EQ(std::string(m->image_path), other);
    launcher_model_release(m.get());
}

// Checks the BIOS request with built-in defaults and then with the host's patterns, followed by
// the system media request as a folder pick and as a file pick.
TEST_F(Builders, BiosAndSystemMediaRequests) {
    auto m = host_model("psx");
    m->bios_patterns = nullptr;
    m->bios_pattern_count = 0;
    m->settings.bios_path[0] = '\0';
    request_bios_picker(m.get(), nullptr, false);
    EXPECT_STREQ(g_picker.title, "Select BIOS file");
    EXPECT_EQ(g_picker.patterns, (std::vector<std::string>{"*.bin", "*.rom"}));
    // The default label already lists the extensions and the filter text adds its own list, so
    // they appear twice. With host patterns and no host label, the shorter "BIOS image" is used
    // instead.
    EXPECT_EQ(g_picker.filter_text, "BIOS image (.bin .rom) (.bin, .rom)");
    static const char* const host_pats[] = {"*.bios", nullptr};
    m->bios_patterns = host_pats;
    m->bios_pattern_count = 2;
    m->bios_filter_label = nullptr;
    const std::string bios = dir_.write("my.bios", "x");
    snprintf(m->settings.bios_path, sizeof m->settings.bios_path, "%s", bios.c_str());
    request_bios_picker(m.get(), "B", true);
    EXPECT_EQ(g_picker.patterns, (std::vector<std::string>{"*.bios"}));
    EXPECT_EQ(g_picker.filter_text, "BIOS image (.bios)");
    EXPECT_EQ(g_picker.selected, bios);
    EXPECT_TRUE(g_picker.in_wizard);

    // True asks for a folder, which needs no patterns; false asks for a file and takes its
    // patterns from the model.
    request_system_media(m.get(), true);
    EXPECT_EQ(g_picker.kind, 2);
    EXPECT_STREQ(g_picker.title, "Select extracted system folder");
    EXPECT_TRUE(g_picker.patterns.empty());
    static const char* const rom_pats[] = {"*.nand"};
    m->file_patterns = rom_pats;
    m->file_pattern_count = 1;
    m->file_filter_label = nullptr;
    request_system_media(m.get(), false);
    EXPECT_EQ(g_picker.kind, 0);
    EXPECT_STREQ(g_picker.title, "Select system NAND backup");
    EXPECT_EQ(g_picker.filter_text, "System backup (.nand)");
    // The BIOS request before had set in_wizard, so the flag must come from each new request and
    // not linger in g_picker.
    EXPECT_FALSE(g_picker.in_wizard);
    launcher_model_release(m.get());
}

// A ROM-source provider of two sources: 0 primary, 1 named or not.
struct Sources {
    const char* name = "Expansion";
    std::string path;
    // -1 is no valid source index, so it means that nothing has been imported yet.
    int imported_index = -1;
    std::string imported;
};
// Global because the provider's callbacks are plain functions that ignore their context pointer
// and so have no other way to reach the test's data.
Sources g_sources;
const char* const kSourcePats[] = {"*.exp"};
int src_count(void*) { return 2; }
// Answers 1 for any index, even one past the end. The limit of two sources comes from src_count
// alone, so the test with index 5 relies on the caller comparing against that count.
int src_get(void*, int i, RecompLauncherCRomSource* out) {
    // Source 0 keeps an empty name, path and pattern list, so its title and filter must come from
    // the model.
    memset(out, 0, sizeof *out);
    out->primary = i == 0;
    out->state = 1;
    if (i == 1) {
        snprintf(out->name, sizeof out->name, "%s", g_sources.name);
        snprintf(out->path, sizeof out->path, "%s", g_sources.path.c_str());
        out->patterns = kSourcePats;
        out->pattern_count = 1;
        out->filter_label = "Expansion image";
    }
    return 1;
}
int src_import(void*, int i, const char* path) {
    g_sources.imported_index = i;
    g_sources.imported = path;
    return 1;
}
int src_ready(void*) { return 1; }

TEST_F(Builders, RomSourceRequests) {
    auto m = host_model("psx");
    RecompLauncherCRomSourceProvider provider{};
    provider.count = src_count;
    provider.get = src_get;
    provider.import = src_import;
    provider.ready = src_ready;
    m->rom_sources = &provider;
    m->media_noun = "Disc";
    static const char* const rom_pats[] = {"*.cue"};
    m->file_patterns = rom_pats;
    m->file_pattern_count = 1;
    m->file_filter_label = "Disc image";
    // Only the presence of this function matters for the title: with it and the noun "Disc" the
    // title reads "Select Disc / SBI". Without both it falls back to "Select ROM".
    m->sbi_combine = [](const char*, const char*, char*, size_t, char*, size_t) { return 0; };
    request_rom_source_picker(m.get(), 0, true);
    EXPECT_STREQ(g_picker.title, "Select Disc / SBI");
    EXPECT_EQ(g_picker.filter_text, "Disc image (.cue)");
    m->sbi_combine = nullptr;
    m->media_noun = nullptr;
    request_rom_source_picker(m.get(), 0, true);
    EXPECT_STREQ(g_picker.title, "Select ROM");

    g_sources.path = dir_.write("exp.exp", "x");
    request_rom_source_picker(m.get(), 1, true);
    EXPECT_STREQ(g_picker.title, "Select Expansion");
    EXPECT_EQ(g_picker.filter_text, "Expansion image (.exp)");
    EXPECT_EQ(g_picker.selected, g_sources.path);
    // The path need not exist. It goes straight to src_import together with the index the picker
    // was opened for.
    builtin_picker_finish("/e/new.exp");
    EXPECT_EQ(g_sources.imported_index, 1);
    EXPECT_EQ(g_sources.imported, "/e/new.exp");
    g_sources.name = "";
    request_rom_source_picker(m.get(), 1, true);
    EXPECT_STREQ(g_picker.title, "Select game image");
    // An index the provider does not have opens nothing.
    g_picker = BuiltinPickerState{};
    request_rom_source_picker(m.get(), 5, true);
    EXPECT_FALSE(g_picker.open);
    // The provider lives on this stack, so the model lets go of it before the release.
    m->rom_sources = nullptr;
    launcher_model_release(m.get());
}

int save_get(void*, int source, RecompLauncherCSaveImportSource* out) {
    // Only source 0 exists, which is why the request for source 3 in the test below opens nothing.
    if (source != 0) return 0;
    memset(out, 0, sizeof *out);
    out->present = 1;
    snprintf(out->path, sizeof out->path, "/saves/own.srm");
    return 1;
}
int save_check(void*, int, const char*) {
    return 1;
}

// The job state is checked twice, when a picker is opened and again when it is finished, because
// an import or a launch may start while the browser is open.
TEST_F(Builders, SaveImportRequestsAndJobs) {
    auto m = host_model("psx");
    RecompLauncherCRomSourceProvider sources{};
    sources.count = src_count;
    sources.get = src_get;
    sources.import = src_import;
    m->rom_sources = &sources;
    RecompLauncherCSaveImportProvider provider{};
    provider.get = save_get;
    provider.check = save_check;
    provider.import = [](void*, int, int) { return 1; };
    auto* saved = m->save_import_provider;
    m->save_import_provider = &provider;
    request_save_import_picker(m.get(), 0, true);
    ASSERT_TRUE(g_picker.open);
    EXPECT_STREQ(g_picker.title, "Choose a native save");
    EXPECT_EQ(g_picker.filter_text, "Any file");
    // A save chosen after an import started is dropped.
    LauncherModPreparation launch;
    SaveImportState save_job;
    // These globals point at locals of this test and are set back to null before it ends. No job
    // is really started: the test just flips the running flags.
    s_launch_commit = &launch;
    s_save_import = &save_job;
    save_job.job.running = true;
    builtin_picker_finish("/s/a.srm");
    EXPECT_STREQ(m->save_import_path, "");
    // Nothing opens while either job runs, nor for a source the host lacks.
    request_save_import_picker(m.get(), 0, true);
    EXPECT_FALSE(g_picker.open);
    // The two jobs are tried one at a time, so each is shown to block the picker by itself.
    save_job.job.running = false;
    launch.job.running = true;
    request_save_import_picker(m.get(), 0, true);
    EXPECT_FALSE(g_picker.open);
    launch.job.running = false;
    request_save_import_picker(m.get(), 3, true);
    EXPECT_FALSE(g_picker.open);
    request_save_import_picker(m.get(), 0, true);
    const std::string save = dir_.write("a.srm", "x");
    builtin_picker_finish(save.c_str());
    EXPECT_EQ(std::string(m->save_import_path), save);
    EXPECT_EQ(m->save_import_state, 1);
    s_launch_commit = nullptr;
    s_save_import = nullptr;
    m->save_import_provider = saved;
    m->rom_sources = nullptr;
    launcher_model_release(m.get());
}

// The import callback below is a lambda turned into a plain function pointer. It cannot capture
// anything, so it reports through this global.
std::string g_content_import;

// Only the last extension goes, so "songs.pack.zip" becomes "songs.pack". The leading dot of
// ".bashrc" does not start an extension, a trailing slash is ignored, and a path with no name
// left, such as "/", gets the fallback text.
TEST(ContentPick, NamesAndFields) {
    struct Case {
        const char* path;
        bool folder;
        const char* name;
    } cases[] = {
        {"/m/songs.pack.zip", false, "songs.pack"}, {"/m/.bashrc", false, ".bashrc"}, {"/a/b/", true, "b"},
        {"/a/b/", false, "b"},                      {"/", true, "Custom content"},   {"/m/plain", false, "plain"},
    };
    for (const Case& c : cases) EXPECT_EQ(content_display_name(c.path, c.folder), c.name) << c.path;

    auto m = host_model("psx");
    // Without a direct import the pick is only staged: type, path and suggested name are stored
    // and the name prompt is raised.
    content_pick_done(m.get(), "music", false, false, "/m/songs.pack.zip");
    EXPECT_STREQ(m->content_pending_type, "music");
    EXPECT_STREQ(m->content_pending_path, "/m/songs.pack.zip");
    EXPECT_STREQ(m->content_pending_name, "songs.pack");
    EXPECT_EQ(m->content_name_prompt, 1);
    m->content_name_prompt = 0;
    // 1024 characters are too many. The refusal leaves the staged "music" pick as it was and does
    // not raise the prompt again.
    content_pick_done(m.get(), "other", true, false, ("/" + std::string(1023, 'x')).c_str());
    EXPECT_STREQ(m->content_message, "The selected path is too long to import.");
    EXPECT_STREQ(m->content_pending_type, "music");
    EXPECT_STREQ(m->content_pending_name, "songs.pack");
    EXPECT_EQ(m->content_name_prompt, 0);
    // A long name is cut to the field on a character boundary.
    std::string longname = "/m/";
    // Each of these characters takes two bytes, 140 in all. The name ends at 126 bytes, or 63
    // characters; going on to 127 would leave half of the next one.
    for (int i = 0; i < 70; ++i) longname += "\xc3\xa9";
    content_pick_done(m.get(), "t", true, false, longname.c_str());
    EXPECT_EQ(strlen(m->content_pending_name), 126u);
    // A pick that succeeds also clears the message left by the refused one.
    EXPECT_STREQ(m->content_message, "");
    // A direct import switches to the Custom Content view and starts.
    RecompLauncherCCustomContent provider{};
    // The listing callbacks report nothing, so the import callback is the only one that leaves a
    // trace.
    provider.entry_count = [](void*) { return 0; };
    provider.entry_get = [](void*, int, RecompLauncherCCustomContentEntry*) { return 0; };
    provider.status = [](void*, RecompLauncherCCustomContentStatus*) { return 0; };
    provider.import = [](void*, const char* type, const char* source, const char*, const char* option) {
        g_content_import = std::string(type) + "|" + source + "|" + option;
        return 1;
    };
    m->custom_content_provider = &provider;
    // The staged picks above raise the prompt, so it is lowered first to show that a direct import
    // does not.
    m->content_name_prompt = 0;
    content_pick_done(m.get(), "music", false, true, "/m/x.zip");
    EXPECT_EQ(m->view, 10);
    EXPECT_EQ(m->content_name_prompt, 0);
    // The last part is the display name, "/m/x.zip" without folder and extension, passed on with
    // no prompt.
    EXPECT_EQ(g_content_import, "music|/m/x.zip|x");
    m->custom_content_provider = nullptr;
    launcher_model_release(m.get());
}

TEST(ModResourcePick, CopiesOwnEverything) {
    std::string seen;
    ModResourcePick a;
    a.package_id = "pkg";
    a.feature_id = "feat";
    a.resource_id = "res";
    a.resource_label = "Label";
    a.through_prepare = true;
    a.then = [&](const char* p, bool ok) { seen = std::string(p) + (ok ? "+" : "-"); };
    // The original is overwritten before the copy is read, so text or a callback merely shared
    // with it would show up as a failure.
    ModResourcePick b = a;
    a = ModResourcePick{};
    EXPECT_EQ(b.package_id, "pkg");
    EXPECT_EQ(b.resource_label, "Label");
    EXPECT_TRUE(b.through_prepare);
    b.then("/r", true);
    EXPECT_EQ(seen, "/r+");
}

} // namespace
