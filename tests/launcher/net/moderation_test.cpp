// The moderation list against its file: exact bytes, reloads, refusals and
// hand-edited files.
#include "launcher/model/recomp_moderation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/scratch_dir.h"

namespace {

// The exact text at the top of every written file. The tests compare whole files, so a change to
// the wording in the writer has to be made here too.
const std::string kHeader =
    "# Players you have chosen not to hear from, or not to meet.\n#\n"
    "# The key on the left is an opaque account id from the lobby server.\n"
    "# The name on the right is only a LABEL, so this file is readable --\n"
    "# it is never matched on, and it is whatever the player was last\n"
    "# called. Renaming does not escape this list, and nobody inherits an\n"
    "# entry by taking a name.\n#\n"
    "#   [ignored]  their chat is hidden\n"
    "#   [blocked]  hidden everywhere, and the matchmaker is asked not to\n"
    "#              pair you\n#\n"
    "# Written by the launcher; safe to edit by hand while it is closed.\n";

// Opened in binary so that line ends are compared as they were written. A file that is missing or
// empty gives an empty string.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Turns the list into one string in index order, such as "alice=Alice/1;", so a single comparison
// covers ids, labels, levels and order. The buffers fit the longest stored id of 39 bytes and
// label of 63 bytes plus their terminators.
std::string entries() {
    std::string s;
    for (int i = 0; i < recomp_moderation_count(); ++i) {
        char id[40], label[64];
        int level = 0;
        recomp_moderation_get(i, id, sizeof id, label, sizeof label, &level);
        s += std::string(id) + "=" + label + "/" + std::to_string(level) + ";";
    }
    return s;
}

// Every change writes the complete file at once, without a call to save. Entries are grouped by
// level in the file, so carol stands before bob although she was added after him.
TEST(Moderation, ChangesRewriteTheFileWhole) {
    ScratchDir dir;
    EXPECT_EQ(recomp_moderation_load(dir.path().c_str()), 0);
    EXPECT_EQ(recomp_moderation_count(), 0);
    recomp_moderation_set("alice", "Alice", 1);
    recomp_moderation_set("bob", "Bob", 2);
    recomp_moderation_set("carol", "", 1);
    // Line breaks are dropped from a label. If they were kept, a reload would read a section [x]
    // and a separate entry for mallory.
    recomp_moderation_set("dave", "Eve\n[x]\nmallory = 1", 2); // stays one line
    std::string file = dir.file("moderation.ini");
    EXPECT_EQ(read_file(file), kHeader + "\n[ignored]\nalice = Alice\ncarol = \n"
                                         "\n[blocked]\nbob = Bob\ndave = Eve[x]mallory = 1\n");
    EXPECT_EQ(recomp_moderation_level("alice"), 1);
    EXPECT_EQ(recomp_moderation_is_ignored("bob"), 1);
    EXPECT_EQ(recomp_moderation_is_blocked("bob"), 1);
    EXPECT_EQ(recomp_moderation_is_blocked("alice"), 0);
    EXPECT_EQ(recomp_moderation_level(""), 0);
    EXPECT_EQ(recomp_moderation_level(nullptr), 0);

    // Ids that would not read back as they are are refused.
    for (const char* id : {"x=y", "[blocked]", " pad", "pad ", "#c", ";c", "tab\there"})
        recomp_moderation_set(id, "label", 2);
    // Still the four from above: such an id would come back from the file as a different entry, a
    // heading or a comment.
    EXPECT_EQ(recomp_moderation_count(), 4);

    // The reload finds the same four, ignored ones first as the file has them.
    recomp_moderation_load(dir.path().c_str());
    EXPECT_EQ(entries(), "alice=Alice/1;carol=/1;bob=Bob/2;dave=Eve[x]mallory = 1/2;");

    // Blocking an ignored player keeps one entry and its label; a removal
    // moves the last entry into the gap.
    recomp_moderation_set("alice", "", 2);
    recomp_moderation_set("carol", "Carol", 2);
    EXPECT_EQ(entries(), "alice=Alice/2;carol=Carol/2;bob=Bob/2;dave=Eve[x]mallory = 1/2;");
    // alice was at index 0, so dave, the last entry, takes her place and carol and bob stay put.
    // An index is therefore not stable across a removal.
    recomp_moderation_set("alice", nullptr, 0);
    EXPECT_EQ(entries(), "dave=Eve[x]mallory = 1/2;carol=Carol/2;bob=Bob/2;");
    recomp_moderation_set("nobody", "x", 0);
    EXPECT_EQ(recomp_moderation_count(), 3);
    recomp_moderation_set("dave", nullptr, 0);
    recomp_moderation_set("carol", nullptr, 0);
    recomp_moderation_set("bob", nullptr, 0);
    // A section without entries is not written at all, so an empty list leaves the header alone.
    EXPECT_EQ(read_file(file), kHeader);
}

TEST(Moderation, LongIdsAreCutTheSameWayWhenStoredAndLookedUp) {
    ScratchDir dir;
    recomp_moderation_load(dir.path().c_str());
    std::string id40(40, 'a');
    recomp_moderation_set(id40.c_str(), "Long", 2);
    char id[64];
    ASSERT_EQ(recomp_moderation_get(0, id, sizeof id, nullptr, 0, nullptr), 1);
    EXPECT_EQ(std::string(id), std::string(39, 'a'));
    // The lookup cuts its argument to 39 bytes as the store did. Without that, the full id of 40
    // bytes would never match its own entry.
    EXPECT_EQ(recomp_moderation_is_blocked(id40.c_str()), 1);
    EXPECT_EQ(recomp_moderation_get(1, id, sizeof id, nullptr, 0, nullptr), 0);
    // A label is cut to 63 bytes.
    recomp_moderation_set("b", std::string(100, 'l').c_str(), 1);
    char label[128];
    recomp_moderation_get(1, nullptr, 0, label, sizeof label, nullptr);
    EXPECT_EQ(std::string(label), std::string(63, 'l'));
    // Small outputs stay terminated.
    char small[4];
    // Room for three characters and the terminator, so the longer id comes back as "aaa".
    recomp_moderation_get(0, small, sizeof small, nullptr, 0, nullptr);
    EXPECT_STREQ(small, "aaa");
}

TEST(Moderation, HandEditedFilesLoadWhatTheRulesAllow) {
    ScratchDir dir;
    std::string id40(40, 'x');
    // The length is given because the constructor would otherwise stop at the embedded zero byte.
    std::string nul_line("nul\0id = Name\n", 14);
    // Each row pairs a file with the list it should produce. Entries outside the two known
    // sections are dropped, and section names are case-sensitive, so "[Blocked]" ends the blocked
    // section without opening another.
    struct Case {
        const char* name;
        std::string text;
        std::string entries;
    } cases[] = {
        {"before any section", "a = A\n[other]\nb = B\n", ""},
        {"crlf and blanks", "[blocked]\r\n  a\t=  A  \r\n\r\n# c\n; c\nb\n", "a=A/2;b=/2;"},
        {"40-byte id skipped", "[ignored]\n" + id40 + " = L\n= empty\nok = 1\n", "ok=1/1;"},
        {"long line keeps its first 511 bytes", "[ignored]\nlong = " + std::string(600, 'z') + "[blocked]\nnext = N\n",
         "long=" + std::string(63, 'z') + "/1;next=N/1;"},
        {"nul bytes", "[ignored]\n" + nul_line + "after = A\n", "nul=/1;after=A/1;"},
        {"label control bytes", "[ignored]\na = x\x01y\x7f\n", "a=xy/1;"},
        {"sections switch", "[blocked]\na\n[Blocked]\nb\n[ignored]\nc\n", "a=/2;c=/1;"},
    };
    // The long line has 616 bytes and ends in "[blocked]". What lies past byte 511 is thrown away
    // and not read as a new line, so the entry after it is still in the ignored section.
    for (const Case& c : cases) {
        dir.write("moderation.ini", c.text);
        // A load replaces the list in memory, so no row sees entries from the one before.
        recomp_moderation_load(dir.path().c_str());
        EXPECT_EQ(entries(), c.entries) << c.name;
    }
    // 600 entries: the first 512 load, the rest are not read; a full list
    // takes no more.
    std::string many = "[blocked]\n";
    for (int i = 0; i < 600; ++i) many += "p" + std::to_string(i) + " = n\n";
    dir.write("moderation.ini", many);
    recomp_moderation_load(dir.path().c_str());
    EXPECT_EQ(recomp_moderation_count(), 512);
    // Numbering starts at p0, so p511 is the 512th entry and the last one taken.
    EXPECT_EQ(recomp_moderation_level("p511"), 2);
    EXPECT_EQ(recomp_moderation_level("p512"), 0);
    recomp_moderation_set("new", "n", 1);
    EXPECT_EQ(recomp_moderation_count(), 512);
}

TEST(Moderation, BlockedListIsCutButCountsEveryId) {
    ScratchDir dir;
    recomp_moderation_load(dir.path().c_str());
    recomp_moderation_set("aaaaa", "", 2);
    recomp_moderation_set("quiet", "", 1);
    recomp_moderation_set("bbbbb", "", 2);
    recomp_moderation_set("ccccc", "", 2);
    char text[12] = "junk";
    // Three ids of five bytes and two separators make 17, the full length even when the text is
    // cut; the ignored "quiet" is not counted. The 12-byte buffer holds two ids, a separator and
    // the terminator exactly.
    EXPECT_EQ(recomp_moderation_blocked_list(text, sizeof text), 17u);
    EXPECT_STREQ(text, "aaaaa;bbbbb");
    EXPECT_EQ(recomp_moderation_blocked_list(nullptr, 0), 17u);
    char none[1] = {'x'};
    // With size 0 nothing may be written, not even a terminator, so a caller can ask for the
    // length first.
    EXPECT_EQ(recomp_moderation_blocked_list(none, 0), 17u);
    EXPECT_EQ(none[0], 'x');
    char big[32];
    EXPECT_EQ(recomp_moderation_blocked_list(big, sizeof big), 17u);
    EXPECT_STREQ(big, "aaaaa;bbbbb;ccccc");
}

// Loading remembers the folder that later saves go to. If that folder cannot be written, save
// returns -1 and the list lives on in memory only.
TEST(Moderation, SavingNeedsALoadAndAWritableFolder) {
    ScratchDir dir;
    // A regular file where the folder should be.
    std::string file = dir.write("file", "x");
    recomp_moderation_load(file.c_str());
    EXPECT_EQ(recomp_moderation_save(), -1);
    recomp_moderation_set("a", "A", 1); // kept in memory though the file cannot be written
    EXPECT_EQ(recomp_moderation_count(), 1);
    EXPECT_EQ(read_file(file), "x");
    recomp_moderation_load(dir.path().c_str());
    EXPECT_EQ(recomp_moderation_save(), 0);
    // The entry made above is gone: loading the real folder, which has no file yet, emptied the
    // list, so the save writes nothing but the header.
    EXPECT_EQ(read_file(dir.file("moderation.ini")), kHeader);
}

} // namespace
