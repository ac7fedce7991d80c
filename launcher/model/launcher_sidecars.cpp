// The setup sidecars and the host's persistence of the setup.
#include "launcher/model/launcher_sidecars.h"

#include "launcher/model/launcher_names.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Counts the terminator, so the longest sidecar path is 1,099 characters; lm_write_sidecar_in_dir
// silently ignores a longer one.
constexpr size_t kMaxSidecarPath = 1100;
constexpr size_t kJoinedDiscLimit = 4159;
const char* const kSidecars[3] = {"rom.cfg", "disc.cfg", "bios.cfg"};

std::string g_exe_override;
// A flag of its own, since an empty override is a valid setting: it makes the executable's folder
// unknown, while null goes back to /proc/self/exe.
bool g_exe_overridden = false;
char g_exe_folder[1024];

bool is_separator(char c) { return c == '/' || c == '\\'; }

// The folder of an executable path: up to its last '\', else its last '/';
// only for paths of 1 to 259 characters.
void folder_of_exe(const char* exe, char* out, size_t size) {
    out[0] = '\0';
    size_t n = strlen(exe);
    if (n < 1 || n > 259) return;
    const char* cut = strrchr(exe, '\\');
    if (!cut) cut = strrchr(exe, '/');
    if (!cut) return;
    // "/opt/game/launcher" gives "/opt/game". "/launcher" gives an empty folder, which the callers
    // take as unknown.
    size_t len = static_cast<size_t>(cut - exe);
    if (len >= size) return;
    memcpy(out, exe, len);
    out[len] = '\0';
}

// The folder of a rebuilt executable: it must have a separator after its
// first character, and the folder at most 1,023 characters.
bool folder_of_rebuilt(const char* exe, char* out, size_t size) {
    const char* cut = nullptr;
    // Starting at the second character keeps a lone leading separator from counting: "/game" is
    // refused, "/a/game" gives "/a". Unlike folder_of_exe, the last separator of either kind wins.
    for (const char* p = exe + (exe[0] ? 1 : 0); *p; ++p)
        if (is_separator(*p)) cut = p;
    if (!cut) return false;
    size_t len = static_cast<size_t>(cut - exe);
    if (len > 1023 || len >= size) return false;
    memcpy(out, exe, len);
    out[len] = '\0';
    return true;
}

// The first line of a file, at most 1,023 characters, without trailing CR
// and LF; empty when the file does not open or is a folder.
std::string first_line(const char* path) {
    if (!lm_file_opens(path)) return {};
    FILE* f = fopen(path, "rb");
    if (!f) return {};
    char line[1024];
    std::string text;
    if (fgets(line, sizeof line, f)) text = line;
    fclose(f);
    // fgets stops at a NUL byte too: the text is what strlen sees.
    text.resize(strlen(text.c_str()));
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    return text;
}

// A null or empty value removes that sidecar, so a choice the user has cleared does not come back
// from an older file.
void write_three(const char* folder, const char* rom, const char* disc, const char* bios) {
    lm_write_sidecar_in_dir(folder, kSidecars[0], rom);
    lm_write_sidecar_in_dir(folder, kSidecars[1], disc);
    lm_write_sidecar_in_dir(folder, kSidecars[2], bios);
}

// The disc path of disc i: the path the user gave it, else the host's row.
const char* disc_path_of(const LauncherModel* m, int i) {
    if (m->disc_paths[i][0]) return m->disc_paths[i];
    if (m->disc_table && m->disc_table[i].path) return m->disc_table[i].path;
    return "";
}

// The disc set, one path a line, or empty when it is too long or no disc of
// it opens.
std::string joined_disc_set(const LauncherModel* m) {
    std::string text;
    bool any_opens = false;
    int count = m->disc_count < LAUNCHER_MAX_DISCS ? m->disc_count : LAUNCHER_MAX_DISCS;
    for (int i = 0; i < count; ++i) {
        const char* path = disc_path_of(m, i);
        size_t n = strlen(path);
        // The 2 covers a line feed and a terminator. With 4,000 characters collected, a path of
        // 157 still fits (157 + 4,000 + 2 = 4,159) and one of 158 drops the whole set, not just
        // that disc.
        if (n + text.size() + 2 > kJoinedDiscLimit) return {};
        if (i > 0) text += '\n';
        text.append(path, n);
        // One disc that opens is enough; the others stay in the text, even as empty lines, so line
        // numbers keep matching disc numbers.
        if (n > 0 && lm_file_opens(path)) any_opens = true;
    }
    return any_opens ? text : std::string();
}

// Tells whether there is anything to check an image against. Known dumps count only when one of
// them is supported, so a table of unsupported dumps alone expects nothing.
bool expects_anything(const LauncherModel* m) {
    if (m->expected_crc32_set || m->expected_sha256_count > 0 || m->expected_sha1_count > 0) return true;
    for (int i = 0; m->known_dumps && i < m->known_dump_count; ++i)
        if (m->known_dumps[i].supported) return true;
    return false;
}

}  // namespace

extern "C" int lm_file_opens(const char* path) {
    if (!path || !*path) return 0;
    struct stat st;
    // The type is tested before opening because fopen on Linux can open a folder for reading, and
    // opening a pipe could block. stat follows symbolic links, so a link to a regular file passes.
    if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    FILE* f = fopen(path, "rb");
    if (!f) return 0;
    fclose(f);
    return 1;
}

extern "C" void lm_set_executable_path(const char* path) {
    g_exe_overridden = path != nullptr;
    g_exe_override = path ? path : "";
}

extern "C" const char* lm_executable_folder(void) {
    char exe[1024] = {0};
    if (g_exe_overridden) {
        safe_copy(exe, sizeof exe, g_exe_override.c_str());
    } else {
        // readlink adds no terminator, hence the spare byte and the explicit one below; a failure
        // returns -1 and leaves an empty path.
        ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        exe[n > 0 ? n : 0] = '\0';
    }
    folder_of_exe(exe, g_exe_folder, sizeof g_exe_folder);
    // The result is a shared buffer that the next call rewrites; copy it to keep it longer.
    return g_exe_folder;
}

extern "C" int lm_cache_candidate_path(const char* folder, const char* name, char* out, size_t size) {
    if (!name || !*name || !out || size == 0) return 0;
    // A name with a separator, or a drive prefix such as "C:x", already says where it lives, so
    // the folder is ignored.
    bool as_is = strchr(name, '/') || strchr(name, '\\') || (strlen(name) > 2 && name[1] == ':') || !folder ||
                 !*folder;
    int n = as_is ? snprintf(out, size, "%s", name) : snprintf(out, size, "%s/%s", folder, name);
    // snprintf returns the length it wanted to write. "/opt/game" and "rom.cfg" need 17
    // characters, so size must be at least 18; when it is less, out is emptied rather than left
    // cut short.
    if (n < 1 || static_cast<size_t>(n) > size - 1) {
        out[0] = '\0';
        return 0;
    }
    return 1;
}

extern "C" void lm_write_sidecar_in_dir(const char* folder, const char* name, const char* value) {
    if (!name || !*name) return;
    std::string path;
    // Without a folder the path stays relative and lands in the working folder.
    if (folder && *folder) {
        path = folder;
        if (!is_separator(path.back())) path += '/';
    }
    path += name;
    if (path.size() >= kMaxSidecarPath) return;
    if (value && *value) {
        FILE* f = fopen(path.c_str(), "w");
        if (!f) return;
        // The value is written as it is, so a joined disc set becomes one line per disc.
        fprintf(f, "%s\n", value);
        fclose(f);
    } else {
        remove(path.c_str());
    }
}

extern "C" void lm_persist_setup_sidecars(LauncherModel* m) {
    // No model means forget the setup. A rebuilt executable's folder is known only through a
    // model, so its sidecars stay.
    if (!m) {
        const char* exe_folder = lm_executable_folder();
        for (const char* name : kSidecars) {
            lm_write_sidecar_in_dir(nullptr, name, nullptr);
            if (*exe_folder) lm_write_sidecar_in_dir(exe_folder, name, nullptr);
        }
        return;
    }
    const char* rom = m->image_path[0] ? m->image_path : nullptr;
    const char* bios = (m->bios_used && m->settings.bios_path[0]) ? m->settings.bios_path : nullptr;
    std::string joined = m->disc_count >= 2 ? joined_disc_set(m) : std::string();
    // A single disc, or a set that joined_disc_set turned down, falls back to the chosen image.
    // disc may point into joined, which therefore has to live until the writes are done.
    const char* disc = !joined.empty() ? joined.c_str() : rom;

    // This flag turns off the files only; the host callbacks below still run.
    if (!m->host_persists_setup) {
        write_three(nullptr, rom, disc, bios);
        const char* exe_folder = lm_executable_folder();
        if (*exe_folder) write_three(exe_folder, rom, disc, bios);
        char rebuilt[1024];
        if (m->rebuilt_exe_path[0] && folder_of_rebuilt(m->rebuilt_exe_path, rebuilt, sizeof rebuilt))
            write_three(rebuilt, rom, disc, bios);
    }
    // The host gets the paths even when the set was too long or none opened, with "" for a disc
    // without one. The return keeps persist_setup from reporting the same setup again; without
    // this callback, a set goes to persist_setup as its image path.
    if (m->disc_count >= 2 && m->persist_disc_set) {
        const char* paths[LAUNCHER_MAX_DISCS];
        int count = m->disc_count < LAUNCHER_MAX_DISCS ? m->disc_count : LAUNCHER_MAX_DISCS;
        for (int i = 0; i < count; ++i) paths[i] = disc_path_of(m, i);
        m->persist_disc_set(m->persist_user, paths, count, bios ? bios : "");
        return;
    }
    if (m->persist_setup) m->persist_setup(m->persist_user, rom ? rom : "", bios ? bios : "");
}

extern "C" void lm_persist_cart_rom(LauncherModel* m) {
    if (!m || m->host_persists_setup || m->bios_prepare_offered || m->disc_count >= 2) return;
    if (m->profile && m->profile->verify_media) return;
    if (!lm_file_opens(m->image_path)) return;
    // When there is something to check against, the image must be loaded with status 1 before it
    // is remembered; with no expectations, a file that opens is enough.
    if (expects_anything(m) && !(m->image_loaded && m->image_status == 1)) return;
    std::error_code ec;
    // An absolute path still holds when the next start has another working folder. Normalising
    // drops dot parts: "/games/./a/../b.bin" becomes "/games/b.bin".
    std::string absolute = std::filesystem::absolute(m->image_path, ec).lexically_normal().string();
    // first_line reads back at most 1,023 characters, so a longer path would return cut short.
    if (ec || absolute.empty() || absolute.size() > 1023) return;
    const char* name = (m->rom_sidecar_name && *m->rom_sidecar_name) ? m->rom_sidecar_name : "rom.cfg";
    char path[1024];
    if (lm_cache_candidate_path(nullptr, name, path, sizeof path))
        lm_write_sidecar_in_dir(nullptr, path, absolute.c_str());
    const char* exe_folder = lm_executable_folder();
    // If the name has its own folder part, or the executable's folder is unknown, this is the same
    // path as above and the file is written again with the same line.
    if (lm_cache_candidate_path(exe_folder, name, path, sizeof path))
        lm_write_sidecar_in_dir(nullptr, path, absolute.c_str());
}

extern "C" int lm_try_cached_rom_name(const char* name, char* out) {
    // out must hold 1,024 bytes; it is left untouched when the result is 0.
    if (!name || !*name || !out || strlen(name) >= 1024) return 0;
    std::string found = first_line(name);
    // A sidecar in the working folder that names a vanished image does not end the search; the
    // executable's folder gets its turn.
    if (found.empty() || !lm_file_opens(found.c_str())) {
        char path[1024];
        found.clear();
        if (lm_cache_candidate_path(lm_executable_folder(), name, path, sizeof path)) found = first_line(path);
        if (found.empty() || !lm_file_opens(found.c_str())) return 0;
    }
    safe_copy(out, 1024, found.c_str());
    return 1;
}
