// mkmod: module images from the library, the command line and the CMake
// helper, checked field by field, by the OS-9 CRC residue and by objdump.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "player/devices/disc_image.h"
#include "player/devices/os9_module.h"
#include "tools/mkmod/mkmod_image.h"

namespace {

// Header fields are big-endian, so 4A FC reads as 0x4AFC on any host. Nothing checks the range: at
// + 1 must lie inside m, and be32 needs at + 3.
uint32_t be16(const std::vector<uint8_t>& m, uint32_t at) { return uint32_t(m[at]) << 8 | m[at + 1]; }
uint32_t be32(const std::vector<uint8_t>& m, uint32_t at) { return be16(m, at) << 16 | be16(m, at + 2); }

// A file that cannot be opened yields an empty vector, not an error, so the caller's size or
// equality check has to catch it.
std::vector<uint8_t> read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    // The stream-buffer iterator takes raw bytes without skipping white space; the empty braces
    // stand for its end-of-stream value.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

std::string read_text(const std::string& path) {
    std::ifstream f(path);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Runs a shell command; returns its exit code and its standard output.
int run(const std::string& command, std::string* out = nullptr) {
    // Standard error is dropped, so the text handed back is standard output alone and can be
    // compared exactly.
    FILE* p = popen((command + " 2>/dev/null").c_str(), "r");
    if (!p) return -1;
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    // pclose waits for the child, so it must come after the read loop: a child with more output
    // than the pipe holds would otherwise never finish.
    int status = pclose(p);
    if (out) *out = text;
    // A child killed by a signal has no exit code and gives -1, which no expected code in these
    // tests equals.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What every intact module satisfies, whoever made it.
void expect_valid_module(const std::vector<uint8_t>& m) {
    // A fatal check, because the reads below use fixed offsets up to byte 47 and would run past a
    // shorter image.
    ASSERT_GE(m.size(), kOs9MinModuleSize);
    EXPECT_EQ(be16(m, 0), 0x4AFCu);
    EXPECT_EQ(be32(m, 4), m.size());
    uint32_t x = 0;
    // The 48 header bytes are 24 words with the parity word among them. That word is the
    // complement of the XOR of the other 23, so XORing the whole header must give 0xFFFF.
    for (uint32_t i = 0; i < 48; i += 2) x ^= be16(m, i);
    EXPECT_EQ(x, 0xFFFFu) << "header parity";
    // The sum runs over the whole module including its stored CRC, which leaves a fixed residue
    // when no byte has changed.
    EXPECT_EQ(os9_module_crc24(m.data(), m.size()), kOs9CrcResidue);
    EXPECT_EQ(os9_module_header_parity_ok(m.data()), 1);
}

// Follows the name offset at byte 12 and reads until a character with bit 7 set, which marks the
// last one and is masked off. A name without that mark would run on to the end of the module, so
// this suits bit-7 names only.
std::string name_of(const std::vector<uint8_t>& m) {
    std::string s;
    for (uint32_t at = be32(m, 12); at < m.size(); at++) {
        s += char(m[at] & 0x7F);
        if (m[at] & 0x80) break;
    }
    return s;
}

// The baseline spec. Its six code bytes are three instructions, moveq #1,d0, addq.l #1,d0 and rts,
// so exec 2 and excpt 4 fall on the second and third. Three data bytes against mem 1 make the
// builder both enlarge and round the data area.
MkmodSpec program() {
    MkmodSpec s;
    s.name = "cdi_bumper";
    s.code = {0x70, 0x01, 0x52, 0x80, 0x4E, 0x75};
    s.data = {1, 2, 3};
    s.exec = 2;
    s.excpt = 4;
    s.edition = 7;
    s.revision = 2;
    s.mem = 1;
    s.stack = 0x800;
    return s;
}

TEST(Mkmod, ProgramModuleHasEveryHeaderField) {
    std::vector<uint8_t> m;
    std::string error;
    ASSERT_TRUE(mkmod_build(program(), &m, &error)) << error;
    expect_valid_module(m);
    EXPECT_EQ(be16(m, 2), 1u);           // system revision
    EXPECT_EQ(be16(m, 16), 0x0555u);     // access
    EXPECT_EQ(m[18], kOs9TypeProgram);
    EXPECT_EQ(m[19], 1);                 // object code
    EXPECT_EQ(m[20], 0x80);              // re-entrant
    EXPECT_EQ(m[21], 2);
    EXPECT_EQ(be16(m, 22), 7u);
    EXPECT_EQ(mkmod_code_offset(kOs9TypeProgram), 0x48u);
    EXPECT_EQ(std::vector<uint8_t>(m.begin() + 0x48, m.begin() + 0x4E), program().code);
    // Offsets in the spec count from the start of the code, those in the header from the start of
    // the module: 0x48 + 2 = 0x4A, and 0x48 + 4 = 0x4C for the trap handler.
    EXPECT_EQ(be32(m, 0x30), 0x4Au) << "entry";
    EXPECT_EQ(be32(m, 0x34), 0x4Cu) << "trap handler";
    // The spec asks for 1 byte, but 3 bytes of data must fit, and 3 rounded up to even is 4.
    EXPECT_EQ(be32(m, 0x38), 4u) << "data area holds the initialised data, even";
    EXPECT_EQ(be32(m, 0x3C), 0x800u);
    // The field at 0x40 points to a block placed after the code, which ends at 0x4E: a long 0, a
    // long with the byte count 3, then the bytes themselves.
    const uint32_t idata = be32(m, 0x40);
    ASSERT_GT(idata, 0x4Du);
    EXPECT_EQ(idata % 2, 0u);
    EXPECT_EQ(be32(m, idata), 0u);
    EXPECT_EQ(be32(m, idata + 4), 3u);
    EXPECT_EQ(std::vector<uint8_t>(m.begin() + idata + 8, m.begin() + idata + 11), program().data);
    EXPECT_EQ(name_of(m), "cdi_bumper");
    // The name is 10 characters long, so index 10 is the byte just after it.
    EXPECT_EQ(m[be32(m, 12) + 10], 0) << "NUL after the name";

    // Without the bit-7 mark, name_of could not find the end, so the name is read as a C string
    // that stops at the NUL.
    MkmodSpec plain = program();
    plain.bit7_name = false;
    ASSERT_TRUE(mkmod_build(plain, &m, &error));
    expect_valid_module(m);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&m[be32(m, 12)])), "cdi_bumper");
}

TEST(Mkmod, DataModuleHasOnlyTheCommonHeader) {
    MkmodSpec s;
    s.name = "L0_s01_sub.o";
    s.type = kOs9TypeData;
    s.code = {9, 8, 7};
    std::vector<uint8_t> m;
    std::string error;
    ASSERT_TRUE(mkmod_build(s, &m, &error)) << error;
    expect_valid_module(m);
    // A data module's code starts at 48 where a program's starts at 72, as the 24 bytes of program
    // fields are left out.
    EXPECT_EQ(mkmod_code_offset(kOs9TypeData), 48u);
    EXPECT_EQ(m[48], 9);
    EXPECT_EQ(name_of(m), "L0_s01_sub.o");
}

TEST(Mkmod, RefusesWhatCannotBeAModule) {
    struct Case {
        const char* what;
        void (*edit)(MkmodSpec&);
    } cases[] = {
        {"empty name", [](MkmodSpec& s) { s.name.clear(); }},
        {"64-character name", [](MkmodSpec& s) { s.name.assign(64, 'a'); }},
        {"space in name", [](MkmodSpec& s) { s.name = "a b"; }},
        {"byte above ASCII", [](MkmodSpec& s) { s.name = "a\xE9"; }},
        {"odd entry", [](MkmodSpec& s) { s.exec = 1; }},
        {"entry past the code", [](MkmodSpec& s) { s.exec = 6; }},
        {"trap handler past the code", [](MkmodSpec& s) { s.excpt = 8; }},
        {"program without code", [](MkmodSpec& s) { s.code.clear(), s.exec = 0, s.excpt = 0; }},
        {"data module with an entry", [](MkmodSpec& s) { s.type = kOs9TypeData; }},
        {"data module with data", [](MkmodSpec& s) { s.type = kOs9TypeData, s.exec = s.excpt = s.stack = s.mem = 0; }},
    };
    // Edits start from a spec that is known to build, so the refusal comes from the edit. Offset 6
    // is even but equals the code size, one past the last byte. The last case zeroes exec, excpt,
    // stack and mem, which leaves the data bytes as the reason for refusal.
    for (const Case& c : cases) {
        MkmodSpec s = program();
        c.edit(s);
        std::vector<uint8_t> m;
        std::string error;
        EXPECT_FALSE(mkmod_build(s, &m, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

class MkmodTool : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the template has to be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/mkmod-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { run("rm -rf '" + dir + "'"); }
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::string path = dir + "/" + name;
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before the tool is started.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }
    std::string dir;
};

TEST_F(MkmodTool, CommandLineWritesWhatTheLibraryBuilds) {
    const MkmodSpec s = program();
    std::string code = write("code.bin", s.code), data = write("data.bin", s.data), out = dir + "/out.mod";
    // The options repeat program() with decimal, 0x and $ numbers. The single quotes matter:
    // unquoted, the shell would expand $8 and pass just 00.
    ASSERT_EQ(run(std::string(MKMOD_EXE) + " --name cdi_bumper --code " + code + " --data " + data +
                  " --exec 2 --excpt 0x4 --edition 7 --revision 2 --mem 1 --stack '$800' -o " + out),
              0);
    std::vector<uint8_t> expected;
    std::string error;
    ASSERT_TRUE(mkmod_build(s, &expected, &error));
    EXPECT_EQ(read_file(out), expected);
}

TEST_F(MkmodTool, CommandLineErrorsAndQueries) {
    const std::string exe = MKMOD_EXE;
    std::string code = write("code.bin", {0x4E, 0x75});
    struct Case {
        std::string args;
        int code;
    } cases[] = {
        {"", 2},
        {"--name x --code " + code, 2},                                  // no output
        {"--name x --code " + code + " -o " + dir + "/a --bogus 1", 2},
        {"--name x --code " + code + " -o " + dir + "/a --type 256", 2},
        {"--name x --code " + code + " -o " + dir + "/a --exec -2", 2},
        {"--name x --code " + code + " -o " + dir + "/a --exec", 2},
        {"--name 'a b' --code " + code + " -o " + dir + "/a", 1},
        {"--name x --code " + dir + "/missing -o " + dir + "/a", 1},
        {"--name x --code " + code + " -o " + dir + "/no/such/dir/a", 1},
        {"--help", 0},
    };
    // Exit code 2 stands for a malformed command line, 1 for well-formed arguments that fail later
    // (a refused name, an unreadable input, an unwritable output), and 0 for help.
    for (const Case& c : cases) EXPECT_EQ(run(exe + " " + c.args), c.code) << c.args;
    std::string out;
    EXPECT_EQ(run(exe + " --print-code-offset 4", &out), 0);
    // Printed in decimal with a newline; type 1 gives 72, which is the 0x48 of the library test.
    EXPECT_EQ(out, "48\n");
    EXPECT_EQ(run(exe + " --print-code-offset 1", &out), 0);
    EXPECT_EQ(out, "72\n");
}

TEST(MkmodCmake, ModuleFromAssemblySourceHasItsCodeAtTheSymbolOffsets) {
    const std::vector<uint8_t> m = read_file(FIXTURE_MOD);
    expect_valid_module(m);
    EXPECT_EQ(name_of(m), "fixture_mod");
    EXPECT_EQ(be16(m, 22), 3u);
    EXPECT_EQ(be32(m, 0x30), 0x48u);
    EXPECT_EQ(be32(m, 0x38), 0x200u);
    EXPECT_EQ(be32(m, 0x3C), 0x400u);

    const std::string sym = read_text(FIXTURE_SYM);
    // The symbol addresses already include the 0x48 header bytes, so they equal offsets into the
    // module file. A small t marks a local symbol, a capital T a global one.
    EXPECT_NE(sym.find("00000048 t start"), std::string::npos) << sym;
    EXPECT_NE(sym.find("0000004c T second"), std::string::npos) << sym;

    std::string dis;
    // The stop address is exclusive: two 2-byte instructions at 0x48 and 0x4A, a 6-byte one at
    // 0x4C and the rts at 0x52 end exactly at 0x54.
    ASSERT_EQ(run(std::string(M68K_OBJDUMP) + " -D -b binary -m m68k:68000 --start-address=0x48 --stop-address=0x54 " +
                      FIXTURE_MOD, &dis),
              0);
    for (const char* insn : {"48:\t7001", "moveq #1,%d0", "addql #1,%d0", "4c:\t223c 1234 5678", "52:\t4e75", "rts"})
        EXPECT_NE(dis.find(insn), std::string::npos) << insn << "\n" << dis;
}

}  // namespace
