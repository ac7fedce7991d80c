// A private X server for window tests whose cases run in child processes:
// starts Xvfb (see xvfb.h) and points DISPLAY at it, with Mesa's software
// rasteriser for OpenGL. Children that re-run the test binary (death tests)
// reuse the parent's server.
#pragma once
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/xvfb.h"

class XvfbDisplay : public ::testing::Environment {
public:
    void SetUp() override {
        // Window cases run in children that re-run this binary.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("GALLIUM_DRIVER", "llvmpipe", 1);
        if (getenv("LAUNCHER_TEST_XVFB")) return;  // started by the parent process
        std::string display = xvfb_start_server(&pid_);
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
    pid_t pid_ = -1;
};
