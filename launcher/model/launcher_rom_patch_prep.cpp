// The ROM patch applied before launch to a private cached copy of the
// image, and the host's MSU-1 patch written beside the image.
#include "launcher/model/launcher_extras.h"

#include "launcher/model/launcher_names.h"
#include "launcher/model/launcher_rom_select.h"
#include "launcher/model/recompui_hash.h"
#include "launcher/model/rom_patch.h"
#include "platform/atomic_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// A longer patch path is refused outright, never stored cut short, since a cut path would name
// another file.
constexpr size_t kMaxPatchPath = 511;
constexpr size_t kMaxCachePath = 512;

// An empty file counts as read and yields an empty string. When the file cannot be opened,
// `*bytes` keeps its old content.
bool read_whole(const char* path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The view borrows the string's storage, so it holds only while the string lives unchanged.
const uint8_t* bytes_of(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

std::string sha1_hex(const uint8_t* data, size_t size) {
    uint8_t digest[20];
    char hex[41];
    recompui_sha1_compute(data, size, digest);
    recompui_sha1_hex(digest, hex);
    return hex;
}

// The extension of the file name, with its dot; "" when there is none.
const char* extension_of(const char* path) {
    // The dot is searched for in the leaf alone: "v1.2/game" has no extension, though its folder
    // holds a dot. The result always points into `path`, at its terminator when there is no
    // extension, which lets a caller subtract the two pointers to get the stem's length.
    const char* leaf = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\') leaf = p + 1;
    const char* dot = strrchr(leaf, '.');
    return dot ? dot : leaf + strlen(leaf);
}

// Returns 0 so that a failing step can record its reason and leave in one statement.
int fail(LauncherModel* m, const char* message) {
    safe_copy(m->rom_patch_message, sizeof m->rom_patch_message, message);
    return 0;
}

// With the prepared path empty, launcher_model_effective_rom_path falls back to the selected
// image.
void clear_prepared(LauncherModel* m) {
    m->settings.rom_patch_prepared_path[0] = '\0';
    m->settings.rom_patch_prepared_sha1[0] = '\0';
}

// Writes the whole file through a temporary beside it: the target holds the
// old bytes or the new ones. 0 when the data could not be written, -1 when
// it could not replace the target.
int store_whole(const char* path, const uint8_t* data, size_t size) {
    RecompAtomicFile* f = recomp_atomic_file_begin(path, size);
    if (!f) return 0;
    if (!recomp_atomic_file_write(f, data, size) || !recomp_atomic_file_flush(f)) {
        recomp_atomic_file_abort(f);
        return 0;
    }
    return recomp_atomic_file_commit(f) ? 1 : -1;
}

}  // namespace

// Null and "" both deselect the patch and switch it off, while any other accepted path switches it
// on at once. The prepared copy is dropped because it was built from the previous choice.
extern "C" void launcher_model_set_rom_patch(LauncherModel* m, const char* path) {
    if (!m || !m->rom_patch_offered) return;
    if (!path) path = "";
    if (strlen(path) > kMaxPatchPath) return;
    safe_copy(m->settings.rom_patch_path, sizeof m->settings.rom_patch_path, path);
    m->settings.rom_patch_enabled = path[0] != '\0';
    clear_prepared(m);
    m->rom_patch_message[0] = '\0';
}

// Goes further than selecting "": the recorded source image and the output's checksums are
// forgotten too.
extern "C" void launcher_model_clear_rom_patch(LauncherModel* m) {
    if (!m || !m->rom_patch_offered) return;
    m->settings.rom_patch_enabled = 0;
    m->settings.rom_patch_path[0] = '\0';
    m->settings.rom_patch_source[0] = '\0';
    m->rom_patch_sha1[0] = '\0';
    m->rom_patch_crc[0] = '\0';
    clear_prepared(m);
    m->rom_patch_message[0] = '\0';
}

extern "C" void launcher_model_toggle_rom_patch(LauncherModel* m) {
    if (!m || !m->rom_patch_offered) return;
    if (m->settings.rom_patch_path[0]) {
        m->settings.rom_patch_enabled = !m->settings.rom_patch_enabled;
        // Dropped in both directions, so switching the patch back on needs a new
        // launcher_model_prepare_rom_patch before the patched copy is used.
        clear_prepared(m);
    } else {
        m->settings.rom_patch_enabled = 0;
        safe_copy(m->rom_patch_message, sizeof m->rom_patch_message, "Select a patch file first.");
    }
}

// Returns 1 when there is no patch to apply or the patched copy is stored, and 0 with the reason
// in rom_patch_message. The selected image is only read; the output goes to the cache directory.
extern "C" int launcher_model_prepare_rom_patch(LauncherModel* m) {
    if (!m) return 0;
    if (!m->rom_patch_offered || !m->settings.rom_patch_enabled) {
        clear_prepared(m);
        // Without an active patch the image itself is recorded as the source, and the checksums of
        // any earlier output are emptied.
        safe_copy(m->settings.rom_patch_source, sizeof m->settings.rom_patch_source, m->image_path);
        m->rom_patch_sha1[0] = '\0';
        m->rom_patch_crc[0] = '\0';
        return 1;
    }
    // The image's SHA-1 text is required as well as the status, because it forms part of the cache
    // file's name.
    if (!m->image_loaded || m->image_status != 1 || !m->image_sha1_hex[0])
        return fail(m, "The source ROM must verify before applying a patch.");
    const char* cache_dir = m->rom_patch_cache_dir;
    if (!m->settings.rom_patch_path[0] || !cache_dir || !cache_dir[0])
        return fail(m, "Patch file or cache directory is unavailable.");
    std::string image, patch;
    if (!read_whole(m->image_path, &image) || !read_whole(m->settings.rom_patch_path, &patch))
        return fail(m, "Could not read the source ROM or patch file.");

    uint8_t* out = nullptr;
    size_t out_size = 0;
    // Once this succeeds, `out` belongs to this function, and each later way out must free it.
    if (!rom_patch_apply(bytes_of(image), image.size(), bytes_of(patch), patch.size(), &out, &out_size))
        return fail(m, "Patch rejected: wrong source, invalid data, or checksum failure.");
    const std::string patch_sha1 = sha1_hex(bytes_of(patch), patch.size());
    const std::string out_sha1 = sha1_hex(out, out_size);
    const char* expected = m->rom_patch_expected_sha1;
    // The expected digest is optional: null or empty accepts whatever the patch produces. It is
    // compared with the patched output, not with the patch file.
    if (expected && expected[0] && !lps_streq_ci(expected, out_sha1.c_str())) {
        free(out);
        return fail(m, "This executable was built for a different patch release.");
    }
    snprintf(m->rom_patch_crc, sizeof m->rom_patch_crc, "%08x", recompui_crc32_compute(out, out_size));

    const size_t dir_len = strlen(cache_dir);
    // Reading the last character relies on the check above that the directory name is not empty.
    const bool has_separator = cache_dir[dir_len - 1] == '/' || cache_dir[dir_len - 1] == '\\';
    const char* ext = extension_of(m->image_path);
    // The length includes the dot, so ".sfc" (4) is kept, while no extension or one of 13
    // characters or more becomes ".rom".
    if (!ext[0] || strlen(ext) >= 13) ext = ".rom";
    char cache_path[kMaxCachePath];
    // Naming the copy after both digests gives each pairing of image and patch its own file. With
    // directory "cache" and extension ".sfc" the path is 5 + 1 + 40 + 1 + 40 + 4 = 91 characters.
    int n = snprintf(cache_path, sizeof cache_path, "%s%s%s-%s%s", cache_dir, has_separator ? "" : "/",
                     m->image_sha1_hex, patch_sha1.c_str(), ext);
    // snprintf returns the length it needed, so 512 or more means the text was cut; at most 511
    // characters fit beside the terminator.
    if (n < 0 || static_cast<size_t>(n) >= sizeof cache_path) {
        free(out);
        return fail(m, "The patched-ROM cache path is too long.");
    }
    const int stored = store_whole(cache_path, out, out_size);
    free(out);
    if (stored == 0) return fail(m, "Could not write the patched-ROM cache.");
    if (stored < 0) return fail(m, "Could not publish the patched-ROM cache.");

    // Set only after the file is in place, because a filled prepared path is what makes
    // launcher_model_effective_rom_path choose the copy.
    safe_copy(m->settings.rom_patch_prepared_path, sizeof m->settings.rom_patch_prepared_path, cache_path);
    safe_copy(m->settings.rom_patch_prepared_sha1, sizeof m->settings.rom_patch_prepared_sha1, out_sha1.c_str());
    safe_copy(m->settings.rom_patch_source, sizeof m->settings.rom_patch_source, m->image_path);
    safe_copy(m->rom_patch_sha1, sizeof m->rom_patch_sha1, out_sha1.c_str());
    safe_copy(m->rom_patch_message, sizeof m->rom_patch_message, "Patch prepared and checksum-verified.");
    return 1;
}

// Unlike the cached ROM patch, this output becomes the selected image itself. Without an offer, an
// image or a patch path it returns 0 silently; later failures go to stderr.
extern "C" int launcher_model_apply_msu1_patch(LauncherModel* m) {
    if (!m || !m->msu1_patch_offer || !m->image_loaded || !m->msu1_patch_path || !m->msu1_patch_path[0]) return 0;
    std::string image, patch;
    uint8_t* out = nullptr;
    size_t out_size = 0;
    if (!read_whole(m->image_path, &image) || !read_whole(m->msu1_patch_path, &patch) ||
        !ips_apply(bytes_of(image), image.size(), bytes_of(patch), patch.size(), &out, &out_size)) {
        fprintf(stderr, "launcher: IPS patch failed (%s)\n", m->msu1_patch_path);
        return 0;
    }
    // folder/name.msu1.ext beside the image.
    const char* ext = extension_of(m->image_path);
    // For "roms/game.sfc" the stem is 9 characters and the target "roms/game.msu1.sfc". An image
    // without an extension just gains ".msu1" at its end.
    const size_t stem = static_cast<size_t>(ext - m->image_path);
    std::string target = std::string(m->image_path, stem) + ".msu1" + ext;
    const int stored = store_whole(target.c_str(), out, out_size);
    free(out);
    if (stored == 0) {
        fprintf(stderr, "launcher: cannot write %s\n", target.c_str());
        return 0;
    }
    if (stored < 0) {
        fprintf(stderr, "launcher: short write to %s\n", target.c_str());
        return 0;
    }
    fprintf(stderr, "launcher: wrote MSU-1 patched ROM: %s\n", target.c_str());
    // Must be set before the selection below, which works out the offer anew and withholds it once
    // the patch is done.
    m->msu1_patch_done = 1;
    launcher_model_set_rom(m, target.c_str());
    return 1;
}
