| Test ROM of the drawing job: the skeleton of the jobs' test ROM (sled,
| handlers) and stubs that call the drawing module's caller (BSR.W) or its
| JSR variant in the copy whose base is at MODULE_AT. The module itself is
| loaded into RAM by the test, as a loader would.

    .equ MODULE_AT,  0x1F30            | base of the module copy to call
    .equ LOG_SR,     0x1F00
    .equ LOG_PC,     0x1F04
    .equ INT_COUNT,  0x1F08
    .equ TSR,        0x80002020
    .equ PICR1,      0x80002045

    .include "jobs_harness.s"

    .globl call_drain
call_drain:
    movea.l MODULE_AT.w,%a1
    adda.l  #0x17076,%a1               | caller: BSR.W to the routine
    jsr     (%a1)
    rts

    .globl call_drain_jsr
call_drain_jsr:
    movea.l MODULE_AT.w,%a1
    adda.l  #0x1707C,%a1               | caller_jsr: JSR (d16,PC) to it
    jsr     (%a1)
    rts
