/*
 * Checks paths as strict UTF-8 before handing them to the C file calls, and sleeps through signal
 * interruptions. Each file call passes through path_ok() first, so a refused path and a failed
 * system call look alike to the caller: a null or -1 result, with the reason in errno.
 */
#include "diagnostics/replay_files.h"

#include <cerrno>
#include <ctime>
#include <string>

namespace recomp::diagnostics {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF,
// the same set a conversion to UTF-16 accepts.
bool replay_utf8_valid(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        unsigned c = *p++;
        if (c < 0x80) continue;
        int more;
        unsigned cp;
        // Starting at C2 rules out C0 and C1, which could only begin overlong two-byte forms.
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // Checked before the loop so that a sequence cut off at the end is not read past the
        // buffer.
        if (end - p < more) return false;
        for (int i = 0; i < more; ++i) {
            unsigned k = *p++;
            if ((k & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (k & 0x3F);
        }
        // E0 80 80 decodes to 0 and is refused as overlong; F4 90 80 80 gives 0x110000, above the
        // range.
        if ((more == 2 && cp < 0x800) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF))) return false;
        if (cp >= 0xD800 && cp <= 0xDFFF) return false;
    }
    return true;
}

namespace {

bool path_ok(std::string_view path) {
    if (path.find('\0') != std::string_view::npos || !replay_utf8_valid(path)) {
        errno = EINVAL;
        return false;
    }
    return true;
}

}  // namespace

FILE* file_open(std::string_view path, const char* mode) {
    if (!path_ok(path)) return nullptr;
    // The view need not end in NUL, so a std::string copy supplies the terminator.
    return std::fopen(std::string(path).c_str(), mode);
}

int file_remove(std::string_view path) {
    if (!path_ok(path)) return -1;
    return std::remove(std::string(path).c_str()) == 0 ? 0 : -1;
}

int file_rename(std::string_view from, std::string_view to) {
    if (!path_ok(from) || !path_ok(to)) return -1;
    return std::rename(std::string(from).c_str(), std::string(to).c_str()) == 0 ? 0 : -1;
}

void replay_sleep_ns(uint64_t nanoseconds) {
    timespec left{static_cast<time_t>(nanoseconds / 1000000000u), static_cast<long>(nanoseconds % 1000000000u)};
    // An interrupted nanosleep stores the remaining time in left, so the retry sleeps just the
    // rest.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

void replay_sleep_us(uint64_t microseconds) { replay_sleep_ns(microseconds * 1000u); }

}  // namespace recomp::diagnostics
