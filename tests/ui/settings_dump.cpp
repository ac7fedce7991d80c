/*
 * Writes a LauncherSettings record as text and hands out the byte span of each listed member. Both
 * come from one list, settings_members.inc, which is included twice under different definitions of
 * the SETTINGS_ macros: first to fill the kSpans table, then inside settings_dump to become print
 * statements. An entry added to the list therefore reaches the table and the output together and
 * in the same order.
 */
#include "tests/ui/settings_dump.h"

#include <cstring>
#include <string>

namespace {

// The table needs no member kinds, so the kind macros below are aliases of this one. The null
// pointer is only named inside sizeof, which does not evaluate it.
#define SETTINGS_SPAN(name) {#name, offsetof(LauncherSettings, name), sizeof(((LauncherSettings*)0)->name)},
#define SETTINGS_INT SETTINGS_SPAN
#define SETTINGS_INT1 SETTINGS_SPAN
#define SETTINGS_INT2 SETTINGS_SPAN
#define SETTINGS_FLOAT SETTINGS_SPAN
#define SETTINGS_FLOAT1 SETTINGS_SPAN
#define SETTINGS_TEXT SETTINGS_SPAN
#define SETTINGS_TEXT1 SETTINGS_SPAN
#define SETTINGS_BYTES SETTINGS_SPAN
const SettingsMemberSpan kSpans[] = {
#include "settings_members.inc"
};
#undef SETTINGS_INT
#undef SETTINGS_INT1
#undef SETTINGS_INT2
#undef SETTINGS_FLOAT
#undef SETTINGS_FLOAT1
#undef SETTINGS_TEXT
#undef SETTINGS_TEXT1
#undef SETTINGS_BYTES

// A text member's bytes up to its NUL (or its end), control bytes escaped.
void put_text(FILE* out, const char* s, size_t size) {
    for (size_t i = 0; i < size && s[i]; ++i) {
        // Where char is signed, a byte from 0x80 up would be negative and pass the < 0x20 test;
        // the cast lets UTF-8 through unchanged. A newline becomes \x0a, which keeps a value on
        // its line, and a backslash becomes \x5c, so text cannot pass for an escape.
        unsigned char c = (unsigned char)s[i];
        if (c < 0x20 || c == '\\') fprintf(out, "\\x%02x", c);
        else fputc(c, out);
    }
}

// Binds to real arrays only: a pointer member fails to compile here instead of giving a wrong
// count.
template <typename T, size_t N>
constexpr size_t count_of(const T (&)[N]) {
    return N;
}

} // namespace

void settings_dump(FILE* out, const LauncherSettings* s) {
#define SETTINGS_INT(name) fprintf(out, #name "=%d\n", (int)s->name);
// %g keeps six significant digits, so 1.2345678 prints as 1.23457 and values that differ further
// down look alike.
#define SETTINGS_FLOAT(name) fprintf(out, #name "=%g\n", (double)s->name);
#define SETTINGS_INT1(name)                                                                                          \
    for (size_t i = 0; i < count_of(s->name); ++i) fprintf(out, #name "[%zu]=%d\n", i, (int)s->name[i]);
#define SETTINGS_FLOAT1(name)                                                                                        \
    for (size_t i = 0; i < count_of(s->name); ++i) fprintf(out, #name "[%zu]=%g\n", i, (double)s->name[i]);
#define SETTINGS_INT2(name)                                                                                          \
    for (size_t i = 0; i < count_of(s->name); ++i)                                                                   \
        for (size_t k = 0; k < count_of(s->name[0]); ++k) fprintf(out, #name "[%zu][%zu]=%d\n", i, k, (int)s->name[i][k]);
#define SETTINGS_TEXT(name)                                                                                          \
    fputs(#name "=", out);                                                                                           \
    put_text(out, s->name, sizeof s->name);                                                                          \
    fputc('\n', out);
#define SETTINGS_TEXT1(name)                                                                                         \
    for (size_t i = 0; i < count_of(s->name); ++i) {                                                                 \
        fprintf(out, #name "[%zu]=", i);                                                                             \
        put_text(out, s->name[i], sizeof s->name[i]);                                                                \
        fputc('\n', out);                                                                                            \
    }
// sizeof serves as the element count, which holds for one-byte elements only.
#define SETTINGS_BYTES(name)                                                                                         \
    fputs(#name "=", out);                                                                                           \
    for (size_t i = 0; i < sizeof s->name; ++i) fprintf(out, "%02x", (unsigned)s->name[i]);                          \
    fputc('\n', out);
#include "settings_members.inc"
}

// A null out asks for the count alone. The table is static, so the caller must not free it.
int settings_member_spans(const SettingsMemberSpan** out) {
    if (out) *out = kSpans;
    return (int)count_of(kSpans);
}
