// Helpers of the launcher window tests: every window case runs in a child
// process (a death test re-running this binary) so SDL's process-wide state
// starts fresh, and reports a failed check on standard error.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/xvfb_display.h"

#define CHILD_CHECK(cond)                                                          \
    do {                                                                           \
        if (!(cond)) {                                                             \
            fprintf(stderr, "check failed at line %d: %s\n", __LINE__, #cond);     \
            _exit(1);                                                              \
        }                                                                          \
    } while (0)

// Runs the statements in a child that must exit 0 with standard error matching `pattern`.
#define IN_CHILD(pattern, ...)                                                              \
    do {                                                                                    \
        auto child_body = [&]() { __VA_ARGS__; };                                           \
        EXPECT_EXIT({ child_body(); exit(0); }, ::testing::ExitedWithCode(0), pattern);     \
    } while (0)

inline std::string window_test_dir() {
    char tmpl[] = "/tmp/launcher_window_XXXXXX";
    return mkdtemp(tmpl);
}
