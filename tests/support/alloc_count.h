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
// Blocks allocated and not freed since the last reset: every successful
// allocation adds one, every free of a block takes one away (a block from
// before the reset too), so read it over a span that frees only its own.
int64_t alloc_live();
// The n-th allocation from this call on fails (malloc, calloc and realloc
// return null, operator new throws std::bad_alloc); only that one. 0 or
// less disarms.
void alloc_fail_at(long n);
