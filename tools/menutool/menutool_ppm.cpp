// Binary PPM (P6, maxval 255) frames for the filter commands.
#include <cctype>
#include <cstring>

#include "tools/menutool/menutool.h"

namespace {

// Skips whitespace and '#' comments in the header.
void skip_space(const std::string& s, size_t& at) {
    // A comment is skipped up to its newline, and the next turn takes that newline as whitespace,
    // so comments and blanks may follow one another in any mix.
    while (at < s.size()) {
        if (isspace((unsigned char)s[at])) ++at;
        else if (s[at] == '#')
            while (at < s.size() && s[at] != '\n') ++at;
        else break;
    }
}

// Leaves `at` on the first byte after the digits. False when no digit follows the blanks or the
// number needs more than 32 bits; `*out` is then untouched.
bool header_number(const std::string& s, size_t& at, uint64_t* out) {
    skip_space(s, at);
    if (at >= s.size() || !isdigit((unsigned char)s[at])) return false;
    uint64_t n = 0;
    while (at < s.size() && isdigit((unsigned char)s[at])) {
        n = n * 10 + (uint64_t)(s[at++] - '0');
        // Tested after each digit, so `n` is at most 32 bits wide before the next multiply and
        // cannot wrap.
        if (n > 0xFFFFFFFFu) return false;
    }
    *out = n;
    return true;
}

}  // namespace

// `*out` changes only once every check has passed; each false return sets `*error`.
bool menutool_ppm_read(const char* path, MenutoolFrame* out, std::string* error) {
    FILE* f = fopen(path, "rb");
    if (!f) {
        *error = "cannot read";
        return false;
    }
    std::string data;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    bool read_failed = ferror(f) != 0;
    fclose(f);
    if (read_failed) {
        *error = "cannot read";
        return false;
    }
    if (data.size() < 2 || data[0] != 'P' || data[1] != '6') {
        *error = "not a binary PPM (P6)";
        return false;
    }
    size_t at = 2;
    uint64_t w = 0, h = 0, maxval = 0;
    if (!header_number(data, at, &w) || !header_number(data, at, &h) || !header_number(data, at, &maxval) ||
        at >= data.size() || !isspace((unsigned char)data[at])) {
        *error = "bad PPM header";
        return false;
    }
    // Exactly one whitespace byte ends the header. Skipping more would eat pixels, since a red
    // value of 32 looks like a space.
    ++at;
    if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) {
        *error = "bad PPM size";
        return false;
    }
    if (maxval != 255) {
        *error = "PPM maxval is not 255";
        return false;
    }
    // Dividing avoids overflow in w * h * 3. For 2 x 2, 11 bytes give 11 / 3 / 2 = 1, below 2, so
    // it fails; 12 give 2 and pass. Bytes beyond the picture are ignored.
    if ((data.size() - at) / 3 / w < h) {
        *error = "truncated PPM";
        return false;
    }
    out->width = (int32_t)w;
    out->height = (int32_t)h;
    out->pixels.resize(w * h);
    const unsigned char* p = (const unsigned char*)data.data() + at;
    for (uint32_t& px : out->pixels) {
        px = 0xFF000000u | (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2];
        p += 3;
    }
    return true;
}

bool menutool_ppm_write(const char* path, const MenutoolFrame& frame) {
    FILE* f = fopen(path, "wb");
    if (!f) return false;
    fprintf(f, "P6\n%d %d\n255\n", frame.width, frame.height);
    std::vector<unsigned char> rgb(frame.pixels.size() * 3);
    unsigned char* p = rgb.data();
    for (uint32_t px : frame.pixels) {
        *p++ = (unsigned char)(px >> 16);
        *p++ = (unsigned char)(px >> 8);
        *p++ = (unsigned char)px;
    }
    bool ok = fwrite(rgb.data(), 1, rgb.size(), f) == rgb.size();
    // fclose runs first so the file is closed even after a short write, and its own flush error
    // counts too.
    return fclose(f) == 0 && ok;
}
