// CRC-32, SHA-256 and SHA-1 of the launcher library.
#include "launcher/model/recompui_hash.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// Checks the hash functions against fixed digests, checks which bytes the hex writer touches, and
// compares the command-line tool with system programs. hex() turns raw digests into the lowercase
// text the comparisons use, and run() returns what a shell command printed. The tool test needs
// python3, sha256sum and sha1sum, and keeps its input files in a temp folder named after the
// process id.
std::string hex(const uint8_t* p, size_t n) {
  std::string s;
  char b[3];
  for (size_t i = 0; i < n; i++) {
    snprintf(b, sizeof b, "%02x", p[i]);
    s += b;
  }
  return s;
}

std::string sha256_of(const std::string& m) {
  uint8_t d[32];
  recompui_sha256_compute(m.data(), m.size(), d);
  return hex(d, 32);
}

std::string sha1_of(const std::string& m) {
  uint8_t d[20];
  recompui_sha1_compute(m.data(), m.size(), d);
  return hex(d, 20);
}

TEST(LauncherHash, PublishedVectors) {
  // At 56 bytes the padding byte and the 8-byte length no longer fit in the first 64-byte block
  // (56 + 9 = 65), so a second block is needed.
  const std::string two_blocks = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
  const std::string million(1000000, 'a');
  struct Case {
    const std::string* message;
    const char* sha256;
    const char* sha1;
  };
  const std::string empty, abc = "abc";
  const Case cases[] = {
      {&empty, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
       "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {&abc, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
       "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {&two_blocks, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {&million, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0",
       "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sha256_of(*c.message), c.sha256) << c.message->size();
    EXPECT_EQ(sha1_of(*c.message), c.sha1) << c.message->size();
  }
  EXPECT_EQ(recompui_crc32_compute("123456789", 9), 0xCBF43926u);
  // A null pointer is accepted with length 0 and gives the same result as an empty message.
  EXPECT_EQ(recompui_crc32_compute(nullptr, 0), 0u);
  uint8_t d[32];
  recompui_sha256_compute(nullptr, 0, d);
  EXPECT_EQ(hex(d, 32), cases[0].sha256);
}

TEST(LauncherHash, Sha1HexWritesExactly41Bytes) {
  uint8_t digest[20];
  // The first byte is 0x0F and the last is 262 cut to 0x06, so a writer that drops leading zeros
  // is caught at both ends.
  for (int i = 0; i < 20; i++) digest[i] = static_cast<uint8_t>(i * 13 + 0x0F);
  char out[45];
  memset(out, '#', sizeof out);
  // Written at offset 2, the 40 digits fill out[2] to out[41] and the terminator out[42]; the '#'
  // on either side must survive.
  recompui_sha1_hex(digest, out + 2);
  EXPECT_EQ(out[0], '#');
  EXPECT_EQ(out[1], '#');
  EXPECT_EQ(std::string(out + 2), hex(digest, 20));
  EXPECT_EQ(out[42], '\0');
  EXPECT_EQ(out[43], '#');
}

std::string run(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return out;
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  // This is the shell's exit status, so a command line whose last command fails also fails the
  // test.
  EXPECT_EQ(pclose(p), 0) << command;
  return out;
}

// lmtool hash against sha256sum, sha1sum and zlib's CRC-32, across the tail
// boundaries of the block functions and random lengths.
TEST(LauncherHash, CommandMatchesSystemTools) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("launcher-hash-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  // 55 is the longest message whose padding fits in one block and 119 the longest for two; 56 and
  // 120 each need one block more.
  std::vector<size_t> lengths = {0, 1, 55, 56, 63, 64, 65, 119, 120, 127, 128, 129, (1u << 20) + 3};
  std::mt19937 rng(99);
  for (int i = 0; i < 40; i++) lengths.push_back(rng() % 5000);
  std::string files;
  for (size_t n : lengths) {
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    // Files are named by length, so a repeated length overwrites the earlier file and is listed
    // twice. Both commands run after the writing ends and see the same bytes.
    std::string path = (dir / ("f" + std::to_string(n))).string();
    std::ofstream(path, std::ios::binary) << bytes;
    files += " " + path;
  }
  // One line per file from the oracles, in the tool's format.
  std::string want = run(
      "python3 -c 'import sys,zlib,subprocess\n"
      "def tool(t, f): return subprocess.run([t, f], capture_output=True, text=True).stdout.split()[0]\n"
      "for f in sys.argv[1:]:\n"
      "    print(\"%08X %s %s\" % (zlib.crc32(open(f,\"rb\").read()), tool(\"sha256sum\", f), "
      "tool(\"sha1sum\", f)))'" + files);
  // LMTOOL must expand to a string literal, since it is joined to its neighbours at compile time.
  std::string got = run("for f in" + files + "; do " LMTOOL " hash \"$f\"; done");
  EXPECT_EQ(got, want);
  // Equal outputs could both be short; the line count shows that each listed file was answered.
  EXPECT_EQ(std::count(got.begin(), got.end(), '\n'), static_cast<long>(lengths.size()));
  // A folder or a missing file ends with the system's text and status 1
  // (before, a folder aborted the tool).
  for (const auto& [path, text] : {std::pair<std::string, std::string>{dir.string(), "Is a directory"},
                                   {(dir / "missing").string(), "No such file or directory"}}) {
    // The closing echo lets the shell exit with 0, as run() expects, while the tool's own status
    // becomes part of the compared text.
    std::string out = run("" LMTOOL " hash \"" + path + "\" 2>&1; echo \"status $?\"");
    EXPECT_EQ(out, "lmtool: cannot read " + path + ": " + text + "\nstatus 1\n");
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
