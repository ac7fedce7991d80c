// File-system helpers of the mod catalog.
#include "mods/rmod_files.h"
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include "mods/rmod_sha256.h"

namespace RecompMod {

// Answers questions about paths, and opens, hashes or removes what they name. inside and
// open_regular_file follow links, while is_link and the sweep look at the entry itself.
// sha256_file reads through open_regular_file and so refuses whatever that refuses.
// sweep_abandoned depends on writers holding a flock on their staging folder or temporary file for
// as long as they work.
bool inside(const std::filesystem::path& root, const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::path r = std::filesystem::canonical(root, ec);
    if (ec) return false;
    // Unlike canonical, this accepts a path whose last parts do not exist yet.
    const std::filesystem::path p = std::filesystem::weakly_canonical(path, ec);
    if (ec) return false;
    const std::filesystem::path rel = p.lexically_relative(r);
    // For root "/m", "/m/a" gives "a" and is inside, "/m" gives "." and is not, and "/m2" gives
    // "../m2", so a shared text prefix does not count as containment.
    if (rel.empty() || rel == ".") return false;
    return *rel.begin() != "..";
}

FILE* open_regular_file(const std::filesystem::path& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    // The type is asked of the open descriptor, not of the path, so it describes the very file
    // that will be read even if the name is replaced meanwhile.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return nullptr;
    }
    // Regular files ignore O_NONBLOCK; clear it all the same.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* f = fdopen(fd, "rb");
    // On success the stream owns fd and fclose closes it; after a failed fdopen it is still ours
    // to close.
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
    // fread returns 0 both at the end and on an error, so only ferror tells them apart, and it
    // must be asked before fclose. hex_out is left untouched on failure.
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

namespace {

// Whether nobody holds the lock of path (a store that died left it).
bool abandoned(const std::filesystem::path& path) {
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    // An entry that cannot be opened counts as still in use, so the sweep leaves it.
    if (fd < 0) return false;
    // LOCK_NB makes a held lock fail at once instead of waiting for the writer. A lock gained here
    // is released again by the close.
    const bool free_lock = flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);
    return free_lock;
}

// The prefix is 9 characters long and at least one digit must follow: ".staging-12" passes,
// ".staging-" and ".staging-1a" do not.
bool staging_name(const std::string& name) {
    if (name.rfind(".staging-", 0) != 0 || name.size() == 9) return false;
    for (size_t i = 9; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

}  // namespace

// What killed installs and commits leave in the mods root: staging folders
// and "state.toml.tmp", each locked by its writer while it works.
void sweep_abandoned(const std::filesystem::path& root) {
    std::error_code ec;
    std::vector<std::filesystem::path> gone;
    for (std::filesystem::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        struct stat st;
        // lstat does not follow links, so a link named like a staging folder is neither a folder
        // nor a regular file here and stays.
        if (lstat(it->path().c_str(), &st) != 0) continue;
        const bool folder = S_ISDIR(st.st_mode) && staging_name(name);
        const bool state_temp = S_ISREG(st.st_mode) && name == "state.toml.tmp";
        if ((folder || state_temp) && abandoned(it->path())) gone.push_back(it->path());
    }
    // Removal waits until the walk is over, because deleting entries during it leaves open what
    // the iterator still reports.
    for (const std::filesystem::path& p : gone) std::filesystem::remove_all(p, ec);
}

}  // namespace RecompMod
