// The setup sidecars and the host's persistence of the setup.
#include "launcher/model/launcher_sidecars.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A working folder, an executable's folder and a rebuilt executable's
// folder, each empty; the test runs inside the first.
class SidecarFolders : public ::testing::Test {
protected:
    void SetUp() override {
        // getcwd returns the buffer itself on success and null on failure. The old folder has to
        // be saved before the chdir below, because TearDown goes back to it.
        ASSERT_EQ(getcwd(old_cwd_, sizeof old_cwd_), old_cwd_);
        cwd = root.file("cwd");
        exe = root.file("exe");
        rebuilt = root.file("rebuilt");
        for (const std::string& d : {cwd, exe, rebuilt}) mkdir(d.c_str(), 0755);
        ASSERT_EQ(chdir(cwd.c_str()), 0);
        // No such file is created; only the folder part of the path matters for where the sidecars
        // go.
        lm_set_executable_path((exe + "/orvane-pellin").c_str());
        m = std::make_unique<LauncherModel>();
        memset(m.get(), 0, sizeof(LauncherModel));
    }
    void TearDown() override {
        // The executable path belongs to the process and not to a model, so it would otherwise
        // carry over into later tests.
        lm_set_executable_path(nullptr);
        ASSERT_EQ(chdir(old_cwd_), 0);
    }
    // An absent file reads as "<missing>", which keeps it apart from an empty one.
    std::string in(const std::string& folder, const char* name) const { return read_file(folder + "/" + name); }

    ScratchDir root;
    std::string cwd, exe, rebuilt;
    std::unique_ptr<LauncherModel> m;
    char old_cwd_[4096];
};

// Serves both persist callbacks: calls counts them, while the other fields hold the values of the
// latest call.
struct PersistCall {
    int calls = 0;
    std::string image, bios;
    std::vector<std::string> discs;
};

// Assigning to std::string needs non-null pointers, so the recorder counts on an unset path
// arriving as "".
int record_setup(void* user, const char* image, const char* bios) {
    auto* c = static_cast<PersistCall*>(user);
    c->calls++;
    c->image = image;
    c->bios = bios;
    return 1;
}

int record_disc_set(void* user, const char* const* paths, int count, const char* bios) {
    auto* c = static_cast<PersistCall*>(user);
    c->calls++;
    // Copies the strings, so the record stays as it was when the model's disc_paths change later.
    c->discs.assign(paths, paths + count);
    c->bios = bios;
    return 1;
}

TEST_F(SidecarFolders, SetupGoesToAllThreeFoldersAndTheHost) {
    PersistCall call;
    m->persist_setup = record_setup;
    m->persist_user = &call;
    m->bios_used = 1;
    std::string disc = root.write("game.cue", "FILE");
    snprintf(m->image_path, sizeof m->image_path, "%s", disc.c_str());
    snprintf(m->settings.bios_path, sizeof m->settings.bios_path, "/bios/cdi.rom");
    // This names the executable file; its folder is the third place the sidecars are written to.
    snprintf(m->rebuilt_exe_path, sizeof m->rebuilt_exe_path, "%s/new-player", rebuilt.c_str());
    lm_persist_setup_sidecars(m.get());
    for (const std::string& folder : {cwd, exe, rebuilt}) {
        EXPECT_EQ(in(folder, "rom.cfg"), disc + "\n") << folder;
        // disc_count is 0 here, so disc.cfg gets the image path just as rom.cfg does.
        EXPECT_EQ(in(folder, "disc.cfg"), disc + "\n") << folder;
        EXPECT_EQ(in(folder, "bios.cfg"), "/bios/cdi.rom\n") << folder;
    }
    EXPECT_EQ(call.calls, 1);
    EXPECT_EQ(call.image, disc);
    EXPECT_EQ(call.bios, "/bios/cdi.rom");

    // Clearing the BIOS removes its sidecar everywhere; the host hears "".
    m->settings.bios_path[0] = '\0';
    lm_persist_setup_sidecars(m.get());
    for (const std::string& folder : {cwd, exe, rebuilt}) EXPECT_EQ(in(folder, "bios.cfg"), "<missing>") << folder;
    EXPECT_EQ(call.bios, "");

    // Without a model the working and executable folders lose all three.
    lm_persist_setup_sidecars(nullptr);
    for (const char* name : {"rom.cfg", "disc.cfg", "bios.cfg"}) {
        EXPECT_EQ(in(cwd, name), "<missing>");
        EXPECT_EQ(in(exe, name), "<missing>");
    }
    // The rebuilt folder is known only through the model's rebuilt_exe_path, so a call without a
    // model cannot reach it and the file stays.
    EXPECT_EQ(in(rebuilt, "rom.cfg"), disc + "\n");
}

TEST_F(SidecarFolders, HostThatKeepsTheSetupGetsOnlyItsCallback) {
    PersistCall call;
    m->persist_setup = record_setup;
    m->persist_user = &call;
    m->host_persists_setup = 1;
    snprintf(m->image_path, sizeof m->image_path, "/games/a.cue");
    lm_persist_setup_sidecars(m.get());
    EXPECT_EQ(call.calls, 1);
    EXPECT_EQ(call.image, "/games/a.cue");
    EXPECT_EQ(in(cwd, "rom.cfg"), "<missing>");
    EXPECT_EQ(in(exe, "rom.cfg"), "<missing>");
}

TEST_F(SidecarFolders, DiscSets) {
    PersistCall call;
    m->persist_disc_set = record_disc_set;
    m->persist_user = &call;
    // This file does not exist: the image path is written out as text without being opened first.
    snprintf(m->image_path, sizeof m->image_path, "/games/disc1.cue");
    m->disc_count = 2;
    // Both discs missing: disc.cfg takes the image.
    snprintf(m->disc_paths[0], sizeof m->disc_paths[0], "%s", root.file("missing1.cue").c_str());
    snprintf(m->disc_paths[1], sizeof m->disc_paths[1], "%s", root.file("missing2.cue").c_str());
    lm_persist_setup_sidecars(m.get());
    EXPECT_EQ(in(cwd, "disc.cfg"), "/games/disc1.cue\n");
    ASSERT_EQ(call.calls, 1);
    // The host gets the disc paths even though neither file opens; only disc.cfg falls back to the
    // image.
    EXPECT_EQ(call.discs, (std::vector<std::string>{m->disc_paths[0], m->disc_paths[1]}));

    // One disc opens: the set, one path a line.
    root.write("missing2.cue", "x");
    lm_persist_setup_sidecars(m.get());
    // One disc that opens is enough for the whole set to be written, and the first path is listed
    // although its file is still missing.
    EXPECT_EQ(in(cwd, "disc.cfg"), std::string(m->disc_paths[0]) + "\n" + m->disc_paths[1] + "\n");

    // Each path may be added while its length, the text so far and 2 stay
    // within 4,159: a set of 4,158 characters with its line feeds is kept,
    // one of 4,159 is not.
    m->disc_count = 6;
    // Copied because set_lengths overwrites the slots. It names the one disc that exists and goes
    // into slot 0, so the length alone decides whether the set is kept.
    const std::string first = m->disc_paths[1];
    // Fills six paths whose lengths and five separating line feeds add up to joined. If first has
    // 53 characters, 4,158 leaves 4,158 - 53 - 5 = 4,100, so the other five get 820 each. For
    // 4,159 it leaves 4,101: four get 820 and the last one takes the remaining 821. The 3 taken
    // off n is the length of "/x/".
    auto set_lengths = [&](size_t joined) {
        snprintf(m->disc_paths[0], sizeof m->disc_paths[0], "%s", first.c_str());
        size_t rest = joined - first.size() - 5;
        for (int i = 1; i < 6; ++i) {
            size_t n = i < 5 ? rest / 5 : rest - 4 * (rest / 5);
            snprintf(m->disc_paths[i], sizeof m->disc_paths[i], "/x/%s", std::string(n - 3, 'a').c_str());
        }
    };
    set_lengths(4158);
    lm_persist_setup_sidecars(m.get());
    // The extra 1 is the line feed that ends the file. The set just fits: without the last
    // separator its text is 4,157 characters, and with the 2 added that is 4,159. One more
    // character gives 4,160, and disc.cfg takes the image again.
    EXPECT_EQ(in(cwd, "disc.cfg").size(), 4158u + 1);
    set_lengths(4159);
    lm_persist_setup_sidecars(m.get());
    EXPECT_EQ(in(cwd, "disc.cfg"), "/games/disc1.cue\n");
}

TEST_F(SidecarFolders, RememberedImages) {
    std::string rom = root.write("game.sfc", "ROM");
    std::string gone = root.file("gone.sfc");
    char out[1024];
    // The working folder's sidecar names a missing file: the executable's is used.
    root.write("cwd/rom.cfg", gone + "\r\n");
    // The carriage return and both line feeds must be stripped, or the path read back would not
    // equal rom.
    root.write("exe/rom.cfg", rom + "\r\n\n");
    ASSERT_EQ(lm_try_cached_rom_name("rom.cfg", out), 1);
    EXPECT_EQ(std::string(out), rom);
    struct Case {
        const char* what;
        // A std::string with an explicit length, because the binary case contains a zero byte.
        std::string content;
        int found;
    } cases[] = {
        {"5,000 characters", std::string(5000, 'a'), 0},
        {"binary bytes", std::string("\x01\x02\0\xff", 4), 0},
        {"a folder", root.path() + "\n", 0},
        {"empty", "", 0},
        {"a good path", rom + "\n", 1},
    };
    // The executable's folder has no x.cfg, so no second candidate can hide a failure of the one
    // in the working folder.
    for (const Case& c : cases) {
        root.write("cwd/x.cfg", c.content);
        EXPECT_EQ(lm_try_cached_rom_name("x.cfg", out), c.found) << c.what;
    }
    EXPECT_EQ(lm_try_cached_rom_name("", out), 0);
    EXPECT_EQ(lm_try_cached_rom_name("nothing.cfg", out), 0);
    EXPECT_EQ(lm_try_cached_rom_name(std::string(1024, 'n').c_str(), out), 0);

    // A verified cartridge is remembered in both places; a name with a folder
    // part is used unchanged, so both writes land in the same file.
    snprintf(m->image_path, sizeof m->image_path, "../game.sfc");
    // With no known dumps and no expected CRC on the model, a loaded image is remembered although
    // image_status is still 0.
    m->image_loaded = 1;
    lm_persist_cart_rom(m.get());
    EXPECT_EQ(in(cwd, "rom.cfg"), rom + "\n");
    EXPECT_EQ(in(exe, "rom.cfg"), rom + "\n");
    std::string named = root.file("named.cfg");
    m->rom_sidecar_name = named.c_str();
    lm_persist_cart_rom(m.get());
    EXPECT_EQ(read_file(named), rom + "\n");
    // Not remembered: expectations without a verified image; a missing image.
    RecompLauncherCKnownDump dump = {"x", nullptr, nullptr, "1", 1, nullptr};
    m->known_dumps = &dump;
    m->known_dump_count = 1;
    // The earlier file has to go first, or its old content would look like a new write.
    remove(named.c_str());
    lm_persist_cart_rom(m.get());
    EXPECT_EQ(read_file(named), "<missing>");
    // Status 1 removes the first obstacle, so the missing file is now the reason that nothing is
    // written.
    m->image_status = 1;
    snprintf(m->image_path, sizeof m->image_path, "%s", gone.c_str());
    lm_persist_cart_rom(m.get());
    EXPECT_EQ(read_file(named), "<missing>");
}

TEST(LauncherSidecars, CandidatePathsAndSingleFiles) {
    // The small buffer makes the last case overflow: its folder has 62 characters, and "/rom.cfg"
    // brings the path to 70 before the terminating zero.
    char out[64];
    struct Case {
        const char* folder;
        // A name containing a slash, a backslash or a drive colon counts as a path already and is
        // used without the folder.
        const char* name;
        int ok;
        const char* path;
    } cases[] = {
        {"/opt/game", "rom.cfg", 1, "/opt/game/rom.cfg"},
        {"/opt/game", "sub/rom.cfg", 1, "sub/rom.cfg"},
        {"/opt/game", "a\\rom.cfg", 1, "a\\rom.cfg"},
        {"/opt/game", "C:rom.cfg", 1, "C:rom.cfg"},
        {nullptr, "rom.cfg", 1, "rom.cfg"},
        {"", "rom.cfg", 1, "rom.cfg"},
        {"/opt/game", "", 0, ""},
        {"/a/very/long/folder/name/that/does/not/fit/in/sixty/four/bytes", "rom.cfg", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lm_cache_candidate_path(c.folder, c.name, out, sizeof out), c.ok) << c.name;
        // The buffer is compared only on success; the empty path in the failing rows is a filler.
        if (c.ok) {
            EXPECT_STREQ(out, c.path);
        }
    }
    ScratchDir dir;
    lm_write_sidecar_in_dir((dir.path() + "/").c_str(), "a.cfg", "value");
    EXPECT_EQ(read_file(dir.file("a.cfg")), "value\n");
    // An empty value removes the sidecar; it does not leave an empty file.
    lm_write_sidecar_in_dir(dir.path().c_str(), "a.cfg", "");
    EXPECT_EQ(read_file(dir.file("a.cfg")), "<missing>");
    std::string deep = dir.path() + "/" + std::string(1100, 'f');
    lm_write_sidecar_in_dir(dir.path().c_str(), std::string(1100, 'f').c_str(), "v");  // too long: nothing
    EXPECT_EQ(read_file(deep), "<missing>");
    lm_write_sidecar_in_dir((dir.path() + "/missing-folder").c_str(), "a.cfg", "v");  // silently skipped
    // A folder does not count as a file that opens, even where fopen would accept it.
    EXPECT_EQ(lm_file_opens(dir.path().c_str()), 0);
    EXPECT_EQ(lm_file_opens(nullptr), 0);
}

}  // namespace

namespace {

// lmtool copied into a folder of its own and run from another finds the
// sidecar beside itself when the working folder has none.
TEST(LauncherSidecars, CachedThroughACopiedTool) {
    ScratchDir root;
    const std::string tool_dir = root.file("tool"), work = root.file("work");
    mkdir(tool_dir.c_str(), 0755);
    mkdir(work.c_str(), 0755);
    // LMTOOL is a string literal pasted into the command. The tool is copied so that its own
    // folder is one the test controls, and the single quotes keep a path with spaces in one piece.
    ASSERT_EQ(std::system(("cp " LMTOOL " '" + tool_dir + "/lmtool'").c_str()), 0);
    const std::string rom = root.write("game.sfc", "x");
    root.write("tool/rom.cfg", rom + "\n");
    auto run = [&](const std::string& name) {  // name: the subcommand and its arguments
        // The cd happens in the shell that popen starts, so the test's own working folder does not
        // change. Error output is dropped because only the standard output is compared.
        std::string cmd = "cd '" + work + "' && '" + tool_dir + "/lmtool' " + name + " 2>/dev/null";
        FILE* p = popen(cmd.c_str(), "r");
        std::string out;
        char buf[256];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        // The output is read to its end before pclose, which waits for the shell; the exit code
        // then has to be unpacked from the wait status.
        int status = pclose(p);
        return std::make_pair(WEXITSTATUS(status), out);
    };
    EXPECT_EQ(run("cached rom.cfg"), std::make_pair(0, rom + "\n"));
    // Exit code 1 means that no remembered path was found, while a wrong option gives 2, as the
    // last check shows.
    EXPECT_EQ(run("cached disc.cfg").first, 1);
    // The working folder's sidecar now exists but names a missing file, so the search has to go on
    // to the one beside the tool.
    root.write("work/rom.cfg", root.file("gone") + "\n");
    EXPECT_EQ(run("cached rom.cfg"), std::make_pair(0, rom + "\n"));

    // The CD-i host's setup: the same three files in both folders, and the
    // host's callback with both paths.
    const std::string disc = root.write("game.cue", "FILE");
    EXPECT_EQ(run("sidecars --image '" + disc + "' --bios /bios/cdi.rom"),
              std::make_pair(0, "{\"callback\":\"persist_setup\",\"image_path\":\"" + disc +
                                    "\",\"bios_path\":\"/bios/cdi.rom\"}\n"));
    for (const std::string& folder : {work, tool_dir}) {
        EXPECT_EQ(read_file(folder + "/rom.cfg"), disc + "\n") << folder;
        EXPECT_EQ(read_file(folder + "/disc.cfg"), disc + "\n") << folder;
        EXPECT_EQ(read_file(folder + "/bios.cfg"), "/bios/cdi.rom\n") << folder;
    }
    // The first 26 characters end just before the closing quote of the callback's name, so the
    // paths that follow are not compared.
    EXPECT_EQ(run("sidecars --image '" + disc + "' --host-persists").second.substr(0, 26), "{\"callback\":\"persist_setup");
    // No --bios was given, so a run that handled the sidecars itself would have removed this file.
    EXPECT_EQ(read_file(work + "/bios.cfg"), "/bios/cdi.rom\n");  // untouched
    EXPECT_EQ(run("sidecars --no-model"), std::make_pair(0, std::string("{}\n")));
    for (const std::string& folder : {work, tool_dir}) EXPECT_EQ(read_file(folder + "/rom.cfg"), "<missing>");
    EXPECT_EQ(run("sidecars --bogus").first, 2);
}

}  // namespace
