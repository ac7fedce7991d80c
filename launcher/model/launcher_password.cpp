// The password typed in the launcher: a 22-byte record in the game's save,
// or the first line of a text file.
#include "launcher/model/launcher_extras.h"

#include "launcher/model/launcher_names.h"

#include <cstdio>
#include <cstring>

// All eight bytes, the final zero included, are written to the record and compared on reading.
extern "C" const char kLmVqkPassMagic[8] = {'V', 'Q', 'K', 'P', 'A', 'S', 'S', '\0'};

namespace {

// Layout: magic in bytes 0 to 7, version in 8, digits in 9 to 20, check byte in 21.
constexpr int kRecordSize = 22;
constexpr int kDigits = 12;
constexpr uint8_t kVersion = 1;
constexpr int kDefaultSaveSize = 2048;
// The check byte's fold: seed, then times the factor and XOR per digit.
constexpr uint8_t kCheckSeed = 0xA7;
constexpr uint8_t kCheckFactor = 31;

// Digits are values 1 to 8, not characters. For leading digits 1, 1: 0xA7 ^ 1 = 166, then 166 * 31
// = 5146, which is 26 in a byte, and 26 ^ 1 = 27. Changing the fold would make existing records
// unreadable.
uint8_t check_byte(const uint8_t* digits) {
    uint8_t v = static_cast<uint8_t>(kCheckSeed ^ digits[0]);
    for (int i = 1; i < kDigits; ++i) v = static_cast<uint8_t>((v * kCheckFactor) ^ digits[i]);
    return v;
}

long record_offset(const LauncherModel* m) { return m->password_offset > 0 ? m->password_offset : 0; }

// A save path takes precedence; the text file is used only without one, not as a fallback for a
// bad record.
bool has_save(const LauncherModel* m) { return m->password_save_path && m->password_save_path[0]; }

// Any failed test returns without touching password_text, which the caller has already emptied.
void reload_from_save(LauncherModel* m) {
    FILE* f = fopen(m->password_save_path, "rb");
    if (!f) return;
    uint8_t r[kRecordSize];
    bool whole = fseek(f, record_offset(m), SEEK_SET) == 0 && fread(r, 1, sizeof r, f) == sizeof r;
    fclose(f);
    if (!whole || memcmp(r, kLmVqkPassMagic, 8) != 0 || r[8] != kVersion) return;
    const uint8_t* d = r + 9;
    for (int i = 0; i < kDigits; ++i)
        if (d[i] < 1 || d[i] > 8) return;
    if (r[21] != check_byte(d)) return;
    // The dashes are for display; parse_digits skips them, so this text can be committed again as
    // it stands.
    snprintf(m->password_text, sizeof m->password_text, "%u%u%u%u-%u%u%u%u-%u%u%u%u", d[0], d[1], d[2], d[3], d[4],
             d[5], d[6], d[7], d[8], d[9], d[10], d[11]);
}

void reload_from_text(LauncherModel* m) {
    if (!m->password_text_path || !m->password_text_path[0]) return;
    FILE* f = fopen(m->password_text_path, "rb");
    if (!f) return;
    char line[128];
    // Takes at most 127 characters of the first line, and none of them are checked as digits.
    if (fgets(line, sizeof line, f)) {
        size_t n = strlen(line);
        while (n > 0 && (line[n - 1] == '\r' || line[n - 1] == '\n')) line[--n] = '\0';
        safe_copy(m->password_text, sizeof m->password_text, line);
    }
    fclose(f);
}

// Twelve digits 1..8 with spaces, tabs, line ends and dashes between them.
bool parse_digits(const char* text, uint8_t* digits) {
    int n = 0;
    for (const char* p = text; *p; ++p) {
        if (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '-') continue;
        // The count test stops a thirteenth digit before it is written past the array.
        if (*p < '1' || *p > '8' || n == kDigits) return false;
        digits[n++] = static_cast<uint8_t>(*p - '0');
    }
    return n == kDigits;
}

// Pads the save with zeros to its size and writes the record in place (a
// running game may hold the save open); every write is checked.
bool write_record(const LauncherModel* m, const uint8_t* digits) {
    // Opens without truncating, so the rest of the save survives; "w+b" is there to create a
    // missing file.
    FILE* f = fopen(m->password_save_path, "r+b");
    if (!f) f = fopen(m->password_save_path, "w+b");
    if (!f) return false;
    const long offset = record_offset(m);
    long want = m->password_save_size > 0 ? m->password_save_size : kDefaultSaveSize;
    // The record must fit whole: offset 2040 with the default 2048 raises the size to 2062.
    if (offset + kRecordSize > want) want = offset + kRecordSize;
    bool ok = fseek(f, 0, SEEK_END) == 0;
    long size = ok ? ftell(f) : -1;
    ok = ok && size >= 0;
    static const uint8_t zeros[512] = {0};
    // Only grows the file; one already longer keeps its length.
    while (ok && size < want) {
        size_t n = static_cast<size_t>(want - size) < sizeof zeros ? static_cast<size_t>(want - size) : sizeof zeros;
        ok = fwrite(zeros, 1, n, f) == n;
        size += static_cast<long>(n);
    }
    uint8_t r[kRecordSize];
    memcpy(r, kLmVqkPassMagic, 8);
    r[8] = kVersion;
    memcpy(r + 9, digits, kDigits);
    r[21] = check_byte(digits);
    ok = ok && fseek(f, offset, SEEK_SET) == 0 && fwrite(r, 1, sizeof r, f) == sizeof r;
    // fclose comes first in the expression so that it runs even after a failure, and its result
    // counts because buffered bytes may be written only then.
    ok = fclose(f) == 0 && ok;
    return ok;
}

}  // namespace

// Empties the text first, so a missing or invalid source shows as no password.
extern "C" void launcher_model_password_reload(LauncherModel* m) {
    if (!m) return;
    m->password_text[0] = '\0';
    if (has_save(m))
        reload_from_save(m);
    else
        reload_from_text(m);
}

extern "C" void launcher_model_password_commit(LauncherModel* m, const char* text) {
    if (!m || !text) return;
    if (!has_save(m)) {
        if (!m->password_text_path || !m->password_text_path[0]) return;
        FILE* f = fopen(m->password_text_path, "w");
        if (!f) return;
        fprintf(f, "%s\n", text);
        fclose(f);
        // Reads the file back, so the model holds what was stored, cut to the first line.
        launcher_model_password_reload(m);
        return;
    }
    uint8_t digits[kDigits];
    // Invalid text leaves both the save and the model's current password unchanged.
    if (!parse_digits(text, digits)) return;
    write_record(m, digits);
    launcher_model_password_reload(m);
}
