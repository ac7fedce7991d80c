/*
 * Writes a ZIP archive straight to a stream. Each put() writes a local header and the bytes at
 * once, and keeps the matching central directory record in memory. finish() then writes those
 * records and the end record and closes the stream, so it must come once, after the last put().
 * offset_ and entries_ tie the two halves together: they advance only after a member is written,
 * so they describe what the stream already holds.
 */
#include "diagnostics/diag_report_zip.h"

#include <stdexcept>

namespace recomp::diagnostics {
namespace {

// 128 MiB, the same bound that session_files::read_limit puts on files read for a report.
constexpr uint64_t member_limit = 134217728;
constexpr uint16_t utf8_name_flag = 0x0800;

// Low byte first, whatever the host's byte order; bits above 16 are dropped. 0x0800 becomes 00 08.
void le16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void le32(std::vector<uint8_t>& out, uint32_t v) {
    le16(out, v & 0xFFFF);
    le16(out, v >> 16);
}

// Names beyond ASCII are marked as UTF-8, so unzip tools read them right;
// ASCII names keep the flags at 0.
uint16_t name_flags(std::string_view name) {
    // The bytes are read as unsigned because a signed char would be negative from 0x80 up and
    // never pass the test.
    for (unsigned char c : name)
        if (c >= 0x80) return utf8_name_flag;
    return 0;
}

}  // namespace

uint32_t report_crc32(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= p[i];
        // 0 - (crc & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is
        // applied without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Closes the stream when finish() was never reached, for instance after put() threw. finish() sets
// stream_ to null, which prevents a second close.
Zip::~Zip() {
    if (stream_ != nullptr) std::fclose(stream_);
}

void Zip::put(std::string_view name, const std::vector<uint8_t>& bytes) {
    // Checked before anything is written, so a refused member leaves stream and directory
    // unchanged. Name length and entry count must fit 16-bit fields and offsets 32-bit ones; 30 is
    // the fixed size of a local header, and the sum is made in 64 bits so it cannot wrap.
    if (bytes.size() > member_limit || name.size() > 65535 || entries_ == 65535 ||
        uint64_t{offset_} + 30 + name.size() + bytes.size() > 0xFFFFFFFFull)
        throw std::runtime_error("diagnostic entry too large");
    const uint32_t crc = report_crc32(bytes.data(), bytes.size());
    const uint32_t size = static_cast<uint32_t>(bytes.size());
    const uint16_t flags = name_flags(name);

    std::vector<uint8_t> local;
    le32(local, 0x04034B50);
    le16(local, 20);
    le16(local, flags);
    le16(local, 0);  // stored
    le16(local, 0);  // time
    le16(local, 0);  // date
    le32(local, crc);
    le32(local, size);
    le32(local, size);
    le16(local, static_cast<uint32_t>(name.size()));
    le16(local, 0);
    local.insert(local.end(), name.begin(), name.end());
    std::fwrite(local.data(), 1, local.size(), stream_);
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), stream_);
    if (std::ferror(stream_)) throw std::runtime_error("diagnostic ZIP write failed");

    std::vector<uint8_t>& c = central_directory_;
    le32(c, 0x02014B50);
    le16(c, 20);  // made by: version 2.0, host system 0
    le16(c, 20);
    le16(c, flags);
    le16(c, 0);
    le16(c, 0);
    le16(c, 0);
    le32(c, crc);
    le32(c, size);
    le32(c, size);
    le16(c, static_cast<uint32_t>(name.size()));
    le16(c, 0);  // extra
    le16(c, 0);  // comment
    le16(c, 0);  // disk
    le16(c, 0);  // internal attributes
    le32(c, 0);  // external attributes
    // Still the start of this member's local header, as offset_ moves on only below. A first
    // member with a 10-byte name and 5 bytes of data has offset 0, and the next one 30 + 10 + 5 =
    // 45.
    le32(c, offset_);
    c.insert(c.end(), name.begin(), name.end());
    offset_ += static_cast<uint32_t>(30 + name.size() + bytes.size());
    ++entries_;
}

void Zip::finish() {
    std::vector<uint8_t> end;
    le32(end, 0x06054B50);
    le16(end, 0);
    le16(end, 0);
    le16(end, entries_);
    le16(end, entries_);
    le32(end, static_cast<uint32_t>(central_directory_.size()));
    // After the last member, offset_ is where the central directory starts.
    le32(end, offset_);
    le16(end, 0);
    std::fwrite(central_directory_.data(), 1, central_directory_.size(), stream_);
    std::fwrite(end.data(), 1, end.size(), stream_);
    // The error flag must be read before fclose() ends the stream's life. Closing flushes buffered
    // bytes, so its own result counts as well.
    const bool failed = std::ferror(stream_) != 0;
    const bool closed = std::fclose(stream_) == 0;
    stream_ = nullptr;
    if (failed || !closed) throw std::runtime_error("diagnostic ZIP finalization failed");
}

}  // namespace recomp::diagnostics
