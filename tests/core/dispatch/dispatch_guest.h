// Symbols of the hand-written test guest (dispatch_guest.cpp).
#pragma once
#include <cstdint>

extern uint32_t g_test_loop_runs;   // runs of the self-branching routine at $400000
extern uint32_t g_test_loop_limit;  // it stops branching after this many runs

int test_guest_split_counter();
void test_guest_set_split_counter(int value);

void func_400200();
void func_400240();
void func_400280();
void func_400440();
void func_400480();
