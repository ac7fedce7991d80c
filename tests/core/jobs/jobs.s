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

    .text
    .globl _start
_start:
    .long 0x0007F000
    .long stopped

    .globl stopped
stopped:
    stop    #0x2700
    bra.s   stopped

| On-chip level 4 (the timer): log the frame, switch the timer off.
    .globl timer_handler
timer_handler:
    move.b  #0x80,TSR
    move.b  #0,PICR1
    move.w  (%sp),LOG_SR.w
    move.l  2(%sp),LOG_PC.w
    addq.l  #1,INT_COUNT.w
    rte

| Every other vector: the run ends here.
    .globl fault_handler
fault_handler:
    stop    #0x2700
    bra.s   fault_handler

    .globl sled
sled:
    .rept   1000
    moveq   #0,%d7
    .endr
    .globl sled_end
sled_end:
    jsr     (%a5)
9:  stop    #0x2700
    bra.s   9b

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
