// Cartridge image identification: header skip, three hashes, the host's
// expectations, the best known dump, the verdict and its texts.
#include "launcher/model/launcher_identify.h"

#include "launcher/model/launcher_names.h"
#include "launcher/model/recompui_hash.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Hashes a cartridge image without its header, compares the result with the host's expected hashes
// and known dumps, and stores a verdict with its message in the model. lm_identify_rom does this
// work and must run before the headline, report and verified queries have a verdict to show. Those
// queries only read the model. The wording of what the game needs comes from lm_rom_requirement,
// shared by the message and the report.
const char* or_default(const char* text, const char* fallback) {
    return (text && *text) ? text : fallback;
}

bool non_empty(const char* text) { return text && *text; }

const char* noun_of(const LauncherModel* m) { return or_default(m->media_noun, "ROM"); }

// The profile's id wins whenever it is set, even if empty. The result is never null, which the
// strcmp in lm_identify_rom relies on.
const char* console_of(const LauncherModel* m) {
    if (m->profile && m->profile->console_id) return m->profile->console_id;
    return m->console_id ? m->console_id : "";
}

// A separate flag marks the CRC as given, so 0 can be an expected value too.
bool expects_crc(const LauncherModel* m) { return m->expected_crc32_set != 0; }
bool expects_sha256(const LauncherModel* m) {
    return m->expected_sha256 && m->expected_sha256_count > 0;
}
bool expects_sha1(const LauncherModel* m) { return m->expected_sha1 && m->expected_sha1_count > 0; }
bool expects_any(const LauncherModel* m) {
    return expects_crc(m) || expects_sha256(m) || expects_sha1(m);
}

// Supported rows count as an expectation: with one present, an unmatched image gets a firmer
// verdict than "not verified".
bool any_supported_row(const LauncherModel* m) {
    if (!m->known_dumps) return false;
    for (int i = 0; i < m->known_dump_count; ++i)
        if (m->known_dumps[i].supported) return true;
    return false;
}

// A known dump column equals the image's hex text: whole, ignoring case;
// an empty column is not compared.
bool column_matches(const char* column, const char* hex) {
    return !non_empty(column) || lps_streq_ci(column, hex);
}

bool row_matches(const RecompLauncherCKnownDump& row, const LauncherModel* m) {
    // Empty columns pass column_matches, so a row without any hash would match every image.
    if (!non_empty(row.sha256) && !non_empty(row.sha1) && !non_empty(row.crc32)) return false;
    // Every filled column has to agree; a row with SHA-1 and CRC32 does not match on the CRC32
    // alone.
    return column_matches(row.sha256, m->image_sha256_hex) && column_matches(row.sha1, m->image_sha1_hex) &&
           column_matches(row.crc32, m->image_crc32_hex);
}

// The kind of archive the whole image starts like, or null.
const char* archive_kind(const uint8_t* d, size_t n) {
    // Each length test comes before the bytes are read, so an empty image with null data is never
    // dereferenced.
    if (n >= 4 && d[0] == 'P' && d[1] == 'K' &&
        ((d[2] == 3 && d[3] == 4) || (d[2] == 5 && d[3] == 6) || (d[2] == 7 && d[3] == 8)))
        return "ZIP";
    static const uint8_t k7z[6] = {0x37, 0x7A, 0xBC, 0xAF, 0x27, 0x1C};
    static const uint8_t kRar[6] = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07};
    if (n >= 6 && memcmp(d, k7z, 6) == 0) return "7-Zip";
    if (n >= 6 && memcmp(d, kRar, 6) == 0) return "RAR";
    if (n >= 2 && d[0] == 0x1F && d[1] == 0x8B) return "gzip";
    return nullptr;
}

// Indexed by image_status, so the order must follow the LAUNCHER_IMAGE_ values. Each entry takes
// exactly one string, the noun: status 3 with "ROM" gives "Wrong ROM". A new verdict needs an
// entry here and a wider range check in launcher_model_rom_headline.
const char* kHeadlines[] = {
    "%s not recognized", "%s verified", "%s not verified", "Wrong %s",
    "%s not recognized", "Archive, not a %s", "%s unreadable",
};

}  // namespace

// The text must already be terminated, since the append starts at its current end. The result
// counts only the new piece, not the total, and can exceed what was stored when the piece was cut.
extern "C" int lm_appendf(char* text, size_t size, const char* format, ...) {
    size_t length = strnlen(text, size);
    if (length + 1 >= size) return static_cast<int>(length);
    va_list args;
    va_start(args, format);
    int n = vsnprintf(text + length, size - length, format, args);
    va_end(args);
    return n;
}

// Names every supported dump, joined by " or ", each with one hash: SHA-256 if present, else
// SHA-1, else CRC32. Only without supported rows does it fall back to the host's expected hashes,
// in the same order of preference. With neither, the text stays empty. The buffer must hold
// LAUNCHER_REQUIREMENT_TEXT bytes.
extern "C" void lm_rom_requirement(const LauncherModel* m, char* text) {
    const size_t size = LAUNCHER_REQUIREMENT_TEXT;
    text[0] = '\0';
    if (!m) return;
    int supported = 0;
    for (int i = 0; m->known_dumps && i < m->known_dump_count; ++i) {
        const RecompLauncherCKnownDump& row = m->known_dumps[i];
        if (!row.supported) continue;
        // The counter is tested before it grows, so the first name gets no " or " in front.
        if (supported++ > 0) lm_appendf(text, size, " or ");
        lm_appendf(text, size, "%s", or_default(row.name, "the supported ROM"));
        if (non_empty(row.sha256))
            lm_appendf(text, size, " (SHA-256 %s)", row.sha256);
        else if (non_empty(row.sha1))
            lm_appendf(text, size, " (SHA-1 %s)", row.sha1);
        else if (non_empty(row.crc32))
            lm_appendf(text, size, " (CRC32 %s)", row.crc32);
    }
    if (supported > 0) return;
    if (expects_sha256(m)) {
        lm_appendf(text, size, "the ROM it was built from (SHA-256 ");
        // Expected SHA-256 values are raw bytes, unlike the SHA-1 ones, which are hex text. Only
        // the first of several is shown.
        for (int i = 0; i < 32; ++i) lm_appendf(text, size, "%02x", m->expected_sha256[0][i]);
        lm_appendf(text, size, ")");
    } else if (expects_sha1(m) && non_empty(m->expected_sha1[0])) {
        lm_appendf(text, size, "the ROM it was built from (SHA-1 %s)", m->expected_sha1[0]);
    } else if (expects_crc(m)) {
        lm_appendf(text, size, "the ROM it was built from (CRC32 %08X)", m->expected_crc32);
    }
}

extern "C" void lm_identify_rom(LauncherModel* m, const uint8_t* data, size_t size) {
    if (!m) return;
    // With a null image the size becomes 0, which keeps the header and archive checks from reading
    // it.
    if (!data) size = 0;
    // 1. A header the dumps are hashed without.
    const uint8_t* body = data;
    size_t body_size = size;
    // At most one header is dropped, and the magic is tested first. A 524800-byte file leaves 512
    // over a multiple of 1024, so 524288 bytes are hashed. Images for "3ds" are hashed whole.
    if (strcmp(console_of(m), "3ds") != 0 && size > 16) {
        static const uint8_t kInes[4] = {0x4E, 0x45, 0x53, 0x1A};
        if (memcmp(data, kInes, 4) == 0) {
            body += 16, body_size -= 16;
        } else if (size % 1024 == 512) {
            body += 512, body_size -= 512;
        }
    }
    // 2. Hashes.
    uint8_t sha256[32], sha1[20];
    const uint32_t crc = recompui_crc32_compute(body, body_size);
    recompui_sha256_compute(body, body_size, sha256);
    recompui_sha1_compute(body, body_size, sha1);
    // Each call writes two digits and a terminator that the next call overwrites; the last one
    // ends the text at index 64.
    for (int i = 0; i < 32; ++i) snprintf(m->image_sha256_hex + 2 * i, 3, "%02x", sha256[i]);
    snprintf(m->image_crc32_hex, sizeof m->image_crc32_hex, "%08X", crc);
    recompui_sha1_hex(sha1, m->image_sha1_hex);

    // 3. Expectations.
    m->crc32_match = expects_crc(m) && crc == m->expected_crc32;
    m->sha256_match = 0;
    for (int i = 0; expects_sha256(m) && i < m->expected_sha256_count && !m->sha256_match; ++i)
        m->sha256_match = memcmp(m->expected_sha256[i], sha256, 32) == 0;
    m->sha1_match = 0;
    for (int i = 0; expects_sha1(m) && i < m->expected_sha1_count && !m->sha1_match; ++i)
        m->sha1_match = non_empty(m->expected_sha1[i]) && lps_streq_ci(m->expected_sha1[i], m->image_sha1_hex);
    const bool expected = expects_any(m);
    // Every kind of hash the host gave must match, but one entry per kind is enough. With a CRC
    // and two SHA-256 values, the image needs the CRC and either SHA-256.
    const bool met = expected && (!expects_crc(m) || m->crc32_match) && (!expects_sha256(m) || m->sha256_match) &&
                     (!expects_sha1(m) || m->sha1_match);

    // 4. The best known dump: the first supported match, else the first match.
    const RecompLauncherCKnownDump* best = nullptr;
    for (int i = 0; m->known_dumps && i < m->known_dump_count; ++i) {
        const RecompLauncherCKnownDump& row = m->known_dumps[i];
        if (!row_matches(row, m)) continue;
        // Kept as a fallback while the search goes on for a supported row.
        if (!best) best = &row;
        if (row.supported) {
            best = &row;
            break;
        }
    }
    if (best) safe_copy(m->identified_name, sizeof m->identified_name, best->name);

    // 5, 6. Verdict.
    const char* archive = nullptr;
    // Either route is enough: a supported row verifies the image even where the host's expected
    // hashes are not met.
    if (met || (best && best->supported)) {
        m->image_status = LAUNCHER_IMAGE_VERIFIED;
    } else if (best) {
        // A recognized but unsupported dump is wrong only if something says what would be right.
        m->image_status = (expected || any_supported_row(m)) ? LAUNCHER_IMAGE_WRONG_DUMP : LAUNCHER_IMAGE_NOT_VERIFIED;
    } else if ((archive = archive_kind(data, size)) != nullptr) {
        m->image_status = LAUNCHER_IMAGE_ARCHIVE;
    } else {
        m->image_status =
            (expected || any_supported_row(m)) ? LAUNCHER_IMAGE_NO_KNOWN_DUMP : LAUNCHER_IMAGE_NOT_VERIFIED;
    }

    // 7. Texts.
    char* msg = m->image_message;
    const size_t msg_size = sizeof m->image_message;
    // Verified and not-verified images keep this empty message.
    msg[0] = '\0';
    const char* title = or_default(m->title, "This game");
    char requirement[LAUNCHER_REQUIREMENT_TEXT];
    switch (m->image_status) {
    case LAUNCHER_IMAGE_WRONG_DUMP:
        lm_rom_requirement(m, requirement);
        snprintf(msg, msg_size, "This is %s. %s needs %s.", or_default(best->name, "a different ROM"), title,
                 requirement);
        if (non_empty(best->note)) lm_appendf(msg, msg_size, " %s", best->note);
        if (non_empty(m->identify_hint)) lm_appendf(msg, msg_size, " %s", m->identify_hint);
        break;
    case LAUNCHER_IMAGE_NO_KNOWN_DUMP: {
        lm_rom_requirement(m, requirement);
        char described[256] = {0};
        bool has_description = false;
        // The host describes the body without its header. A zero return or an empty text selects
        // the general wording below.
        if (m->describe_image && m->describe_image(m->image_user, body, body_size, described, sizeof described)) {
            described[sizeof described - 1] = '\0';
            has_description = described[0] != '\0';
        }
        if (has_description)
            snprintf(msg, msg_size, "This file matches no known dump. %s %s needs %s.", described, title,
                     requirement);
        else
            snprintf(msg, msg_size,
                     "This file matches no known dump: it may be another revision or region, a hack, a "
                     "translation or a bad dump. %s needs %s.",
                     title, requirement);
        if (non_empty(m->identify_hint)) lm_appendf(msg, msg_size, " %s", m->identify_hint);
        break;
    }
    case LAUNCHER_IMAGE_ARCHIVE:
        snprintf(msg, msg_size,
                 "This is a %s archive, not a %s. Extract it first, then select the %s file that was inside.",
                 archive, noun_of(m), noun_of(m));
        break;
    default:
        break;
    }
}

// Writes an empty text for a null model, and otherwise returns snprintf's count, which can exceed
// what fitted.
extern "C" int launcher_model_rom_headline(const LauncherModel* m, char* buffer, size_t size) {
    if (!buffer || size == 0) return 0;
    buffer[0] = '\0';
    if (!m) return 0;
    int status = m->image_status;
    // Keeps the index inside kHeadlines; an unexpected status reads as unknown.
    if (status < 0 || status > LAUNCHER_IMAGE_UNREADABLE) status = 0;
    if (status == 0 && !m->image_loaded) return snprintf(buffer, size, "No %s loaded", noun_of(m));
    return snprintf(buffer, size, kHeadlines[status], noun_of(m));
}

// Appends a whole piece, or nothing when it does not fit.
static void report_add(char* buffer, size_t size, size_t* length, const char* format, const char* a,
                       const char* b = nullptr) {
    char piece[1200];
    // The format must hold one %s when b is null and two otherwise.
    int n = b ? snprintf(piece, sizeof piece, format, a, b) : snprintf(piece, sizeof piece, format, a);
    // The 1 is for the terminator: with size 20 and length 10, a piece of 9 characters fits and
    // one of 10 is dropped. After a drop, a later and shorter piece can still be added.
    if (n < 0 || static_cast<size_t>(n) >= sizeof piece || *length + n + 1 > size) return;
    memcpy(buffer + *length, piece, static_cast<size_t>(n) + 1);
    *length += static_cast<size_t>(n);
}

// Builds the report line by line, leaving out lines whose value is empty. The returned length
// excludes the terminator.
extern "C" size_t launcher_model_rom_report(const LauncherModel* m, char* buffer, size_t size) {
    if (!buffer || size == 0) return 0;
    buffer[0] = '\0';
    if (!m) return 0;
    char requirement[LAUNCHER_REQUIREMENT_TEXT];
    lm_rom_requirement(m, requirement);
    char headline[64];
    launcher_model_rom_headline(m, headline, sizeof headline);
    size_t length = 0;
    report_add(buffer, size, &length, "%s: %s\n", m->title ? m->title : "", headline);
    report_add(buffer, size, &length, "File: %s\n", m->image_loaded ? m->image_path : "(none)");
    // lm_identify_rom fills all three hash texts together, so one test covers them.
    if (m->image_sha256_hex[0]) {
        report_add(buffer, size, &length, "SHA-256: %s\n", m->image_sha256_hex);
        report_add(buffer, size, &length, "SHA-1: %s\n", m->image_sha1_hex);
        report_add(buffer, size, &length, "CRC32: %s\n", m->image_crc32_hex);
    }
    if (m->identified_name[0]) report_add(buffer, size, &length, "Identified as: %s\n", m->identified_name);
    if (requirement[0]) report_add(buffer, size, &length, "Required: %s\n", requirement);
    if (m->image_message[0]) report_add(buffer, size, &length, "%s\n", m->image_message);
    return length;
}

extern "C" int launcher_model_rom_verified(const LauncherModel* m) {
    return m && m->image_loaded && m->image_status == LAUNCHER_IMAGE_VERIFIED;
}

// Tests the same two sources that make lm_identify_rom choose between "not verified" and a firmer
// verdict.
extern "C" int launcher_model_rom_has_fingerprint(const LauncherModel* m) {
    return m && (expects_any(m) || any_supported_row(m));
}
