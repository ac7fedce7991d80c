// The allocation counter and its forced failure.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "tests/support/alloc_count.h"

namespace {

// Through volatile pointers, so the compiler cannot drop the pairs.
void* (*volatile g_malloc)(size_t) = malloc;
// The volatile qualifier sits on the pointer itself, so it has to be loaded at each call and the
// compiler can't assume that it still leads to the library's free.
void (*volatile g_free)(void*) = free;

TEST(AllocCount, CountsAndFails) {
    if (!alloc_count_available()) GTEST_SKIP() << "sanitizer tree: the allocator is the sanitizer's";
    alloc_count_reset();
    // One block from each of malloc, operator new and calloc, so a count of 3 shows that each is
    // counted exactly once.
    void* a = g_malloc(16);
    void* b = ::operator new(sizeof(int)); // a call, not a new-expression: never elided
    void* c = calloc(4, 4);
    EXPECT_EQ(alloc_count(), 3u);
    g_free(a);
    ::operator delete(b);
    free(c);
    EXPECT_EQ(alloc_count(), 3u) << "frees are not allocations";

    // The position counts from this call and not from the reset: three allocations have already
    // been made, yet it is the second one from here that returns null.
    alloc_fail_at(2);
    void* first = g_malloc(8);
    void* second = g_malloc(8);
    void* third = g_malloc(8);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_NE(third, nullptr) << "only the n-th fails";
    g_free(first);
    g_free(third);

    alloc_fail_at(1);
    // The throwing form has to turn the failed allocation into bad_alloc. The delete around it
    // only matters if nothing is thrown.
    EXPECT_THROW(::operator delete(::operator new(8)), std::bad_alloc);
    alloc_fail_at(1);
    void* none = ::operator new(8, std::nothrow);
    EXPECT_EQ(none, nullptr);
    void* some = ::operator new(8, std::nothrow);
    EXPECT_NE(some, nullptr) << "armed once only";
    ::operator delete(some);
}

TEST(AllocCount, LiveBlocks) {
    if (!alloc_count_available()) GTEST_SKIP() << "sanitizer tree: the allocator is the sanitizer's";
    void* older = g_malloc(8);
    alloc_count_reset();
    EXPECT_EQ(alloc_live(), 0);
    void* a = g_malloc(16);
    void* b = ::operator new(8);
    void* c = realloc(nullptr, 8);
    EXPECT_EQ(alloc_live(), 3);
    c = realloc(c, 4096); // moved or not, still one block
    EXPECT_EQ(alloc_live(), 3);
    alloc_fail_at(1);
    EXPECT_EQ(g_malloc(8), nullptr);
    EXPECT_EQ(alloc_live(), 3) << "a failed allocation is no block";
    g_free(a);
    ::operator delete(b);
    free(c);
    g_free(nullptr);
    EXPECT_EQ(alloc_live(), 0);
    // This block was never added to the live figure after the reset, so freeing it takes the
    // figure from 0 to -1, which is why it has to be signed.
    g_free(older);
    EXPECT_EQ(alloc_live(), -1) << "a block from before the reset counts when freed";
    // The five are malloc, operator new, two reallocs and the malloc that was made to fail, so a
    // failed attempt still counts here although it adds no live block.
    EXPECT_EQ(alloc_count(), 5u);
}

} // namespace
