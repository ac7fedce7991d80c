// Finding emoji sequences in UTF-8 text.
#include "emoji_test_util.h"
#include "launcher/model/recomp_emoji.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <vector>

namespace {

// Offsets and lengths count bytes, not characters. The defaulted comparison is what lets whole
// vectors be compared in the tests.
struct Found {
  size_t start, length;
  bool operator==(const Found&) const = default;
};

// Every sequence from `from` on, walking as the launcher's text display does.
std::vector<Found> scan_all(const std::string& text, size_t from = 0) {
  std::vector<Found> found;
  size_t start = 0, length = 0;
  // Each search resumes right after the last range. The loop ends only because a found range is
  // never empty; with a length of 0 it would repeat the same call forever.
  while (recomp_emoji_scan(text.data(), text.size(), from, &start, &length)) {
    found.push_back({start, length});
    from = start + length;
  }
  return found;
}

const uint32_t kZwj = 0x200D, kVs = 0xFE0F, kMan = 0x1F468, kWoman = 0x1F469, kGirl = 0x1F467;
const uint32_t kMedium = 0x1F3FD, kLight = 0x1F3FB;

struct ScanCase {
  const char* what;
  std::string text;
  std::vector<Found> expected;
};

TEST(EmojiScan, SequencesOfEachForm) {
  // Seven code points of four bytes each: a black flag, the tag letters g, b, e, n, g and the
  // closing cancel tag, 28 bytes in all.
  const std::string england =
      utf8({0x1F3F4, 0xE0067, 0xE0062, 0xE0065, 0xE006E, 0xE0067, 0xE007F});
  // Lengths follow from UTF-8: the sun, the selector and the joiner take 3 bytes each, faces and
  // tones 4. When a sequence breaks off, the longest valid part before the break is kept: man and
  // a trailing joiner give 4 bytes. With two joiners the woman is found separately at 4 + 3 + 3 =
  // 10. The sun counts only with its selector, while hands such as U+270C also accept a bare tone.
  const std::vector<ScanCase> cases = {
      {"emoji after text", "hello" + utf8({0x1F600}), {{5, 4}}},
      {"no emoji", "plain text 123 #", {}},
      {"sun alone", utf8({0x2600}), {}},
      {"sun with selector", utf8({0x2600, kVs}), {{0, 6}}},
      {"thumbs up, selector, tone", utf8({0x1F44D, kVs, kMedium}), {{0, 11}}},
      {"thumbs up, tone", utf8({0x1F44D, kMedium}), {{0, 8}}},
      {"selector after the tone is left out", utf8({0x1F44D, kMedium, kVs}), {{0, 8}}},
      {"second tone is an emoji of its own", utf8({0x1F44D, kMedium, kLight}), {{0, 8}, {8, 4}}},
      {"sun, bare tone: only the tone", utf8({0x2600, kLight}), {{3, 4}}},
      {"victory hand, bare tone", utf8({0x270C, kLight}), {{0, 7}}},
      {"index up, bare tone", utf8({0x261D, kMedium}), {{0, 7}}},
      {"writing hand, selector, tone", utf8({0x270D, kVs, kMedium}), {{0, 10}}},
      {"tone alone", utf8({kMedium}), {{0, 4}}},
      {"tag flag", england, {{0, 28}}},
      {"tag flag without cancel", utf8({0x1F3F4, 0xE0067, 0xE0062, 0xE0065}), {{0, 4}}},
      {"cancel tag alone after a flag", utf8({0x1F3F4, 0xE007F}), {{0, 4}}},
      {"family", utf8({kMan, kZwj, kWoman, kZwj, kGirl}), {{0, 18}}},
      {"two joiners", utf8({kMan, kZwj, kZwj, kWoman}), {{0, 4}, {10, 4}}},
      {"trailing joiner", utf8({kMan, kZwj}), {{0, 4}}},
      {"joiner before plain text", utf8({kMan, kZwj, 'a'}), {{0, 4}}},
      {"keycap", utf8({'#', 0x20E3}), {{0, 4}}},
      {"keycap with selector", utf8({'7', kVs, 0x20E3}), {{0, 7}}},
      {"keycap base and selector only", utf8({'#', kVs}), {}},
      {"three regional indicators", utf8({0x1F1EF, 0x1F1F5, 0x1F1FA}), {{0, 8}, {8, 4}}},
      {"cut 2-byte lead at the end", "ab\xC3", {}},
      {"heavy equals sign", utf8({0x1F7F0}), {{0, 4}}},
      {"joined symbols with selectors", utf8({0x2764, kVs, kZwj, 0x1F525}), {{0, 13}}},
      {"keycap join is refused at the joiner", utf8({'#', kVs, 0x20E3, kZwj, 'x'}), {{0, 7}}},
  };
  for (const ScanCase& c : cases) {
    EXPECT_EQ(scan_all(c.text), c.expected) << c.what;
  }
}

TEST(EmojiScan, NotFoundLeavesOutputsAndNullsRefuse) {
  // Values no search here could produce: a scan that finds nothing, or is refused for a null
  // pointer, must leave both as they are.
  size_t start = 77, length = 88;
  EXPECT_EQ(recomp_emoji_scan("no emoji here", 13, 0, &start, &length), 0);
  EXPECT_EQ(start, 77u);
  EXPECT_EQ(length, 88u);
  const std::string grin = utf8({0x1F600});
  EXPECT_EQ(recomp_emoji_scan(nullptr, 4, 0, &start, &length), 0);
  EXPECT_EQ(recomp_emoji_scan(grin.data(), 4, 0, nullptr, &length), 0);
  EXPECT_EQ(recomp_emoji_scan(grin.data(), 4, 0, &start, nullptr), 0);
  // From past the end finds nothing; from inside the emoji steps over its bytes.
  EXPECT_EQ(recomp_emoji_scan(grin.data(), 4, 4, &start, &length), 0);
  EXPECT_EQ(recomp_emoji_scan(grin.data(), 4, 1000, &start, &length), 0);
  EXPECT_EQ(recomp_emoji_scan(grin.data(), 4, 1, &start, &length), 0);
  EXPECT_EQ(start, 77u);
}

// The sprites of the launcher's font use the private-use block; they must
// never be taken for emoji, nor split an emoji next to them.
TEST(EmojiScan, PrivateUseCodesAreNoEmoji) {
  // The first and last codes of the block, U+E000 and U+F8FF, and one between them. Each takes 3
  // bytes, so an emoji placed after one starts at offset 3.
  for (uint32_t cp : {0xE000u, 0xE3FFu, 0xF8FFu}) {
    EXPECT_TRUE(scan_all(utf8({cp})).empty()) << std::hex << cp;
    EXPECT_TRUE(scan_all(utf8({cp, kVs})).empty()) << std::hex << cp;
    EXPECT_EQ(scan_all(utf8({cp, 0x1F600, cp})), (std::vector<Found>{{3, 4}})) << std::hex << cp;
    // A joiner followed by a sprite is no sequence: the emoji keeps its 4 bytes and both the
    // joiner and the sprite stay outside the range.
    EXPECT_EQ(scan_all(utf8({0x1F600, kZwj, cp})), (std::vector<Found>{{0, 4}})) << std::hex << cp;
  }
}

// Any bytes: every range lies inside the text, after `from`, and ranges do
// not overlap.
TEST(EmojiScan, AnyBytesStayInside) {
  // The fixed seed makes each run build the same texts, so the round number in a failure message
  // is enough to find the text again.
  std::mt19937 rng(4242);
  // Whole parts of sequences are mixed with stray continuation bytes, invalid lead bytes and
  // cut-off characters, so sequences often start well and then break.
  const std::vector<std::string> pieces = {
      utf8({0x1F600}), utf8({kZwj}), utf8({kVs}), utf8({kMedium}), utf8({0x20E3}),
      utf8({0x1F1EF}), utf8({0xE0067}), utf8({0xE007F}), "#", "\x80", "\xF8", "\xFF",
      "\xF0\x9F", "\xE2\x80", "a", utf8({0x2600}), utf8({0xE000})};
  for (int round = 0; round < 3000; round++) {
    std::string text;
    int n = static_cast<int>(rng() % 12);
    for (int i = 0; i < n; i++) {
      if (rng() % 4 == 0) {
        text += static_cast<char>(rng() & 0xFF);
      } else {
        text += pieces[rng() % pieces.size()];
      }
    }
    // The start can be anywhere from 0 to one past the end of the text, and so also in the middle
    // of a character.
    size_t from = text.empty() ? 0 : rng() % (text.size() + 2);
    // Starting at `from` makes the first range obey the same rule as the later ones: none begins
    // before the end of the one before it.
    size_t end = from;
    for (const Found& f : scan_all(text, from)) {
      ASSERT_GE(f.start, end) << round;
      ASSERT_GT(f.length, 0u) << round;
      ASSERT_LE(f.start + f.length, text.size()) << round;
      end = f.start + f.length;
    }
  }
}

// Unicode's list of fully-qualified emoji, one per line: each line is found
// whole, and nothing else is found.
TEST(EmojiScan, EveryFullyQualifiedSequenceOfUnicode) {
  std::ifstream list("/usr/share/unicode/emoji/emoji-test.txt");
  ASSERT_TRUE(list) << "emoji-test.txt (package unicode-data) is missing";
  ScratchDir dir;
  std::string text;
  std::vector<Found> expected;
  std::string line;
  while (std::getline(list, line)) {
    size_t semi = line.find(';');
    if (line.empty() || line[0] == '#' || semi == std::string::npos) continue;
    // The status must follow the semicolon directly, which leaves out lines marked as unqualified,
    // minimally qualified or component.
    if (line.find("; fully-qualified", semi) != semi) continue;
    std::istringstream hex(line.substr(0, semi));
    std::string seq;
    unsigned cp;
    while (hex >> std::hex >> cp) seq += utf8({cp});
    // Recorded before the sequence is appended, so the text's current size is where it will start.
    expected.push_back({text.size(), seq.size()});
    // The line break keeps neighbours apart; without it a tone or a regional indicator could merge
    // with the sequence before it.
    text += seq + "\n";
  }
  // Guards against a parser that skips lines, as an empty list would otherwise match an empty
  // result. The number belongs to the installed edition of the list and has to change along with
  // it.
  ASSERT_EQ(expected.size(), 3655u);
  write_file(dir / "all.txt", text);
  RunResult r = run_command(lmtool_emoji() + " scan " + shell_quote(dir / "all.txt"));
  ASSERT_EQ(r.exit_code, 0);
  std::ostringstream want;
  for (const Found& f : expected) want << f.start << ' ' << f.length << '\n';
  EXPECT_EQ(r.out, want.str());
}

TEST(EmojiScan, CommandFromAndUsage) {
  ScratchDir dir;
  write_file(dir / "t.txt", utf8({0x1F600, ' ', 0x1F601}));
  // From byte 1 the rest of the first emoji is stepped over; the second starts after 4 bytes and a
  // space, at 5.
  EXPECT_EQ(run_command(lmtool_emoji() + " scan " + shell_quote(dir / "t.txt") + " 1").out, "5 4\n");
  EXPECT_EQ(run_command(lmtool_emoji() + " scan " + shell_quote(dir / "t.txt") + " 99").out, "");
  // Wrong usage exits with 2, and it is noticed before any file is opened: "x" does not exist
  // here, yet the result is not the 1 that a missing input file gives below.
  for (const char* bad : {" scan", " scan a b c", " scan x -1", " scan x 1y", " nonsense",
                          " render x", " render x 0z y", " render x 32 y --frags z", " flags",
                          " backend extra"}) {
    EXPECT_EQ(run_command(lmtool_emoji() + bad + " 2>/dev/null").exit_code, 2) << bad;
  }
  EXPECT_EQ(run_command(lmtool_emoji() + " scan " + shell_quote(dir / "missing") + " 2>/dev/null")
                .exit_code,
            1);
}

}  // namespace
