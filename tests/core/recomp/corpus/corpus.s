| Test ROM of the generated-code tests: every program starts at a global
| symbol test_<name> and ends in STOP. The harness runs each one once as
| generated code and once interpreted and compares the outcome.
    .text
    .globl _start
_start:
    .long 0x0007F000                   | reset SSP
    .long reset                        | reset PC

    .globl reset
reset:
    stop    #0x2700

| Default exception handlers, installed by the harness: vector 5 (zero
| divide) returns to the instruction after the division; any other vector
| stops with D7 = $DEAD so that the run ends visibly.
    .globl handler_rte
handler_rte:
    addq.l  #1,0x1F00.w
    rte

    .globl handler_stop
handler_stop:
    move.l  #0xDEAD,%d7
    stop    #0x2700

    .include "calls.s"
    .include "jumps.s"
    .include "discard.s"
    .include "exceptions.s"
    .include "faults.s"
    .include "classes.s"
    .include "edge.s"
    .include "random.s"

| Where each program and handler starts, for a generator that has no symbol
| list (the random blocks keep their own table).
    .even
programs:
    .long   handler_rte, handler_stop
    .long   test_calls_forms, test_calls_recursion, test_calls_rtr
    .long   test_calls_replaced, test_calls_ram, test_calls_fallthrough
    .long   test_class_move, test_class_arith, test_class_logic_bcd
    .long   test_class_bits_shifts, test_discard_two_levels, test_discard_tail
    .long   test_discard_jump, test_discard_repushed, test_discard_linked
    .long   test_exc_trap, test_exc_user, test_exc_zero_divide
    .long   test_exc_sr, test_jumps_local, test_jumps_tail
    .long   test_jumps_computed, test_jumps_ram, test_jumps_untranslated
    .long   map_bus_error_read, map_bus_error_write, map_bus_error_late, map_timer_reads
