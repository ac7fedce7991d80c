| Test ROM of the job accelerators: the demo's job routines at their fixed
| addresses, a sled of MOVEQs that shifts the start of a call by 7 cycles per
| instruction skipped (so a timer interrupt at a fixed cycle falls before
| every step in turn), stubs that call each routine in the accepted ways,
| and handlers that log the interrupt frame.

    .equ LOG_SR,     0x1F00            | SR word of the last interrupt frame
    .equ LOG_PC,     0x1F04            | its PC
    .equ INT_COUNT,  0x1F08
    .equ PARAM_ROWS, 0x1F10            | the fill's stack arguments
    .equ PARAM_VALUE, 0x1F14
    .equ PARAM_PITCH, 0x1F18
    .equ TSR,        0x80002020
    .equ PICR1,      0x80002045

    .include "jobs_harness.s"

    .globl call_loader
call_loader:
    jsr     loader_fold.l
    rts

    .globl call_memory
call_memory:
    move.l  PARAM_PITCH.w,-(%sp)
    move.l  PARAM_VALUE.w,-(%sp)
    move.l  PARAM_ROWS.w,-(%sp)
    jsr     memory_fill.l
    lea     12(%sp),%sp
    rts

    .globl call_memory_an
call_memory_an:
    move.l  PARAM_PITCH.w,-(%sp)
    move.l  PARAM_VALUE.w,-(%sp)
    move.l  PARAM_ROWS.w,-(%sp)
    lea     memory_fill,%a3
    jsr     (%a3)
    lea     12(%sp),%sp
    rts

    .globl call_service
call_service:
    jsr     service_lookup.l
    rts

    .include "demo_job_routines.s"

| Within BSR reach of the fill.
    .globl call_memory_bsr
call_memory_bsr:
    move.l  PARAM_PITCH.w,-(%sp)
    move.l  PARAM_VALUE.w,-(%sp)
    move.l  PARAM_ROWS.w,-(%sp)
    bsr.w   memory_fill
    lea     12(%sp),%sp
    rts
