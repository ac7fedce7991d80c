// Native saves on files of the test's own scratch folder.
#include "launcher/model/launcher_saves.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "launcher/model/launcher_model_init.h"
#include "tests/support/launcher_hosts.h"
#include "tests/support/scratch_dir.h"

namespace {

bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

TEST(SaveFiles, Utf8LayerModesAndSizes) {
    ScratchDir dir;
    std::string file = dir.write("a.srm", "12345");
    errno = 0;
    EXPECT_EQ(lm_fopen_utf8(file.c_str(), "rb+x"), nullptr);
    EXPECT_EQ(errno, EINVAL);
    errno = 0;
    EXPECT_EQ(lm_fopen_utf8("\xff\xfe.srm", "rb"), nullptr);
    EXPECT_EQ(errno, EINVAL);
    errno = 0;
    EXPECT_EQ(lm_native_save_path_wide("bad\xc0\x80"), nullptr);
    EXPECT_EQ(errno, EINVAL);
    char* copy = lm_native_save_path_wide(file.c_str());
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, file.c_str());
    free(copy);
    FILE* f = lm_fopen_utf8(file.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    fclose(f);

    std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(lm_fopen_utf8(fifo.c_str(), "rb"), nullptr); // returns at once
    struct Size {
        std::string path;
        int64_t size;
    } sizes[] = {{file, 5}, {dir.write("empty", ""), 0}, {dir.path(), -1}, {dir.file("missing"), -1}, {fifo, -1},
                 {"", -1}};
    for (const Size& s : sizes) EXPECT_EQ(launcher_native_save_size(s.path.c_str()), s.size) << s.path;
    EXPECT_EQ(launcher_native_save_size(nullptr), -1);

    uint8_t* data = nullptr;
    size_t n = 0;
    ASSERT_EQ(lm_read_whole_file(file.c_str(), &data, &n), 1);
    EXPECT_EQ(std::string((char*)data, n), "12345");
    free(data);
    ASSERT_EQ(lm_read_whole_file(dir.file("empty").c_str(), &data, &n), 1);
    EXPECT_EQ(n, 0u);
    free(data);
    EXPECT_EQ(lm_read_whole_file(dir.path().c_str(), &data, &n), 0);

    // A copy into a full disk fails.
    FILE* full = fopen("/dev/full", "wb");
    if (full) {
        EXPECT_EQ(lm_copy_open_files(lm_fopen_utf8(file.c_str(), "rb"), full), 0);
    }
    EXPECT_EQ(lm_copy_open_files(nullptr, nullptr), 0);
}

TEST(SaveFiles, AtomicImportFoldersBackupAndRefusals) {
    ScratchDir dir;
    std::string source = dir.write("new.srm", std::string(8192, 'n'));

    // Two missing folders are made, outer first.
    std::string deep = dir.file("one/two/game.srm");
    EXPECT_EQ(lm_import_file_atomic(source.c_str(), deep.c_str()), 1);
    EXPECT_EQ(read_file(deep), std::string(8192, 'n'));
    EXPECT_FALSE(exists(deep + ".bak"));

    // Over an old save: the old bytes go to .bak.
    std::string target = dir.write("game.srm", "old save");
    EXPECT_EQ(lm_import_file_atomic(source.c_str(), target.c_str()), 1);
    EXPECT_EQ(read_file(target + ".bak"), "old save");
    EXPECT_EQ(read_file(target), std::string(8192, 'n'));
    EXPECT_FALSE(exists(target + ".import.tmp"));

    // A bare name is written in the current folder.
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    EXPECT_EQ(lm_import_file_atomic("new.srm", "bare.srm"), 1);
    ASSERT_EQ(chdir(cwd), 0);
    EXPECT_EQ(read_file(dir.file("bare.srm")), std::string(8192, 'n'));

    std::string blocker = dir.write("file", "x");
    std::string leftover = dir.write("kept.srm.import.tmp", "another import's");
    std::string kept = dir.write("kept.srm", "kept");
    // "NAME.bak" of 600 bytes.
    std::string long_name = dir.path() + "/" + std::string(596 - dir.path().size() - 1, 'l');
    struct Refusal {
        const char* name;
        std::string source, target;
    } refusals[] = {
        {"file as parent", source, blocker + "/game.srm"},
        {"leftover temporary", source, kept},
        {"missing source", dir.file("missing"), kept},
        {"folder source", dir.path(), kept},
        {"bak name over 599 bytes", source, long_name},
        {"not UTF-8", source, dir.file("\xff.srm")},
    };
    for (const Refusal& r : refusals) {
        EXPECT_EQ(lm_import_file_atomic(r.source.c_str(), r.target.c_str()), 0) << r.name;
        EXPECT_FALSE(exists(r.target + ".bak")) << r.name;
    }
    EXPECT_EQ(read_file(kept), "kept");
    EXPECT_EQ(read_file(leftover), "another import's");
    EXPECT_EQ(read_file(blocker), "x");
    EXPECT_FALSE(exists(long_name));
}

struct Host {
    RecompLauncherCHost host;
    std::unique_ptr<LauncherModel> model{new LauncherModel()};
    std::unique_ptr<LauncherSettings> settings{new LauncherSettings()};
    LauncherModel* m = model.get();
    Host(const char* save, int64_t size, int (*fn)(void*, const char*, char*, size_t) = nullptr) {
        launcher_test_host_snes(&host, "");
        host.native_save_path = save;
        host.native_save_size = size;
        host.native_save_path_fn = fn;
        launcher_model_init(m, settings.get(), &host, nullptr);
    }
};

std::string g_fn_path;
int save_path_fn(void*, const char*, char* out, size_t size) {
    snprintf(out, size, "%s", g_fn_path.c_str());
    return 1;
}

TEST(SaveImport, TextsAndTheSaveLeftInPlace) {
    ScratchDir dir;
    std::string save = dir.file("game.srm");
    struct Case {
        const char* name;
        std::string source_bytes; // "<missing>": no file
        int64_t expect;
        const char* message;
        std::string save_after;
    } cases[] = {
        {"wrong size", std::string(512, 's'), 8192, "Save import rejected: 512 bytes; expected 8192 native save bytes.",
         "old"},
        {"empty, size expected", "", 8192, "Save import rejected: 0 bytes; expected 8192 native save bytes.", "old"},
        {"missing, size expected", "<missing>", 8192,
         "Save import rejected: -1 bytes; expected 8192 native save bytes.", "old"},
        {"empty, any size", "", 0, "Save import rejected: the file is empty or unreadable.", "old"},
        {"right size", std::string(8192, 'n'), 8192, "Imported 8192 native save bytes.", std::string(8192, 'n')},
        {"any size", "abc", 0, "Imported 3 native save bytes.", "abc"},
    };
    for (const Case& c : cases) {
        ScratchDir::write_path(save, "old");
        unlink((save + ".bak").c_str());
        std::string source = dir.file("source.srm");
        unlink(source.c_str());
        if (c.source_bytes != "<missing>") ScratchDir::write_path(source, c.source_bytes);
        Host h(save.c_str(), c.expect);
        launcher_model_import_sram(h.m, source.c_str());
        EXPECT_STREQ(h.m->save_message, c.message) << c.name;
        EXPECT_EQ(read_file(save), c.save_after) << c.name;
        EXPECT_FALSE(exists(save + ".import.tmp")) << c.name;
    }
    Host same(save.c_str(), 0);
    launcher_model_import_sram(same.m, save.c_str());
    EXPECT_STREQ(same.m->save_message, "That file is already the current save.");
    Host none(nullptr, 0);
    launcher_model_import_sram(none.m, save.c_str());
    EXPECT_STREQ(none.m->save_message, "");

    // A leftover temporary fails the import and stays.
    std::string source = dir.write("source.srm", "new");
    ScratchDir::write_path(save + ".import.tmp", "other");
    Host h(save.c_str(), 0);
    launcher_model_import_sram(h.m, source.c_str());
    EXPECT_STREQ(h.m->save_message, "Could not import the save; the existing save was kept.");
    EXPECT_EQ(read_file(save + ".import.tmp"), "other");
    unlink((save + ".import.tmp").c_str());

    // The host's path function wins over the fixed path.
    g_fn_path = dir.file("from_fn.srm");
    Host fn(save.c_str(), 0, save_path_fn);
    EXPECT_EQ(std::string(launcher_model_native_save_path(fn.m)), g_fn_path);
    launcher_model_import_sram(fn.m, source.c_str());
    EXPECT_EQ(read_file(g_fn_path), "new");
}

// A link planted at the backup's name is never followed: the import and the
// clear fail with the system's ELOOP, the link's target and the save stay.
TEST(SaveFiles, LinkAtTheBackupNameIsRefused) {
    ScratchDir dir;
    std::string source = dir.write("new.srm", "new save");
    std::string victim = dir.write("victim.txt", "precious");
    std::string save = dir.write("game.srm", "old save");
    ASSERT_EQ(symlink(victim.c_str(), (save + ".bak").c_str()), 0);
    errno = 0;
    EXPECT_EQ(lm_import_file_atomic(source.c_str(), save.c_str()), 0);
    EXPECT_EQ(errno, ELOOP);
    EXPECT_EQ(read_file(victim), "precious");
    EXPECT_EQ(read_file(save), "old save");
    int entries = 0;
    for (auto it = std::filesystem::directory_iterator(dir.path()); it != std::filesystem::directory_iterator(); ++it) ++entries;
    EXPECT_EQ(entries, 4);  // nothing new beside the save

    Host h(save.c_str(), 0);
    launcher_model_clear_sram(h.m);
    EXPECT_EQ(read_file(victim), "precious");
    EXPECT_EQ(read_file(save), "old save");
}

// An import killed before its rename leaves a temporary named by its
// process; the next import removes it. A leftover "NAME.import.tmp" is
// never one of these.
TEST(SaveFiles, KilledImportsTemporaryGoesAtTheNextImport) {
    ScratchDir dir;
    std::string source = dir.write("new.srm", "new save");
    std::string save = dir.write("game.srm", "old save");
    pid_t dead = fork();
    if (dead == 0) _exit(0);
    waitpid(dead, nullptr, 0);
    std::string stale = dir.write("game.srm.tmp-" + std::to_string(dead) + "-0x55d0c0-0", "half");
    EXPECT_EQ(lm_import_file_atomic(source.c_str(), save.c_str()), 1);
    EXPECT_FALSE(exists(stale));
    EXPECT_EQ(read_file(save), "new save");
    EXPECT_EQ(read_file(save + ".bak"), "old save");
    struct stat st;
    ASSERT_EQ(stat(save.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(SaveImport, ClearKeepsABackup) {
    ScratchDir dir;
    std::string save = dir.write("game.srm", "old save");
    Host h(save.c_str(), 0);
    launcher_model_clear_sram(h.m);
    EXPECT_EQ(read_file(save + ".bak"), "old save");
    EXPECT_FALSE(exists(save));
    launcher_model_clear_sram(h.m); // nothing left to clear
    EXPECT_EQ(read_file(save + ".bak"), "old save");
    // A backup that cannot be written keeps the save.
    std::string blocked = dir.write("blocked.srm", "keep");
    mkdir((blocked + ".bak").c_str(), 0755);
    Host b(blocked.c_str(), 0);
    launcher_model_clear_sram(b.m);
    EXPECT_EQ(read_file(blocked), "keep");
}

} // namespace
