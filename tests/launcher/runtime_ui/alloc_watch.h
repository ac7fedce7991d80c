// Counts the heap allocations of this test program and can make the n-th
// one fail. The program is linked with --wrap for malloc, calloc, realloc
// and free; operator new is replaced too.
#pragma once

#include <cstddef>

// Starts counting from 0 with nothing live; fail_at n > 0 makes the n-th
// allocation from here on return null (0: none fails).
void alloc_watch_start(size_t fail_at = 0);
// Stops counting.
void alloc_watch_stop();
// Allocations made while counting (failed ones included).
size_t alloc_watch_count();
// Allocations made while counting and not yet freed.
long alloc_watch_live();
