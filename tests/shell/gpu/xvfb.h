// A private X server for window and GL tests: Xvfb picks a free display
// and reports it; DISPLAY points at it until stop().
#pragma once
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Forks Xvfb, reads the display number it picked from a pipe and exports it as DISPLAY. start()
// blocks until that line arrives or the pipe closes; stop(), also run by the destructor,
// terminates the child and reaps it.
class PrivateXvfb {
public:
    bool start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        // The parent must drop its own write end: if exec fails, the pipe then has no writer left
        // and the read below ends with n at 0 instead of blocking.
        close(fds[1]);
        char buf[32] = {};
        ssize_t n = 0, got;
        while (n < ssize_t(sizeof buf - 1) && (got = read(fds[0], buf + n, sizeof buf - 1 - n)) > 0) {
            n += got;
            if (buf[n - 1] == '\n') break;
        }
        close(fds[0]);
        if (n <= 0) return false;
        display_ = ":" + std::string(buf, buf + strcspn(buf, "\n"));
        setenv("DISPLAY", display_.c_str(), 1);
        return true;
    }
    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    ~PrivateXvfb() { stop(); }

private:
    pid_t pid_ = -1;
    std::string display_;
};
