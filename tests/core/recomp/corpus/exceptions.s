| Exceptions: TRAP and its handler's RTE, user mode and back, division by
| zero, status register and USP writes, a long-format RTE frame.

    .equ TRAP_LOG, 0x1E00                | handler writes: count, last stacked PC

    .globl test_exc_trap
test_exc_trap:
    move.l  #trap_count_handler,0x80.w   | TRAP #0
    move.l  #trap_count_handler,0xB4.w   | TRAP #13
    clr.l   TRAP_LOG.w
    moveq   #0,%d0
    trap    #0
    addq.l  #1,%d0
    trap    #13
    addq.l  #1,%d0
    bsr.s   trap_in_call                 | the RTE resumes inside the callee
    addq.l  #1,%d0
    stop    #0x2700
trap_in_call:
    trap    #13
    addq.l  #4,%d0
    rts
trap_count_handler:
    addq.l  #1,TRAP_LOG.w
    move.l  2(%sp),TRAP_LOG+4.w
    rte

| Into user mode through an RTE frame, back through TRAP #1.
    .globl test_exc_user
test_exc_user:
    move.l  #back_to_super,0x84.w         | TRAP #1
    lea     0x6F000,%a0
    move.l  %a0,%usp
    move.w  #0x0000,-(%sp)              | format word
    pea     user_code
    move.w  #0x0000,-(%sp)              | SR: user mode
    rte
user_code:
    moveq   #5,%d0
    move.w  %sr,%d1
    move.l  %sp,%d2                     | the user stack
    trap    #1
back_to_super:
    addq.l  #8,%sp                      | drop the frame
    move.l  %usp,%a1
    move.w  %sr,%d3
    stop    #0x2700

| DIVU and DIVS by zero take vector 5; the default handler returns.
    .globl test_exc_zero_divide
test_exc_zero_divide:
    clr.l   0x1F00.w
    move.l  #123456,%d0
    moveq   #0,%d1
    divu    %d1,%d0
    addq.l  #1,%d0
    divs    #0,%d0
    addq.l  #1,%d0
    divu    #7,%d0
    stop    #0x2700

| SR and USP writes, and an RTE from a long ($F) frame.
    .globl test_exc_sr
test_exc_sr:
    move.w  #0x2715,%sr
    move.w  %sr,%d0
    andi.w  #0x27F0,%sr
    move.w  %sr,%d1
    ori.w   #0x000A,%sr
    eori.w  #0x0003,%sr
    move.w  %sr,%d2
    move.l  #0x12345678,%a0
    move.l  %a0,%usp
    move.l  %usp,%a1
    andi.b  #0xF0,%ccr
    ori.b   #0x05,%ccr
    eori.b  #0x11,%ccr
    move.w  %sr,%d3
    lea     -34(%sp),%sp                | 34-byte frame: SR, PC, format $F
    move.w  #0x2704,(%sp)
    move.l  #after_long_rte,2(%sp)
    move.w  #0xF008,6(%sp)
    rte
after_long_rte:
    move.w  %sr,%d4
    stop    #0x2700
