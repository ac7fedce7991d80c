// Folders for the benchmarks' files.
#pragma once
#include <unistd.h>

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
