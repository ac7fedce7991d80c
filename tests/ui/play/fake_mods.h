// A mod provider for the Play cases: answers set by the test, every call
// recorded with the thread it came from, throws on request, and a progress
// commit that holds until released or cancelled.
#pragma once
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "launcher/model/launcher_model.h"

struct FakeMods {
    enum Throw { kNone, kStdEmpty, kStdBoom, kInt };

    int commit_result = 1;
    std::vector<int> prepare_results{1}; // answered in turn; the last repeats
    const char* error_text = nullptr;
    Throw commit_throws = kNone;
    Throw prepare_throws = kNone;
    Throw revision_throws = kNone;
    uint64_t revision_value = 7;
    int progress_result = 1;
    bool hold = false; // the progress commit waits for `release` or a cancel
    std::atomic<bool> release{false};
    std::atomic<bool> entered{false};

    std::mutex lock;
    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;
    int report_answer = -1; // the last answer of the progress report

    RecompLauncherCModProvider p{};

    // Slots: "c" commit, "l" last_error, "p" prepare, "r" revision,
    // "w" commit_with_progress, "2" prepare_with_progress, "b" the background
    // flag.
    explicit FakeMods(const char* slots = "cl") {
        memset(&p, 0, sizeof p);
        p.user = this;
        for (const char* s = slots; *s; ++s) {
            switch (*s) {
            case 'c': p.commit = commit; break;
            case 'l': p.last_error = last_error; break;
            case 'p': p.prepare = prepare; break;
            case 'r': p.revision = revision; break;
            case 'w': p.commit_with_progress = progress; break;
            case '2': p.prepare_with_progress = progress2; break;
            case 'b': p.commit_in_background = 1; break;
            }
        }
    }

    int count(const std::string& name) {
        std::lock_guard<std::mutex> g(lock);
        int n = 0;
        for (const auto& c : calls) n += c == name;
        return n;
    }
    std::thread::id thread_of(const std::string& name) {
        std::lock_guard<std::mutex> g(lock);
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i] == name) return threads[i];
        return {};
    }

private:
    static FakeMods* self(void* u) { return static_cast<FakeMods*>(u); }
    void note(const char* name) {
        std::lock_guard<std::mutex> g(lock);
        calls.push_back(name);
        threads.push_back(std::this_thread::get_id());
    }
    static void raise(Throw t) {
        if (t == kStdEmpty) throw std::runtime_error("");
        if (t == kStdBoom) throw std::runtime_error("boom");
        if (t == kInt) throw 42;
    }
    static int commit(void* u, const char* path) {
        self(u)->note(path ? "commit" : "commit(null)");
        raise(self(u)->commit_throws);
        return self(u)->commit_result;
    }
    static const char* last_error(void* u) {
        self(u)->note("last_error");
        return self(u)->error_text;
    }
    static int prepare(void* u, const char*) {
        FakeMods* f = self(u);
        f->note("prepare");
        raise(f->prepare_throws);
        int r = f->prepare_results.front();
        if (f->prepare_results.size() > 1) f->prepare_results.erase(f->prepare_results.begin());
        return r;
    }
    static uint64_t revision(void* u) {
        self(u)->note("revision");
        raise(self(u)->revision_throws);
        return self(u)->revision_value;
    }
    int run_progress(RecompLauncherCProgressFn report, void* context) {
        int answer = report(context, 0.5f, "half");
        entered = true; // after the first report
        while (hold && answer && !release) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            answer = report(context, 0.5f, "half");
        }
        {
            std::lock_guard<std::mutex> g(lock);
            report_answer = answer;
        }
        raise(commit_throws);
        return answer ? progress_result : 0;
    }
    static int progress(void* u, const char*, RecompLauncherCProgressFn report, void* context) {
        self(u)->note("commit_with_progress");
        return self(u)->run_progress(report, context);
    }
    static int progress2(void* u, const char*, RecompLauncherCProgressFn report, void* context) {
        self(u)->note("prepare_with_progress");
        return self(u)->run_progress(report, context);
    }
};

// Waits (up to 5 s) for the job's done flag.
template <class Job> bool wait_done(Job& job) {
    for (int i = 0; i < 5000 && !job.done.load(std::memory_order_acquire); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return job.done.load(std::memory_order_acquire);
}
