| Orvane Pellin demo title: a small CD-RTOS stand-in that boots from the
| reset vectors, installs its exception vectors in RAM, and exercises calls,
| traps, a switch to user mode and back, a program module loaded into RAM
| and called there, and a final STOP.

    .equ RAM_TOP,      0x00080000
    .equ USER_STACK,   0x00070000
    .equ RESULT,       0x00001000      | sum 1..100
    .equ TRAP_COUNT,   0x00001004      | TRAP #0 handler entries
    .equ USER_VISITS,  0x00001008      | times user mode was reached
    .equ MARKER,       0x0000100C      | $C0DE0000 | checks passed
    .equ TIMER_TICKS,  0x00001010      | timer interrupts taken
    .equ FIELDS,       0x00001014      | field ends seen on the display status
    .equ MODULE_RESULT, 0x00001018     | what the program module returned (204)
    .equ MODULE_BASE,  0x00010000      | where the module is loaded

    .equ TIMER_WAIT,   25              | timer interrupts to sleep through
    .equ FIELD_WAIT,   5               | field ends to count by polling
    .equ TIMER_PERIOD, 3142            | T0 ticks (CPU clock / 96) per interrupt: about one PAL field
    .equ TIMER_LEVEL,  4

    | SCC68070 on-chip registers and the MCD212 display status
    .equ TSR,          0x80002020
    .equ RR,           0x80002022
    .equ T0,           0x80002024
    .equ PICR1,        0x80002045
    .equ DISPLAY_STATUS, 0x004FFFF1

    .text
    .globl _start
_start:
    .long RAM_TOP - 16                 | reset SSP
    .long reset                        | reset PC

    .globl reset
reset:
    move.w  #0x2700,%sr
    cmpi.l  #INPUT_MAGIC,INPUT_RESTARTED.w  | restarted after the pointer check: only idle
    beq     input_idle
    | Vector table: every vector points at unexpected, then the ones we use.
    lea     0.w,%a0
    move.w  #255,%d0
1:  move.l  #unexpected,(%a0)+
    dbra    %d0,1b
    move.l  #trap0_handler,0x80.w      | vector 32
    move.l  #trap1_handler,0x84.w      | vector 33
    move.l  #timer_handler,(56+TIMER_LEVEL)*4.w  | on-chip level-4 autovector
    bsr     input_init
    | Clear the result block.
    lea     RESULT.w,%a0
    moveq   #6,%d0
1:  clr.l   (%a0)+
    dbra    %d0,1b
    | A user stack for the excursion into user mode.
    lea     USER_STACK,%a0
    move.l  %a0,%usp
    bsr     clock_begin                | battery block and first clock reading

    moveq   #100,%d1
    bsr     sum_to_n                   | d0 = 1 + 2 + ... + d1
    move.l  %d0,RESULT.w

    bsr     run_module
    move.l  %d0,MODULE_RESULT.w
    bsr     jobs_demo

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
    bsr     wait_for_time
    bsr     clock_end                  | second clock reading
    bsr     cd_demo                    | streams a file, then loops a tone
    bsr     input_finish               | ends in a restart
    move.w  #0x2700,%sr
1:  stop    #0x2700
    bra.s   1b

| Program the timer to interrupt about once per field, wait for TIMER_WAIT
| interrupts, then count FIELD_WAIT field ends by watching the display
| status (bit 7 drops at the end of every field). Busy waits, not STOP: the
| run ends at the first STOP with --exit-on-stop.
wait_for_time:
    move.w  #65536-TIMER_PERIOD,RR
    move.w  #65536-TIMER_PERIOD,T0
    move.b  #TIMER_LEVEL,PICR1
    move.w  #0x2000,%sr                | open all interrupt levels
    bsr     video_setup                | the picture (demo_video.s), while the timer runs
1:  cmpi.l  #TIMER_WAIT,TIMER_TICKS.w
    blo.s   1b
    moveq   #FIELD_WAIT-1,%d2
2:  btst    #7,DISPLAY_STATUS          | wait for an active line...
    beq.s   2b
3:  btst    #7,DISPLAY_STATUS          | ...then for the field end
    bne.s   3b
    addq.l  #1,FIELDS.w
    dbra    %d2,2b
    rts

timer_handler:
    move.b  #0x80,TSR                  | acknowledge the T0 overflow
    addq.l  #1,TIMER_TICKS.w
    rte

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
3:  bsr     check_jobs
    rts

| Copy the program module into RAM, as CD-RTOS would load it from the disc
| (the disc holds the same image), and call it at its entry point, the
| module offset in its header at $30. It returns its result in d0.
run_module:
    lea     demo_module,%a0
    lea     MODULE_BASE,%a1
    move.w  #demo_module_end-demo_module-1,%d0
1:  move.b  (%a0)+,(%a1)+
    dbra    %d0,1b
    lea     MODULE_BASE,%a0
    move.l  0x30(%a0),%d0
    jsr     0(%a0,%d0.l)
    rts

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

    .include "demo_input.s"
    .include "demo_video.s"
    .include "demo_clock.s"
    .include "demo_cd.s"
    .include "demo_jobs.s"             | last: it places code with .org

| The module image, kept as data: it is code only once loaded into RAM.
    .data
demo_module:
    .incbin "demo_module.mod"
demo_module_end:
