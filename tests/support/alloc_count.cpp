/*
 * Counts heap requests, keeps a balance of live blocks and can make one chosen request fail. The
 * malloc family arrives through the linker's __wrap_ names and C++ code through the replaced
 * operators; both ask alloc_note first, then book the block in g_live. The operators take memory
 * from __real_malloc or posix_memalign, not from the wrapped malloc, so one new is not counted
 * twice. With ALLOC_COUNT_OFF defined there are just stubs that report the counter as unavailable.
 */
#include "tests/support/alloc_count.h"

#ifdef ALLOC_COUNT_OFF

bool alloc_count_available() {
    return false;
}
void alloc_count_reset() {}
uint64_t alloc_count() {
    return 0;
}
int64_t alloc_live() {
    return 0;
}
void alloc_fail_at(long) {}

#else

#include <atomic>
#include <cstdlib>
#include <new>

extern "C" {
void* __real_malloc(size_t size);
void* __real_calloc(size_t count, size_t size);
void* __real_realloc(void* p, size_t size);
void __real_free(void* p);
}

namespace {

std::atomic<uint64_t> g_count{0};
std::atomic<int64_t> g_live{0};
// Allocations left before the one that fails; 0 when none is to fail.
std::atomic<long> g_fail_in{0};

// Counts one allocation; false when this one is to fail.
bool alloc_note() {
    // Counted before the failure check, so the request that is made to fail is in the count too.
    g_count.fetch_add(1, std::memory_order_relaxed);
    long left = g_fail_in.load(std::memory_order_relaxed);
    while (left > 0) {
        // After alloc_fail_at(3) the first two requests take the value to 2 and 1 and pass; the
        // third takes it to 0 and fails. A lost exchange reloads left, so two threads cannot both
        // take the last step.
        if (g_fail_in.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) return left != 1;
    }
    return true;
}

// A block handed out, or one given back.
void* live_added(void* p) {
    if (p) g_live.fetch_add(1, std::memory_order_relaxed);
    return p;
}
void live_removed(void* p) {
    if (p) g_live.fetch_sub(1, std::memory_order_relaxed);
    __real_free(p);
}

void* new_block(size_t size) {
    if (!alloc_note()) throw std::bad_alloc();
    // A new of 0 bytes must still return a non-null pointer, which malloc(0) need not give.
    void* p = __real_malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    return live_added(p);
}

void* new_aligned(size_t size, std::align_val_t align) {
    if (!alloc_note()) throw std::bad_alloc();
    size_t a = (size_t)align;
    void* p = nullptr;
    // posix_memalign refuses alignments below the size of a pointer, so smaller ones are raised to
    // it.
    if (posix_memalign(&p, a < sizeof(void*) ? sizeof(void*) : a, size ? size : 1) != 0) throw std::bad_alloc();
    return live_added(p);
}

} // namespace

extern "C" {
void* __wrap_malloc(size_t size) {
    return alloc_note() ? live_added(__real_malloc(size)) : nullptr;
}
void* __wrap_calloc(size_t count, size_t size) {
    return alloc_note() ? live_added(__real_calloc(count, size)) : nullptr;
}
// A moved block stays one block; realloc(p, 0) frees p.
void* __wrap_realloc(void* p, size_t size) {
    // As with a real failure, p stays allocated and stays in the live balance.
    if (!alloc_note()) return nullptr;
    void* q = __real_realloc(p, size);
    if (!p) live_added(q);
    else if (!q && size == 0) g_live.fetch_sub(1, std::memory_order_relaxed);
    return q;
}
void __wrap_free(void* p) {
    live_removed(p);
}
}

void* operator new(size_t size) {
    return new_block(size);
}
void* operator new[](size_t size) {
    return new_block(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    // An exception leaving a noexcept function would end the program, so it is turned into null
    // here.
    try {
        return new_block(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    try {
        return new_block(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(size_t size, std::align_val_t align) {
    return new_aligned(size, align);
}
void* operator new[](size_t size, std::align_val_t align) {
    return new_aligned(size, align);
}
// posix_memalign blocks are released with free.
void operator delete(void* p) noexcept {
    live_removed(p);
}
void operator delete[](void* p) noexcept {
    live_removed(p);
}
void operator delete(void* p, size_t) noexcept {
    live_removed(p);
}
void operator delete[](void* p, size_t) noexcept {
    live_removed(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    live_removed(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    live_removed(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
    live_removed(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept {
    live_removed(p);
}

bool alloc_count_available() {
    return true;
}

// An armed failure is left as it is; its countdown goes on across a reset.
void alloc_count_reset() {
    g_count.store(0, std::memory_order_relaxed);
    g_live.store(0, std::memory_order_relaxed);
}

uint64_t alloc_count() {
    return g_count.load(std::memory_order_relaxed);
}

int64_t alloc_live() {
    return g_live.load(std::memory_order_relaxed);
}

void alloc_fail_at(long n) {
    g_fail_in.store(n > 0 ? n : 0, std::memory_order_relaxed);
}

#endif
