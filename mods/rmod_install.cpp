// Package install. Extracted files are flushed to disk before the publish;
// the publish is a rename that refuses an existing version, and the folders
// are synced after it, so "packages" only ever holds whole versions. A
// killed install can leave a ".staging-" folder beside "packages", which
// the scan never looks at; the installer holds a lock on its staging folder
// while it works, so the next opening of the catalog knows an abandoned one
// and removes it.
#include "mods/rmod_install.h"
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include "mods/rmod_files.h"
#include "mods/rmod_manifest.h"
#include "mods/rmod_scan.h"
#include "mods/rmod_validate.h"
#include "mods/rmod_zip.h"
#include "platform/atomic_file.h"

namespace RecompMod {
namespace fs = std::filesystem;

namespace {

bool fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

void clean_up(const fs::path& root, const fs::path& staging) {
    if (is_link(staging) || !inside(root, staging)) return;
    std::error_code ec;
    fs::remove_all(staging, ec);
}

// A lock held on a folder or file while a store works in it; a process that
// dies releases it with its descriptors.
struct WorkLock {
    int fd = -1;
    explicit WorkLock(const fs::path& path) {
        fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0 && flock(fd, LOCK_EX) != 0) {
            close(fd);
            fd = -1;
        }
    }
    ~WorkLock() {
        if (fd >= 0) close(fd);
    }
};

bool read_archive(const fs::path& path, std::vector<uint8_t>& bytes, std::string& error) {
    FILE* f = open_regular_file(path);
    if (!f) return fail(error, "cannot open " + path.string());
    off_t size = -1;
    if (fseeko(f, 0, SEEK_END) == 0) size = ftello(f);
    if (size < 0 || uint64_t(size) > kMaxArchiveBytes || fseeko(f, 0, SEEK_SET) != 0) {
        fclose(f);
        return fail(error, "archive is too large");
    }
    bytes.resize(size_t(size));
    const bool ok = fread(bytes.data(), 1, bytes.size(), f) == bytes.size() && !ferror(f);
    fclose(f);
    return ok || fail(error, "cannot read " + path.string());
}

// Every folder of the published tree, deepest first, then its parent.
void sync_tree(const fs::path& top) {
    std::error_code ec;
    std::vector<fs::path> folders{top};
    for (fs::recursive_directory_iterator it(top, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec) && !it->is_symlink(ec)) folders.push_back(it->path());
    for (auto f = folders.rbegin(); f != folders.rend(); ++f) recomp_sync_folder(f->c_str());
    recomp_sync_folder(top.parent_path().c_str());
}

}  // namespace

bool install_archive(Runtime& runtime, const fs::path& archive, std::string& id_out, std::string& version_out,
                     std::string& error) {
    const fs::path& root = runtime.root;
    if (archive.extension() != ".rmod") return fail(error, "Recomp mod archives must use the .rmod extension");
    std::vector<uint8_t> bytes;
    if (!read_archive(archive, bytes, error)) return false;
    std::vector<recomp::mods::ZipEntry> entries;
    if (!recomp::mods::parse_zip_impl(bytes, entries, &error)) return false;
    bool has_manifest = false;
    for (const auto& e : entries) has_manifest = has_manifest || (e.name == "manifest.toml" && !e.directory);
    if (!has_manifest) return fail(error, "archive has no root manifest.toml");

    const uint64_t now = uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                      std::chrono::system_clock::now().time_since_epoch())
                                      .count());
    const fs::path staging = root / (".staging-" + std::to_string(now));
    std::error_code ec;
    if (!inside(root, staging) || !fs::create_directory(staging, ec) || ec)
        return fail(error, "cannot create a private staging directory");
    const WorkLock lock(staging);

    Package package;
    try {
        if (!recomp::mods::extract_zip_impl(bytes, entries, staging, &error) ||
            !read_manifest(staging / "manifest.toml", package, &error)) {
            clean_up(root, staging);
            return false;
        }
    } catch (...) {
        clean_up(root, staging);
        throw;
    }
    const fs::path packages = root / "packages";
    const fs::path target = packages / package.id / package.version;
    if (is_link(packages) || is_link(packages / package.id) || !inside(packages, target)) {
        clean_up(root, staging);
        return fail(error, "package destination escapes the catalog");
    }
    const std::string installed = package.id + " " + package.version + " is already installed";
    if (fs::exists(fs::symlink_status(target, ec))) {
        clean_up(root, staging);
        return fail(error, installed);
    }
    fs::create_directories(packages / package.id, ec);
    if (ec) {
        clean_up(root, staging);
        return fail(error, "cannot publish installed package: " + ec.message());
    }
    if (!recomp_rename_noreplace(staging.c_str(), target.c_str())) {
        const int code = errno;
        clean_up(root, staging);
        // A version that appeared since the test above is never replaced.
        if (code == EEXIST || code == ENOTEMPTY) return fail(error, installed);
        return fail(error, "cannot publish installed package: " + std::string(strerror(code)));
    }
    sync_tree(target);
    id_out = package.id;
    version_out = package.version;
    return true;
}

}  // namespace RecompMod

int internal_mod_install_archive(const char* path) {
    RecompMod::Runtime& runtime = RecompMod::state();
    if (!runtime.initialized || !path) return 0;
    const std::filesystem::path archive = RecompMod::utf8_path(path);
    std::string id, version;
    if (!RecompMod::install_archive(runtime, archive, id, version, runtime.last_error)) return 0;
    if (!RecompMod::scan(runtime, runtime.last_error)) return 0;
    runtime.selections[id].version = version;
    RecompMod::store_validation(runtime, RecompMod::validate(runtime));
    runtime.last_error.clear();
    return 1;
}

int rmod_install(RecompMod::Runtime* handle, const char* path) {
    return RecompMod::run_guarded(handle, [&](RecompMod::Runtime&) { return internal_mod_install_archive(path); });
}
