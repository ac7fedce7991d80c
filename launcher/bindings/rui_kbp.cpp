// Keyboard-profile library: names, the folder, listing, the profile file's
// writer and reader, and the per-player match cache.
#include "launcher/bindings/rui_kbp.h"

#include "launcher/bindings/launcher_file_text.h"
#include "platform/atomic_file.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Stores one player's keys as named text files in a folder and applies them again through an
// adapter, whose callbacks read and write the real bindings. Saving takes the current codes, turns
// them into key names, writes a temporary file and renames it into place; loading parses the names
// back into codes and hands them to the adapter. Keys travel as a flat array with the slots of one
// input side by side. Operations that change keys or files raise a shared generation number, which
// makes the cached answers of rui_kbp_in_use stale.
constexpr int kRows = 8;            // players a profile file can name
constexpr int kRowCodes = 64;       // 32 inputs x 2 slots
constexpr size_t kLinePiece = 255;  // a longer line is read in pieces

// The last answer of rui_kbp_in_use for one player, with everything it depended on. An empty
// result is an answer too: no profile matches the keys.
struct KbpUse {
    int valid;
    unsigned generation;
    uint32_t hash;
    char console_id[23];
    char folder[RUI_KBP_PATH_MAX + 1];
    char key_path[RUI_KBP_PATH_MAX + 1];
    char result[RUI_KBP_NAME_SIZE];
};

// Starts at 1 and is raised by kbp_changed; an entry of s_use counts only while its own generation
// equals this one, so one increment outdates every player's entry.
unsigned s_generation = 1;
KbpUse s_use[kRows];

// A profile found in the folder: its name and the file's own name (the
// ".ini" may be in any case).
struct KbpFile {
    std::string name;
    std::string file;
};

void kbp_changed() {
    ++s_generation;
}

// Folds A-Z only, whatever the locale, so matching and sorting of names do not change with the
// user's language.
int kbp_fold(int c) {
    return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}

bool kbp_equal_ci(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (kbp_fold((unsigned char)*a) != kbp_fold((unsigned char)*b)) return false;
    // The loop ends at the shorter string, so this is true only when both ended together: "abc"
    // does not equal "abcd".
    return *a == *b;
}

bool kbp_is_default_name(const char* name) {
    return name && kbp_equal_ci(name, "Default");
}

// Checks the callbacks that are called without a test elsewhere. The others (is_default, reset,
// load_file, save_file, matches_file) are optional and tested where they are used. The limits on
// inputs and slots are what the fixed kRowCodes arrays rely on.
bool kbp_adapter_ok(const RuiKbpAdapter* a) {
    if (!a || !a->console_id || !*a->console_id || !a->get || !a->default_key || !a->apply || !a->input_ids)
        return false;
    if (a->inputs < 1 || a->inputs > RUI_KBP_MAX_INPUTS || a->slots < 1 || a->slots > 2) return false;
    for (int i = 0; i < a->inputs; ++i)
        if (!a->input_ids[i]) return false;
    return true;
}

bool kbp_player_ok(const RuiKbpAdapter* a, int player) {
    // The kRows limit matters as well as the adapter's own count, because the player indexes
    // s_use.
    return player >= 0 && player < a->players && player < kRows;
}

int kbp_count(const RuiKbpAdapter* a) {
    return a->inputs * a->slots;
}

// Slot s of input i goes to i * slots + s: with two slots the alternate key of input 3 is at 7,
// with one slot its only key is at 3. The other value arrays use the same layout.
void kbp_current(const RuiKbpAdapter* a, const char* key_path, int player, int* values) {
    for (int i = 0; i < a->inputs; ++i)
        for (int s = 0; s < a->slots; ++s) values[i * a->slots + s] = a->get(a, key_path, player, i, s);
}

void kbp_defaults(const RuiKbpAdapter* a, int player, int* values) {
    for (int i = 0; i < a->inputs; ++i)
        for (int s = 0; s < a->slots; ++s) values[i * a->slots + s] = a->default_key(a, player, i, s);
}

bool kbp_keys_are_default(const RuiKbpAdapter* a, const char* key_path, int player) {
    if (a->is_default) return a->is_default(a, key_path, player) != 0;
    int now[kRowCodes], def[kRowCodes];
    kbp_current(a, key_path, player, now);
    kbp_defaults(a, player, def);
    return std::equal(now, now + kbp_count(a), def);
}

// White space cut at both ends, in place.
char* kbp_trim(char* s) {
    while (*s && isspace((unsigned char)*s)) ++s;
    size_t n = strlen(s);
    while (n > 0 && isspace((unsigned char)s[n - 1])) s[--n] = '\0';
    // The result points into the caller's buffer, past any leading space, so it lives only as long
    // as that buffer.
    return s;
}

// Byte order with A-Z folded to a-z; names equal but for case by bytes.
bool kbp_order(const KbpFile& x, const KbpFile& y) {
    const char* a = x.name.c_str();
    const char* b = y.name.c_str();
    // Ends at the first difference or when both names end. "alpha" sorts before "Beta" although B
    // has the smaller byte; "Abc" and "abc" tie here and strcmp then puts "Abc" first, so the
    // order never depends on the input order.
    for (size_t i = 0;; ++i) {
        int ca = kbp_fold((unsigned char)a[i]), cb = kbp_fold((unsigned char)b[i]);
        if (ca != cb) return ca < cb;
        if (!ca) break;
    }
    return strcmp(a, b) < 0;
}

bool kbp_is_regular(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The folder's profiles in list order, at most 128. Every valid profile is
// sorted before the cut, so which ones are listed does not depend on the
// order the folder hands its entries out in.
std::vector<KbpFile> kbp_files(const char* folder) {
    std::vector<KbpFile> files;
    // A folder too long for the path limit gives an empty list, the same as a missing one.
    if (!folder || !*folder || strlen(folder) + strlen("/*.ini") > RUI_KBP_PATH_MAX) return files;
    DIR* dir = opendir(folder);
    if (!dir) return files;
    // Collected during the scan and swept after closedir, so the folder is not changed by this
    // code while it is being read. An entry "pad.ini.tmp.tmp-7" is noted as "pad.ini.tmp".
    std::vector<std::string> abandoned;
    while (dirent* e = readdir(dir)) {
        size_t len = strlen(e->d_name);
        // A save killed while a hook wrote its "NAME.ini.tmp" leaves the
        // atomic store's temporary of that file; the listing sweeps them.
        if (const char* t = strstr(e->d_name, ".ini.tmp.tmp-"))
            abandoned.push_back(std::string(folder) + "/" + std::string(e->d_name, t - e->d_name) + ".ini.tmp");
        // A name of 1 to 32 characters plus the four of ".ini" gives 5 to 36.
        if (len < 5 || len > 36 || strcasecmp(e->d_name + len - 4, ".ini") != 0) continue;
        std::string name(e->d_name, len - 4);
        // Files whose names could not be saved through this library are left out, and so is the
        // reserved "Default", which rui_kbp_list adds itself.
        if (rui_kbp_check_name(name.c_str()) != 0) continue;
        // Links are followed; folders, FIFOs and the like are not profiles.
        if (!kbp_is_regular(std::string(folder) + "/" + e->d_name)) continue;
        files.push_back({name, e->d_name});
    }
    closedir(dir);
    for (const std::string& temp : abandoned) recomp_atomic_file_sweep(temp.c_str());
    std::sort(files.begin(), files.end(), kbp_order);
    if (files.size() > RUI_KBP_MAX_LISTED) files.resize(RUI_KBP_MAX_LISTED);
    return files;
}

// The listed profile of that name (any case) and its path; false when there
// is none or its path is too long.
bool kbp_find(const char* folder, const char* name, std::string* path, std::string* listed = nullptr) {
    // Searches the sorted and cut list, so a profile that is not listed is not found. When "Abc"
    // and "abc" both exist, either spelling gives "Abc", the first in order.
    for (const KbpFile& f : kbp_files(folder)) {
        if (!kbp_equal_ci(f.name.c_str(), name)) continue;
        *path = std::string(folder) + "/" + f.file;
        if (listed) *listed = f.name;
        return path->size() <= RUI_KBP_PATH_MAX;
    }
    return false;
}

bool kbp_new_path(const char* folder, const char* name, std::string* path) {
    *path = std::string(folder) + "/" + name + ".ini";
    return path->size() <= RUI_KBP_PATH_MAX;
}

// The folder with its parents; failures show up when the file is written.
void kbp_make_folders(const char* folder) {
    std::string path(folder);
    // Starts at 1 so that a leading slash does not give an empty path. For "/a/b/c" it makes "/a"
    // and "/a/b", and the call after the loop makes the last folder; mkdir on an existing one just
    // fails and is ignored.
    for (size_t i = 1; i < path.size(); ++i)
        if (path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
    mkdir(folder, 0755);
}

// The returned text is either SDL's, a literal or the caller's mouse buffer, so it must be used
// before that buffer is reused. Codes 513 to 517 are tested first because the scancode range check
// below would turn them into "None".
const char* kbp_key_name(const RuiKbpAdapter* a, int code, char* mouse, size_t size) {
    if (code >= 513 && code <= 517 && strcmp(a->console_id, "snes") == 0) {
        snprintf(mouse, size, "Mouse%d", code - 512);
        return mouse;
    }
    if (code < 1 || code >= SDL_NUM_SCANCODES) return "None";
    const char* name = SDL_GetScancodeName((SDL_Scancode)code);
    return name && *name ? name : "None";
}

std::string kbp_profile_text(const RuiKbpAdapter* a, const int* values) {
    std::string text = "# ";
    text += a->console_id;
    text += " keyboard profile: one player's keys. The file name is the\n"
            "# profile's name. Values are SDL key names, which name a key by its\n"
            "# place on the keyboard; \"None\" leaves an input unbound";
    if (a->slots == 2) text += "; a second name after a comma is the alternate key";
    text += ".\n\n[player1]\n";
    char mouse[8], alt_mouse[8];
    for (int i = 0; i < a->inputs; ++i) {
        std::string id = a->input_ids[i];
        // Pads short ids so the equals signs line up; the reader trims the blanks away again.
        if (id.size() < 9) id.resize(9, ' ');
        text += id;
        text += " = ";
        text += kbp_key_name(a, values[i * a->slots], mouse, sizeof mouse);
        // An unbound alternate is left out rather than written as "None"; kbp_generic_read takes a
        // missing one as 0, so the value survives the round trip.
        if (a->slots == 2 && values[i * 2 + 1] >= 1) {
            text += ", ";
            text += kbp_key_name(a, values[i * 2 + 1], alt_mouse, sizeof alt_mouse);
        }
        text += '\n';
    }
    return text;
}

bool kbp_write_all(int fd, const char* data, size_t length) {
    // write may take only part of the data, so the loop goes on from where it stopped. An
    // interrupted call is repeated, and a result of 0 counts as failure so the loop cannot spin.
    while (length > 0) {
        ssize_t n = write(fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        length -= (size_t)n;
    }
    return true;
}

// The generic writer: the player's keys into a new file at path, on disk
// when it returns true. Never follows a link at the path. *created says
// whether there is a file of ours to remove after a failure.
bool kbp_generic_write(const RuiKbpAdapter* a, const char* key_path, int player, const std::string& path,
                       bool* created) {
    int values[kRowCodes];
    kbp_current(a, key_path, player, values);
    std::string text = kbp_profile_text(a, values);
    // O_TRUNC clears what an interrupted save may have left under the temporary name.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    *created = true;
    bool ok = kbp_write_all(fd, text.data(), text.size()) && fsync(fd) == 0;
    // Closed even after a failed write, and an error from close also fails the save.
    if (close(fd) != 0) ok = false;
    return ok;
}

// A file a hook wrote, on disk before it is moved into place.
bool kbp_sync_file(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = fsync(fd) == 0;
    if (close(fd) != 0) ok = false;
    return ok;
}

// Reads a file into values: the hook when there is one, else the generic
// reader and apply. True when the keys were read and stored.
bool kbp_read_and_apply(const RuiKbpAdapter* a, const char* key_path, int player, const char* file, bool* unreadable) {
    *unreadable = false;
    // A load hook gives one result for reading and storing together, so any failure of it is
    // reported as unreadable. On the generic path a file that parsed but could not be stored
    // leaves the flag false.
    if (a->load_file) {
        bool ok = a->load_file(a, key_path, player, file) != 0;
        *unreadable = !ok;
        return ok;
    }
    int values[kRowCodes];
    if (!kbp_generic_read(a, player, file, values)) {
        *unreadable = true;
        return false;
    }
    return a->apply(a, key_path, player, values) != 0;
}

// Mixes in the four bytes of each code, lowest first, so the result does not depend on the
// machine's byte order. The unsigned arithmetic wraps by design. Different keys can share a hash.
uint32_t kbp_hash(const RuiKbpAdapter* a, const char* key_path, int player) {
    uint32_t h = 2166136261u;
    for (int i = 0; i < a->inputs; ++i)
        for (int s = 0; s < a->slots; ++s) {
            uint32_t v = (uint32_t)a->get(a, key_path, player, i, s);
            for (int b = 0; b < 4; ++b) {
                h ^= (v >> (8 * b)) & 0xFF;
                h *= 16777619u;
            }
        }
    return h;
}

// Copies text into a cache field; false when it does not fit (such a slot
// never answers from the cache).
bool kbp_store_text(char* field, size_t size, const char* text) {
    size_t n = strlen(text);
    if (n >= size) {
        field[0] = '\0';
        return false;
    }
    memcpy(field, text, n + 1);
    return true;
}

// The hash notices keys changed outside this library and the generation notices profile changes
// made through it. Changes made to the folder by others are seen only after rui_kbp_invalidate or
// another operation that raises the generation.
bool kbp_cache_holds(const KbpUse& u, uint32_t hash, const char* id, const char* folder, const char* key_path) {
    return u.valid && u.generation == s_generation && u.hash == hash && strcmp(u.console_id, id) == 0 &&
           strcmp(u.folder, folder) == 0 && strcmp(u.key_path, key_path) == 0;
}

bool kbp_file_matches(const RuiKbpAdapter* a, const char* key_path, int player, const std::string& path,
                      const int* now) {
    // A hook compares the file with the live keys itself, so now is used only on the generic path.
    if (a->matches_file) return a->matches_file(a, key_path, player, path.c_str()) != 0;
    int values[kRowCodes];
    return kbp_generic_read(a, player, path.c_str(), values) && std::equal(now, now + kbp_count(a), values);
}

} // namespace

// Tries the adapter's own variable, then the shared one, then the application-data folder. Only
// builds the path; nothing is created. On failure the buffer holds an empty string.
int rui_kbp_dir(const RuiKbpAdapter* a, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    buffer[0] = '\0';
    if (!a || !a->console_id || !*a->console_id) return 0;
    std::string dir;
    const char* over = a->override_var ? getenv(a->override_var) : nullptr;
    const char* shared = getenv("RUVEVA_ZE_KEYBOARD_PROFILES_DIR");
    if (over && *over) {
        // Taken as the complete folder, while the shared variable below gets the console id
        // appended.
        dir = over;
    } else if (shared && *shared) {
        dir = std::string(shared) + "/" + a->console_id;
    } else {
        // The application-data folder: APPDATA when a user sets one, else the
        // XDG configuration folder.
        const char* appdata = getenv("APPDATA");
        // Counts only when it is an absolute path; a relative value falls through to HOME.
        const char* xdg = getenv("XDG_CONFIG_HOME");
        const char* home = getenv("HOME");
        if (appdata && *appdata) dir = appdata;
        else if (xdg && xdg[0] == '/') dir = xdg;
        else if (home && *home) dir = std::string(home) + "/.config";
        else return 0;
        dir += "/";
        if (a->private_dir) dir += a->private_dir;
        else dir += std::string("ruveva-ze/keyboard-profiles/") + a->console_id;
    }
    // Equal sizes are refused too, since the closing NUL needs a byte: a buffer of 10 holds a path
    // of at most 9.
    if (dir.size() >= (size_t)size) return 0;
    memcpy(buffer, dir.c_str(), dir.size() + 1);
    return 1;
}

int rui_kbp_check_name(const char* name) {
    if (!name) return RUI_KBP_BAD_NAME;
    size_t len = strlen(name);
    if (len < 1 || len > 32) return RUI_KBP_BAD_NAME;
    for (size_t i = 0; i < len; ++i) {
        unsigned char c = (unsigned char)name[i];
        // The allowed set has no slash, so a name cannot point into another folder. c is never NUL
        // here, which strchr would otherwise find at the end of its string.
        if (!(isalnum(c) && c < 0x80) && !strchr(" ()+-._", c)) return RUI_KBP_BAD_NAME;
    }
    if (name[0] == ' ' || name[0] == '.' || name[len - 1] == ' ' || name[len - 1] == '.') return RUI_KBP_BAD_NAME;
    // Device names stay refused: profiles travel to systems that reserve them.
    const char* dot = strchr(name, '.');
    // Only the part before the first dot is compared, so "con.v2" is refused like "con", while
    // "console" passes.
    std::string stem(name, dot ? size_t(dot - name) : len);
    for (char& ch : stem) ch = (char)kbp_fold((unsigned char)ch);
    if (stem == "con" || stem == "prn" || stem == "aux" || stem == "nul") return RUI_KBP_BAD_NAME;
    // Exactly one digit after the three letters: "COM1" is refused and "com10", whose stem has
    // five characters, is allowed.
    if (stem.size() == 4 && (stem.compare(0, 3, "com") == 0 || stem.compare(0, 3, "lpt") == 0) &&
        isdigit((unsigned char)stem[3]))
        return RUI_KBP_BAD_NAME;
    if (kbp_equal_ci(name, "Default")) return RUI_KBP_RESERVED;
    return RUI_KBP_OK;
}

int rui_kbp_list(const char* folder, char (*out)[RUI_KBP_NAME_SIZE], int capacity) {
    if (!out || capacity <= 0) return 0;
    // "Default" takes the first place and counts towards capacity, so a capacity of 1 returns it
    // alone.
    snprintf(out[0], RUI_KBP_NAME_SIZE, "%s", "Default");
    int n = 1;
    for (const KbpFile& f : kbp_files(folder)) {
        if (n >= capacity) break;
        snprintf(out[n++], RUI_KBP_NAME_SIZE, "%s", f.name.c_str());
    }
    return n;
}

int rui_kbp_save_as(const RuiKbpAdapter* a, const char* folder, const char* name, const char* key_path, int player,
                    int overwrite) {
    int check = rui_kbp_check_name(name);
    if (check != RUI_KBP_OK) return check;
    if (!kbp_adapter_ok(a) || !kbp_player_ok(a, player) || !folder || !*folder) return RUI_KBP_FAILED;
    std::string target;
    bool listed = false;
    // Not done with kbp_find, which returns false both for a missing profile and for a path that
    // is too long; here the first means a new file and the second a failure.
    for (const KbpFile& f : kbp_files(folder))
        if (kbp_equal_ci(f.name.c_str(), name)) {
            // The file keeps the case of its own name.
            target = std::string(folder) + "/" + f.file;
            listed = true;
            break;
        }
    if (listed) {
        if (!overwrite) return RUI_KBP_EXISTS;
        if (target.size() > RUI_KBP_PATH_MAX) return RUI_KBP_FAILED;
    } else {
        if (!kbp_new_path(folder, name, &target)) return RUI_KBP_FAILED;
        kbp_make_folders(folder);
    }
    // In the same folder as the target, so the rename stays within one file system. The old
    // profile remains whole until that rename.
    std::string temp = target + ".tmp";
    bool created = false;
    bool ok;
    if (a->save_file) {
        // Set before the call because a hook that fails may still have left part of a file, which
        // is removed below.
        created = true;
        ok = a->save_file(a, key_path, player, temp.c_str()) != 0 && kbp_sync_file(temp);
    } else {
        ok = kbp_generic_write(a, key_path, player, temp, &created);
    }
    if (ok) ok = recomp_rename_replace(temp.c_str(), target.c_str()) != 0;
    if (!ok) {
        if (created) unlink(temp.c_str());
        return RUI_KBP_FAILED;
    }
    kbp_changed();
    return RUI_KBP_OK;
}

int rui_kbp_load(const RuiKbpAdapter* a, const char* folder, const char* name, const char* key_path, int player) {
    if (!kbp_adapter_ok(a) || !kbp_player_ok(a, player)) return RUI_KBP_FAILED;
    // Handled before the name check, which refuses "Default".
    if (kbp_is_default_name(name)) {
        int stored;
        if (a->reset) {
            stored = a->reset(a, key_path, player);
        } else {
            int def[kRowCodes];
            kbp_defaults(a, player, def);
            stored = a->apply(a, key_path, player, def);
        }
        // Raised even when storing failed, since some of the keys may have changed by then. The
        // load paths below do the same.
        kbp_changed();
        if (!stored) return RUI_KBP_FAILED;
        // Reads the keys back, so a reset that reports success without restoring the defaults
        // still counts as failed.
        return kbp_keys_are_default(a, key_path, player) ? RUI_KBP_OK : RUI_KBP_FAILED;
    }
    if (rui_kbp_check_name(name) != RUI_KBP_OK) return RUI_KBP_BAD_NAME;
    std::string path;
    if (!kbp_find(folder, name, &path)) return RUI_KBP_NOT_FOUND;
    bool unreadable = false;
    bool ok = kbp_read_and_apply(a, key_path, player, path.c_str(), &unreadable);
    kbp_changed();
    if (ok) return RUI_KBP_OK;
    return unreadable ? RUI_KBP_UNREADABLE : RUI_KBP_FAILED;
}

// Takes a file from anywhere, with no name or folder check, and folds every kind of failure into
// 0.
int rui_kbp_load_file(const RuiKbpAdapter* a, const char* key_path, int player, const char* file_path) {
    if (!file_path || !*file_path || !kbp_adapter_ok(a) || !kbp_player_ok(a, player)) return 0;
    bool unreadable = false;
    bool ok = kbp_read_and_apply(a, key_path, player, file_path, &unreadable);
    kbp_changed();
    return ok ? 1 : 0;
}

int rui_kbp_rename(const char* folder, const char* old_name, const char* new_name) {
    if (kbp_is_default_name(old_name)) return RUI_KBP_RESERVED;
    int check = rui_kbp_check_name(new_name);
    if (check != RUI_KBP_OK) return check;
    if (rui_kbp_check_name(old_name) != RUI_KBP_OK) return RUI_KBP_BAD_NAME;
    std::string old_path, new_path, unused;
    if (!folder || !kbp_find(folder, old_name, &old_path)) return RUI_KBP_NOT_FOUND;
    // A change of case only, such as "abc" to "Abc", skips this test, because the search would
    // find the profile being renamed.
    if (!kbp_equal_ci(old_name, new_name) && kbp_find(folder, new_name, &unused)) return RUI_KBP_EXISTS;
    if (!kbp_new_path(folder, new_name, &new_path)) return RUI_KBP_FAILED;
    // Nothing to move, and the rename below would refuse the path as already existing.
    if (old_path == new_path) return RUI_KBP_OK;
    // Never onto an existing file: names that differ only in case are two
    // files here, and an unlisted file of the new name is someone's too.
    int moved = recomp_rename_noreplace(old_path.c_str(), new_path.c_str());
    kbp_changed();
    return moved ? RUI_KBP_OK : RUI_KBP_FAILED;
}

int rui_kbp_delete(const char* folder, const char* name) {
    // Also keeps "Default" from being deleted, as the check returns its reserved code.
    int check = rui_kbp_check_name(name);
    if (check != RUI_KBP_OK) return check;
    std::string path;
    if (!folder || !kbp_find(folder, name, &path)) return RUI_KBP_NOT_FOUND;
    int removed = unlink(path.c_str()) == 0;
    kbp_changed();
    return removed ? RUI_KBP_OK : RUI_KBP_FAILED;
}

int rui_kbp_in_use(const RuiKbpAdapter* a, const char* folder, const char* key_path, int player, char* out, int size) {
    if (out && size > 0) out[0] = '\0';
    if (!kbp_adapter_ok(a) || !kbp_player_ok(a, player)) return 0;
    // Empty strings stand in for null so that the cache can compare and copy both texts.
    if (!folder) folder = "";
    if (!key_path) key_path = "";
    uint32_t hash = kbp_hash(a, key_path, player);
    KbpUse& u = s_use[player];
    // The keys are hashed on every call, but the folder is read only when the entry no longer
    // fits.
    if (!kbp_cache_holds(u, hash, a->console_id, folder, key_path)) {
        u.valid = 0;
        u.result[0] = '\0';
        // Comes before the files, so a profile that happens to hold the default keys is shown as
        // "Default". Otherwise the first match in list order wins.
        if (kbp_keys_are_default(a, key_path, player)) {
            snprintf(u.result, sizeof u.result, "%s", "Default");
        } else {
            int now[kRowCodes];
            kbp_current(a, key_path, player, now);
            for (const KbpFile& f : kbp_files(folder)) {
                std::string path = std::string(folder) + "/" + f.file;
                if (path.size() > RUI_KBP_PATH_MAX) continue;
                if (kbp_file_matches(a, key_path, player, path, now)) {
                    snprintf(u.result, sizeof u.result, "%s", f.name.c_str());
                    break;
                }
            }
        }
        u.generation = s_generation;
        u.hash = hash;
        // Set last, and only when all three texts fit. If one does not, the result is still
        // returned below but worked out again next time.
        u.valid = kbp_store_text(u.console_id, sizeof u.console_id, a->console_id) &&
                  kbp_store_text(u.folder, sizeof u.folder, folder) &&
                  kbp_store_text(u.key_path, sizeof u.key_path, key_path);
    }
    if (out && size > 0) snprintf(out, (size_t)size, "%s", u.result);
    return u.result[0] ? 1 : 0;
}

uint32_t rui_kbp_keys_stamp(const RuiKbpAdapter* a, const char* key_path, int player) {
    if (!kbp_adapter_ok(a) || !kbp_player_ok(a, player)) return 0;
    return kbp_hash(a, key_path ? key_path : "", player);
}

void rui_kbp_invalidate(void) {
    kbp_changed();
}

// Tries SDL's own names, then the mouse buttons, then the aliases. Anything else, "None" included,
// gives 0, which means unbound.
int kbp_scancode_of(const RuiKbpAdapter* a, const char* name) {
    if (!name || !*name) return 0;
    SDL_Scancode sc = SDL_GetScancodeFromName(name);
    if (sc != SDL_SCANCODE_UNKNOWN) return sc;
    char low[40];
    size_t n = 0;
    for (; name[n] && n < sizeof low - 1; ++n) low[n] = (char)tolower((unsigned char)name[n]);
    low[n] = '\0';
    if (a && a->console_id && strcmp(a->console_id, "snes") == 0 && n == 6 && strncmp(low, "mouse", 5) == 0 &&
        low[5] >= '1' && low[5] <= '5')
        return 513 + (low[5] - '1');
    static const struct {
        const char* name;
        int code;
    } kAliases[] = {
        {"enter", 40},   {"return", 40}, {"tab", 43},   {"space", 44}, {"lshift", 225},    {"rshift", 229},
        {"lctrl", 224},  {"rctrl", 228}, {"lalt", 226}, {"ralt", 230}, {"backslash", 49},  {"escape", 41},
        {"esc", 41},     {"backspace", 42},
    };
    for (const auto& alias : kAliases)
        if (strcmp(low, alias.name) == 0) return alias.code;
    return 0;
}

int kbp_generic_read(const RuiKbpAdapter* a, int player, const char* file_path, int* values) {
    if (!a || !file_path || !values || a->inputs < 1 || a->inputs > RUI_KBP_MAX_INPUTS || a->slots < 1 ||
        a->slots > 2 || !a->default_key || !a->input_ids)
        return 0;
    // Never blocks on a FIFO, nor reads a folder.
    std::string data;
    if (launcher_file_read_all(file_path, &data) != kLauncherFileRead) return 0;
    std::vector<std::string> pieces;
    launcher_text_pieces(data, kLinePiece, &pieces);
    int rows[kRows][kRowCodes];
    int set[kRows] = {};
    bool met[kRows] = {};
    // Inputs the file does not mention keep these defaults. Rows beyond the adapter's players use
    // those of the first player.
    for (int r = 0; r < kRows; ++r) kbp_defaults(a, r < a->players ? r : 0, rows[r]);
    int row = -1;
    for (std::string& piece : pieces) {
        char* line = kbp_trim(piece.data());
        if (!*line || *line == '#' || *line == ';') continue;
        if (*line == '[') {
            char* name = line + 1;
            if (char* close = strchr(name, ']')) *close = '\0';
            // Any header closes the previous section, so lines under an unknown one, or under
            // "[player9]", are ignored. "[player2]" selects row 1.
            row = -1;
            if (strncmp(name, "player", 6) == 0) {
                long n = strtol(name + 6, nullptr, 10);
                if (n >= 1 && n <= kRows) {
                    row = (int)n - 1;
                    met[row] = true;
                }
            }
            continue;
        }
        char* eq = strchr(line, '=');
        if (!eq || row < 0) continue;
        *eq = '\0';
        char* key = kbp_trim(line);
        char* value = eq + 1;
        char* alt = nullptr;
        // With one slot the comma key is a name of its own ("c = ,"): only a
        // comma after the name's first character ends it. With two slots a
        // comma always starts the alternate.
        while (*value == ' ' || *value == '\t') ++value;
        // With one slot, "c = ," starts the search after the comma and keeps it as the key. With
        // two, "a = Z, X" is cut into Z and the alternate X.
        char* from = a->slots == 1 && *value ? value + 1 : value;
        if (char* comma = strchr(from, ',')) {
            *comma = '\0';
            alt = kbp_trim(comma + 1);
        }
        value = kbp_trim(value);
        for (int i = 0; i < a->inputs; ++i) {
            if (!a->input_ids[i] || !kbp_equal_ci(key, a->input_ids[i])) continue;
            // An unknown key name stores 0, so the input becomes unbound instead of keeping its
            // default.
            rows[row][i * a->slots] = kbp_scancode_of(a, value);
            // A line without a comma clears the alternate, so a default one does not linger.
            if (a->slots == 2) rows[row][i * 2 + 1] = alt ? kbp_scancode_of(a, alt) : 0;
            ++set[row];
            break;
        }
    }
    // Prefers the player's own section and otherwise takes "[player1]", so a profile saved with
    // that single section can be loaded for any player.
    int pick = player >= 0 && player < kRows && met[player] ? player : (met[0] ? 0 : -1);
    // A section without one known input is refused, or it would pass for a profile of pure
    // defaults. On failure values is left untouched.
    if (pick < 0 || set[pick] == 0) return 0;
    memcpy(values, rows[pick], sizeof(int) * (size_t)kbp_count(a));
    return 1;
}
