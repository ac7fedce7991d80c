// ".rmod" archives: the ZIP central-directory reader, the member-name rule,
// the DEFLATE decoder and extraction. Classic 32-bit records only (no ZIP64).
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace recomp::mods {

struct ZipEntry {
    std::string name;  // as stored, backslashes as "/"; a folder keeps its final "/"
    uint16_t method;   // 0 stored, 8 deflate
    uint32_t crc32;
    uint32_t compressed_size;
    uint32_t uncompressed_size;
    uint32_t local_header_offset;
    bool directory;
};

inline constexpr uint32_t kZipMaxEntries = 4096;
inline constexpr uint64_t kZipMaxExpanded = 0x10000000;

// Appends the accepted records of the whole archive in memory; false with
// the first refusal's message in *error.
bool parse_zip(const std::vector<uint8_t>& archive, std::vector<ZipEntry>& entries, std::string* error);
bool parse_zip_impl(const std::vector<uint8_t>& archive, std::vector<ZipEntry>& entries, std::string* error);

// Whether a member name ("/" separated UTF-8 bytes) is a safe relative path.
bool safe_archive_name(const std::string& name);

// Writes the entries below destination, every file checked against its
// CRC-32 and flushed to disk first. What was written before a failure stays.
bool extract_zip(const std::vector<uint8_t>& archive, const std::vector<ZipEntry>& entries,
                 const std::filesystem::path& destination, std::string* error);
bool extract_zip_impl(const std::vector<uint8_t>& archive, const std::vector<ZipEntry>& entries,
                      const std::filesystem::path& destination, std::string* error);

}  // namespace recomp::mods
