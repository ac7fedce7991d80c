// The stand-alone loading screen with a status callback driven by flags:
//   loading_demo [--ticks N] [--result R] [--status TEXT] [--image PATH]
//                [--title T | --no-title] [--no-callback] [--frame-log FILE]
// The callback writes TEXT and returns R at its N-th call (default 1) or at
// the first call that sees cancel set. Prints "result=N calls=C cancels=K";
// the frame log gets one line per drawn frame. The screen's script comes
// from REZ_LOADING_SCRIPT. A bad flag exits 2.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "launcher/ui/launcher_backend.h"
#include "tests/ui/frame_log.h"

namespace {

const char kUsage[] = "usage: loading_demo [--ticks N] [--result R] [--status TEXT] [--image PATH] "
                      "[--title T | --no-title] [--no-callback] [--frame-log FILE]\n";

struct Demo {
    long ticks = 1;
    int result = 1;
    const char* status = nullptr;
    long calls = 0;
    long cancels = 0;
};

int status_cb(void* user, int cancel, char* buf, int size) {
    Demo* d = (Demo*)user;
    ++d->calls;
    if (cancel) ++d->cancels;
    if (d->status) snprintf(buf, (size_t)size, "%s", d->status);
    return d->calls >= d->ticks || cancel ? d->result : 0;
}

int usage(const char* why, const char* arg) {
    fprintf(stderr, "loading_demo: %s: %s\n%s", why, arg, kUsage);
    return 2;
}

bool number(const char* text, long* out) {
    char* end = nullptr;
    *out = strtol(text, &end, 10);
    return *text && !*end;
}

} // namespace

int main(int argc, char** argv) {
    Demo demo;
    const char* title = "Loading demo";
    const char* image = nullptr;
    const char* frame_log = nullptr;
    bool callback = true;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (strcmp(a, "--no-title") == 0) {
            title = nullptr;
            continue;
        }
        if (strcmp(a, "--no-callback") == 0) {
            callback = false;
            continue;
        }
        if (i + 1 >= argc) return usage("a value is needed after", a);
        const char* v = argv[++i];
        long n = 0;
        if (strcmp(a, "--ticks") == 0 && number(v, &n) && n > 0) demo.ticks = n;
        else if (strcmp(a, "--result") == 0 && number(v, &n)) demo.result = (int)n;
        else if (strcmp(a, "--status") == 0) demo.status = v;
        else if (strcmp(a, "--image") == 0) image = v;
        else if (strcmp(a, "--title") == 0) title = v;
        else if (strcmp(a, "--frame-log") == 0) frame_log = v;
        else return usage("bad argument", a);
    }
    if (frame_log) {
        if (!frame_log_open(frame_log)) return usage("cannot write the frame log", frame_log);
        recomp_launcher_set_host_frame_hook(frame_log_hook, nullptr);
    }
    RecompLauncherCHost host{};
    host.system_name = "PHILIPS CD-I";
    host.console_id = "cdi";
    host.title_image = image;
    const int result = recomp_launcher_run_loading(title, &host, nullptr, callback ? status_cb : nullptr, &demo);
    recomp_launcher_set_host_frame_hook(nullptr, nullptr);
    frame_log_close();
    printf("result=%d calls=%ld cancels=%ld\n", result, demo.calls, demo.cancels);
    return 0;
}
