// Start-from list: scanner of state files and replays, the model's list and
// selection, and the environment hand-over to the game.
#include "launcher/model/psx_start_from.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "launcher/model/launcher_discs.h"
#include "platform/atomic_file.h"

namespace {

const char* const kBios[] = {"scph1001", "openbios"};
const int kKeepEach = 24;

LauncherStartEntry g_loaded[LAUNCHER_MAX_START_ENTRIES];
// Same index as kVarNames; true while the variable holds a value written by psx_start_from_apply.
bool g_set_by_us[2];
const char* const kVarNames[2] = {"PSX_LOAD_SLOT", "PSX_REPLAY_FILE"};

// A state file that passed the name and header checks, held until the newest file has decided
// which BIOS folder and name hash are listed.
struct StateFile {
    int bios;
    uint32_t name_hash;
    int disc;
    int slot;
    int64_t time;
    std::string path;
    uint32_t build_hash;
};

// What read_replay takes from a replay. The label holds up to 96 bytes and its final zero;
// thumb_offset counts from the start of the file, and thumb_width 0 means no picture.
struct ReplayInfo {
    uint32_t frames;
    int from_power_on;
    int has_build_hash;
    uint32_t build_hash;
    char label[97];
    uint32_t thumb_offset, thumb_width, thumb_height;
};

uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }
uint16_t le16(const uint8_t* p) { return (uint16_t)(p[0] | p[1] << 8); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool read_prefix(const std::string& path, void* out, size_t n) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    bool ok = fread(out, 1, n, f) == n;
    fclose(f);
    return ok;
}

// Size and time of a regular file (links followed); false otherwise.
bool regular_file(const std::string& path, int64_t* size, int64_t* time) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (size) *size = st.st_size;
    if (time) *time = st.st_mtime;
    return true;
}

// Searches the first 2047 bytes for the key followed by a space or tab and reads the hexadecimal
// number behind it. It may be written with or without 0x, since strtoull in base 16 accepts both.
bool codegen_hash_in(const std::string& path, uint32_t* out) {
    char text[2048];
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    size_t n = fread(text, 1, sizeof text - 1, f);
    fclose(f);
    text[n] = '\0';
    static const char kKey[] = "PSX_OVERLAY_CODEGEN_HASH";
    for (const char* p = strstr(text, kKey); p; p = strstr(p + 1, kKey)) {
        const char* after = p + sizeof kKey - 1;
        if (*after != ' ' && *after != '\t') continue;
        char* end = nullptr;
        unsigned long long v = strtoull(after, &end, 16);
        // The distance includes the blank: " 1A2B" gives 5. No number gives 0, because strtoull
        // then leaves end at the start.
        if (end - after > 2) {
            *out = (uint32_t)v;
            return true;
        }
    }
    return false;
}

// "state_HASH_discD_slotS.pst" or "state_HASH_slotS.pst". The hash is one
// to eight hex digits, the disc a decimal number 1..INT_MAX, the slot one or
// two digits.
bool parse_state_name(const char* name, uint32_t* hash, int* disc, int* slot) {
    if (strncmp(name, "state_", 6) != 0) return false;
    const char* p = name + 6;
    uint32_t h = 0;
    int digits = 0;
    // Stops after eight digits so that h cannot overflow; a ninth digit is left in place and then
    // fails the "_slot" test. "state_1A2b_disc2_slot03.pst" gives hash 0x1A2B, disc 2 and slot 3.
    for (; digits < 8 && hex_value(*p) >= 0; ++digits, ++p) h = h << 4 | (uint32_t)hex_value(*p);
    if (digits == 0) return false;
    // 0 stands for a name without a disc part; a written disc 0 is refused below, so the two
    // cannot be confused.
    int d = 0;
    if (strncmp(p, "_disc", 5) == 0) {
        p += 5;
        if (!is_digit(*p)) return false;
        errno = 0;
        char* end = nullptr;
        long v = strtol(p, &end, 10);
        if (errno == ERANGE || v < 1 || v > INT_MAX) return false;
        d = (int)v;
        p = end;
    }
    if (strncmp(p, "_slot", 5) != 0) return false;
    p += 5;
    if (!is_digit(*p)) return false;
    int s = *p++ - '0';
    if (is_digit(*p)) s = s * 10 + (*p++ - '0');
    if (strcmp(p, ".pst") != 0) return false;
    *hash = h;
    *disc = d;
    *slot = s;
    return true;
}

// Accepts NAME-boot-00000000-000000Z.psxrpl, where each 0 may be any digit, with an optional
// suffix from -1 to -99 before the extension. NAME is one or more ASCII letters, digits or
// underscores.
bool replay_name_ok(const char* name) {
    size_t n = strlen(name);
    static const char kExt[] = ".psxrpl";
    if (n < 7 || strcmp(name + n - 7, kExt) != 0) return false;
    std::string stem(name, n - 7);
    size_t boot = stem.find("-boot-");
    if (boot == std::string::npos || boot == 0) return false;
    for (size_t i = 0; i < boot; ++i) {
        char c = stem[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || is_digit(c) || c == '_')) return false;
    }
    const char* s = stem.c_str() + boot + 6;
    // A name that is too short is caught here: its final zero matches neither a digit, '-' nor
    // 'Z', so the loop returns before reading past it.
    for (int i = 0; i < 16; ++i) {
        char want = i == 8 ? '-' : i == 15 ? 'Z' : '0';
        if (want == '0' ? !is_digit(s[i]) : s[i] != want) return false;
    }
    s += 16;
    if (!*s) return true;
    if (*s++ != '-' || *s < '1' || *s > '9') return false;
    ++s;
    if (is_digit(*s)) ++s;
    return *s == '\0';
}

// Validates the whole layout before the caller lists the file: a 28-byte header, an area of tagged
// chunks, then 12 bytes per frame. On false, info may be partly filled and must not be used.
bool read_replay(const std::string& path, int64_t size, ReplayInfo* info) {
    uint8_t h[28];
    if (size < 28 || !read_prefix(path, h, sizeof h)) return false;
    if (memcmp(h, "PSXRTI3", 8) != 0 || le32(h + 8) != 3 || le32(h + 12) != 12 || le32(h + 20) != 0) return false;
    uint32_t frames = le32(h + 16), area = le32(h + 24);
    if (frames < 1 || frames > 1000000 || area < 4 || area > 16777216 || area % 4) return false;
    // The size must match exactly. With 100 frames and a 24-byte area it is 28 + 24 + 1200 = 1252;
    // a truncated file fails here. The limit on area also keeps the buffer below to 16 MiB plus
    // the header.
    if ((uint64_t)size != 28 + (uint64_t)area + (uint64_t)frames * 12) return false;
    std::vector<uint8_t> data(28 + (size_t)area);
    if (!read_prefix(path, data.data(), data.size())) return false;

    memset(info, 0, sizeof *info);
    info->frames = frames;
    int starts = 0;
    size_t pos = 28, end = data.size();
    while (pos < end) {
        if (end - pos < 8) return false;
        uint32_t tag = le32(&data[pos]), length = le32(&data[pos + 4]);
        size_t left = end - pos - 8;
        // Payloads are padded to four bytes: length 5 takes 8. The sum is done in 64 bits because
        // a length near the 32-bit limit would wrap to a small number.
        uint64_t padded = ((uint64_t)length + 3) & ~(uint64_t)3;
        if (length > left || padded > left) return false;
        const uint8_t* payload = &data[pos + 8];
        size_t payload_offset = pos + 8;
        // Both tags begin a recording, and the function requires exactly one of them in total;
        // 0x306 marks the start from power-on.
        if (tag == 0x301 || tag == 0x306) {
            ++starts;
            info->from_power_on = tag == 0x306;
        } else if (tag == 0x302 || tag == 0x303 || tag == 0x307) {
        } else if (tag < 0x80000000u) {
            // An unknown tag below 0x80000000 makes the file unusable. From there up, unknown tags
            // are skipped, except for 0x80000100 to 0x800001FF, where only the listed ones pass.
            return false;
        } else if ((tag >= 0x80000101u && tag <= 0x80000105u) || tag == 0x80000110u || tag == 0x80000111u) {
        } else if (tag >= 0x80000100u && tag <= 0x800001FFu) {
            return false;
        } else if (tag == 0x80000304u) {
            if (length >= 4) {
                uint32_t w = le16(payload), hh = le16(payload + 2);
                // The pixels, four bytes each, must fill the chunk exactly: 2 by 2 needs length 4
                // + 16 = 20. A picture that does not fit is ignored and the replay stays valid.
                if (w >= 1 && w <= 256 && hh >= 1 && hh <= 256 && length == 4 + w * hh * 4) {
                    info->thumb_offset = (uint32_t)payload_offset + 4;
                    info->thumb_width = w;
                    info->thumb_height = hh;
                }
            }
        } else if (tag == 0x80000305u) {
            bool ok = length >= 1 && length <= 96;
            // Control bytes and DEL drop the label; bytes from 0x80 up pass, so UTF-8 text is
            // kept. Without a label the scan uses a standard one.
            for (uint32_t i = 0; ok && i < length; ++i) ok = payload[i] >= 0x20 && payload[i] != 0x7F;
            if (ok) {
                memcpy(info->label, payload, length);
                info->label[length] = '\0';
            }
        } else if (tag == 0x80000308u) {
            // Looks for "codegen=" only at the start of a line within the first 1024 bytes, while
            // its digits may run on up to the chunk's end.
            size_t n = std::min<size_t>(length, 1024);
            for (size_t i = 0; i + 8 <= n; ++i) {
                if ((i == 0 || payload[i - 1] == '\n') && memcmp(payload + i, "codegen=", 8) == 0) {
                    size_t k = i + 8;
                    uint32_t v = 0;
                    int digits = 0;
                    for (; k < length && hex_value((char)payload[k]) >= 0; ++k, ++digits)
                        v = v << 4 | (uint32_t)hex_value((char)payload[k]);
                    if (digits) {
                        info->has_build_hash = 1;
                        info->build_hash = v;
                        break;
                    }
                }
            }
        }
        pos += 8 + (size_t)padded;
    }
    return starts == 1;
}

// Newest first. Equal times fall back to the path, so the result does not depend on the
// directory's order.
bool newer(const LauncherStartEntry& a, const LauncherStartEntry& b) {
    if (a.time != b.time) return a.time > b.time;
    return strcmp(a.path, b.path) < 0;
}

// Copies text, cut to size - 1 bytes.
void set_text(char* out, size_t size, const char* text) {
    size_t n = strnlen(text, size - 1);
    memcpy(out, text, n);
    out[n] = '\0';
}

// Regular files of a folder, in directory order; names that are not UTF-8
// are left out.
std::vector<std::string> list_files(const std::string& folder) {
    std::vector<std::string> names;
    DIR* d = opendir(folder.c_str());
    if (!d) return names;
    errno = 0;
    while (struct dirent* e = readdir(d)) {
        if (e->d_name[0] == '.' && (!e->d_name[1] || (e->d_name[1] == '.' && !e->d_name[2]))) continue;
        if (platform_valid_utf8(e->d_name)) names.emplace_back(e->d_name);
    }
    closedir(d);
    return names;
}

// 0 when either hash is unknown, 1 when they are equal, 2 when they differ.
int build_match(bool found, uint32_t build, bool has, uint32_t own) {
    if (!found || !has) return 0;
    return build == own ? 1 : 2;
}

// Looks for a picture beside the state: "a.pst" leads to "a.thumb". If any check fails the entry
// keeps its zeroed thumbnail fields, and the state is still listed.
void add_thumbnail(LauncherStartEntry* e) {
    std::string thumb(e->path);
    size_t dot = thumb.rfind('.');
    size_t slash = thumb.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return;
    thumb.replace(dot, std::string::npos, ".thumb");
    if (thumb.size() >= sizeof e->thumb_path) return;
    uint8_t h[12];
    int64_t size = 0;
    if (!regular_file(thumb, &size, nullptr) || !read_prefix(thumb, h, sizeof h) || memcmp(h, "PSTH", 4) != 0) return;
    uint32_t w = le32(h + 4), hh = le32(h + 8);
    // Twelve header bytes and four bytes a pixel must be present; a longer file is accepted. A 64
    // by 64 picture needs at least 12 + 16384 = 16396 bytes.
    if (w < 1 || w > 512 || hh < 1 || hh > 512 || (uint64_t)size < 12 + (uint64_t)w * hh * 4) return;
    set_text(e->thumb_path, sizeof e->thumb_path, thumb.c_str());
    e->thumb_offset = 12;
    e->thumb_width = w;
    e->thumb_height = hh;
}

} // namespace

// The toolchain's header is tried before the one in the root itself, and the first that holds a
// hash wins. out is written only when 1 is returned, and may be null.
int psx_start_codegen_hash(const char* root, uint32_t* out) {
    std::string r = root ? root : "";
    const std::string candidates[2] = {r + "/overlay_toolchain/include/overlay_codegen_hash.h",
                                       r + "/overlay_codegen_hash.h"};
    if (!root) return 0;
    for (const std::string& c : candidates) {
        uint32_t v = 0;
        if (codegen_hash_in(c, &v)) {
            if (out) *out = v;
            return 1;
        }
    }
    return 0;
}

int psx_start_scan(const char* save_folder, const char* root, LauncherStartEntry* out, int capacity,
                   StartScanSummary* summary) {
    uint32_t build = 0;
    bool found = psx_start_codegen_hash(root, &build) == 1;
    StartScanSummary sum = {found ? 1u : 0u, 0, 0, 0};
    // Written early so that the caller has a valid summary even when the arguments end the scan on
    // the next line.
    if (summary) *summary = sum;
    if (!save_folder || !save_folder[0] || !out || capacity < 1) return 0;
    std::string saves(save_folder);

    std::vector<StateFile> states;
    for (int b = 0; b < 2; ++b) {
        std::string folder = saves + "/" + kBios[b];
        for (const std::string& name : list_files(folder)) {
            StateFile s;
            if (!parse_state_name(name.c_str(), &s.name_hash, &s.disc, &s.slot) || s.slot > 11) continue;
            s.path = folder + "/" + name;
            int64_t size = 0;
            uint8_t h[36];
            if (!regular_file(s.path, &size, &s.time) || size <= 0 || !read_prefix(s.path, h, sizeof h) ||
                memcmp(h, "BXSP", 4) != 0)
                continue;
            s.build_hash = le32(h + 16);
            s.bios = b;
            states.push_back(std::move(s));
        }
    }

    std::vector<LauncherStartEntry> state_entries, replay_entries;
    if (!states.empty()) {
        // The newest state picks the set: only states with its BIOS folder and name hash are
        // listed, the others are counted in other_set. On equal times the one found first stays.
        size_t newest = 0;
        for (size_t i = 1; i < states.size(); ++i)
            if (states[i].time > states[newest].time) newest = i;
        for (const StateFile& s : states) {
            if (s.bios != states[newest].bios || s.name_hash != states[newest].name_hash) {
                ++sum.other_set;
                continue;
            }
            // A cut path would name another file: such a state is left out.
            if (s.path.size() > 511) continue;
            LauncherStartEntry e;
            memset(&e, 0, sizeof e);
            e.kind = 1;
            e.slot = s.slot;
            e.disc = s.disc;
            e.build_match = build_match(found, build, true, s.build_hash);
            e.time = s.time;
            snprintf(e.label, sizeof e.label, "Slot %d", s.slot + 1);
            set_text(e.path, sizeof e.path, s.path.c_str());
            add_thumbnail(&e);
            state_entries.push_back(e);
        }
    }
    std::sort(state_entries.begin(), state_entries.end(), newer);
    // Cut only after sorting, so that the oldest go: 30 states leave 24 and set states_dropped to
    // 6.
    if ((int)state_entries.size() > kKeepEach) {
        sum.states_dropped = (uint32_t)(state_entries.size() - kKeepEach);
        state_entries.resize(kKeepEach);
    }

    std::string replays = saves + "/replays";
    // An absolute path does not depend on the working directory of whoever opens the replay. If
    // realpath fails, the joined path is used as it is. Its result is allocated and freed here.
    if (char* absolute = realpath(replays.c_str(), nullptr)) {
        replays = absolute;
        free(absolute);
    }
    for (const std::string& name : list_files(replays)) {
        if (!replay_name_ok(name.c_str())) continue;
        std::string path = replays + "/" + name;
        int64_t size = 0, time = 0;
        ReplayInfo info;
        if (path.size() > 511 || !regular_file(path, &size, &time) || size <= 0 || !read_replay(path, size, &info))
            continue;
        LauncherStartEntry e;
        memset(&e, 0, sizeof e);
        e.kind = 2;
        e.slot = -1;
        e.from_power_on = info.from_power_on;
        e.frames = (int32_t)info.frames;
        e.build_match = build_match(found, build, info.has_build_hash, info.build_hash);
        e.time = time;
        set_text(e.label, sizeof e.label,
                 info.label[0] ? info.label : info.from_power_on ? "Replay from power-on" : "Replay");
        set_text(e.path, sizeof e.path, path.c_str());
        // The picture lies inside the replay file, so thumb_path names the replay itself and the
        // offset leads to the pixels.
        if (info.thumb_width) {
            set_text(e.thumb_path, sizeof e.thumb_path, path.c_str());
            e.thumb_offset = info.thumb_offset;
            e.thumb_width = info.thumb_width;
            e.thumb_height = info.thumb_height;
        }
        replay_entries.push_back(e);
    }
    std::sort(replay_entries.begin(), replay_entries.end(), newer);
    if ((int)replay_entries.size() > kKeepEach) {
        sum.replays_dropped = (uint32_t)(replay_entries.size() - kKeepEach);
        replay_entries.resize(kKeepEach);
    }

    int n = 0;
    for (const auto* list : {&state_entries, &replay_entries})
        for (const LauncherStartEntry& e : *list)
            if (n < capacity) out[n++] = e;
    if (summary) *summary = sum;
    return n;
}

// An empty save folder argument falls back to "saves" under the root. With neither, the scan gets
// an empty path and returns no entries, which clears the model's list.
void psx_start_from_load(LauncherModel* m, const char* root, const char* save_folder) {
    if (!launcher_model_start_from_available(m)) return;
    std::string saves;
    if (save_folder && save_folder[0]) saves = save_folder;
    else if (root && root[0]) saves = std::string(root) + "/saves";
    StartScanSummary sum;
    int n = psx_start_scan(saves.c_str(), root, g_loaded, LAUNCHER_MAX_START_ENTRIES, &sum);
    launcher_model_set_start_entries(m, g_loaded, n, &sum);
}

int launcher_model_start_from_available(const LauncherModel* m) { return m && m->start_from_offered ? 1 : 0; }

void launcher_model_set_start_entries(LauncherModel* m, const LauncherStartEntry* entries, int count,
                                      const StartScanSummary* summary) {
    if (!m) return;
    if (!entries || count < 0) count = 0;
    if (count > LAUNCHER_MAX_START_ENTRIES) count = LAUNCHER_MAX_START_ENTRIES;
    // memmove, because the caller may pass the model's own array.
    if (count) memmove(m->start_entries, entries, sizeof(LauncherStartEntry) * (size_t)count);
    m->start_count = count;
    m->start_selected = -1;
    if (summary) m->start_summary = *summary;
    else memset(&m->start_summary, 0, sizeof m->start_summary);
}

int launcher_model_start_count(const LauncherModel* m) {
    return launcher_model_start_from_available(m) ? m->start_count : 0;
}

const LauncherStartEntry* launcher_model_start_entry(const LauncherModel* m, int index) {
    if (index < 0 || index >= launcher_model_start_count(m)) return nullptr;
    return &m->start_entries[index];
}

int launcher_model_start_selected(const LauncherModel* m) {
    if (!launcher_model_start_from_available(m)) return -1;
    int s = m->start_selected;
    return s >= 0 && s < m->start_count ? s : -1;
}

// Recording and starting from an entry exclude each other: this clears the selection when
// recording is on, and launcher_model_select_start turns recording off.
void launcher_model_start_sync(LauncherModel* m) {
    if (m && m->settings.record_replay) m->start_selected = -1;
}

void launcher_model_select_start(LauncherModel* m, int index) {
    if (!m) return;
    const LauncherStartEntry* e = launcher_model_start_entry(m, index);
    // An invalid index, for example -1, clears the selection; recording and the disc stay as they
    // are.
    if (!e || (e->kind != 1 && e->kind != 2)) {
        m->start_selected = -1;
        return;
    }
    if (e->kind == 1 && e->disc > 0 && m->disc_table) {
        // The disc the state was made on becomes current; the last matching
        // row of the table wins.
        int disc = e->disc;
        for (int i = 0; i < m->disc_count; ++i)
            if (launcher_model_disc_number(m, i) == disc) launcher_model_select_disc(m, i);
    }
    m->settings.record_replay = 0;
    m->start_selected = index;
}

// Returns 0 for a normal start, 1 with slot for a state, 2 with path for a replay. The outputs are
// reset first. The path points into the model's list, so it lasts only until that list is
// replaced.
int launcher_model_start_handover(const LauncherModel* m, int* slot, const char** path) {
    if (slot) *slot = -1;
    if (path) *path = nullptr;
    const LauncherStartEntry* e = launcher_model_start_entry(m, launcher_model_start_selected(m));
    if (!e) return 0;
    if (e->kind == 1) {
        if (slot) *slot = e->slot;
        return 1;
    }
    if (e->kind == 2) {
        if (path) *path = e->path;
        return 2;
    }
    return 0;
}

// Both values start empty, and psx_start_from_apply takes an empty value as a variable not to set.
// skip leaves them that way whatever is selected.
void psx_start_from_vars(const LauncherModel* m, int skip, PsxStartFromVars* out) {
    if (!out) return;
    for (int i = 0; i < 2; ++i) {
        out->vars[i].name = kVarNames[i];
        out->vars[i].value[0] = '\0';
    }
    if (skip) return;
    int slot = -1;
    const char* path = nullptr;
    int kind = launcher_model_start_handover(m, &slot, &path);
    if (kind == 1) snprintf(out->vars[0].value, sizeof out->vars[0].value, "%d", slot);
    // A path that does not fit is left out as a whole, as a cut one would name another file.
    if (kind == 2 && path && strlen(path) < sizeof out->vars[1].value)
        snprintf(out->vars[1].value, sizeof out->vars[1].value, "%s", path);
}

void psx_start_from_apply(const LauncherModel* m, int skip) {
    PsxStartFromVars vars;
    psx_start_from_vars(m, skip, &vars);
    for (int i = 0; i < 2; ++i) {
        if (vars.vars[i].value[0]) {
            setenv(kVarNames[i], vars.vars[i].value, 1);
            g_set_by_us[i] = true;
        } else if (g_set_by_us[i]) {
            // Only what this process set is taken away; an inherited value stays.
            unsetenv(kVarNames[i]);
            g_set_by_us[i] = false;
        }
    }
}
