// Catalog commit, content identities and the "state.toml" writer. The new
// state reaches the disk under "state.toml.tmp" (opened without following
// links, locked while it is written) and replaces "state.toml" by one
// rename; the handle becomes committed only after that.
#include "mods/rmod_commit.h"
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <map>
#include "mods/rmod_catalog_lookup.h"
#include "mods/rmod_files.h"
#include "mods/rmod_sha256.h"
#include "mods/rmod_text.h"
#include "mods/rmod_validate.h"
#include "platform/atomic_file.h"

namespace RecompMod {
namespace fs = std::filesystem;

namespace {

// Turns the current selections into the committed mod set. mod_runtime_commit checks the image
// against the target, validates the choices, hashes the stream that build_stream and
// identity_content fill, then writes state_text's output and renames it into place. The order of
// the appends is part of the identity, so moving one changes the identity of unchanged mods. The
// committed fields are assigned after the last step that can refuse, so a refused commit leaves
// the earlier committed set as it was.
const char kContents[] = "Active mod contents are linked, unsupported, unreadable or exceed package limits";
constexpr uint64_t kMaxEntries = 4096;
constexpr int kMaxDepth = 16;
constexpr uint64_t kMaxBytes = 0x10000000;

bool fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

// Adds the file's hex digest rather than its bytes, so the stream stays small however large the
// file is.
bool append_digest(const fs::path& file, std::vector<uint8_t>& stream, std::string* error) {
    std::string hex, message;
    if (!sha256_file(file, hex, &message)) return fail(error, message);
    identity_text(stream, hex);
    return true;
}

}  // namespace

// A file adds "file" and its digest; a folder adds "directory", its file count, then a name and
// digest for each file. The path itself is not added, so equal contents in another place give the
// same identity. On failure the stream may already hold part of the entry, and the caller must
// drop it.
bool identity_content(const fs::path& path, std::vector<uint8_t>& stream, std::string* error) {
    if (path.empty() || is_link(path)) return fail(error, kContents);
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (!ec && fs::is_regular_file(st)) {
        identity_text(stream, "file");
        return append_digest(path, stream, error);
    }
    if (ec || !fs::is_directory(st)) return fail(error, kContents);
    const fs::path absolute = fs::absolute(path, ec).lexically_normal();
    // Normalizing first lets this catch spellings such as "/mods/..", which becomes "/", before a
    // walk over the whole file system begins.
    if (ec || absolute == absolute.root_path()) return fail(error, kContents);

    // Directory iteration has no fixed order; sorting by relative name makes the identity the same
    // on each run.
    std::map<std::string, fs::path> files;  // relative name, byte order
    uint64_t entries = 0, bytes = 0;
    fs::recursive_directory_iterator it(path, fs::directory_options::none, ec), end;
    if (ec) return fail(error, kContents);
    for (; it != end; it.increment(ec)) {
        const fs::directory_entry& e = *it;
        // Folders count towards the entry limit too. depth() is 0 for direct children, so a limit
        // of 16 still admits an entry 17 names below path.
        if (++entries > kMaxEntries || it.depth() > kMaxDepth || e.is_symlink(ec) || !inside(path, e.path()))
            return fail(error, kContents);
        // Folders are not recorded themselves, so an empty subfolder leaves the identity
        // unchanged.
        if (e.is_directory(ec)) continue;
        if (!e.is_regular_file(ec)) return fail(error, kContents);
        const uint64_t size = e.file_size(ec);
        // Comparing with what is left of the limit cannot wrap: bytes never exceeds kMaxBytes,
        // whereas bytes + size might overflow for a huge size.
        if (ec || size > kMaxBytes - bytes) return fail(error, kContents);
        bytes += size;
        files.try_emplace(e.path().lexically_relative(path).generic_string(), e.path());
    }
    // A failing increment turns the iterator into the end iterator, so the loop stops as if
    // finished; this test tells a broken walk from a complete one.
    if (ec) return fail(error, kContents);
    identity_text(stream, "directory");
    identity_text(stream, std::to_string(files.size()));
    for (const auto& [name, file] : files) {
        identity_text(stream, name);
        if (!append_digest(file, stream, error)) return false;
    }
    return true;
}

// All packages come before the first feature. The maps are walked in key order, so equal
// selections give equal text.
std::string state_text(const Runtime& runtime) {
    std::string out = "format_version = 1\n";
    for (const auto& [id, s] : runtime.selections)
        out += "\n[[package]]\nid = " + quote_toml(id) + "\nversion = " + quote_toml(s.version) + "\n";
    for (const auto& [id, s] : runtime.selections) {
        for (const auto& [fid, f] : s.features) {
            out += "\n[[feature]]\npackage_id = " + quote_toml(id) + "\nid = " + quote_toml(fid) +
                   "\nenabled = " + (f.enabled ? "true" : "false") + "\n";
            if (!f.values.empty()) {
                out += "\n[feature.values]\n";
                // Bare keys: the reader takes the key text as written.
                for (const auto& [option, value] : f.values) out += option + " = " + quote_toml(value) + "\n";
            }
            for (const auto& [rid, path] : f.resources) {
                // An empty path means no file is chosen, which build_stream also treats as
                // unselected, so no table is written for it.
                if (path.empty()) continue;
                out += "\n[[resource]]\npackage_id = " + quote_toml(id) + "\nfeature_id = " + quote_toml(fid) +
                       "\nid = " + quote_toml(rid) + "\npath = " + quote_toml(path) + "\n";
            }
        }
    }
    return out;
}

namespace {

// The activation identity's stream; false with the message of a content identity.
bool build_stream(Runtime& r, std::vector<uint8_t>& stream, std::string& error) {
    identity_text(stream, "vb-active-mods-v1");
    identity_text(stream, r.target_game_id);
    identity_text(stream, r.rom_sha256);
    for (const auto& [id, versions] : r.packages) {
        (void)versions;
        const Package* p = selected_package(r, id);
        if (!p) continue;
        bool any = false;
        // The call stands to the left of ||, so it runs for each feature even after one was found
        // enabled. Packages without an enabled feature add nothing to the identity.
        for (const Feature& f : p->features) any = feature_enabled(r, *p, f) || any;
        if (!any) continue;
        identity_text(stream, "package");
        identity_text(stream, p->id);
        identity_text(stream, p->version);
        // The whole package folder goes in, so changing a file that no enabled feature uses still
        // changes the identity.
        if (!identity_content(p->root, stream, &error)) return false;
        for (const Feature& f : p->features) {
            if (!feature_enabled(r, *p, f)) continue;
            const FeatureSelection& s = selection_entry(r, *p, f.id);
            identity_text(stream, "feature");
            identity_text(stream, f.id);
            for (const Option& o : p->options) {
                if (o.feature != f.id) continue;
                const auto v = s.values.find(o.id);
                identity_text(stream, "option");
                identity_text(stream, o.id);
                // An unset option is recorded with its default, so leaving it alone and choosing
                // the default value by hand give the same identity.
                identity_text(stream, v == s.values.end() ? o.default_ : v->second);
            }
            for (const Resource& res : p->resources) {
                if (res.feature != f.id) continue;
                identity_text(stream, "resource");
                identity_text(stream, res.id);
                const auto chosen = s.resources.find(res.id);
                if (chosen == s.resources.end() || chosen->second.empty()) {
                    identity_text(stream, "unselected");
                } else if (!identity_content(utf8_path(chosen->second), stream, &error)) {
                    return false;
                }
            }
        }
    }
    return true;
}

// write may take only part of the text, so the loop goes on from what was accepted. An interrupted
// call is repeated; a return of 0 counts as failure, which keeps the loop from spinning.
bool write_all(int fd, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n > 0) done += size_t(n);
        else if (n < 0 && errno == EINTR) continue;
        else return false;
    }
    return true;
}

}  // namespace

// Works on the runtime that state() returns. Each refusal leaves its message in last_error, and in
// error when the caller passed one.
bool mod_runtime_commit(const fs::path& image, std::string* error) {
    Runtime& r = state();
    auto refuse = [&](const std::string& message) {
        r.last_error = message;
        return fail(error, message);
    };
    if (!r.initialized || image.empty()) return refuse("A verified original ROM is required before activating mods.");
    std::string digest, message;
    if (!sha256_file(image, digest, &message)) return refuse(message);
    if (digest != r.rom_sha256) return refuse("The selected ROM does not match this mod catalog target.");
    // Validation is repeated here, after the image check and before anything is hashed or written,
    // so the commit does not rest on an earlier result.
    store_validation(r, validate(r));
    if (!r.valid) return refuse("Resolve the highlighted mod conflicts before Play.");

    std::vector<uint8_t> stream;
    // Growing the stream or walking paths can throw; here that becomes an ordinary refusal, before
    // any file has been touched.
    try {
        if (!build_stream(r, stream, message)) return refuse(message);
    } catch (const std::exception&) {
        return refuse("Cannot allocate or inspect active mod identity");
    }
    uint8_t identity[32];
    rmod_sha256_compute(stream.data(), stream.size(), identity);

    std::error_code root_error;
    fs::create_directories(r.root, root_error);
    const fs::path temp = r.root / "state.toml.tmp", file = r.root / "state.toml";
    if (is_link(temp) || is_link(file)) return refuse("Mod state paths cannot be links");
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return refuse("cannot write mod state");
    // Held until the rename: the next opening removes a temporary nobody holds.
    const int lock = open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    // flock belongs to the open file description, so this second descriptor keeps the lock after
    // fd is closed. fd has to be closed before the rename because the result of close decides
    // whether the rename happens.
    if (lock >= 0) flock(lock, LOCK_EX);
    const auto unlock = [lock] {
        if (lock >= 0) close(lock);
    };
    bool written = write_all(fd, state_text(r));
    // fsync and close stand to the left of &&, so both run even after a failed write and the
    // descriptor is not leaked; one failure keeps written false.
    written = fsync(fd) == 0 && written;
    written = close(fd) == 0 && written;
    if (!written) {
        unlock();
        return refuse("cannot finish writing mod state");
    }
    if (root_error) {
        unlock();
        return refuse("cannot publish mod state: " + root_error.message());
    }
    const bool renamed = recomp_rename_replace(temp.c_str(), file.c_str());
    // errno is saved first because the close inside unlock may overwrite it before the message is
    // built.
    const int code = errno;
    unlock();
    if (!renamed) return refuse("cannot publish mod state: " + std::string(strerror(code)));

    // These are copies: later edits and validations can change valid, diagnostics and resolved
    // while the committed values stay as they are at this point.
    r.committed_valid = r.valid;
    r.committed_diagnostics = r.diagnostics;
    r.committed_resolved = r.resolved;
    r.committed = true;
    memcpy(r.identity, identity, 32);
    r.last_error.clear();
    return true;
}

}  // namespace RecompMod

// No error pointer is passed, so the text of a refusal is found in last_error alone.
int internal_mod_runtime_commit_c(const char* image) {
    return RecompMod::mod_runtime_commit(RecompMod::utf8_path(image ? image : ""), nullptr) ? 1 : 0;
}

// The callback ignores the handle it is given; the commit finds its runtime through state().
int rmod_commit(RecompMod::Runtime* handle, const char* image) {
    return RecompMod::run_guarded(handle, [&](RecompMod::Runtime&) { return internal_mod_runtime_commit_c(image); });
}
