// A private temporary folder for one test, removed with everything in it.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

class ScratchDir {
public:
    ScratchDir() {
        char tmpl[] = "/tmp/cdi-test-XXXXXX";
        const char* made = mkdtemp(tmpl);
        path_ = made ? made : "";
    }
    ~ScratchDir() {
        if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    // Writes text (or bytes) to name in the folder; returns its path.
    std::string write(const std::string& name, const std::string& content) const {
        return write_path(file(name), content);
    }

    static std::string write_path(const std::string& p, const std::string& content) {
        FILE* f = fopen(p.c_str(), "wb");
        if (f) {
            fwrite(content.data(), 1, content.size(), f);
            fclose(f);
        }
        return p;
    }

private:
    std::string path_;
};

// A scratch folder that is the working folder while it lives; the one before
// comes back at its end. With `profiles`, its "profiles" folder is also the
// keyboard profiles' home.
class ScratchCwd : public ScratchDir {
public:
    explicit ScratchCwd(bool profiles = false) : profiles_(profiles) {
        if (!getcwd(old_, sizeof old_) || path().empty() || chdir(path().c_str()) != 0) {
            perror("scratch folder");
            std::abort();
        }
        if (profiles_) setenv("RUVEVA_ZE_KEYBOARD_PROFILES_DIR", file("profiles").c_str(), 1);
    }
    ~ScratchCwd() {
        if (profiles_) unsetenv("RUVEVA_ZE_KEYBOARD_PROFILES_DIR");
        if (chdir(old_) != 0) perror("scratch folder: back");
    }

private:
    char old_[4096];
    bool profiles_;
};

// The whole content of a file, or "<missing>".
inline std::string read_file(const std::string& path) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return "<missing>";
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    fclose(f);
    return out;
}
