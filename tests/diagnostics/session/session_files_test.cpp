// The session's file operations.
#include "diagnostics/diag_session_files.h"
#include "tests/diagnostics/support/diag_test_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

using namespace recomp::diagnostics;
using namespace diag_test;

namespace {

// Checks the session_files helpers: zero padding of numbers, ownership by name and file type,
// pruning, whole-file reads and writes, and conversion of paths to UTF-8. Tests that touch the
// disk work on real files in a scratch folder of their own. error_of() turns a thrown
// std::exception into its text and gives an empty string when nothing is thrown, so a failure can
// be compared by its message.
std::string error_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(SessionFiles, Number) {
    // The second argument is a least width, not a fixed one: 42 is padded to six digits, while
    // 1234567 keeps all seven.
    EXPECT_EQ(session_files::number(42, 6), "000042");
    EXPECT_EQ(session_files::number(0, 12), "000000000000");
    EXPECT_EQ(session_files::number(1234567, 6), "1234567");
    EXPECT_EQ(session_files::number(7, 0), "7");
    EXPECT_EQ(session_files::number(UINT64_MAX, 0), "18446744073709551615");
}

TEST(SessionFiles, Owned) {
    fs::path dir = scratch_dir("session_owned");
    // Prefix and suffix must both match exactly, case included, with nothing required between
    // them. The name with byte 0xff matches both but is not valid UTF-8, and is not owned.
    const struct {
        const char* name;
        bool owned;
    } files[] = {
        {"session-.log", true},       {"session-2026.log", true},  {"sessionx.log", false},
        {"Session-x.log", false},     {"session-x.log.1", false},  {"session-\xff.log", false},
        {"session.log", false},
    };
    for (const auto& f : files) write_file(dir / f.name, "x");
    // These two match by name and fail by type. The link points at an owned file, so following it
    // would give the wrong answer.
    fs::create_directory(dir / "session-dir.log");
    fs::create_symlink(dir / "session-2026.log", dir / "session-link.log");
    std::map<std::string, bool> seen;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        seen[e.path().filename().string()] = session_files::owned(e, "session-", ".log");
        // The same answer without the listing's cached type.
        EXPECT_EQ(session_files::owned(fs::directory_entry(e.path()), "session-", ".log"),
                  seen[e.path().filename().string()]);
    }
    for (const auto& f : files) EXPECT_EQ(seen.at(f.name), f.owned) << f.name;
    EXPECT_FALSE(seen.at("session-dir.log"));
    EXPECT_FALSE(seen.at("session-link.log"));
}

TEST(SessionFiles, PruneKeepsTheGreatestNames) {
    fs::path dir = scratch_dir("session_prune");
    for (const char* n : {"bug-report-a-2.zip", "bug-report-a-1.zip"}) write_file(dir / n, "");
    // Two matches with two to keep: nothing may go, not even the lesser name.
    session_files::prune_flat(dir, "bug-report-", ".zip", 2);
    EXPECT_TRUE(fs::exists(dir / "bug-report-a-1.zip"));
    for (const char* n : {"bug-report-a-3.zip", "bug-report-a-4.zip", "bug-report-b-0.zip", "other-1.zip",
                          "bug-report-a-0.zip.keep"})
        write_file(dir / n, "");
    // Five names match now. Sorted as text, a-4 and b-0 are the greatest, so a-1, a-2 and a-3 go;
    // the last two files written above lack the prefix or the suffix and do not count.
    session_files::prune_flat(dir, "bug-report-", ".zip", 2);
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(dir)) left.insert(e.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"bug-report-a-4.zip", "bug-report-b-0.zip", "other-1.zip",
                                           "bug-report-a-0.zip.keep"}));
    EXPECT_THROW(session_files::prune_flat(dir / "missing", "a", "b", 0), fs::filesystem_error);
}

TEST(SessionFiles, ReadAndWrite) {
    fs::path dir = scratch_dir("session_read");
    EXPECT_EQ(error_of([&] { session_files::read(dir / "missing"); }), "diagnostics report input unavailable");
    const fs::path big = dir / "big";
    write_file(big, "");
    // The limit is inclusive: a file of exactly read_limit bytes is read whole, one byte more is
    // refused.
    ASSERT_EQ(truncate(big.c_str(), session_files::read_limit), 0);  // sparse: no disk used
    EXPECT_EQ(session_files::read(big).size(), session_files::read_limit);
    ASSERT_EQ(truncate(big.c_str(), session_files::read_limit + 1), 0);
    EXPECT_EQ(error_of([&] { session_files::read(big); }), "diagnostics report input too large");
    fs::remove(big);

    const fs::path f = dir / "f";
    session_files::write(f, "abc", 3);
    EXPECT_EQ(session_files::read(f), (std::vector<uint8_t>{'a', 'b', 'c'}));
    // Writing nothing over the three bytes must leave an empty file, so old content is replaced
    // and a null pointer is fine with size 0.
    session_files::write(f, nullptr, 0);
    EXPECT_EQ(fs::file_size(f), 0u);
    EXPECT_TRUE(session_files::read(f).empty());
    // The parent folder is not created on the way; its absence is a write failure.
    EXPECT_EQ(error_of([&] { session_files::write(dir / "no" / "f", "x", 1); }), "diagnostics storage write failed");
}

TEST(SessionFiles, Utf8) {
    EXPECT_EQ(session_files::utf8(fs::path("a/\xc3\xa9.replay")), "a/\xc3\xa9.replay");
    EXPECT_EQ(session_files::utf8(fs::path()), "");
    try {
        // Byte 0xff occurs in no UTF-8 sequence, so the path is refused with an error instead of
        // being altered.
        session_files::utf8(fs::path("run-\xff.replay"));
        FAIL() << "no error";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code().value(), EILSEQ);
    }
}
