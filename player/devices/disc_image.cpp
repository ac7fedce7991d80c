// Disc image reader. Sectors are read with pread on the image's descriptor,
// so the record carries no stdio position that concurrent readers could
// disturb (the media service still serialises them).
#include "player/devices/disc_image.h"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// The first word of a CUE line is the keyword: "FILE" inside a TITLE or REM
// text, or "MODE" inside a file name, says nothing.
const char* keyword(const char* line, const char* word) {
    while (is_space(*line)) ++line;
    size_t n = strlen(word);
    if (strncmp(line, word, n) != 0 || !is_space(line[n])) return nullptr;
    return line + n;
}

struct CueSheet {
    bool named = false;
    bool usable = false;   // the last FILE line held a whole, well-formed name
    std::string bin;       // folder + name of the last FILE line (for messages too)
    uint32_t mode = 2;
    uint32_t files = 0;
    uint32_t tracks = 0;
};

// Only a quoted name names the BIN: a FILE line without one is passed over.
void cue_file_line(const char* rest, bool overlong, const std::string& folder, CueSheet* cue) {
    while (is_space(*rest)) ++rest;
    if (*rest != '"') return;
    cue->named = true;
    cue->usable = false;
    ++cue->files;
    std::string name;
    const char* end = strchr(rest + 1, '"');
    if (end) {
        name.assign(rest + 1, end);
        cue->usable = !name.empty();
    } else {
        name.assign(rest + 1);  // an unterminated quote: refused, never an earlier line's BIN
    }
    if (overlong) {
        cue->usable = false;
        name += "...";
    }
    cue->bin = folder + name;
}

void cue_track_line(const char* rest, CueSheet* cue) {
    ++cue->tracks;
    // Only a MODE type says anything: "CDI/2352", the usual type of CD-i
    // sheets, keeps Mode 2.
    const char* m = strstr(rest, "MODE");
    if (m && m[4] && !is_space(m[4])) cue->mode = m[4] == '1' ? 1 : 2;
}

// A regular file opened for reading, or null with errno set: a FIFO would
// block the open and a folder opens but never reads.
FILE* open_regular(const char* path) {
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int e = S_ISDIR(st.st_mode) ? EISDIR : S_ISREG(st.st_mode) ? errno : EINVAL;
        close(fd);
        errno = e;
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* f = fdopen(fd, "rb");
    if (!f) close(fd);
    return f;
}

// Reads the sheet line by line; the last FILE line names the BIN. 0, or the
// errno of a sheet that does not open.
int cue_parse(const char* cue_path, CueSheet* cue) {
    FILE* f = open_regular(cue_path);
    if (!f) return errno ? errno : EIO;
    std::string folder(cue_path);
    size_t cut = folder.find_last_of("/\\");
    folder = cut == std::string::npos ? std::string() : folder.substr(0, cut + 1);
    char line[1024];
    bool first = true;
    while (fgets(line, sizeof line, f)) {
        size_t len = strlen(line);
        bool overlong = len == sizeof line - 1 && line[len - 1] != '\n' && !feof(f);
        if (overlong) {  // the rest of a line longer than the buffer belongs to it
            int c;
            while ((c = fgetc(f)) != EOF && c != '\n') {}
        }
        char* text = line;
        if (first && (uint8_t)text[0] == 0xEF && (uint8_t)text[1] == 0xBB && (uint8_t)text[2] == 0xBF) text += 3;
        first = false;
        if (const char* rest = keyword(text, "FILE"))
            cue_file_line(rest, overlong, folder, cue);
        else if (const char* rest = keyword(text, "TRACK"))
            cue_track_line(rest, cue);
    }
    fclose(f);
    return 0;
}

// ".cue" and ".CUE" only: "game.Cue" is a raw BIN.
bool ends_with_cue(const char* path) {
    size_t n = strlen(path);
    return n >= 4 && (strcmp(path + n - 4, ".cue") == 0 || strcmp(path + n - 4, ".CUE") == 0);
}

}  // namespace

int cue_resolve_bin(const char* cue_path, char bin_path[CDI_BIN_PATH_MAX], uint32_t* mode) {
    if (mode) *mode = 2;
    if (bin_path) bin_path[0] = 0;
    if (!cue_path || !bin_path) return 0;
    CueSheet cue;
    cue_parse(cue_path, &cue);
    if (mode) *mode = cue.mode;
    if (!cue.named) return 0;
    if (!cue.usable || cue.bin.size() >= CDI_BIN_PATH_MAX) return -1;
    memcpy(bin_path, cue.bin.c_str(), cue.bin.size() + 1);
    return 1;
}

int cdi_disc_open(const char* path, CdiDiscImage* img) {
    if (!img) return 0;
    memset(img, 0, sizeof *img);
    img->track_mode = 2;
    if (!path) return 0;
    if (ends_with_cue(path)) {
        CueSheet cue;
        if (int e = cue_parse(path, &cue)) {
            fprintf(stderr, "[disc] cannot open cue: %s: %s\n", path, strerror(e));
            return 0;
        }
        if (!cue.named) {
            fprintf(stderr, "[disc] cue had no FILE entry: %s\n", path);
            return 0;
        }
        img->track_mode = cue.mode;
        img->cue_files = cue.files;
        img->cue_tracks = cue.tracks;
        if (!cue.usable || cue.bin.size() >= CDI_BIN_PATH_MAX) {
            fprintf(stderr, "[disc] cannot open bin: %s\n", cue.bin.c_str());
            return 0;
        }
        memcpy(img->bin_path, cue.bin.c_str(), cue.bin.size() + 1);
    } else {
        size_t n = strlen(path);
        if (n >= CDI_BIN_PATH_MAX) {
            fprintf(stderr, "[disc] cannot open bin: %s\n", path);
            return 0;
        }
        memcpy(img->bin_path, path, n + 1);
    }
    FILE* f = open_regular(img->bin_path);
    if (!f) {
        fprintf(stderr, "[disc] cannot open bin: %s\n", img->bin_path);
        return 0;
    }
    off_t size = -1;
    if (fseeko(f, 0, SEEK_END) == 0) size = ftello(f);
    if (size < 0 || uint64_t(size) / CDI_RAW_SECTOR > UINT32_MAX) {
        fclose(f);
        return 0;
    }
    rewind(f);
    img->file = f;
    img->size = uint64_t(size);
    img->sector_count = uint32_t(img->size / CDI_RAW_SECTOR);
    return 1;
}

void cdi_disc_close(CdiDiscImage* img) {
    if (!img) return;
    if (img->file) fclose(img->file);
    img->file = nullptr;
}

int cdi_read_sector_body(const CdiDiscImage* img, uint32_t lba, uint8_t out[CDI_SECTOR_BODY]) {
    if (!img || !img->file || !out || lba >= img->sector_count) return 0;
    off_t at = off_t(uint64_t(lba) * CDI_RAW_SECTOR + 12);
    size_t done = 0;
    while (done < CDI_SECTOR_BODY) {
        ssize_t got = pread(fileno(img->file), out + done, CDI_SECTOR_BODY - done, at + off_t(done));
        if (got <= 0) return 0;
        done += size_t(got);
    }
    return 1;
}

int cdi_body_form1_data(const uint8_t body[CDI_SECTOR_BODY], uint32_t track_mode, const uint8_t** data) {
    if (track_mode == 1) {
        *data = body + 4;
        return 1;
    }
    if (track_mode != 2) return 0;
    if (memcmp(body + 4, body + 8, 4) != 0 || (body[6] & 0x20)) return 0;
    *data = body + 12;
    return 1;
}

int cdi_read_sector_form1(const CdiDiscImage* img, uint32_t lba, uint8_t out[CDI_FORM1_DATA]) {
    uint8_t body[CDI_SECTOR_BODY];
    const uint8_t* data;
    if (!out || !cdi_read_sector_body(img, lba, body) || !cdi_body_form1_data(body, img->track_mode, &data))
        return 0;
    memcpy(out, data, CDI_FORM1_DATA);
    return 1;
}

int cdi_read_volume_descriptor(const CdiDiscImage* img) {
    uint8_t d[CDI_FORM1_DATA];
    if (!cdi_read_sector_form1(img, 16, d)) {
        printf("[disc] could not read volume descriptor (LBA %u)\n", 16u);
        return 0;
    }
    // The id comes from the image: a control byte (an escape sequence, a NUL
    // that would cut the text) is shown as '.', so the line cannot drive the
    // terminal.
    char id[6];
    for (int i = 0; i < 5; ++i) id[i] = d[1 + i] >= 0x20 && d[1 + i] < 0x7F ? char(d[1 + i]) : '.';
    id[5] = 0;
    printf("[disc] Volume descriptor @LBA16: type=0x%02X std_id=\"%s\"\n", d[0], id);
    return 1;
}

// ---- directory walk -------------------------------------------------------

namespace {

enum { kMaxDepth = 16, kMaxVisited = 256, kMaxDirBytes = 16 << 20 };

struct Walk {
    const CdiDiscImage* img;
    bool cdi;                          // "CD-I " (attributes) or "CD001" (flags)
    CdiDiscFile* entries;              // fixed array, or
    std::vector<CdiDiscFile>* list;    // a growing one
    int capacity;
    int count;
    uint32_t visited[kMaxVisited];
    int visited_count;
};

bool add_file(Walk* w, const char* path, uint32_t first, uint32_t size) {
    CdiDiscFile e;
    memset(&e, 0, sizeof e);
    size_t n = strnlen(path, sizeof e.path - 1);  // callers keep paths under 256
    memcpy(e.path, path, n);
    e.first_sector = first;
    e.size = size;
    if (w->list) {
        w->list->push_back(e);
    } else {
        if (w->count >= w->capacity) return false;
        w->entries[w->count] = e;
    }
    ++w->count;
    return true;
}

bool walk_directory(Walk* w, uint32_t lba, uint32_t size, const char* prefix, int depth) {
    if (size > kMaxDirBytes) return false;
    uint32_t sectors = (size + CDI_FORM1_DATA - 1) / CDI_FORM1_DATA;
    if (uint64_t(lba) + sectors > w->img->sector_count) return false;
    uint8_t sec[CDI_FORM1_DATA];
    for (uint32_t s = 0; s < sectors; ++s) {
        if (!cdi_read_sector_form1(w->img, lba + s, sec)) return false;
        uint32_t off = 0;
        while (off < CDI_FORM1_DATA) {
            const uint8_t* r = sec + off;
            uint32_t len = r[0];
            if (len == 0) break;  // the rest of this sector is padding
            if (len < 34 || off + len > CDI_FORM1_DATA) return false;
            uint32_t name_len = r[32];
            if (33 + name_len > len) return false;
            off += len;
            const char* name = reinterpret_cast<const char*>(r + 33);
            if (name_len == 1 && (name[0] == 0 || name[0] == 1)) continue;  // "." and ".."
            if (r[26] || r[27] || (r[25] & 0x80)) return false;  // interleaved or multi-extent
            bool dir;
            if (w->cdi) {
                uint32_t su = 33 + name_len + ((name_len & 1) ? 0 : 1);
                dir = su + 6 <= len && (be16(r + su + 4) & 0x8000);
            } else {
                dir = r[25] & 0x02;
            }
            std::string n(name, name_len);
            if (!w->cdi) {  // ISO 9660 "NAME.EXT;1": the version is not part of the name
                size_t semi = n.find(';');
                if (semi != std::string::npos) n.erase(semi);
                if (!n.empty() && n.back() == '.') n.pop_back();
            }
            if (n.empty() || n.find('/') != std::string::npos || n.find('\0') != std::string::npos) return false;
            char path[512];
            int plen = snprintf(path, sizeof path, "%s%s%s", prefix, *prefix ? "/" : "", n.c_str());
            if (plen < 0 || plen > 255) return false;
            uint32_t child = be32(r + 6), child_size = be32(r + 14);
            if (!dir) {
                if (!add_file(w, path, child, child_size)) return false;
                continue;
            }
            bool seen = false;
            for (int i = 0; i < w->visited_count; ++i) seen = seen || w->visited[i] == child;
            if (seen) continue;  // a loop back to a directory already walked
            if (depth + 1 > kMaxDepth || w->visited_count >= kMaxVisited) return false;
            w->visited[w->visited_count++] = child;
            if (!walk_directory(w, child, child_size, path, depth + 1)) return false;
        }
    }
    return true;
}

bool walk_image(Walk* w) {
    uint8_t d[CDI_FORM1_DATA];
    if (!cdi_read_sector_form1(w->img, 16, d) || d[0] != 1 || d[6] != 1) return false;
    uint32_t root, root_size;
    if (memcmp(d + 1, "CD-I ", 5) == 0) {
        w->cdi = true;
        uint32_t table_size = be32(d + 136), table_at = be32(d + 148);
        uint8_t pt[CDI_FORM1_DATA];
        if (table_size < 10 || !cdi_read_sector_form1(w->img, table_at, pt)) return false;
        root = be32(pt + 2);
        uint8_t first[CDI_FORM1_DATA];
        if (!cdi_read_sector_form1(w->img, root, first) || first[0] < 34 || first[32] != 1) return false;
        root_size = be32(first + 14);
    } else if (memcmp(d + 1, "CD001", 5) == 0) {
        w->cdi = false;
        const uint8_t* r = d + 156;
        if (r[0] < 34) return false;
        root = be32(r + 6);
        root_size = be32(r + 14);
    } else {
        return false;
    }
    w->visited[0] = root;
    w->visited_count = 1;
    return walk_directory(w, root, root_size, "", 0);
}

bool list_all(const CdiDiscImage* img, std::vector<CdiDiscFile>* out) {
    Walk w;
    memset(&w, 0, sizeof w);
    w.img = img;
    w.list = out;
    return walk_image(&w);
}

}  // namespace

int cdi_list_files(const CdiDiscImage* img, CdiDiscFile* entries, int capacity) {
    if (!img || !img->file || capacity < 0 || (!entries && capacity > 0)) return -1;
    Walk w;
    memset(&w, 0, sizeof w);
    w.img = img;
    w.entries = entries;
    w.capacity = capacity;
    return walk_image(&w) ? w.count : -1;  // more files than capacity also fails
}

namespace {

// Form-1 bytes [at, at + n) of a listed file, read sector by sector; Form-2
// sectors read as zeros.
bool read_file_range(const CdiDiscImage* img, const CdiDiscFile& f, uint64_t at, uint8_t* out, uint64_t n) {
    uint8_t body[CDI_SECTOR_BODY];
    while (n) {
        uint64_t s = at / CDI_FORM1_DATA;
        uint32_t in = uint32_t(at % CDI_FORM1_DATA);
        uint32_t take = uint32_t(n < CDI_FORM1_DATA - in ? n : CDI_FORM1_DATA - in);
        if (!cdi_read_sector_body(img, uint32_t(f.first_sector + s), body)) return false;
        const uint8_t* data;
        bool form2 = img->track_mode == 2 && memcmp(body + 4, body + 8, 4) == 0 && (body[6] & 0x20);
        if (form2)
            memset(out, 0, take);
        else if (cdi_body_form1_data(body, img->track_mode, &data))
            memcpy(out, data + in, take);
        else
            return false;
        out += take;
        at += take;
        n -= take;
    }
    return true;
}

bool file_inside_image(const CdiDiscImage* img, const CdiDiscFile& f) {
    uint64_t sectors = (uint64_t(f.size) + CDI_FORM1_DATA - 1) / CDI_FORM1_DATA;
    return uint64_t(f.first_sector) + sectors <= img->sector_count;
}

}  // namespace

int cdi_read_file_form1(const CdiDiscImage* img, const CdiDiscFile* entry, uint8_t* buffer, uint64_t size) {
    if (!img || !entry || (!buffer && entry->size) || size < entry->size) return 0;
    if (!file_inside_image(img, *entry)) return 0;
    return read_file_range(img, *entry, 0, buffer, entry->size) ? 1 : 0;
}

// ---- OS-9 modules ---------------------------------------------------------

namespace {

uint32_t crc24_update(uint32_t crc, const uint8_t* data, uint64_t length) {
    for (uint64_t i = 0; i < length; ++i) {
        crc ^= uint32_t(data[i]) << 16;
        for (int b = 0; b < 8; ++b) crc = (crc & 0x800000) ? ((crc << 1) ^ 0x800063) : (crc << 1);
        crc &= 0xFFFFFF;
    }
    return crc;
}

}  // namespace

uint32_t os9_module_crc24(const uint8_t* data, uint64_t length) { return crc24_update(0xFFFFFF, data, length); }

namespace {

// Files are searched in pieces of this size, and a module's CRC is taken
// piece by piece, so a file of any size is scanned in bounded memory.
constexpr uint64_t kScanPiece = 1u << 20;
constexpr uint64_t kHeader = 48;

struct Scan {
    const CdiDiscImage* img;
    CdiOs9Module* out;
    int capacity;
    int count;
    std::vector<uint8_t> piece;  // kScanPiece + the header overlap
    std::vector<uint8_t> work;   // a module's bytes for its name and CRC
};

// The entry of the valid header m at offset off of file f.
bool record_module(Scan* sc, const CdiDiscFile& f, uint64_t off, const uint8_t* m, uint32_t size) {
    if (sc->count >= sc->capacity) return false;
    CdiOs9Module& r = sc->out[sc->count];
    memset(&r, 0, sizeof r);
    memcpy(r.file, f.path, sizeof r.file);
    r.offset = uint32_t(off);
    r.size = size;
    r.type_lang = m[18];
    r.attributes = m[19];
    uint32_t name_at = be32(m + 12);
    if (name_at < size) {
        uint64_t n = size - name_at < 63 ? size - name_at : 63;
        uint8_t name[63];
        if (!read_file_range(sc->img, f, off + name_at, name, n)) return false;
        for (uint64_t i = 0; i < n; ++i) {
            r.name[i] = char(name[i] & 0x7F);
            if (name[i] & 0x80) break;
        }
    }
    uint32_t crc = 0xFFFFFF;
    for (uint64_t at = 0; at < size; at += kScanPiece) {
        uint64_t n = size - at < kScanPiece ? size - at : kScanPiece;
        if (!read_file_range(sc->img, f, off + at, sc->work.data(), n)) return false;
        crc = crc24_update(crc, sc->work.data(), n);
    }
    r.crc24 = crc;
    ++sc->count;
    return true;
}

bool scan_file(Scan* sc, const CdiDiscFile& f) {
    const uint64_t n = f.size;
    for (uint64_t base = 0; base + kHeader <= n; base += kScanPiece) {
        // Headers starting in this piece lie wholly inside what is read.
        uint64_t len = n - base < kScanPiece + kHeader - 2 ? n - base : kScanPiece + kHeader - 2;
        if (!read_file_range(sc->img, f, base, sc->piece.data(), len)) return false;
        for (uint64_t i = 0; i < kScanPiece && i + kHeader <= len; i += 2) {
            const uint8_t* m = sc->piece.data() + i;
            if (m[0] != 0x4A || m[1] != 0xFC) continue;
            uint16_t parity = 0;
            for (int w = 0; w < 24; ++w) parity ^= be16(m + 2 * w);
            uint32_t size = be32(m + 4);
            if (parity != 0xFFFF || size <= 50 || size > n - (base + i)) continue;
            if (!record_module(sc, f, base + i, m, size)) return false;
        }
    }
    return true;
}

}  // namespace

int cdi_scan_os9_modules(const CdiDiscImage* img, CdiOs9Module* modules, int capacity) {
    if (!img || !img->file || capacity < 0 || (!modules && capacity > 0)) return -1;
    std::vector<CdiDiscFile> files;
    if (!list_all(img, &files)) return -1;
    Scan sc{img, modules, capacity, 0, std::vector<uint8_t>(kScanPiece + kHeader), std::vector<uint8_t>(kScanPiece)};
    for (const CdiDiscFile& f : files) {
        if (f.size < kHeader) continue;
        if (!file_inside_image(img, f) || !scan_file(&sc, f)) return -1;
    }
    return sc.count;
}
