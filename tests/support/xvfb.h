// A private X server for window tests: Xvfb on a free display, started
// before the first test of the process and stopped after the last. Add it
// with testing::AddGlobalTestEnvironment(new XvfbEnvironment).
#pragma once
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts Xvfb on a free display and returns ":N" once it accepts clients,
// or "" when no server would start. Servers started side by side by
// parallel tests can collide on a display number; the loser exits without
// reporting one and is started again.
inline std::string xvfb_start_server(pid_t* pid) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        int fds[2];
        if (pipe(fds) != 0) return "";
        *pid = fork();
        if (*pid < 0) return "";
        if (*pid == 0) {
            // The server goes with its test process, and never holds the
            // test's output open (the test runner waits for it to close).
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char buf[32] = {};
        ssize_t n = 0, got;
        while (n < ssize_t(sizeof buf) - 1 && (got = read(fds[0], buf + n, sizeof buf - 1 - n)) > 0) {
            n += got;
            if (buf[n - 1] == '\n') break;
        }
        close(fds[0]);
        size_t len = strcspn(buf, "\n");
        if (len > 0) return ":" + std::string(buf, len);
        waitpid(*pid, nullptr, 0);
        *pid = -1;
    }
    return "";
}

class XvfbEnvironment : public testing::Environment {
public:
    void SetUp() override {
        std::string display = xvfb_start_server(&pid_);
        ASSERT_FALSE(display.empty()) << "Xvfb did not start";
        setenv("DISPLAY", display.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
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
