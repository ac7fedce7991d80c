/*
 * Loads a built ROM, its symbol listing and a piece cut from it, and checks the size, the two
 * start vectors and the copied range; a missing file reads as empty and fails the size checks.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

static std::vector<uint8_t> slurp(const char* path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

static uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}

// An absent name gives 0xFFFFFFFF, which cannot pass for the expected 0x400008.
static uint32_t symbol(const char* name) {
    std::ifstream f(TINY_SYM);
    std::string line;
    while (std::getline(f, line)) {
        std::istringstream s(line);
        std::string addr, type, sym;
        if (s >> addr >> type >> sym && sym == name) return uint32_t(std::stoul(addr, nullptr, 16));
    }
    return 0xFFFFFFFF;
}

TEST(RomPipeline, AssembledRomIsPaddedAndStartsWithItsVectors) {
    auto rom = slurp(TINY_ROM);
    ASSERT_EQ(rom.size(), 524288u);
    EXPECT_EQ(be32(rom, 0), 0x1000u);
    EXPECT_EQ(be32(rom, 4), symbol("reset"));
    // With the ROM based at 0x400000 this is file offset 8, just after the vectors, where the
    // opcode is checked.
    EXPECT_EQ(symbol("reset"), 0x400008u);
    EXPECT_EQ(rom[8], 0x46);  // move.w #imm,sr
    EXPECT_EQ(rom[9], 0xFC);
}

TEST(RomPipeline, ImageRangeCopiesExactlyTheBytesAsked) {
    auto rom = slurp(TINY_ROM);
    auto head = slurp(TINY_HEAD);
    ASSERT_EQ(head.size(), 8u);
    EXPECT_TRUE(std::equal(head.begin(), head.end(), rom.begin() + 4));
}
