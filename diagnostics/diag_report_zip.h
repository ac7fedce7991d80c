// A stored (uncompressed) ZIP archive written member by member.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

namespace recomp::diagnostics {

// Bit-by-bit CRC-32 of ZIP (reflected 0xEDB88320).
uint32_t report_crc32(const void* data, size_t size);

class Zip {
public:
    // Takes over an open stream; finish() closes it.
    explicit Zip(std::FILE* stream) : stream_(stream) {}
    ~Zip();
    Zip(const Zip&) = delete;
    Zip& operator=(const Zip&) = delete;

    void put(std::string_view name, const std::vector<uint8_t>& bytes);
    void finish();

private:
    std::FILE* stream_;
    std::vector<uint8_t> central_directory_;
    uint32_t offset_ = 0;
    uint32_t entries_ = 0;
};

}  // namespace recomp::diagnostics
