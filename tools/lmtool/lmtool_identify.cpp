// lmtool identify [options] FILE: a host of the options' entries, a model
// built from it, FILE selected, and what identification found.
#include "launcher/model/launcher_identify.h"
#include "launcher/model/launcher_model_init.h"
#include "launcher/model/launcher_rom_select.h"
#include "tools/lmtool/lmtool.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

// Turns command-line options into a host description, runs the launcher's identification on one
// file and prints the outcome as a single JSON object. The argument loop stores simple values
// straight in the host and gathers the repeatable ones in vectors, which are hooked into the host
// only after the loop, when they no longer grow. The host holds bare pointers, so those containers
// must outlive the model calls. Bad arguments end the run through lmtool_usage_error before the
// model is touched. The order is init, file selection, reading the texts, then release.
const char kUsage[] =
    "[--system NAME] [--title T] [--noun N] [--crc32 HEX] [--sha256 HEX]... [--sha1 HEX]... "
    "[--dump NAME,SUPPORTED,SHA256,SHA1,CRC32[,NOTE]]... [--hint T] FILE";

// Takes up to eight hex digits, the most that 32 bits can hold; empty text or a stray character
// after the number gives false and leaves out alone.
bool parse_hex32(const std::string& text, uint32_t* out) {
    if (text.empty() || text.size() > 8) return false;
    char* end = nullptr;
    unsigned long v = strtoul(text.c_str(), &end, 16);
    if (*end != '\0') return false;
    *out = static_cast<uint32_t>(v);
    return true;
}

bool parse_digest(const std::string& text, uint8_t out[32]) {
    if (text.size() != 64) return false;
    for (int i = 0; i < 32; ++i) {
        char byte[3] = {text[2 * i], text[2 * i + 1], 0};
        char* end = nullptr;
        out[i] = static_cast<uint8_t>(strtoul(byte, &end, 16));
        // strtoul would skip a leading space or sign, so " 5" or "+5" would pass as 5; the
        // isxdigit test on the first character refuses them, and the end check covers the second.
        if (*end != '\0' || !isxdigit(static_cast<unsigned char>(byte[0]))) return false;
    }
    return true;
}

std::vector<std::string> split_commas(const std::string& s) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t comma = s.find(',', start);
        // Empty fields are kept, so "a,,b" gives three parts. At the last part comma is npos and
        // the count is huge, which substr cuts to what remains.
        parts.push_back(s.substr(start, comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

void field(const char* name, const char* text, bool last = false) {
    printf("\"%s\":", name);
    lmtool_json_string(stdout, text);
    if (!last) printf(",");
}

int identify(int argc, char** argv) {
    static RecompLauncherCHost host;
    static LauncherModel model;
    // Texts the host points at live as long as the run.
    std::deque<std::string> texts;
    std::vector<std::array<uint8_t, 32>> digests;
    std::vector<const char*> sha1s;
    std::vector<RecompLauncherCKnownDump> dumps;
    const char* file = nullptr;
    for (int i = 0; i < argc; ++i) {
        std::string opt = argv[i];
        // An argument without two leading dashes is FILE. An option's value does not get here, as
        // it is consumed below, so --title --noun sets the title to "--noun".
        if (opt.rfind("--", 0) != 0) {
            if (file) return lmtool_usage_error("identify", "one FILE only");
            file = argv[i];
            continue;
        }
        if (i + 1 >= argc) return lmtool_usage_error("identify", "an option lacks its value");
        // A deque does not move its elements when it grows at the end, so this pointer stays valid
        // through later emplace_back calls; in a vector, short strings would move along with their
        // characters.
        const char* value = texts.emplace_back(argv[++i]).c_str();
        if (opt == "--system") {
            host.system_name = value;
        } else if (opt == "--title") {
            host.title = value;
        } else if (opt == "--noun") {
            host.media_noun = value;
        } else if (opt == "--hint") {
            host.identify_hint = value;
        } else if (opt == "--crc32") {
            if (!parse_hex32(value, &host.expected_crc32)) return lmtool_usage_error("identify", "--crc32 takes hex");
            host.expected_crc32_set = 1;
        } else if (opt == "--sha256") {
            std::array<uint8_t, 32> d;
            if (!parse_digest(value, d.data())) return lmtool_usage_error("identify", "--sha256 takes 64 hex digits");
            digests.push_back(d);
        } else if (opt == "--sha1") {
            sha1s.push_back(value);
        } else if (opt == "--dump") {
            std::vector<std::string> p = split_commas(value);
            // A comma inside NOTE would make a seventh field and is refused. An empty field stays
            // an empty string, and just a missing NOTE becomes null.
            if (p.size() != 5 && p.size() != 6) return lmtool_usage_error("identify", "--dump takes 5 or 6 fields");
            RecompLauncherCKnownDump row{};
            row.name = texts.emplace_back(p[0]).c_str();
            row.supported = p[1] == "1";
            row.sha256 = texts.emplace_back(p[2]).c_str();
            row.sha1 = texts.emplace_back(p[3]).c_str();
            row.crc32 = texts.emplace_back(p[4]).c_str();
            row.note = p.size() == 6 ? texts.emplace_back(p[5]).c_str() : nullptr;
            dumps.push_back(row);
        } else {
            return lmtool_usage_error("identify", "unknown option");
        }
    }
    if (!file) return lmtool_usage_error("identify", "FILE is missing");
    // The digests are laid end to end, 32 bytes each, so that the host can see them as rows: the
    // second starts at byte 32.
    std::vector<uint8_t> flat(digests.size() * 32);
    for (size_t i = 0; i < digests.size(); ++i) memcpy(&flat[i * 32], digests[i].data(), 32);
    host.expected_sha256 = digests.empty() ? nullptr : reinterpret_cast<const uint8_t(*)[32]>(flat.data());
    host.expected_sha256_count = static_cast<int32_t>(digests.size());
    host.expected_sha1 = sha1s.empty() ? nullptr : sha1s.data();
    host.expected_sha1_count = static_cast<int32_t>(sha1s.size());
    host.known_dumps = dumps.empty() ? nullptr : dumps.data();
    host.known_dump_count = static_cast<int32_t>(dumps.size());

    launcher_model_init(&model, nullptr, &host, nullptr);
    launcher_model_set_rom(&model, file);
    char headline[64], requirement[LAUNCHER_REQUIREMENT_TEXT], report[4096];
    launcher_model_rom_headline(&model, headline, sizeof headline);
    lm_rom_requirement(&model, requirement);
    launcher_model_rom_report(&model, report, sizeof report);
    printf("{\"image_status\":%d,", model.image_status);
    field("image_message", model.image_message);
    field("identified_name", model.identified_name);
    field("image_sha256_hex", model.image_sha256_hex);
    field("image_sha1_hex", model.image_sha1_hex);
    field("image_crc32_hex", model.image_crc32_hex);
    printf("\"crc32_match\":%s,\"sha256_match\":%s,\"sha1_match\":%s,", model.crc32_match ? "true" : "false",
           model.sha256_match ? "true" : "false", model.sha1_match ? "true" : "false");
    field("image_name", model.image_name);
    field("image_size_text", model.image_size_text);
    field("headline", headline);
    field("requirement", requirement);
    field("report", report, true);
    printf("}\n");
    launcher_model_release(&model);
    // Exit code 0 says that the report was printed, not that the file matched; the verdict is in
    // the JSON alone.
    return 0;
}

}  // namespace

extern const LmtoolCommand kLmtoolIdentifyCommands[] = {{"identify", kUsage, identify}};
extern const int kLmtoolIdentifyCommandCount = 1;
