// A private X server for window tests: starts Xvfb on a free display (it
// picks the number and reports it through -displayfd) and points DISPLAY at
// it, with Mesa's software rasteriser for OpenGL. Child processes that
// re-run the test binary (death tests) reuse the parent's server.
#pragma once
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

class XvfbDisplay : public ::testing::Environment {
public:
    void SetUp() override {
        // Window cases run in children that re-run this binary.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("GALLIUM_DRIVER", "llvmpipe", 1);
        if (getenv("LAUNCHER_TEST_XVFB")) return;  // started by the parent process
        // Servers started side by side by parallel tests can race for the
        // same display number; one that reports none has lost and is tried again.
        std::string display;
        for (int attempt = 0; attempt < 5 && display.empty(); ++attempt) display = start_server();
        if (display.empty()) return;
        setenv("DISPLAY", display.c_str(), 1);
        setenv("LAUNCHER_TEST_XVFB", "1", 1);
        unsetenv("SDL_VIDEODRIVER");
    }
    void TearDown() override {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

private:
    // Starts one server; its display (":N") once it accepts clients, else "".
    std::string start_server() {
        int fds[2];
        if (pipe(fds) != 0) return "";
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
                   (char*)nullptr);
            _exit(127);
        }
        close(fds[1]);
        char buf[32] = {0};
        ssize_t n = 0, got;
        while (n < (ssize_t)sizeof buf - 1 && (got = read(fds[0], buf + n, sizeof buf - 1 - n)) > 0) {
            n += got;
            if (buf[n - 1] == '\n') break;
        }
        close(fds[0]);
        if (n > 0 && buf[n - 1] == '\n') --n;
        if (n == 0) {
            if (pid_ > 0) waitpid(pid_, nullptr, 0);
            pid_ = -1;
            return "";
        }
        return ":" + std::string(buf, n);
    }

    pid_t pid_ = -1;
};
