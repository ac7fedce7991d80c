// Small file helpers shared by the diagnostics tests.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace diag_test {

namespace fs = std::filesystem;

inline std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void write_file(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A fresh, empty folder for one test.
inline fs::path scratch_dir(const std::string& name) {
    const char* build = std::getenv("CDI_BUILD_DIR");
    fs::path p = fs::path(build != nullptr ? build : fs::temp_directory_path().string()) / "test-scratch" / name;
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// A folder under the build tree that an outside check reads afterwards.
inline fs::path artifact_dir(const std::string& name) {
    const char* build = std::getenv("CDI_BUILD_DIR");
    fs::path p = fs::path(build != nullptr ? build : fs::temp_directory_path().string()) / "artifacts" / name;
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// Sets an environment variable for the life of the object. Declare it
// before the writer it affects, so the writer thread is joined first.
class EnvGuard {
public:
    EnvGuard(const char* name, const std::string& value) : name_(name) { setenv(name, value.c_str(), 1); }
    ~EnvGuard() { unsetenv(name_); }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    const char* name_;
};

template <class Pred>
bool wait_until(Pred pred, std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace diag_test
