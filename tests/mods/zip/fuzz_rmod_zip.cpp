// libFuzzer target: every input is read as an archive (parsed, then
// extracted into a fresh temporary folder) and as a raw DEFLATE stream,
// decoded by the table-driven decoder, by the bit walk alone, and, when it
// is a complete stream of at most 1 MiB, by zlib: all must agree.
#include <zlib.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include "mods/rmod_inflate.h"
#include "mods/rmod_zip.h"

namespace recomp::mods {
extern bool g_rmod_inflate_distance_code_refused;
}
namespace recomp_walk::mods {
bool inflate_deflate(const uint8_t* data, size_t size, size_t expected, std::vector<uint8_t>& output);
}

static bool zlib_inflate(const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
    out.resize(1 << 20);
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) return false;
    z.next_in = const_cast<uint8_t*>(data);
    z.avail_in = uInt(size);
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    const int r = inflate(&z, Z_FINISH);
    out.resize(z.total_out);
    inflateEnd(&z);
    return r == Z_STREAM_END;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace m = recomp::mods;
    const std::vector<uint8_t> archive(data, data + size);
    std::vector<m::ZipEntry> entries;
    std::string error;
    if (m::parse_zip(archive, entries, &error)) {
        char folder[] = "/tmp/fuzz_rmod_zip_XXXXXX";
        if (mkdtemp(folder)) {
            try {
                m::extract_zip(archive, entries, std::filesystem::path(folder) / "out", &error);
            } catch (const std::exception&) {
                // a name that is not UTF-8
            }
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        }
    }

    std::vector<uint8_t> expected, ours, walk;
    const bool zlib_ok = zlib_inflate(data, size, expected);
    // Without a zlib result, the declared size comes from the first two bytes.
    const size_t declared = zlib_ok ? expected.size() : (size >= 2 ? size_t(data[0] | data[1] << 8) : 0);
    m::g_rmod_inflate_distance_code_refused = false;
    const bool ok = m::inflate_deflate(data, size, declared, ours);
    const bool walk_ok = recomp_walk::mods::inflate_deflate(data, size, declared, walk);
    if (ok != walk_ok || (ok && ours != walk)) {
        fprintf(stderr, "table decoder and bit walk disagree\n");
        abort();
    }
    if (zlib_ok && !(ok && ours == expected) && !(!ok && m::g_rmod_inflate_distance_code_refused)) {
        fprintf(stderr, "decoder and zlib disagree\n");
        abort();
    }
    return 0;
}
