// Both SHA-256 implementations (the player's and the mod runtime's) against
// the FIPS 180-4 vectors and python's hashlib; the player's file variant
// against sha256sum.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>
#include "mods/rmod_sha256.h"
#include "player/core/sha256.h"

namespace {

using ShaFn = void (*)(const void*, size_t, uint8_t*);

// One entry per implementation under test; name also becomes the test-name suffix, so it must be
// unique and hold only letters, digits or underscores.
struct Impl {
    const char* name;
    ShaFn fn;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Impl's namespace; without
// it a parameter is printed as raw bytes.
void PrintTo(const Impl& i, std::ostream* os) { *os << i.name; }

const Impl kImpls[] = {{"player", cdi_sha256}, {"modruntime", rmod_sha256_compute}};

std::string hex(const uint8_t* d, size_t n = 32) {
    std::string s;
    char b[3];
    for (size_t i = 0; i < n; ++i) {
        snprintf(b, sizeof b, "%02x", d[i]);
        s += b;
    }
    return s;
}

// Returns the command's standard output, or an empty string if the pipe can't be opened. The exit
// status is dropped, so callers notice a failed command only by its output.
std::string run(const std::string& cmd) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

// The message of length n used with the oracle; the same rule is in the python below.
std::vector<uint8_t> message(size_t n) {
    std::vector<uint8_t> m(n);
    // The cast keeps the low eight bits, as & 255 does in the script: n = 300, i = 299 gives
    // 41272, stored as 56.
    for (size_t i = 0; i < n; ++i) m[i] = uint8_t(i * 131 + n * 7 + 3);
    return m;
}

// Hashes all lengths in one Python process; element n of the result is the digest for length n.
// The result is empty if the script can't be written or prints nothing.
std::vector<std::string> oracle_digests(size_t max_len) {
    // Python's range excludes its end, hence the + 1: max_len 300 gives 301 digests, for 0 to 300.
    std::string script =
        "import hashlib\n"
        "for n in range(" + std::to_string(max_len + 1) + "):\n"
        "    m = bytes(((i * 131 + n * 7 + 3) & 255) for i in range(n))\n"
        "    print(hashlib.sha256(m).hexdigest())\n";
    // The process id keeps test processes running side by side from overwriting each other's
    // script.
    std::string path = testing::TempDir() + "sha_oracle_" + std::to_string(getpid()) + ".py";
    FILE* f = fopen(path.c_str(), "w");
    if (!f) return {};
    fputs(script.c_str(), f);
    fclose(f);
    std::string out = run(std::string(PYTHON3) + " " + path);
    remove(path.c_str());
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < out.size()) {
        size_t nl = out.find('\n', at);
        // A last line without a newline still counts; at then becomes size + 1, which ends the
        // loop.
        if (nl == std::string::npos) nl = out.size();
        lines.push_back(out.substr(at, nl - at));
        at = nl + 1;
    }
    return lines;
}

class Sha256Both : public testing::TestWithParam<Impl> {};

TEST_P(Sha256Both, FipsVectors) {
    struct Case {
        std::string msg;
        const char* digest;
    };
    // The 56-byte message needs a second block for padding: 56 + 1 marker byte + 8 length bytes is
    // 65, one more than a block holds.
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        uint8_t out[32];
        GetParam().fn(c.msg.data(), c.msg.size(), out);
        EXPECT_EQ(hex(out), c.digest) << "length " << c.msg.size();
    }
}

// Every length from 0 to 300 crosses the one- and two-padding-block cases
// (55, 56, 63, 64, 65, 119, 120 ...) several times.
TEST_P(Sha256Both, AgreesWithHashlibForLengths0To300) {
    auto expected = oracle_digests(300);
    // Has to be fatal, because the loop below indexes expected up to 300.
    ASSERT_EQ(expected.size(), 301u) << "python3 hashlib not available";
    for (size_t n = 0; n <= 300; ++n) {
        auto m = message(n);
        uint8_t out[32];
        GetParam().fn(m.data(), n, out);
        EXPECT_EQ(hex(out), expected[n]) << "length " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Impls, Sha256Both, testing::ValuesIn(kImpls),
                         [](const testing::TestParamInfo<Impl>& i) { return std::string(i.param.name); });

class Sha256File : public testing::Test {
protected:
    std::string dir;
    void SetUp() override {
        std::string t = testing::TempDir() + "sha256fileXXXXXX";
        // mkdtemp overwrites the X characters in place, so it needs the string's own writable
        // buffer; dir is set only once the directory exists.
        ASSERT_NE(mkdtemp(t.data()), nullptr);
        dir = t;
    }
    void TearDown() override { run("rm -rf '" + dir + "'"); }
    // Returns the path even if the file couldn't be opened; the caller's check on cdi_sha256_file
    // then fails.
    std::string write(const std::string& name, const std::vector<uint8_t>& data) {
        std::string p = dir + "/" + name;
        FILE* f = fopen(p.c_str(), "wb");
        if (f) {
            // An empty vector's data() may be null, so the write is skipped; fopen has already
            // created the zero-length file.
            if (!data.empty()) fwrite(data.data(), 1, data.size(), f);
            fclose(f);
        }
        return p;
    }
};

// Files at and around the 16,384-byte read chunk, checked with sha256sum.
TEST_F(Sha256File, MatchesSha256sumAroundChunkSizes) {
    for (size_t n : {0ul, 1ul, 16383ul, 16384ul, 16385ul, 32768ul, 50000ul}) {
        std::string p = write("f" + std::to_string(n), message(n));
        uint8_t out[32];
        ASSERT_EQ(cdi_sha256_file(p.c_str(), out), 1) << n;
        // sha256sum prints 64 hex digits before the file name. Empty output gives an empty string
        // here, which fails the comparison.
        std::string want = run("sha256sum '" + p + "'").substr(0, 64);
        EXPECT_EQ(hex(out), want) << "size " << n;
        uint8_t mem[32];
        auto m = message(n);
        cdi_sha256(m.data(), n, mem);
        EXPECT_EQ(hex(out), hex(mem)) << "size " << n;
    }
}

TEST_F(Sha256File, MissingFileOrDirectoryReturns0AndLeavesOut) {
    uint8_t out[32];
    // A known fill pattern lets the loop at the end detect a single byte written by a failing
    // call.
    memset(out, 0xAB, sizeof out);
    EXPECT_EQ(cdi_sha256_file((dir + "/missing.bin").c_str(), out), 0);
    EXPECT_EQ(cdi_sha256_file(dir.c_str(), out), 0);  // opens, but reading fails
    EXPECT_EQ(cdi_sha256_file(nullptr, out), 0);
    for (uint8_t b : out) EXPECT_EQ(b, 0xAB);
}

}  // namespace
