// lmtool cover check FILE
// lmtool cover fetch [--tool PATH] [--job] TEMPLATE TARGET SERIAL...
// The cover-art fetch from the command line.
#include "launcher/model/launcher_cover.h"
#include "tools/lmtool/lmtool.h"

#include <cstring>
#include <ctime>
#include <vector>

namespace {

// Checks a cover image or fetches one for a list of serials, and prints what came of it. A fetch
// copies the default tool into g_tool, applies the options and then runs either as a polled job or
// in one synchronous call. Both routes download through fetch_with, which ignores its context
// pointer and reads g_tool, so the tool must be settled before either starts.
LauncherCoverTool g_tool;

int fetch_with(void*, const char* url, const char* out) { return launcher_cover_fetch_with_tool(&g_tool, url, out); }

int check(int argc, char** argv) {
    if (argc != 1) return lmtool_usage_error("cover", "check FILE");
    int w = 0, h = 0;
    if (!launcher_cover_check_file(argv[0], &w, &h)) return 1;
    printf("%d %d\n", w, h);
    return 0;
}

int fetch(int argc, char** argv) {
    g_tool = launcher_cover_default_tool;
    bool job = false;
    int i = 0;
    // Options count only before TEMPLATE, as the first word without "--" ends the loop. A "--tool"
    // with nothing after it falls through to the usage error.
    for (; i < argc && strncmp(argv[i], "--", 2) == 0; ++i) {
        if (strcmp(argv[i], "--job") == 0) job = true;
        else if (strcmp(argv[i], "--tool") == 0 && i + 1 < argc) g_tool.path = argv[++i];
        else return lmtool_usage_error("cover", "fetch takes --tool PATH and --job");
    }
    if (argc - i < 3) return lmtool_usage_error("cover", "fetch [--tool PATH] [--job] TEMPLATE TARGET SERIAL...");
    const char* url_template = argv[i];
    const char* target = argv[i + 1];
    // Holds pointers into argv, not copies. The check above leaves at least one serial: three
    // remaining words are template, target and one serial.
    std::vector<const char*> serials(argv + i + 2, argv + argc);
    char serial[16] = "";
    int state;
    if (job) {
        if (!launcher_cover_job_start(url_template, serials.data(), (int)serials.size(), target, fetch_with, nullptr)) {
            fprintf(stderr, "lmtool: the cover job did not start\n");
            return 1;
        }
        // 20,000,000 ns, so the job is polled every 20 ms for as long as the poll answers 1.
        struct timespec tick = {0, 20000000};
        while ((state = launcher_cover_job_poll(serial)) == 1) nanosleep(&tick, nullptr);
        if (!launcher_cover_job_take_finished()) fprintf(stderr, "lmtool: the finish was not reported\n");
    } else {
        state = launcher_cover_fetch_sync(url_template, serials.data(), (int)serials.size(), target, fetch_with,
                                          nullptr, serial);
    }
    printf("{\"state\":%d,\"text\":", state);
    lmtool_json_string(stdout, launcher_cover_state_text(state));
    printf(",\"serial\":");
    lmtool_json_string(stdout, serial);
    printf("}\n");
    // The exit status is 0 whatever the state, so a script has to read "state" from the JSON.
    return 0;
}

int cover(int argc, char** argv) {
    if (argc >= 1 && strcmp(argv[0], "check") == 0) return check(argc - 1, argv + 1);
    if (argc >= 1 && strcmp(argv[0], "fetch") == 0) return fetch(argc - 1, argv + 1);
    return lmtool_usage_error("cover", "check or fetch");
}

} // namespace

extern const LmtoolCommand kLmtoolCoverCommands[] = {
    {"cover", "check FILE | fetch [--tool PATH] [--job] TEMPLATE TARGET SERIAL...", cover},
};
extern const int kLmtoolCoverCommandCount = 1;
