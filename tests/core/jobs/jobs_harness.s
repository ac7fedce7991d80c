| The skeleton of the job tests' ROMs (tests/core/jobs/jobs_harness.h runs
| them): the reset vectors, a STOP for the end of a run, the timer handler
| that logs its frame at LOG_SR/LOG_PC/INT_COUNT and switches the timer off,
| the handler of every other vector, and the sled of MOVEQs before the call
| of the stub in A5. The including file defines LOG_SR, LOG_PC, INT_COUNT,
| TSR and PICR1.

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
