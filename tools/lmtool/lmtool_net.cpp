// lmtool udp free START COUNT | udp guest
// lmtool endpoint port TEXT | endpoint set TEXT SIZE PORT
// lmtool moderation DIR [--set ID LABEL LEVEL]...
// Netplay ports, endpoint texts and the moderation list from the command line.
#include "launcher/model/launcher_udp.h"
#include "launcher/model/recomp_moderation.h"
#include "tools/lmtool/lmtool.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Lets the netplay port, endpoint and moderation helpers be run from the command line, each group
// as its own subcommand. Arguments are checked first, then the helpers are called and their
// results printed as JSON or a bare number; a helper's result, good or bad, appears in the output
// while the exit code stays 0. The number parser clears errno because strtol sets it only on
// failure, and it refuses empty text, trailing characters and values outside lo to hi. The
// moderation command loads its list before it changes or prints it.
bool parse_int(const char* s, long lo, long hi, int* out) {
    errno = 0;
    char* end = nullptr;
    long v = strtol(s, &end, 10);
    if (errno != 0 || end == s || *end != '\0' || v < lo || v > hi) return false;
    *out = (int)v;
    return true;
}

void print_result(int result, const char* text) {
    printf("{\"result\":%d,\"text\":", result);
    lmtool_json_string(stdout, text);
    printf("}\n");
}

int udp(int argc, char** argv) {
    if (argc == 3 && strcmp(argv[0], "free") == 0) {
        int start = 0, count = 0;
        if (!parse_int(argv[1], INT_MIN, INT_MAX, &start) || !parse_int(argv[2], INT_MIN, INT_MAX, &count))
            return lmtool_usage_error("udp", "free START COUNT takes numbers");
        printf("%d\n", launcher_udp_find_free_port(start, count));
        return 0;
    }
    if (argc == 1 && strcmp(argv[0], "guest") == 0) {
        // Starts as an empty string, so there is valid text to print even if the call writes
        // nothing.
        char text[64] = "";
        int r = launcher_udp_prepare_guest_bind(text, sizeof text);
        print_result(r, text);
        return 0;
    }
    return lmtool_usage_error("udp", "free START COUNT | guest");
}

int endpoint(int argc, char** argv) {
    if (argc == 2 && strcmp(argv[0], "port") == 0) {
        printf("%d\n", launcher_endpoint_port(argv[1]));
        return 0;
    }
    int size = 0, port = 0;
    if (argc == 4 && strcmp(argv[0], "set") == 0) {
        if (!parse_int(argv[2], 0, 4096, &size) || !parse_int(argv[3], INT_MIN, INT_MAX, &port))
            return lmtool_usage_error("endpoint", "set TEXT SIZE PORT takes numbers");
        // The buffer holds SIZE bytes or the whole text with its terminator, whichever is more,
        // while the helper is told SIZE. With host:80, 7 characters, SIZE 3 still allocates 8
        // bytes, so the copy below fits and a too small SIZE can be tried.
        std::vector<char> text(size > (int)strlen(argv[1]) ? (size_t)size : strlen(argv[1]) + 1);
        memcpy(text.data(), argv[1], strlen(argv[1]) + 1);
        int r = launcher_endpoint_set_port(text.data(), (size_t)size, port);
        print_result(r, text.data());
        return 0;
    }
    return lmtool_usage_error("endpoint", "port TEXT | set TEXT SIZE PORT");
}

int moderation(int argc, char** argv) {
    if (argc < 1) return lmtool_usage_error("moderation", "DIR [--set ID LABEL LEVEL]...");
    // This first pass only checks: groups of four start at 1, 5, 9 and so on. A bad group anywhere
    // ends the run before the list is loaded or the first entry is set.
    for (int i = 1; i < argc; i += 4) {
        int level = 0;
        if (strcmp(argv[i], "--set") != 0 || i + 3 >= argc || !parse_int(argv[i + 3], 0, 2, &level))
            return lmtool_usage_error("moderation", "--set ID LABEL LEVEL, level 0, 1 or 2");
    }
    recomp_moderation_load(argv[0]);
    for (int i = 1; i + 3 < argc; i += 4) {
        int level = 0;
        parse_int(argv[i + 3], 0, 2, &level);
        recomp_moderation_set(argv[i + 1], argv[i + 2], level);
    }
    printf("{\"count\":%d,\"entries\":[", recomp_moderation_count());
    for (int i = 0; i < recomp_moderation_count(); ++i) {
        char id[40], label[64];
        int level = 0;
        recomp_moderation_get(i, id, sizeof id, label, sizeof label, &level);
        printf("%s{\"id\":", i ? "," : "");
        lmtool_json_string(stdout, id);
        printf(",\"label\":");
        lmtool_json_string(stdout, label);
        printf(",\"level\":%d}", level);
    }
    // The first call, with no buffer, gives the length; the second gets a buffer with one more
    // byte for the terminator. An empty list still has one zero byte to print from.
    size_t length = recomp_moderation_blocked_list(nullptr, 0);
    std::vector<char> whole(length + 1);
    recomp_moderation_blocked_list(whole.data(), whole.size());
    printf("],\"blocked\":");
    lmtool_json_string(stdout, whole.data());
    printf(",\"blocked_length\":%zu}\n", length);
    return 0;
}

} // namespace

extern const LmtoolCommand kLmtoolNetCommands[] = {
    {"udp", "free START COUNT | guest", udp},
    {"endpoint", "port TEXT | set TEXT SIZE PORT", endpoint},
    {"moderation", "DIR [--set ID LABEL LEVEL]...", moderation},
};
extern const int kLmtoolNetCommandCount = 3;
