// UTF-8 texts as paths: Linux paths are bytes, so a text is only checked.
#include "mods/rmod_utf8.h"
#include <stdexcept>

namespace RecompMod {

// Checks a text sequence by sequence, decoding each code point to test its range, and lets
// utf8_path build a path only from a text that passes.
bool valid_utf8(const std::string& text) {
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 0) return false;
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t length;
        uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            cp = c & 0x07;
        } else {
            return false;  // continuation byte, overlong two-byte lead, or past U+10FFFF
        }
        // Keeps the loop below from reading past the end when the last sequence is cut short.
        if (n - i < length) return false;
        for (size_t k = 1; k < length; ++k) {
            const unsigned char t = static_cast<unsigned char>(text[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = cp << 6 | (t & 0x3F);
        }
        // Two-byte forms need no test here, as the lowest lead, C2, already starts at 0x80.
        if ((length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000)) return false;  // overlong
        if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;
        i += length;
    }
    return true;
}

std::filesystem::path utf8_path(const std::string& text) {
    if (!valid_utf8(text)) throw std::runtime_error("path is not valid UTF-8");
    return std::filesystem::path(text);
}

}  // namespace RecompMod
