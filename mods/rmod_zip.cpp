// ZIP central-directory reader. The archive is parsed in place; every bound
// is computed in 64 bits, so no field can wrap past the buffer.
#include "mods/rmod_zip.h"
#include <cctype>
#include <set>

namespace recomp::mods {
namespace {

// Reads a ZIP archive's member list from its central directory and refuses the whole archive at
// the first record that breaks a rule. parse_zip_impl finds the end record by searching backwards,
// takes the entry count and directory offset from it, then walks the records one after another.
// Each name passes through safe_archive_name and a duplicate check before its entry is appended.
// Local headers and member data are not looked at here.
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint64_t kEndRecord = 22;
constexpr uint64_t kCentralRecord = 46;
constexpr uint64_t kEndSearch = 65557;  // 65,535 bytes of comment and the record

uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
// Each byte is widened before shifting, since a high byte moved up by 24 bits would not fit a
// signed int.
uint32_t u32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

bool refuse(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Only the part before the first dot counts, in any case: "CON.txt" is reserved, "com1.log" too,
// but "com0" and "console" are not.
bool reserved_base(const std::string& component) {
    std::string base = component.substr(0, component.find('.'));
    for (char& c : base) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (base == "con" || base == "prn" || base == "aux" || base == "nul") return true;
    return base.size() == 4 && (base.compare(0, 3, "com") == 0 || base.compare(0, 3, "lpt") == 0) && base[3] >= '1' &&
           base[3] <= '9';
}

}  // namespace

bool safe_archive_name(const std::string& name) {
    if (name.empty() || name.size() > 512 || name[0] == '/' || name[0] == '\\') return false;
    if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == '"' || c == '\\' || c == '*' || c == ':' || c == '<' || c == '>' || c == '?' || c == '|')
            return false;
    std::string rest = name;
    // One final slash marks a folder and is dropped. "a/b/" gives a and b, while "a//" leaves an
    // empty last component and is refused below.
    if (rest.back() == '/') rest.pop_back();
    // Components between runs of "/"; what is left after a final "/" is one
    // more (empty) component.
    std::vector<std::string> components;
    size_t at = 0;
    for (;;) {
        const size_t slash = rest.find('/', at);
        components.push_back(rest.substr(at, slash == std::string::npos ? std::string::npos : slash - at));
        if (slash == std::string::npos) break;
        at = rest.find_first_not_of('/', slash);
        if (at == std::string::npos) {
            components.emplace_back();
            break;
        }
    }
    for (const std::string& c : components) {
        // The empty test must come first, as back() needs at least one character.
        if (c.empty() || c == "." || c == ".." || c.back() == ' ' || c.back() == '.' || reserved_base(c)) return false;
    }
    return true;
}

bool parse_zip(const std::vector<uint8_t>& archive, std::vector<ZipEntry>& entries, std::string* error) {
    return parse_zip_impl(archive, entries, error);
}

bool parse_zip_impl(const std::vector<uint8_t>& archive, std::vector<ZipEntry>& entries, std::string* error) {
    const uint64_t n = archive.size();
    const uint8_t* a = archive.data();
    if (n < kEndRecord) return refuse(error, "not a ZIP archive");
    // The record may be followed by a comment, so the search starts 22 bytes before the end and
    // moves back. For 100 bytes it runs from 78 down to 0; the size check above keeps the
    // subtraction from wrapping.
    const uint64_t lowest = n > kEndSearch ? n - kEndSearch : 0;
    uint64_t end = n - kEndRecord;
    for (;; --end) {
        if (u32(a + end) == kEndSignature) break;
        if (end == lowest) return refuse(error, "ZIP end record is missing");
    }
    const uint32_t count = u16(a + end + 10);
    const uint64_t size = u32(a + end + 12);
    const uint64_t offset = u32(a + end + 16);
    if (count > kZipMaxEntries || offset + size > n) return refuse(error, "ZIP central directory is invalid");

    std::set<std::string> seen;
    uint64_t total = 0;
    uint64_t r = offset;
    for (uint32_t i = 0; i < count; ++i) {
        // The fixed 46 bytes must lie inside the buffer before any field is read.
        if (r + kCentralRecord > n || u32(a + r) != kCentralSignature) return refuse(error, "ZIP entry record is invalid");
        const uint8_t* h = a + r;
        if (u16(h + 8) & 1) return refuse(error, "encrypted ZIP entries are not supported");
        const uint16_t method = u16(h + 10);
        if (method != 0 && method != 8) return refuse(error, "ZIP compression method is not supported");
        const uint64_t name_length = u16(h + 28);
        // The name, extra field and comment follow the fixed part. A 5-byte name with neither of
        // the others puts the next record at r + 51.
        const uint64_t next = r + kCentralRecord + name_length + u16(h + 30) + u16(h + 32);
        if (next > n) return refuse(error, "ZIP entry name is truncated");
        std::string name(reinterpret_cast<const char*>(h + kCentralRecord), size_t(name_length));
        // Done before the name check, which refuses backslashes.
        for (char& c : name)
            if (c == '\\') c = '/';
        const bool directory = !name.empty() && name.back() == '/';
        const std::string bare = directory ? name.substr(0, name.size() - 1) : name;
        const uint32_t attributes = u32(h + 38);
        if (!safe_archive_name(bare) || (attributes >> 28) == 0xA || (attributes & 0x400))
            return refuse(error, "unsafe ZIP path: " + name);
        std::string folded = bare;
        for (char& c : folded)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        // Names are compared without the final slash and with ASCII letters in lower case, so
        // "Readme" collides with "README" and a folder "a/" with a file "a".
        if (!seen.insert(std::move(folded)).second) return refuse(error, "duplicate ZIP path: " + bare);
        // Sums the declared sizes. At most 4096 values of 32 bits cannot overflow the 64-bit
        // total.
        total += u32(h + 24);
        if (total > kZipMaxExpanded) return refuse(error, "expanded archive exceeds the size limit");
        // Entries appended before a later refusal stay in the caller's vector, so it is complete
        // only when the result is true.
        entries.push_back(ZipEntry{std::move(name), method, u32(h + 16), u32(h + 20), u32(h + 24), u32(h + 42), directory});
        r = next;
    }
    return true;
}

}  // namespace recomp::mods
