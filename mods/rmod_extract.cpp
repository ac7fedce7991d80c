// Extraction of a parsed archive. Each file is checked against its CRC-32
// in memory, then written, flushed to disk and closed with every result
// checked: a member cut short (a full disk, a file size limit) is reported,
// never left behind as if whole.
#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include "mods/rmod_crc32.h"
#include "mods/rmod_utf8.h"
#include "mods/rmod_inflate.h"
#include "mods/rmod_zip.h"

namespace recomp::mods {
namespace {

// Writes parsed entries as files and folders below a destination. extract_zip forwards to
// extract_zip_impl, which takes the entries in the order given, finds each payload through its
// local header, inflates it when needed and hands the checked bytes to write_file. The first
// failure ends the work with a message; files already written stay, so clearing the destination is
// left to the caller.
constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr uint64_t kLocalHeader = 30;

// Built byte by byte, so the little-endian fields are read correctly at odd offsets and on any
// host byte order.
uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t u32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

bool refuse(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Writes the whole buffer, then fsync and close; false on any failure.
bool write_file(const std::filesystem::path& path, const uint8_t* data, size_t size) {
    // An existing file is emptied first, so a later entry of the same name replaces the earlier
    // one. A link as the last path part makes the open fail.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return false;
    bool ok = true;
    for (size_t done = 0; ok && done < size;) {
        const ssize_t n = write(fd, data + done, size - done);
        if (n > 0) done += size_t(n);
        else if (n < 0 && errno == EINTR) continue;
        else ok = false;
    }
    // fsync and close run even when writing failed, so the descriptor is released on each path.
    ok = fsync(fd) == 0 && ok;
    return close(fd) == 0 && ok;
}

}  // namespace

bool extract_zip(const std::vector<uint8_t>& archive, const std::vector<ZipEntry>& entries,
                 const std::filesystem::path& destination, std::string* error) {
    return extract_zip_impl(archive, entries, destination, error);
}

bool extract_zip_impl(const std::vector<uint8_t>& archive, const std::vector<ZipEntry>& entries,
                      const std::filesystem::path& destination, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(destination, ec);
    if (ec) return refuse(error, "cannot create staging directory: " + ec.message());
    const uint64_t n = archive.size();
    const uint8_t* a = archive.data();
    // Reused for all entries: bytes may point into it, and that pointer holds only until the next
    // inflation.
    std::vector<uint8_t> inflated;
    for (const ZipEntry& e : entries) {
        const fs::path target = destination / RecompMod::utf8_path(e.name);
        if (e.directory) {
            fs::create_directories(target, ec);
            if (ec) return refuse(error, "cannot create archive directory: " + ec.message());
            continue;
        }
        const uint64_t l = e.local_header_offset;
        // The range test must come first, since || then keeps u32 from reading past the end of the
        // archive.
        if (l + kLocalHeader > n || u32(a + l) != kLocalSignature) return refuse(error, "ZIP local entry is invalid");
        // The name and extra lengths come from the local header itself, as its extra field may
        // differ from the central directory's. With l = 100, an 8-byte name and 4 extra bytes, the
        // payload starts at 100 + 30 + 8 + 4 = 142.
        const uint64_t d = l + kLocalHeader + u16(a + l + 26) + u16(a + l + 28);
        if (d + e.compressed_size > n) return refuse(error, "ZIP entry payload is invalid");
        const uint8_t* bytes = a + d;
        if (e.method == 8) {
            if (!inflate_deflate(a + d, e.compressed_size, e.uncompressed_size, inflated))
                return refuse(error, "cannot inflate ZIP entry: " + e.name);
            bytes = inflated.data();
        } else if (e.compressed_size != e.uncompressed_size) {
            // Stored bytes are used straight from the archive and read for uncompressed_size
            // bytes, while the range test above covered compressed_size; the two must be equal for
            // that read to stay in bounds.
            return refuse(error, "stored ZIP entry has inconsistent size");
        }
        if (rmod_crc32_compute(bytes, e.uncompressed_size) != e.crc32)
            return refuse(error, "ZIP entry checksum failed: " + e.name);
        // An archive need not list its folders as entries, so the parents are created for each
        // file.
        fs::create_directories(target.parent_path(), ec);
        if (ec) return refuse(error, "cannot create archive parent directory: " + ec.message());
        if (!write_file(target, bytes, e.uncompressed_size)) return refuse(error, "cannot extract archive entry: " + e.name);
    }
    return true;
}

}  // namespace recomp::mods
