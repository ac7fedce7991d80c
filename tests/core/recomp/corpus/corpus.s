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
    .include "classes.s"
    .include "edge.s"
    .include "random.s"
