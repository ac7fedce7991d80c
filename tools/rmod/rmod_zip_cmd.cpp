// rmod zip list FILE, rmod zip extract FILE DEST, rmod inflate SIZE.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include "mods/rmod_files.h"
#include "mods/rmod_inflate.h"
#include "mods/rmod_zip.h"
#include "rmod_commands.h"
#include "rmod_json.h"

using namespace recomp::mods;

// Reads the file in blocks and appends them, so the size needn't be known beforehand.
static bool read_archive(const char* path, std::vector<uint8_t>& out) {
    FILE* f = RecompMod::open_regular_file(path);
    if (!f) return false;
    uint8_t buf[65536];
    size_t got;
    while ((got = fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + got);
    // fread returns 0 at the end of the file and on an error alike; ferror tells them apart and
    // must be asked before fclose.
    const bool ok = !ferror(f);
    fclose(f);
    return ok;
}

int rmod_cmd_zip(int argc, char** argv) {
    if (argc < 2) return 2;
    // The word and the exact argument count must both match, so "list" with a destination is a
    // usage error.
    const bool list = strcmp(argv[0], "list") == 0 && argc == 2;
    const bool extract = strcmp(argv[0], "extract") == 0 && argc == 3;
    if (!list && !extract) return 2;
    std::vector<uint8_t> archive;
    if (!read_archive(argv[1], archive)) return rmod_refuse(std::string("cannot open ") + argv[1]);
    std::vector<ZipEntry> entries;
    std::string error;
    // Exceptions from parsing or extracting, such as a failed allocation, become ordinary refusals
    // with exit code 1.
    try {
        if (!parse_zip(archive, entries, &error)) return rmod_refuse(error);
        // Extraction returns here, so the JSON below is written for "list" only.
        if (extract) return extract_zip(archive, entries, argv[2], &error) ? 0 : rmod_refuse(error);
    } catch (const std::exception& e) {
        return rmod_refuse(e.what());
    }
    JsonOut j;
    j.open('[');
    for (const ZipEntry& e : entries) {
        j.open('{');
        j.field("name", e.name);
        j.field("method", int64_t(e.method));
        j.field("crc32", int64_t(e.crc32));
        j.field("compressed_size", int64_t(e.compressed_size));
        j.field("uncompressed_size", int64_t(e.uncompressed_size));
        j.field("local_header_offset", int64_t(e.local_header_offset));
        j.field("directory", e.directory);
        j.close('}');
    }
    j.close(']');
    printf("%s\n", j.text.c_str());
    return 0;
}

int rmod_cmd_inflate(int argc, char** argv) {
    if (argc != 1) return 2;
    char* end = nullptr;
    const unsigned long long size = strtoull(argv[0], &end, 10);
    // strtoull stops at the first character it can't use, so "12x" leaves end at the 'x' and is
    // rejected. An empty argument leaves end at its terminator, hence the separate test.
    if (!*argv[0] || *end) return 2;
    std::vector<uint8_t> input;
    uint8_t buf[65536];
    // Signed, because read returns -1 on an error.
    ssize_t got;
    while ((got = read(0, buf, sizeof buf)) > 0) input.insert(input.end(), buf, buf + got);
    std::vector<uint8_t> output;
    bool ok = false;
    try {
        // The range test comes first so that the cast can't cut off a size where size_t is
        // narrower than unsigned long long.
        ok = size <= SIZE_MAX && inflate_deflate(input.data(), input.size(), size_t(size), output);
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok) return rmod_refuse("invalid DEFLATE stream");
    // An empty result counts as success without calling fwrite; otherwise a short write gives 1.
    return output.empty() || fwrite(output.data(), 1, output.size(), stdout) == output.size() ? 0 : 1;
}
