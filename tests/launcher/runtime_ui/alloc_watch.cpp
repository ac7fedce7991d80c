// The allocation counter behind alloc_watch.h.
#include "tests/launcher/runtime_ui/alloc_watch.h"

#include <cstdlib>
#include <new>

extern "C" {
// With --wrap the linker sends calls to malloc to __wrap_malloc and resolves __real_malloc to the
// library's own; the other three work alike.
void* __real_malloc(size_t size);
void* __real_calloc(size_t n, size_t size);
void* __real_realloc(void* p, size_t size);
void __real_free(void* p);
}

static bool s_counting = false;
static size_t s_count = 0;
static size_t s_fail_at = 0;
static long s_live = 0;

// True when this allocation is to fail.
static bool counted() {
    if (!s_counting) return false;
    // Counts before comparing, so fail_at 3 fails the third allocation and no later one.
    ++s_count;
    return s_fail_at != 0 && s_count == s_fail_at;
}

void alloc_watch_start(size_t fail_at) {
    s_count = 0;
    s_live = 0;
    s_fail_at = fail_at;
    s_counting = true;
}

void alloc_watch_stop() {
    s_counting = false;
}

size_t alloc_watch_count() {
    return s_count;
}

long alloc_watch_live() {
    return s_live;
}

extern "C" void* __wrap_malloc(size_t size) {
    if (counted()) return nullptr;
    void* p = __real_malloc(size);
    if (p && s_counting) ++s_live;
    return p;
}

extern "C" void* __wrap_calloc(size_t n, size_t size) {
    if (counted()) return nullptr;
    void* p = __real_calloc(n, size);
    if (p && s_counting) ++s_live;
    return p;
}

extern "C" void* __wrap_realloc(void* old, size_t size) {
    if (counted()) return nullptr;
    void* p = __real_realloc(old, size);
    // Resizing an existing block leaves the live number as it was; only a null old makes a new
    // block.
    if (p && !old && s_counting) ++s_live;
    return p;
}

extern "C" void __wrap_free(void* p) {
    if (p && s_counting) --s_live;
    __real_free(p);
}

// Goes straight to the real malloc, so it is counted once. It leaves s_live alone, as both deletes
// do.
void* operator new(size_t size) {
    if (counted()) throw std::bad_alloc();
    // new must not return null for size 0, which malloc may do.
    void* p = __real_malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    return p;
}

void operator delete(void* p) noexcept {
    __real_free(p);
}

void operator delete(void* p, size_t) noexcept {
    __real_free(p);
}
