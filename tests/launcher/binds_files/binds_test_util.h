// Helpers of the key-file tests: folder entries and a child process run
// under a file-size limit.
#pragma once

#include <csignal>
#include <dirent.h>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The names in a folder, "." and ".." left out.
inline std::vector<std::string> folder_entries(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    if (!d) return names;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    closedir(d);
    return names;
}

// Runs body in a child whose files may not grow past limit bytes (SIGXFSZ
// ignored, so writes fail with EFBIG); the child's exit code is body's result,
// or -1 when it did not exit.
inline int run_size_limited(rlim_t limit, const std::function<int()>& body) {
    fflush(stdout);
    fflush(stderr);
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit r = {limit, limit};
        setrlimit(RLIMIT_FSIZE, &r);
        int code = body();
        fflush(stdout);
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
