// lmtool rom-patch IMAGE PATCH CACHE [--expected-sha1 HEX] [--unverified]
// lmtool msu1 IMAGE PATCH
// lmtool password (--save F [--offset N] [--size N] | --text F) [--commit TEXT]
// The console extras on a model built from a test host.
#include "launcher/model/launcher_extras.h"
#include "launcher/model/launcher_model_init.h"
#include "launcher/model/launcher_rom_select.h"
#include "launcher/model/recompui_hash.h"
#include "tests/support/launcher_hosts.h"
#include "tools/lmtool/lmtool.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Runs a ROM patch, an MSU-1 patch or a password read on a launcher model and prints what the
// model then holds. Each command resets a test host to one without identity expectations, switches
// on the feature it needs, initialises the model, performs its steps and releases the model. The
// strings placed in the host are borrowed from argv or from locals, so they have to live until
// that release. Setup comes before initialisation because the model is built from the host.
bool read_all(const char* path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Accepts a sign, so "-5" is valid. An empty string leaves end at s and "12x" leaves it on the x;
// both are refused. The range test matters where long has 64 bits.
bool parse_int(const char* s, int32_t* out) {
    errno = 0;
    char* end = nullptr;
    long v = strtol(s, &end, 10);
    if (errno != 0 || end == s || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
    *out = static_cast<int32_t>(v);
    return true;
}

// The caller prints the opening brace. Each field ends in a comma, except that last closes the
// object and the line. Null text is printed as an empty string.
void json_field(const char* name, const char* text, bool last = false) {
    printf("\"%s\":", name);
    lmtool_json_string(stdout, text ? text : "");
    printf(last ? "}\n" : ",");
}

// A cartridge host with every extra on and no expectation of its own.
void cartridge_host(RecompLauncherCHost* host) {
    // Has to come first: it fills in the whole test host, and the lines below then clear the
    // expected hashes and known dumps.
    launcher_test_host_snes(host, "");
    host->expected_crc32_set = 0;
    host->expected_sha256 = nullptr;
    host->expected_sha256_count = 0;
    host->expected_sha1 = nullptr;
    host->expected_sha1_count = 0;
    host->known_dumps = nullptr;
    host->known_dump_count = 0;
}

int rom_patch(int argc, char** argv) {
    // Static storage starts out zeroed and keeps these structures off the stack.
    static RecompLauncherCHost host;
    static LauncherModel model;
    if (argc < 3) return lmtool_usage_error("rom-patch", "expected IMAGE PATCH CACHE");
    const char* expected = nullptr;
    bool unverified = false;
    for (int i = 3; i < argc; ++i) {
        if (strcmp(argv[i], "--expected-sha1") == 0 && i + 1 < argc) expected = argv[++i];
        else if (strcmp(argv[i], "--unverified") == 0) unverified = true;
        else return lmtool_usage_error("rom-patch", "unknown option");
    }
    cartridge_host(&host);
    host.rom_patch_offered = 1;
    host.rom_patch_cache_dir = argv[2];
    host.rom_patch_expected_sha1 = expected;
    // The image's own SHA-1 is what this build expects, unless told otherwise.
    std::string image;
    // 40 hex digits and the terminator. The list below points at this buffer, so it sees the
    // digest once that is written.
    char sha1[41] = "";
    const char* sha1_list[1] = {sha1};
    // An image that cannot be read is no error here: the host is left without an expected SHA-1,
    // just as with --unverified.
    if (!unverified && read_all(argv[0], &image)) {
        uint8_t digest[20];
        recompui_sha1_compute(image.data(), image.size(), digest);
        recompui_sha1_hex(digest, sha1);
        host.expected_sha1 = sha1_list;
        host.expected_sha1_count = 1;
    }
    launcher_model_init(&model, nullptr, &host, nullptr);
    launcher_model_set_rom(&model, argv[0]);
    launcher_model_set_rom_patch(&model, argv[1]);
    // Needs the image and the patch chosen in the two calls before it. Its result is only printed;
    // the exit status stays 0.
    int result = launcher_model_prepare_rom_patch(&model);
    printf("{\"result\":%d,", result);
    json_field("effective_rom_path", launcher_model_effective_rom_path(&model));
    printf("\"rom_patch_enabled\":%d,", model.settings.rom_patch_enabled);
    json_field("rom_patch_path", model.settings.rom_patch_path);
    json_field("rom_patch_source", model.settings.rom_patch_source);
    json_field("rom_patch_prepared_path", model.settings.rom_patch_prepared_path);
    json_field("rom_patch_prepared_sha1", model.settings.rom_patch_prepared_sha1);
    json_field("rom_patch_sha1", model.rom_patch_sha1);
    json_field("rom_patch_crc", model.rom_patch_crc);
    json_field("rom_patch_message", model.rom_patch_message, true);
    launcher_model_release(&model);
    return 0;
}

int msu1(int argc, char** argv) {
    static RecompLauncherCHost host;
    static LauncherModel model;
    if (argc != 2) return lmtool_usage_error("msu1", "expected IMAGE PATCH");
    cartridge_host(&host);
    host.msu1_offered = 1;
    host.msu1_patch_path = argv[1];
    std::string image;
    // The image's own CRC-32 becomes the expected one. If the file cannot be read,
    // expected_crc32_set stays 0 and no checksum is expected.
    if (read_all(argv[0], &image)) {
        host.expected_crc32 = recompui_crc32_compute(image.data(), image.size());
        host.expected_crc32_set = 1;
    }
    launcher_model_init(&model, nullptr, &host, nullptr);
    launcher_model_set_rom(&model, argv[0]);
    // Called after the image is chosen. Its effect is read back from the model's done flag and
    // image path, not from a return value.
    launcher_model_apply_msu1_patch(&model);
    printf("{\"msu1_patch_done\":%s,", model.msu1_patch_done ? "true" : "false");
    json_field("image_path", model.image_path, true);
    launcher_model_release(&model);
    return 0;
}

int password(int argc, char** argv) {
    static RecompLauncherCHost host;
    static LauncherModel model;
    const char* save = nullptr;
    const char* text = nullptr;
    const char* commit = nullptr;
    int32_t offset = 0, size = 0;
    for (int i = 0; i < argc; ++i) {
        if (i + 1 >= argc) return lmtool_usage_error("password", "an option lacks its value");
        const char* opt = argv[i];
        // This step takes the value and the loop's own step moves to the next option. A bad
        // number, such as "--size 12x", makes its branch false and falls through to the usage
        // error.
        const char* value = argv[++i];
        if (strcmp(opt, "--save") == 0) save = value;
        else if (strcmp(opt, "--text") == 0) text = value;
        else if (strcmp(opt, "--commit") == 0) commit = value;
        else if (strcmp(opt, "--offset") == 0 && parse_int(value, &offset)) continue;
        else if (strcmp(opt, "--size") == 0 && parse_int(value, &size)) continue;
        else return lmtool_usage_error("password", "unknown option or bad number");
    }
    // The two tests are equal when neither path is given and also when both are, so exactly one of
    // --save and --text gets past.
    if ((save == nullptr) == (text == nullptr)) return lmtool_usage_error("password", "give --save or --text");
    cartridge_host(&host);
    // One of these two paths is null here. Offset and size are 0 unless given.
    host.password_save_path = save;
    host.password_text_path = text;
    host.password_offset = offset;
    host.password_save_size = size;
    launcher_model_init(&model, nullptr, &host, nullptr);
    // Comes before the print, so the output is the model's text after the commit. Without --commit
    // it is the text as it stands after initialisation.
    if (commit) launcher_model_password_commit(&model, commit);
    lmtool_json_string(stdout, model.password_text);
    printf("\n");
    launcher_model_release(&model);
    return 0;
}

}  // namespace

// The handlers get the words after the command name, so argv[0] is IMAGE in the first two.
extern const LmtoolCommand kLmtoolExtrasCommands[] = {
    {"rom-patch", "IMAGE PATCH CACHE [--expected-sha1 HEX] [--unverified]", rom_patch},
    {"msu1", "IMAGE PATCH", msu1},
    {"password", "(--save F [--offset N] [--size N] | --text F) [--commit TEXT]", password},
};
// Must be kept equal to the number of rows above, as the command table has no other way to know
// it.
extern const int kLmtoolExtrasCommandCount = 3;
