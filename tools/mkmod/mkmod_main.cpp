// mkmod: builds an OS-9 module image from a code file and optional data.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/mkmod/mkmod_image.h"

// Turns the command line into a MkmodSpec and writes the module image that mkmod_build makes from
// it. Arguments are gathered first, with numeric options parked in a local table. The help and
// code-offset requests end the run early, and the other runs check the required options, copy the
// numbers that were given, read the input files, build in memory and write last. Exit status 2
// means a bad command line, 1 a failed read, build or write, and 0 success.
static const char kUsage[] =
    "usage: mkmod --name NAME --code FILE -o OUT [options]\n"
    "  --name NAME      module name (1-63 printable characters)\n"
    "  --code FILE      code (or, for data modules, contents) placed after the header\n"
    "  --data FILE      initialised data, copied to the start of the data area\n"
    "  -o, --output F   module image to write\n"
    "  --exec OFF       entry point as an offset into the code (default 0)\n"
    "  --excpt OFF      trap handler as an offset into the code (default none)\n"
    "  --type N         module type (1 program, 2 subroutine, 4 data, 11 trap, ...; default 1)\n"
    "  --lang N         language (default 1, object code)\n"
    "  --attr N         attributes (default 0x80, re-entrant)\n"
    "  --revision N     attribute revision (default 0)\n"
    "  --edition N      edition (default 1)\n"
    "  --access N       access permissions (default 0x555)\n"
    "  --owner N        owner group/user (default 0)\n"
    "  --mem N          data area size (default: the initialised data)\n"
    "  --stack N        stack size (default 0)\n"
    "  --plain-name     end the name with a NUL only (default: bit 7 on its last character, then a NUL)\n"
    "  --print-code-offset TYPE  print the module offset of the code for a type and exit\n"
    "Numbers are decimal, 0x-hex or $-hex.\n";

// Accepts $555 as well as what strtoull reads with base 0, such as 0x555; both give 1365. *out is
// written only on success, and the whole text must be a number: 12k fails because end stops at the
// k.
static bool parse_number(const char* text, uint32_t max, uint32_t* out) {
    const char* p = text;
    int base = 0;
    if (*p == '$') {
        p++;
        base = 16;
    }
    // Catches an empty string and a lone $. A leading sign is turned down here because strtoull
    // would take a minus and negate the value in unsigned arithmetic.
    if (!*p || *p == '-' || *p == '+') return false;
    // strtoull sets errno on overflow but does not clear it, so an old error would otherwise look
    // like a bad number.
    errno = 0;
    char* end = nullptr;
    unsigned long long v = strtoull(p, &end, base);
    // The comparison is made in 64 bits, so 0x100000000 is refused for a 32-bit option instead of
    // wrapping to 0. The limit also keeps the narrowing casts in main from losing bits.
    if (errno || *end || v > max) return false;
    *out = uint32_t(v);
    return true;
}

// Appends to *out without clearing it, so the caller passes an empty vector. An empty file
// succeeds and adds nothing; after a read error the bytes read so far remain in *out.
static bool read_file(const char* path, std::vector<uint8_t>* out) {
    FILE* f = fopen(path, "rb");
    if (!f) return false;
    uint8_t buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out->insert(out->end(), buf, buf + n);
    // fread returns 0 at the end of the file and on an error alike; ferror tells them apart and
    // has to be asked before the stream is closed.
    bool ok = !ferror(f);
    fclose(f);
    return ok;
}

static bool write_file(const char* path, const std::vector<uint8_t>& data) {
    FILE* f = fopen(path, "wb");
    if (!f) return false;
    bool ok = fwrite(data.data(), 1, data.size(), f) == data.size();
    // Buffered bytes may reach the disk only at fclose, so its result counts too. It stands first
    // in the expression so that the file is closed even after a short write.
    ok = (fclose(f) == 0) && ok;
    // A partly written image is deleted so that a later build step cannot pick it up.
    if (!ok) remove(path);
    return ok;
}

int main(int argc, char** argv) {
    MkmodSpec spec;
    const char* code_path = nullptr;
    const char* data_path = nullptr;
    const char* out_path = nullptr;
    bool have_name = false;

    // The position in this table matters: the code after the argument loop reads the entries by
    // index, 0 for --exec up to 11 for --print-code-offset. A new option goes at the end, or those
    // indexes must move with it. max is the largest value the matching field can hold.
    struct NumberOption {
        const char* flag;
        uint32_t max;
        uint32_t value;
        bool set;
    } numbers[] = {
        {"--exec", 0xFFFFFFFF, 0, false},   {"--excpt", 0xFFFFFFFF, 0, false}, {"--type", 0xFF, 0, false},
        {"--lang", 0xFF, 0, false},         {"--attr", 0xFF, 0, false},        {"--revision", 0xFF, 0, false},
        {"--edition", 0xFFFF, 0, false},    {"--access", 0xFFFF, 0, false},    {"--owner", 0xFFFFFFFF, 0, false},
        {"--mem", 0xFFFFFFFF, 0, false},    {"--stack", 0xFFFFFFFF, 0, false}, {"--print-code-offset", 0xFF, 0, false},
    };

    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        if (!strcmp(a, "-h") || !strcmp(a, "--help")) {
            fputs(kUsage, stdout);
            return 0;
        }
        if (!strcmp(a, "--plain-name")) {
            spec.bit7_name = false;
            continue;
        }
        if (i + 1 >= argc) {
            fprintf(stderr, "mkmod: %s needs a value\n%s", a, kUsage);
            return 2;
        }
        // The next argument is taken as the value whatever it looks like, even when it begins with
        // a dash. When an option is repeated, the last value wins.
        const char* v = argv[++i];
        if (!strcmp(a, "--name")) {
            spec.name = v;
            have_name = true;
        } else if (!strcmp(a, "--code")) {
            code_path = v;
        } else if (!strcmp(a, "--data")) {
            data_path = v;
        } else if (!strcmp(a, "-o") || !strcmp(a, "--output")) {
            out_path = v;
        } else {
            NumberOption* opt = nullptr;
            for (auto& n : numbers)
                if (!strcmp(a, n.flag)) opt = &n;
            if (!opt) {
                fprintf(stderr, "mkmod: unknown option %s\n%s", a, kUsage);
                return 2;
            }
            if (!parse_number(v, opt->max, &opt->value)) {
                fprintf(stderr, "mkmod: bad number for %s: %s\n", a, v);
                return 2;
            }
            opt->set = true;
        }
    }

    // Tested before the required options, so a build script can ask for the offset without giving
    // a name or files.
    if (numbers[11].set) {
        printf("%u\n", unsigned(mkmod_code_offset(uint8_t(numbers[11].value))));
        return 0;
    }
    if (!have_name || !code_path || !out_path) {
        fprintf(stderr, "mkmod: --name, --code and -o are required\n%s", kUsage);
        return 2;
    }
    // Only options that were given replace the defaults in MkmodSpec. The set flag is needed
    // because 0 is a valid value: --attr 0 stores 0, while leaving the option out keeps 0x80.
    if (numbers[0].set) spec.exec = numbers[0].value;
    if (numbers[1].set) spec.excpt = numbers[1].value;
    if (numbers[2].set) spec.type = uint8_t(numbers[2].value);
    if (numbers[3].set) spec.lang = uint8_t(numbers[3].value);
    if (numbers[4].set) spec.attr = uint8_t(numbers[4].value);
    if (numbers[5].set) spec.revision = uint8_t(numbers[5].value);
    if (numbers[6].set) spec.edition = uint16_t(numbers[6].value);
    if (numbers[7].set) spec.access = uint16_t(numbers[7].value);
    if (numbers[8].set) spec.owner = numbers[8].value;
    if (numbers[9].set) spec.mem = numbers[9].value;
    if (numbers[10].set) spec.stack = numbers[10].value;

    if (!read_file(code_path, &spec.code)) {
        fprintf(stderr, "mkmod: cannot read %s: %s\n", code_path, strerror(errno));
        return 1;
    }
    if (data_path && !read_file(data_path, &spec.data)) {
        fprintf(stderr, "mkmod: cannot read %s: %s\n", data_path, strerror(errno));
        return 1;
    }
    std::vector<uint8_t> image;
    std::string error;
    // The image is complete in memory before the output file is opened, so a failed build leaves
    // an existing output file as it was.
    if (!mkmod_build(spec, &image, &error)) {
        fprintf(stderr, "mkmod: %s\n", error.c_str());
        return 1;
    }
    if (!write_file(out_path, image)) {
        fprintf(stderr, "mkmod: cannot write %s\n", out_path);
        return 1;
    }
    return 0;
}
