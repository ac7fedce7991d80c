// Folders for the benchmarks' files.
#pragma once
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// An empty folder for one benchmark, in memory where /dev/shm exists, so that
// the figures are not the disk's. Named by the bench, the process and the case.
inline std::filesystem::path bench_scratch_dir(const char* bench, const char* name) {
    namespace fs = std::filesystem;
    fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path p = base / ("cdi-bench-" + std::string(bench) + "-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// A private folder under /tmp that the benchmark works in (for code that
// writes beside the working folder), and the way back out of it.
struct BenchWorkdir {
    char folder[64];
    char old[4096];
};

// False, with the benchmark skipped, when there is no folder to work in.
inline bool bench_workdir_enter(benchmark::State& state, BenchWorkdir* w, const char* name) {
    snprintf(w->folder, sizeof w->folder, "/tmp/%s_XXXXXX", name);
    if (!mkdtemp(w->folder) || !getcwd(w->old, sizeof w->old) || chdir(w->folder) != 0) {
        state.SkipWithError("no working folder");
        return false;
    }
    return true;
}

inline void bench_workdir_leave(benchmark::State& state, BenchWorkdir* w) {
    if (chdir(w->old) != 0) state.SkipWithError("cannot return");
    std::string cmd = std::string("rm -rf ") + w->folder;
    if (system(cmd.c_str()) != 0) state.SkipWithError("cannot clean up");
}
