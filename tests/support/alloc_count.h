// Counting heap allocations, and failing one on purpose. A program linked
// with the alloc_count target has malloc, calloc, realloc and free wrapped
// (-Wl,--wrap) and operator new replaced; every allocation of the program's
// own code is counted, whichever thread makes it. Sanitizer trees bring their
// own allocator: there the counter is absent and tests skip.
#pragma once
#include <cstdint>

// False in sanitizer trees, where nothing is counted.
bool alloc_count_available();
// Allocations (malloc, calloc, realloc, operator new) since the last reset.
void alloc_count_reset();
uint64_t alloc_count();
// The n-th allocation from this call on fails (malloc, calloc and realloc
// return null, operator new throws std::bad_alloc); only that one. 0 or
// less disarms.
void alloc_fail_at(long n);
