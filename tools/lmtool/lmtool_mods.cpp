// lmtool mods url FOLDER: the folder's file URL on stdout (exit 0), or the
// reason on stderr (exit 1).
// lmtool mods integer --min A --max B [--step S] [--scale K] [--slider] -- VALUE [TYPED]:
// the integer option's shown value, its widget and the value a commit of
// TYPED (else of the shown value) stores, as one JSON object.
#include "tools/lmtool/lmtool.h"

#include <charconv>
#include <cstring>
#include <string>

#include "launcher/ui/launcher_mod_widgets.h"

namespace {

// Exposes two pieces of the mod settings widgets: turning a folder into a file URL, and the value,
// widget and commit result of an integer option. mods picks the branch by the first argument and
// passes on the rest. The integer branch fills a zeroed option struct from the flags, lets the
// widget code judge it and prints one JSON object. Numbers are read by from_chars over the whole
// text, so empty text, a leading space or plus, trailing characters and values beyond 64 bits are
// refused, while a minus sign is accepted.
bool parse_i64(const char* text, int64_t* out) {
    const char* end = text + strlen(text);
    const std::from_chars_result r = std::from_chars(text, end, *out, 10);
    return *text && r.ec == std::errc() && r.ptr == end;
}

int mods_url(int argc, char** argv) {
    if (argc != 1) return lmtool_usage_error("mods", "url takes one FOLDER");
    std::string url, error;
    if (!launcher_directory_url(argv[0], url, error)) {
        fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    printf("%s\n", url.c_str());
    return 0;
}

int mods_integer(int argc, char** argv) {
    RecompLauncherCModOption o;
    memset(&o, 0, sizeof o);
    // A step of 1 applies unless --step is given; display_divisor stays 0 without --scale.
    o.step = 1;
    bool have_min = false, have_max = false;
    int i = 0;
    for (; i < argc && strcmp(argv[i], "--") != 0; ++i) {
        const char* a = argv[i];
        if (!strcmp(a, "--slider")) {
            o.slider = 1;
            continue;
        }
        int64_t* slot = !strcmp(a, "--min")     ? &o.minimum
                        : !strcmp(a, "--max")   ? &o.maximum
                        : !strcmp(a, "--step")  ? &o.step
                        : !strcmp(a, "--scale") ? &o.display_divisor
                                                : nullptr;
        if (!slot) return lmtool_usage_error("mods", "unknown integer argument");
        if (i + 1 >= argc || !parse_i64(argv[i + 1], slot)) return lmtool_usage_error("mods", "a number is needed");
        // The slot's address tells which bound was set. Flags are needed because 0, the cleared
        // value, can also be given as a bound.
        have_min = have_min || slot == &o.minimum;
        have_max = have_max || slot == &o.maximum;
        ++i;
    }
    if (!have_min || !have_max) return lmtool_usage_error("mods", "integer needs --min and --max");
    // argc - i - 1 counts the arguments after the -- mark: for --min 0 --max 10 -- 5 7, i is 4,
    // argc is 7 and the count is 2. With no such mark at all, i reaches argc.
    if (i >= argc || argc - i - 1 < 1 || argc - i - 1 > 2) return lmtool_usage_error("mods", "-- VALUE [TYPED]");
    const char* value = argv[i + 1];
    // Refusing here keeps snprintf from cutting VALUE short and so changing the number.
    if (strlen(value) >= sizeof o.value_text) return lmtool_usage_error("mods", "VALUE is longer than 127 bytes");
    snprintf(o.value_text, sizeof o.value_text, "%s", value);
    const int64_t shown = mod_integer_value(o);
    int64_t typed = shown;
    if (argc - i - 1 == 2 && !parse_i64(argv[i + 2], &typed)) return lmtool_usage_error("mods", "TYPED is a number");
    const ModIntegerWidget w = mod_integer_widget(o);
    const char* kind = w.kind == ModIntegerKind::slider ? "slider" : w.kind == ModIntegerKind::decimal ? "decimal" : "input";
    printf("{\"value\": %lld, \"widget\": \"%s\", \"decimals\": %d, \"commit\": %lld}\n", (long long)shown, kind,
           w.decimals, (long long)mod_integer_commit(o, typed));
    return 0;
}

int mods(int argc, char** argv) {
    if (argc >= 1 && !strcmp(argv[0], "url")) return mods_url(argc - 1, argv + 1);
    if (argc >= 1 && !strcmp(argv[0], "integer")) return mods_integer(argc - 1, argv + 1);
    return lmtool_usage_error("mods", "expected url or integer");
}

} // namespace

extern const LmtoolCommand kLmtoolModsCommands[] = {
    {"mods", "url FOLDER | integer --min A --max B [--step S] [--scale K] [--slider] -- VALUE [TYPED]", mods},
};
extern const int kLmtoolModsCommandCount = 1;
