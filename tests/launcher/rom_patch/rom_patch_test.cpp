// IPS, IPS32 and BPS patches.
#include "launcher/model/recompui_hash.h"
#include "launcher/model/rom_patch.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

struct Applied {
  int ok;
  Bytes image;
};

Applied patched(const Bytes& source, const Bytes& patch, size_t limit = kRomPatchOutputLimit) {
  uint8_t* out = reinterpret_cast<uint8_t*>(1);
  size_t size = 12345;
  int ok = rom_patch_apply_limited(source.empty() ? nullptr : source.data(), source.size(),
                                   patch.data(), patch.size(), &out, &size, limit);
  if (!ok) {
    EXPECT_EQ(out, reinterpret_cast<uint8_t*>(1));  // outputs untouched
    EXPECT_EQ(size, 12345u);
    return {0, {}};
  }
  Applied a{1, Bytes(out, out + size)};
  free(out);
  return a;
}

void be(Bytes& b, uint64_t v, int n) {
  for (int i = n - 1; i >= 0; i--) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

Bytes ips_record(uint64_t offset, const std::string& data, bool wide = false) {
  Bytes b;
  be(b, offset, wide ? 4 : 3);
  be(b, data.size(), 2);
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes r;
  for (const Bytes& p : parts) r.insert(r.end(), p.begin(), p.end());
  return r;
}

TEST(RomPatch, DetectsTheFormatByMagic) {
  struct Case {
    std::string patch;
    int format;
  } cases[] = {
      {"PATCHEOF", ROM_PATCH_IPS}, {"PATCH", ROM_PATCH_IPS},  {"IPS32EEOF", ROM_PATCH_IPS32},
      {"BPS1", ROM_PATCH_BPS},     {"BPS1xyz", ROM_PATCH_BPS}, {"PATC", ROM_PATCH_NONE},
      {"BPS", ROM_PATCH_NONE},     {"IPS3", ROM_PATCH_NONE},  {"patch...", ROM_PATCH_NONE},
      {"", ROM_PATCH_NONE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ips_detect_format(reinterpret_cast<const uint8_t*>(c.patch.data()), c.patch.size()),
              c.format)
        << c.patch;
  }
  EXPECT_EQ(ips_detect_format(nullptr, 10), ROM_PATCH_NONE);
}

TEST(RomPatch, RefusesMissingArguments) {
  Bytes patch = bytes("PATCHEOF"), source = bytes("abc");
  uint8_t* out = nullptr;
  size_t size = 0;
  EXPECT_EQ(ips_apply(nullptr, 3, patch.data(), patch.size(), &out, &size), 0);
  EXPECT_EQ(ips_apply(source.data(), 3, nullptr, 8, &out, &size), 0);
  EXPECT_EQ(ips_apply(source.data(), 3, patch.data(), patch.size(), nullptr, &size), 0);
  EXPECT_EQ(bps_apply(source.data(), 3, patch.data(), patch.size(), &out, nullptr), 0);
  EXPECT_EQ(out, nullptr);
  // The dedicated entries refuse the other format's magic.
  EXPECT_EQ(bps_apply(source.data(), 3, patch.data(), patch.size(), &out, &size), 0);
  Bytes b = bytes("BPS1 and then some bytes");
  EXPECT_EQ(ips_apply(source.data(), 3, b.data(), b.size(), &out, &size), 0);
  ASSERT_EQ(ips_apply(source.data(), 3, patch.data(), patch.size(), &out, &size), 1);
  EXPECT_EQ(Bytes(out, out + size), source);
  free(out);
}

// The output limit: a record ending past it fails before anything grows,
// one ending at it applies.
TEST(RomPatch, OutputLimit) {
  const size_t limit = 64 * 1024;
  Bytes at_limit = cat({bytes("PATCH"), ips_record(limit - 2, "xy"), bytes("EOF")});
  Bytes past = cat({bytes("PATCH"), ips_record(limit - 1, "xy"), bytes("EOF")});
  Applied a = patched({}, at_limit, limit);
  ASSERT_EQ(a.ok, 1);
  EXPECT_EQ(a.image.size(), limit);
  EXPECT_EQ(a.image[limit - 1], 'y');
  EXPECT_EQ(a.image[0], 0);
  EXPECT_EQ(patched({}, past, limit).ok, 0);
  Bytes source(limit + 1, 7);
  EXPECT_EQ(patched(source, bytes("PATCHEOF"), limit).ok, 0);
  EXPECT_EQ(patched(Bytes(limit, 7), bytes("PATCHEOF"), limit).ok, 1);
}

// Records are applied in order over the growing image; later ones win.
TEST(RomPatch, IpsOverlappingRecordsAndRuns) {
  Bytes run;
  be(run, 2, 3);
  be(run, 0, 2);
  be(run, 3, 2);
  run.push_back('-');
  Bytes patch = cat({bytes("PATCH"), ips_record(0, "abcdef"), run, ips_record(8, "Z"), bytes("EOF")});
  Applied a = patched(bytes("0123"), patch);
  ASSERT_EQ(a.ok, 1);
  EXPECT_EQ(a.image, bytes(std::string("ab---f\0\0Z", 9)));
}

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Child {
  int exit_code;
  std::string out;
  long max_rss_kib;
};

// Runs lmtool with the arguments, its standard output captured, and reports
// the child's peak resident size.
Child run_lmtool(const std::vector<std::string>& args) {
  int fds[2];
  if (pipe(fds) != 0) return {-1, "", 0};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(LMTOOL));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(LMTOOL, argv.data());
    _exit(127);
  }
  close(fds[1]);
  std::string out;
  char buf[512];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, usage.ru_maxrss};
}

// Patches built by a script from the published formats, each with the
// target it must produce or none when it must be refused.
TEST(RomPatch, ScriptBuiltPatchesThroughTheTool) {
  std::string pattern = (std::filesystem::temp_directory_path() / "rom-patch-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string dir = pattern;
  ASSERT_EQ(system(("python3 " ROM_PATCH_TEST_DIR "/make_patches.py " + dir).c_str()), 0);
  std::ifstream list(dir + "/cases.txt");
  std::string name;
  int count = 0;
  while (std::getline(list, name)) {
    count++;
    const std::string base = dir + "/" + name;
    const bool has_source = std::filesystem::exists(base + ".src");
    const bool must_apply = std::filesystem::exists(base + ".want");
    const std::string patch = slurp(base + ".patch");
    const int format =
        ips_detect_format(reinterpret_cast<const uint8_t*>(patch.data()), patch.size());
    Child c = run_lmtool({"patch", has_source ? base + ".src" : "-", base + ".patch", base + ".out"});
    if (must_apply) {
      const std::string want = slurp(base + ".want");
      EXPECT_EQ(c.exit_code, 0) << name;
      EXPECT_EQ(c.out, "{\"ok\":true,\"format\":" + std::to_string(format) +
                           ",\"size\":" + std::to_string(want.size()) + "}\n")
          << name;
      EXPECT_TRUE(slurp(base + ".out") == want) << name;
    } else {
      EXPECT_EQ(c.exit_code, 1) << name;
      EXPECT_EQ(c.out, "{\"ok\":false,\"format\":" + std::to_string(format) + "}\n") << name;
      EXPECT_FALSE(std::filesystem::exists(base + ".out")) << name;
    }
    // Refusing a huge output allocates nothing of its size.
    if (name.find("past_limit") != std::string::npos || name.find("wrapping") != std::string::npos) {
      EXPECT_LT(c.max_rss_kib, 100 * 1024) << name;
    }
  }
  EXPECT_GT(count, 30);  // the script wrote its table
  EXPECT_EQ(run_lmtool({"patch", "-", dir + "/missing.patch", dir + "/o"}).exit_code, 1);
  EXPECT_EQ(run_lmtool({"patch", "-", "x"}).exit_code, 2);
  std::filesystem::remove_all(dir);
}

}  // namespace
