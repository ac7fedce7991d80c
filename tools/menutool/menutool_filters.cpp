// menutool blend and guard: a list of PPM frames through one filter state,
// each result written under --out with the input's file name.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "launcher/runtime_ui/recomp_frame_filters.h"
#include "tools/menutool/menutool.h"

namespace {

// Runs a list of PPM frames, in command-line order, through one blend or flash guard state that
// lives for the whole command. Both commands share the same path: parse() fills a FilterArgs and
// makes the output folder, read_all() loads the inputs, then each frame is filtered in place,
// written out and reported as one JSON line on stdout. The order of the inputs matters because the
// state is carried from frame to frame. Argument, read and write errors end the command with 2.
struct FilterArgs {
    std::string out_dir;
    std::vector<const char*> inputs;
    bool have_number = false;
    long number = 0; // --holding-from K or --limit L
};

// Takes the whole text or nothing: "12x" leaves *end at 'x' and fails, an empty string fails on
// *text, and a number too large for long sets errno. On failure *out keeps its old value.
bool parse_long(const char* text, long* out) {
    char* end = nullptr;
    errno = 0;
    long v = strtol(text, &end, 10);
    if (!*text || *end || errno) return false;
    *out = v;
    return true;
}

// Reads the options; -1 after printing an error.
int parse(int argc, char** argv, const char* number_option, FilterArgs* a) {
    for (int i = 0; i < argc; ++i) {
        // An option given as the last argument, with no value after it, fails this test and the
        // next and ends up as an unknown argument.
        if (strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            a->out_dir = argv[++i];
        } else if (strcmp(argv[i], number_option) == 0 && i + 1 < argc) {
            // menutool_error() returns 2, so the comma expression is what turns the result into
            // the -1 the callers test for.
            if (!parse_long(argv[i + 1], &a->number)) return menutool_error("bad number", argv[i + 1]), -1;
            a->have_number = true;
            ++i;
        } else if (argv[i][0] == '-' && argv[i][1] == '-') {
            return menutool_error("unknown argument", argv[i]), -1;
        } else {
            // Only a leading "--" marks an option, so a name such as "-a.ppm" is taken as an
            // input.
            a->inputs.push_back(argv[i]);
        }
    }
    if (a->out_dir.empty()) return menutool_error("--out DIR is required"), -1;
    if (a->inputs.empty()) return menutool_error("no input frames"), -1;
    // A folder that already exists is accepted through EEXIST. mkdir makes only the last part of
    // the path, so the parent must be there.
    if (mkdir(a->out_dir.c_str(), 0777) != 0 && errno != EEXIST)
        return menutool_error("cannot create", a->out_dir.c_str()), -1;
    return 0;
}

const char* base_name(const char* path) {
    const char* slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// Reads every input before any is filtered, so a bad file writes nothing.
bool read_all(const FilterArgs& a, std::vector<MenutoolFrame>* frames) {
    // Sized once up front so that frames[i] belongs to inputs[i]; the loops in both commands rely
    // on this pairing.
    frames->resize(a.inputs.size());
    for (size_t i = 0; i < a.inputs.size(); ++i) {
        std::string error;
        if (!menutool_ppm_read(a.inputs[i], &(*frames)[i], &error)) {
            menutool_error(error.c_str(), a.inputs[i]);
            return false;
        }
    }
    return true;
}

bool write_result(const FilterArgs& a, const char* input, const MenutoolFrame& frame) {
    // Only the file name of the input is kept: "in/a.ppm" with --out "o" is written to "o/a.ppm".
    std::string path = a.out_dir + "/" + base_name(input);
    if (menutool_ppm_write(path.c_str(), frame)) return true;
    menutool_error("cannot write", path.c_str());
    return false;
}

}  // namespace

int menutool_blend(int argc, char** argv) {
    FilterArgs a;
    std::vector<MenutoolFrame> frames;
    if (parse(argc, argv, "--holding-from", &a) < 0) return 2;
    if (a.have_number && a.number < 0) return menutool_error("bad --holding-from"), 2;
    if (!read_all(a, &frames)) return 2;
    RecompFrameBlend* blend = recomp_frame_blend_create();
    if (!blend) return menutool_error("out of memory");
    int rc = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        MenutoolFrame& f = frames[i];
        // Counts from 0: with --holding-from 2, frames 0 and 1 take the plain call and frame 2
        // onwards the holding one. Without the option no frame is held.
        bool holding = a.have_number && (long)i >= a.number;
        size_t stride = (size_t)f.width * 4;
        int result = holding ? recomp_frame_blend_apply_holding(blend, f.pixels.data(), f.width, f.height, stride)
                             : recomp_frame_blend_apply(blend, f.pixels.data(), f.width, f.height, stride);
        // The file is written before its JSON line is printed, so each line on stdout stands for a
        // frame that was written. The loop is left with break, not return, so that the blend state
        // is still destroyed.
        if (!write_result(a, a.inputs[i], f)) {
            rc = 2;
            break;
        }
        printf("{\"file\": ");
        menutool_json_string(stdout, a.inputs[i]);
        printf(", \"result\": %d}\n", result);
    }
    recomp_frame_blend_destroy(blend);
    return rc;
}

int menutool_guard(int argc, char** argv) {
    FilterArgs a;
    std::vector<MenutoolFrame> frames;
    if (parse(argc, argv, "--limit", &a) < 0) return 2;
    if (!read_all(a, &frames)) return 2;
    RecompFlashGuard* guard = recomp_flash_guard_create();
    if (!guard) return menutool_error("out of memory");
    // The guard clamps to 0..255 itself; this only keeps the number in range.
    if (a.have_number)
        recomp_flash_guard_set_limit(guard, (int32_t)(a.number < -1 ? -1 : a.number > 256 ? 256 : a.number));
    int rc = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        MenutoolFrame& f = frames[i];
        int result = recomp_flash_guard_apply(guard, f.pixels.data(), f.width, f.height, (size_t)f.width * 4);
        if (!write_result(a, a.inputs[i], f)) {
            rc = 2;
            break;
        }
        RecompFlashGuardStats s;
        // Read after each apply, so a line shows the counters as they stand once that frame has
        // gone through.
        recomp_flash_guard_get_stats(guard, &s);
        printf("{\"file\": ");
        menutool_json_string(stdout, a.inputs[i]);
        printf(", \"result\": %d, \"frames\": %llu, \"damped_frames\": %llu, \"flashes\": %llu, \"max_swing\": %u,"
               " \"guard_active\": %u}\n",
               result, (unsigned long long)s.frames, (unsigned long long)s.damped_frames,
               (unsigned long long)s.flashes, s.max_swing, s.guard_active);
    }
    recomp_flash_guard_destroy(guard);
    return rc;
}
