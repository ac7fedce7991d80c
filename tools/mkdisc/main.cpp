// mkdisc: writes single-track Mode-2 CUE/BIN disc images for tests and the demo.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>
#include "volume.h"

namespace {

const char kUsage[] =
    "usage: mkdisc -o OUT.cue|OUT.bin [options]\n"
    "Writes a single-track Mode-2 image: OUT.cue with OUT.bin beside it, or only the raw\n"
    "BIN when OUT ends in .bin. Sectors carry sync, MSF header (LBA + 150), subheaders,\n"
    "EDC, and ECC for Form 1.\n"
    "\n"
    "CD-i volume (disc label at sector 16, path table, directories, files):\n"
    "  --file SRC[=PATH]      a Form-1 data file (PATH on the disc; default: SRC's name)\n"
    "  --module SRC[=PATH]    OS-9 module file (one or more modules end to end); their\n"
    "                         header parity and CRC are written (--file keeps bytes as given)\n"
    "  --audio SRC[=PATH]     XA ADPCM Form-2 sound from a 16-bit PCM WAV (37800 or\n"
    "                         18900 Hz, mono or stereo) or tone:HZ:MS[:CHANNELS[:RATE]]\n"
    "  --audio-channel N      channel (0-15) of the following --audio items (default 0)\n"
    "  --audio-stride N       one sound sector every N sectors for the following --audio\n"
    "                         items (default: real-time pace; 1 packs them)\n"
    "  --volume NAME          volume identifier (default CDI_DISC)\n"
    "  --application PATH     application file named in the disc label\n"
    "  --verbose              list where each file was placed\n"
    "\n"
    "Or wrap an ISO 9660 image sector by sector into Mode-2 Form 1:\n"
    "  --iso IMAGE\n";

// "art/a.wav" gives "a.wav"; a path that ends in '/' gives an empty name.
std::string base_name(const std::string& p) {
    size_t s = p.find_last_of('/');
    return s == std::string::npos ? p : p.substr(s + 1);
}

// "SRC=PATH" splits at the last '='; a tone keeps its colons.
void split_item(const std::string& arg, std::string* src, std::string* path) {
    // Taking the last '=' lets the source name hold one: "a=b.dat=DATA/B.DAT" gives the source
    // "a=b.dat" and the path "DATA/B.DAT".
    size_t eq = arg.rfind('=');
    if (eq == std::string::npos) {
        *src = arg;
        *path = arg.rfind("tone:", 0) == 0 ? std::string() : base_name(arg);  // a tone needs its =PATH
    } else {
        *src = arg.substr(0, eq);
        *path = arg.substr(eq + 1);
    }
}

// The whole text must be a decimal number no greater than `max`. "-1" fails too, because strtoul
// wraps it to a huge value. `max` has to fit 32 bits, as the result is narrowed to uint32_t.
bool parse_number(const char* s, unsigned long max, uint32_t* out) {
    char* end;
    errno = 0;
    unsigned long v = strtoul(s, &end, 10);
    if (!*s || *end || errno || v > max) return false;
    *out = uint32_t(v);
    return true;
}

// Returns the exit code 1, so main can print and leave in one statement.
int fail(const std::string& message) {
    fprintf(stderr, "mkdisc: %s\n", message.c_str());
    return 1;
}

// Ignores case, so OUT.CUE counts as a cue sheet. The length test comes first to keep the pointer
// inside a short string.
bool ends_with(const std::string& s, const char* tail) {
    size_t n = strlen(tail);
    return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, tail) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string output, iso;
    DiscOptions options;
    std::vector<DiscItem> items;
    // Both settings last until changed and are copied into each item as it is added, so
    // --audio-channel and --audio-stride affect only the items after them. A stride of 0 means
    // none was given.
    uint8_t channel = 0;
    uint32_t stride = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Steps `i` onto the value, which the loop's own ++i then passes. It exits directly
        // because a lambda cannot return from main.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                fail(std::string(name) + " needs a value");
                exit(1);
            }
            return argv[++i];
        };
        if (a == "-h" || a == "--help") {
            fputs(kUsage, stdout);
            return 0;
        } else if (a == "-o" || a == "--output") {
            output = value("-o");
        } else if (a == "--file" || a == "--module" || a == "--audio") {
            DiscItem item;
            item.kind = a == "--file" ? DiscItem::Data : a == "--module" ? DiscItem::Module : DiscItem::Audio;
            split_item(value(a.c_str()), &item.source, &item.path);
            item.channel = channel;
            item.stride = stride;
            items.push_back(item);
        } else if (a == "--audio-channel") {
            uint32_t v;
            if (!parse_number(value("--audio-channel"), 15, &v)) return fail("--audio-channel takes 0 to 15");
            channel = uint8_t(v);
        } else if (a == "--audio-stride") {
            // 0 is refused here because it already stands for the default pace.
            if (!parse_number(value("--audio-stride"), 64, &stride) || stride == 0)
                return fail("--audio-stride takes 1 to 64");
        } else if (a == "--volume") {
            options.volume = value("--volume");
        } else if (a == "--application") {
            options.application = value("--application");
        } else if (a == "--iso") {
            iso = value("--iso");
        } else if (a == "--verbose") {
            options.verbose = true;
        } else {
            fputs(kUsage, stderr);
            return fail("unknown argument '" + a + "'");
        }
    }
    if (output.empty()) {
        fputs(kUsage, stderr);
        return fail("no output given (-o)");
    }
    if (!iso.empty() && !items.empty()) return fail("--iso cannot be combined with --file, --module or --audio");
    bool cue = ends_with(output, ".cue");
    if (!cue && !ends_with(output, ".bin")) return fail("the output must end in .cue or .bin");
    // Both endings are four characters long, so "out/GAME.CUE" becomes "out/GAME.bin" in the same
    // directory.
    std::string bin = cue ? output.substr(0, output.size() - 4) + ".bin" : output;

    // The image is built under a temporary name and renamed only when complete, so a failed run
    // does not leave a half-written file under the final name.
    std::string tmp = bin + ".part";
    SectorSink sink;
    sink.file = fopen(tmp.c_str(), "wb");
    if (!sink.file) return fail("cannot create " + tmp);
    std::string error;
    bool ok = iso.empty() ? mkdisc_write_cdi(options, items, &sink, &error) : mkdisc_wrap_iso(iso, &sink, &error);
    // Buffered data may fail to reach the disk only now, so the stream is flushed and checked
    // before it is closed. A message already set by the writer is kept, as it tells more than
    // "write failed".
    if (fflush(sink.file) != 0 || ferror(sink.file)) {
        ok = false;
        if (error.empty()) error = "write failed: " + tmp;
    }
    fclose(sink.file);
    // rename is tried only when `ok` holds. If it fails, `error` is still empty and the message
    // names the BIN instead.
    if (!ok || rename(tmp.c_str(), bin.c_str()) != 0) {
        remove(tmp.c_str());
        return fail(error.empty() ? "cannot write " + bin : error);
    }
    // The cue sheet comes last, so it is not written unless the BIN it names is in place.
    if (cue) {
        FILE* c = fopen(output.c_str(), "wb");
        if (!c) return fail("cannot create " + output);
        // Only the BIN's file name goes in, without its directory, so the two files can be moved
        // together.
        fprintf(c, "FILE \"%s\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n", base_name(bin).c_str());
        if (fclose(c) != 0) return fail("cannot write " + output);
    }
    printf("mkdisc: wrote %s (%u sectors)\n", cue ? output.c_str() : bin.c_str(), sink.next);
    return 0;
}
