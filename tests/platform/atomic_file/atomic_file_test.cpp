// The atomic file store: replace, create, exclusive create, the streaming
// handle, and what a failure leaves behind.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/atomic_file.h"
#include "tests/support/scratch_dir.h"

namespace {

// Names in the folder containing ".tmp-".
std::vector<std::string> temporaries(const ScratchDir& dir) {
    std::vector<std::string> out;
    DIR* d = opendir(dir.path().c_str());
    if (!d) return out;
    while (dirent* e = readdir(d))
        if (strstr(e->d_name, ".tmp-")) out.push_back(e->d_name);
    closedir(d);
    return out;
}

std::string bytes(size_t n, char c) { return std::string(n, c); }

}  // namespace

// One-call forms over an existing target and over a new one.
TEST(AtomicFile, OneCallForms) {
    using Fn = int (*)(const char*, const void*, size_t);
    struct Case {
        const char* what;
        Fn fn;
        bool target_exists;
        int result;
        const char* after;  // the target's content afterwards
    };
    const Case cases[] = {
        {"store over a file", recomp_atomic_file_store, true, 1, "new data"},
        {"store a new file", recomp_atomic_file_store, false, 1, "new data"},
        {"create over a file", recomp_atomic_file_create, true, 0, "the old, longer content"},
        {"create a new file", recomp_atomic_file_create, false, 1, "new data"},
        {"exclusive over a file", recomp_file_create_exclusive, true, 0, "the old, longer content"},
        {"exclusive new file", recomp_file_create_exclusive, false, 1, "new data"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ScratchDir dir;
        std::string target = dir.file("nvram.bin");
        if (k.target_exists) dir.write("nvram.bin", "the old, longer content");
        EXPECT_EQ(k.fn(target.c_str(), "new data", 8), k.result);
        EXPECT_EQ(read_file(target), k.after);
        EXPECT_TRUE(temporaries(dir).empty());
    }
}

TEST(AtomicFile, RefusedArguments) {
    ScratchDir dir;
    std::string target = dir.write("t.bin", "old");
    EXPECT_EQ(recomp_atomic_file_store(target.c_str(), nullptr, 1), 0);
    EXPECT_EQ(recomp_atomic_file_store(nullptr, "x", 1), 0);
    EXPECT_EQ(recomp_atomic_file_store("", "x", 1), 0);
    EXPECT_EQ(recomp_atomic_file_begin(nullptr, 1), nullptr);
    EXPECT_EQ(recomp_atomic_file_begin_create("", 1), nullptr);
    EXPECT_EQ(read_file(target), "old");
    // Null data of length zero is an empty file.
    EXPECT_EQ(recomp_atomic_file_store(target.c_str(), nullptr, 0), 1);
    EXPECT_EQ(read_file(target), "");
}

TEST(AtomicFile, InvalidUtf8PathsFailAtBegin) {
    ScratchDir dir;
    const char* bad[] = {"\xC3\x28", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF", "a\xE2\x82"};
    for (const char* b : bad) {
        SCOPED_TRACE(testing::PrintToString(b));
        std::string target = dir.file(std::string("t") + b);
        EXPECT_EQ(recomp_atomic_file_begin(target.c_str(), 4), nullptr);
        EXPECT_EQ(recomp_atomic_file_store(target.c_str(), "data", 4), 0);
        EXPECT_EQ(read_file(target), "<missing>");
    }
    EXPECT_TRUE(temporaries(dir).empty());
    // Multi-byte names of every length are paths like any other.
    std::string good = dir.file("\xC3\xA4-\xE2\x82\xAC-\xF0\x9F\x98\x80.bin");
    EXPECT_EQ(recomp_atomic_file_store(good.c_str(), "data", 4), 1);
    EXPECT_EQ(read_file(good), "data");
}

TEST(AtomicFile, StreamingHandle) {
    ScratchDir dir;
    std::string target = dir.write("t.bin", "old");
    RecompAtomicFile* f = recomp_atomic_file_begin(target.c_str(), 10);
    ASSERT_NE(f, nullptr);
    // The temporary sits beside the target, under the target's full name.
    std::string temp = recomp_atomic_file_temp_path(f);
    EXPECT_EQ(temp.rfind(target + ".tmp-" + std::to_string(getpid()) + "-", 0), 0u) << temp;
    EXPECT_EQ(temp.back(), '0');
    EXPECT_EQ(recomp_atomic_file_write(f, "abc", 3), 1);
    EXPECT_EQ(recomp_atomic_file_write(f, nullptr, 0), 1);
    EXPECT_EQ(recomp_atomic_file_flush(f), 1);
    EXPECT_EQ(read_file(temp), "abc");
    EXPECT_EQ(read_file(target), "old");  // nothing shows before the commit
    EXPECT_EQ(recomp_atomic_file_write(f, "defg", 4), 1);
    // Fewer bytes than announced is fine: the length is a ceiling.
    EXPECT_EQ(recomp_atomic_file_commit(f), 1);
    EXPECT_EQ(read_file(target), "abcdefg");
    EXPECT_TRUE(temporaries(dir).empty());
}

TEST(AtomicFile, OneByteOverFailsTheHandle) {
    ScratchDir dir;
    std::string target = dir.write("t.bin", "old");
    RecompAtomicFile* f = recomp_atomic_file_begin(target.c_str(), 4);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(recomp_atomic_file_write(f, "abc", 3), 1);
    EXPECT_EQ(recomp_atomic_file_write(f, "de", 2), 0);
    // Failed for good: even a fitting write and the flush are refused.
    EXPECT_EQ(recomp_atomic_file_write(f, "d", 1), 0);
    EXPECT_EQ(recomp_atomic_file_flush(f), 0);
    EXPECT_EQ(recomp_atomic_file_commit(f), 0);
    EXPECT_EQ(read_file(target), "old");
    EXPECT_TRUE(temporaries(dir).empty());

    // The same for exclusive creation: nothing written past the length.
    std::string fresh = dir.file("fresh.bin");
    EXPECT_EQ(recomp_file_create_exclusive(fresh.c_str(), "ab", 2), 1);
    EXPECT_EQ(read_file(fresh), "ab");
}

TEST(AtomicFile, AbortLeavesTheTargetAndNoTemporary) {
    ScratchDir dir;
    std::string target = dir.write("t.bin", "old");
    RecompAtomicFile* f = recomp_atomic_file_begin(target.c_str(), 100);
    ASSERT_NE(f, nullptr);
    recomp_atomic_file_write(f, "new", 3);
    recomp_atomic_file_abort(f);
    recomp_atomic_file_abort(nullptr);
    EXPECT_EQ(read_file(target), "old");
    EXPECT_TRUE(temporaries(dir).empty());
}

// A temporary left by an earlier run under the first name: the next try
// takes the name ending in 1. The name holds the handle's address, so the
// case needs the allocator to hand the same block out again.
TEST(AtomicFile, StaleTemporaryTakesTheNextName) {
    ScratchDir dir;
    std::string target = dir.write("t.bin", "old");
    RecompAtomicFile* probe = recomp_atomic_file_begin(target.c_str(), 8);
    ASSERT_NE(probe, nullptr);
    std::string first = recomp_atomic_file_temp_path(probe);
    recomp_atomic_file_abort(probe);
    // No allocation until the next begin, so the block is free for it.
    int fd = open(first.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0644);
    bool made = fd >= 0 && write(fd, "stale", 5) == 5;
    close(fd);
    RecompAtomicFile* f = recomp_atomic_file_begin(target.c_str(), 8);
    ASSERT_TRUE(made);
    ASSERT_NE(f, nullptr);
    std::string name = recomp_atomic_file_temp_path(f);
    if (name.substr(0, name.size() - 1) != first.substr(0, first.size() - 1)) {
        recomp_atomic_file_abort(f);
        GTEST_SKIP() << "the allocator gave the handle another address";
    }
    EXPECT_EQ(name.back(), '1');
    EXPECT_EQ(recomp_atomic_file_write(f, "new", 3), 1);
    EXPECT_EQ(recomp_atomic_file_commit(f), 1);
    EXPECT_EQ(read_file(target), "new");
    EXPECT_EQ(read_file(first), "stale");  // someone else's file is left alone
}

// Failures of the file system: the old image stays whole, no temporary.
TEST(AtomicFile, FileSystemFailures) {
    ScratchDir dir;
    // The target is a folder: the rename cannot replace it.
    mkdir(dir.file("folder").c_str(), 0755);
    EXPECT_EQ(recomp_atomic_file_store(dir.file("folder").c_str(), "x", 1), 0);
    // A device or a FIFO is never swapped for a plain file.
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0644), 0);
    EXPECT_EQ(recomp_atomic_file_store(dir.file("fifo").c_str(), "x", 1), 0);
    struct stat st;
    ASSERT_EQ(lstat(dir.file("fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(symlink("/dev/full", dir.file("full").c_str()), 0);
    EXPECT_EQ(recomp_atomic_file_store(dir.file("full").c_str(), "x", 1), 1);  // the link is replaced
    ASSERT_EQ(lstat(dir.file("full").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    ASSERT_EQ(stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    // Under a regular file or a missing folder: no temporary can be made.
    dir.write("file", "f");
    EXPECT_EQ(recomp_atomic_file_store(dir.file("file/t.bin").c_str(), "x", 1), 0);
    EXPECT_EQ(recomp_atomic_file_store(dir.file("missing/t.bin").c_str(), "x", 1), 0);
    EXPECT_EQ(recomp_file_create_exclusive(dir.file("missing/t.bin").c_str(), "x", 1), 0);
    EXPECT_TRUE(temporaries(dir).empty());

    // A file-size limit below the image: the writes fail (SIGXFSZ ignored,
    // as the player does), in a child so the limit stays there.
    std::string target = dir.write("nvram.bin", bytes(32768, 'o'));
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{16384, 16384};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string image = bytes(32768, 'n');
        _exit(recomp_atomic_file_store(target.c_str(), image.data(), image.size()) == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(read_file(target), bytes(32768, 'o'));
    EXPECT_TRUE(temporaries(dir).empty());
}

TEST(AtomicFile, RelativePathJoinsTheWorkingFolder) {
    ScratchDir dir;
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    RecompAtomicFile* f = recomp_atomic_file_begin("rel.bin", 2);
    ASSERT_NE(f, nullptr);
    std::string temp = recomp_atomic_file_temp_path(f);
    EXPECT_EQ(temp.rfind(dir.path() + "/rel.bin.tmp-", 0), 0u) << temp;
    recomp_atomic_file_write(f, "ok", 2);
    EXPECT_EQ(recomp_atomic_file_commit(f), 1);
    ASSERT_EQ(chdir(old), 0);
    EXPECT_EQ(read_file(dir.file("rel.bin")), "ok");
}

// While two images are stored in turn, a reader opening the file at any
// moment finds one of them whole.
TEST(AtomicFile, ReaderNeverSeesAMixture) {
    ScratchDir dir;
    std::string target = dir.file("nvram.bin");
    const std::string a = bytes(32768, 'A'), b = bytes(32768, 'B');
    ASSERT_EQ(recomp_atomic_file_store(target.c_str(), a.data(), a.size()), 1);
    std::atomic<bool> done{false};
    std::atomic<int> reads{0}, mixed{0};
    std::thread reader([&] {
        while (!done.load()) {
            std::string got = read_file(target);
            if (got != a && got != b) mixed += 1;
            reads += 1;
        }
    });
    for (int i = 0; i < 200; ++i) {
        const std::string& image = i % 2 ? a : b;
        ASSERT_EQ(recomp_atomic_file_store(target.c_str(), image.data(), image.size()), 1);
    }
    done = true;
    reader.join();
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(mixed.load(), 0);
    EXPECT_TRUE(temporaries(dir).empty());
}

namespace {

// The id of a process that has ended and been reaped.
pid_t ended_process() {
    pid_t pid = fork();
    if (pid == 0) _exit(0);
    int status;
    waitpid(pid, &status, 0);
    return pid;
}

std::string temp_name(const std::string& base, long pid, const char* rest = "-0x5581a2c0-0") {
    return base + ".tmp-" + std::to_string(pid) + rest;
}

}  // namespace

// Temporaries of stores whose process died before the commit go at the next
// store of the same target; a live writer's, this process's, another
// target's and names of another shape stay.
TEST(AtomicFile, NextStoreSweepsTheDeadWritersTemporaries) {
    ScratchDir dir;
    const pid_t dead = ended_process();
    pid_t live = fork();
    if (live == 0) {
        // Gone with the test even when a failed check returns early.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        pause();
        _exit(0);
    }
    const std::string stale = temp_name("t.bin", dead), stale2 = temp_name("t.bin", dead, "-0xabc-15");
    const std::vector<std::string> kept = {
        temp_name("t.bin", live), temp_name("t.bin", getpid()), temp_name("other.bin", dead),
        temp_name("t.bin", dead, "-mine"), temp_name("t.bin", dead, "-0x12-3x"), "t.bin.tmp-0-0x1-0",
        temp_name("t.binx", dead)};
    for (const std::string& n : kept) dir.write(n, "kept");
    dir.write(stale, "stale");
    dir.write(stale2, "stale");
    // A link under a dead writer's name is not a temporary this store made.
    const std::string linked = temp_name("t.bin", dead, "-0xdef-1");
    ASSERT_EQ(symlink("t.bin", dir.file(linked).c_str()), 0);

    std::string target = dir.file("t.bin");
    ASSERT_EQ(recomp_atomic_file_store(target.c_str(), "new", 3), 1);
    kill(live, SIGKILL);
    waitpid(live, nullptr, 0);
    EXPECT_EQ(read_file(target), "new");
    EXPECT_EQ(read_file(dir.file(stale)), "<missing>");
    EXPECT_EQ(read_file(dir.file(stale2)), "<missing>");
    for (const std::string& n : kept) EXPECT_EQ(read_file(dir.file(n)), "kept") << n;
    struct stat st;
    EXPECT_EQ(lstat(dir.file(linked).c_str(), &st), 0);

    // The sweep alone, as at a start, and for the create modes.
    dir.write(stale, "stale");
    recomp_atomic_file_sweep(target.c_str());
    EXPECT_EQ(read_file(dir.file(stale)), "<missing>");
    const std::string card = dir.file("card.mcr");
    dir.write(temp_name("card.mcr", dead), "stale");
    EXPECT_EQ(recomp_atomic_file_create(card.c_str(), "c", 1), 1);
    EXPECT_EQ(read_file(dir.file(temp_name("card.mcr", dead))), "<missing>");
    EXPECT_EQ(recomp_atomic_file_create(card.c_str(), "d", 1), 0);
    EXPECT_EQ(read_file(card), "c");
    recomp_atomic_file_sweep(nullptr);
    recomp_atomic_file_sweep("");
}

// The private forms make files only their owner may read and write.
TEST(AtomicFile, PrivateFormsMakeOwnerOnlyFiles) {
    ScratchDir dir;
    const mode_t old_mask = umask(022);
    const std::string a = dir.file("a"), b = dir.file("b");
    RecompAtomicFile* f = recomp_atomic_file_begin_private(a.c_str(), 2);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(recomp_atomic_file_write(f, "ok", 2), 1);
    EXPECT_EQ(recomp_atomic_file_commit(f), 1);
    EXPECT_EQ(recomp_atomic_file_create_private(b.c_str(), "ok", 2), 1);
    EXPECT_EQ(recomp_atomic_file_create_private(b.c_str(), "no", 2), 0);
    ASSERT_EQ(recomp_atomic_file_store(dir.file("c").c_str(), "ok", 2), 1);
    umask(old_mask);
    struct stat st;
    for (const std::string& p : {a, b}) {
        ASSERT_EQ(stat(p.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << p;
        EXPECT_EQ(read_file(p), "ok");
    }
    ASSERT_EQ(stat(dir.file("c").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_TRUE(temporaries(dir).empty());
}
