// File-system helpers of the mod catalog.
#include "mods/rmod_files.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <stdexcept>
#include <vector>
#include "mods/rmod_sha256.h"

namespace RecompMod {

bool valid_utf8(const std::string& text) {
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 0) return false;
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t length;
        uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            cp = c & 0x07;
        } else {
            return false;  // continuation byte, overlong two-byte lead, or past U+10FFFF
        }
        if (n - i < length) return false;
        for (size_t k = 1; k < length; ++k) {
            const unsigned char t = static_cast<unsigned char>(text[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            cp = cp << 6 | (t & 0x3F);
        }
        if ((length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000)) return false;  // overlong
        if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;
        i += length;
    }
    return true;
}

std::filesystem::path utf8_path(const std::string& text) {
    if (!valid_utf8(text)) throw std::runtime_error("path is not valid UTF-8");
    return std::filesystem::path(text);
}

bool inside(const std::filesystem::path& root, const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::path r = std::filesystem::canonical(root, ec);
    if (ec) return false;
    const std::filesystem::path p = std::filesystem::weakly_canonical(path, ec);
    if (ec) return false;
    const std::filesystem::path rel = p.lexically_relative(r);
    if (rel.empty() || rel == ".") return false;
    return *rel.begin() != "..";
}

FILE* open_regular_file(const std::filesystem::path& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return nullptr;
    }
    // Regular files ignore O_NONBLOCK; clear it all the same.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* f = fdopen(fd, "rb");
    if (!f) close(fd);
    return f;
}

bool sha256_file(const std::filesystem::path& path, std::string& hex_out, std::string* error) {
    FILE* f = open_regular_file(path);
    if (!f) {
        if (error) *error = "Cannot read original image or resource";
        return false;
    }
    std::vector<uint8_t> chunk(65536);
    RmodSha256 ctx;
    rmod_sha256_init(&ctx);
    size_t got;
    while ((got = fread(chunk.data(), 1, chunk.size(), f)) > 0) rmod_sha256_update(&ctx, chunk.data(), got);
    const bool failed = ferror(f) != 0;
    fclose(f);
    if (failed) {
        if (error) *error = "Original image or resource read failed";
        return false;
    }
    uint8_t digest[32];
    rmod_sha256_final(&ctx, digest);
    static const char digits[] = "0123456789abcdef";
    hex_out.clear();
    for (uint8_t b : digest) {
        hex_out.push_back(digits[b >> 4]);
        hex_out.push_back(digits[b & 15]);
    }
    return true;
}

}  // namespace RecompMod
