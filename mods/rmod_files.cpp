// File-system helpers of the mod catalog.
#include "mods/rmod_files.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include "mods/rmod_sha256.h"

namespace RecompMod {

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

bool is_link(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec));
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
