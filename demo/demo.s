| Orvane Pellin demo title: a small CD-RTOS stand-in that boots from the
| reset vectors, installs its exception vectors in RAM, and exercises calls,
| traps, a switch to user mode and back, and a final STOP.

    .equ RAM_TOP,      0x00080000
    .equ USER_STACK,   0x00070000
    .equ RESULT,       0x00001000      | sum 1..100
    .equ TRAP_COUNT,   0x00001004      | TRAP #0 handler entries
    .equ USER_VISITS,  0x00001008      | times user mode was reached
    .equ MARKER,       0x0000100C      | $C0DE0000 | checks passed

    .text
    .globl _start
_start:
    .long RAM_TOP - 16                 | reset SSP
    .long reset                        | reset PC

    .globl reset
reset:
    move.w  #0x2700,%sr
    | Vector table: every vector points at unexpected, then the ones we use.
    lea     0.w,%a0
    move.w  #255,%d0
1:  move.l  #unexpected,(%a0)+
    dbra    %d0,1b
    move.l  #trap0_handler,0x80.w      | vector 32
    move.l  #trap1_handler,0x84.w      | vector 33
    | Clear the result block.
    lea     RESULT.w,%a0
    clr.l   (%a0)+
    clr.l   (%a0)+
    clr.l   (%a0)+
    clr.l   (%a0)+
    | A user stack for the excursion into user mode.
    lea     USER_STACK,%a0
    move.l  %a0,%usp

    moveq   #100,%d1
    bsr     sum_to_n                   | d0 = 1 + 2 + ... + d1
    move.l  %d0,RESULT.w

    trap    #0
    trap    #0

    | Enter user mode through an RTE frame; user code comes back with TRAP #1.
    move.w  #0x0000,-(%sp)             | format/vector word
    pea     user_code
    move.w  #0x0000,-(%sp)             | SR: user mode, interrupts open
    rte

back_in_supervisor:
    bsr     check_results
    move.l  %d0,MARKER.w
    stop    #0x2700
    bra.s   back_in_supervisor

| d0 := sum of 1..d1 (d1 > 0), by a loop and a nested call.
sum_to_n:
    moveq   #0,%d0
1:  bsr.s   add_d1
    subq.l  #1,%d1
    bne.s   1b
    rts
add_d1:
    add.l   %d1,%d0
    rts

| d0 := $C0DE0000 plus one bit per check that passed.
check_results:
    move.l  #0xC0DE0000,%d0
    cmpi.l  #5050,RESULT.w
    bne.s   1f
    bset    #0,%d0
1:  cmpi.l  #2,TRAP_COUNT.w
    bne.s   2f
    bset    #1,%d0
2:  cmpi.l  #1,USER_VISITS.w
    bne.s   3f
    bset    #2,%d0
3:  rts

user_code:
    addq.l  #1,USER_VISITS.w
    trap    #1
    bra.s   user_code

trap0_handler:
    addq.l  #1,TRAP_COUNT.w
    rte

| Back to supervisor mode for good: drop the trap frame and continue.
trap1_handler:
    addq.l  #8,%sp
    bra     back_in_supervisor

unexpected:
    stop    #0x2700
    bra.s   unexpected
