// Fake pipeline callbacks for the job tests: each posts the progress it is
// told to, waits for the gate, then answers with its argument plus ".out".
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <string>
#include <utility>
#include <vector>

#include "launcher/model/launcher_jobs.h"
#include "launcher/model/launcher_model.h"

// Stands in for the launcher's pipeline callbacks with one shared object that a test sets up
// beforehand. To look at a running job, a test calls close, starts the job, waits in wait_entered
// and later calls release; finish then polls until the worker is gone. The mutex guards the gate,
// entered, posts and the call records. The failure and result settings are read without it once
// the gate has let the call through, so set them before that.
struct FakePipeline {
    std::mutex mu;
    std::condition_variable cv;
    bool open = true;
    bool entered = false;
    std::vector<std::pair<float, std::string>> posts;
    std::string fail;      // non-empty: fail with this text
    bool fail_silent = false;
    bool empty_result = false;
    int calls = 0;
    void* context = nullptr;  // the job, as the last call was handed it

    void close() { std::lock_guard<std::mutex> l(mu); open = false; }
    void release() {
        { std::lock_guard<std::mutex> l(mu); open = true; }
        cv.notify_all();
    }
    // Use it only after close: with an open gate, run raises and lowers entered under one lock,
    // and a waiter would never see it.
    void wait_entered() {
        std::unique_lock<std::mutex> l(mu);
        cv.wait(l, [&] { return entered; });
    }
    int run(const char* path, RecompLauncherCProgressFn progress, void* context, char* out, size_t out_size,
            char* error, size_t error_size) {
        std::vector<std::pair<float, std::string>> todo;
        {
            std::lock_guard<std::mutex> l(mu);
            ++calls;
            this->context = context;
            todo = posts;
        }
        // Works on a copy, so the mutex is not held while progress runs code of the launcher.
        for (auto& p : todo)
            if (progress) progress(context, p.first, p.second.c_str());
        {
            std::unique_lock<std::mutex> l(mu);
            entered = true;
            cv.notify_all();
            // Waiting gives up the mutex, which lets wait_entered see the flag and release open
            // the gate.
            cv.wait(l, [&] { return open; });
            entered = false;
        }
        // Leaves error untouched and takes precedence over fail, to show a failure without a text.
        if (fail_silent) return 0;
        if (!fail.empty()) {
            snprintf(error, error_size, "%s", fail.c_str());
            return 0;
        }
        // The callbacks without a result pass a null out. Otherwise "/a.cue" gives "/a.cue.out".
        if (out) snprintf(out, out_size, "%s", empty_result ? "" : (std::string(path) + ".out").c_str());
        return 1;
    }
};

inline FakePipeline& fake() {
    // One instance for the whole program, so its settings last from one test to the next until
    // they are reset.
    static FakePipeline f;
    return f;
}

inline int fake_disc(void*, const char* path, RecompLauncherCProgressFn p, void* c, char* out, size_t os, char* e,
                     size_t es) {
    return fake().run(path, p, c, out, os, e, es);
}
inline int fake_build(void*, const char* path, RecompLauncherCProgressFn p, void* c, char* out, size_t os, char* e,
                      size_t es) {
    return fake().run(path, p, c, out, os, e, es);
}
inline int fake_bios(void*, const char* path, RecompLauncherCProgressFn p, void* c, char* e, size_t es) {
    return fake().run(path, p, c, nullptr, 0, e, es);
}
inline int fake_dlc(void*, const char* path, RecompLauncherCProgressFn p, void* c, char* e, size_t es) {
    return fake().run(path, p, c, nullptr, 0, e, es);
}
inline int fake_toolchain(void*, int, const char*, RecompLauncherCProgressFn p, void* c, char* e, size_t es) {
    return fake().run("", p, c, nullptr, 0, e, es);
}

// Polls like the frame loop (every 2 ms) until no job runs and no worker
// lives; false after 10 s.
inline bool finish(LauncherModel* m) {
    for (int i = 0; i < 5000; ++i) {
        launcher_model_poll_prepare_disc(m);
        if (!m->prepare_running && !lm_prep_worker_alive()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}
