| Programs of the edge-case tests (not differential: the interpreter does not
| carry out TRAPV, MOVEC, ILLEGAL or odd addresses).

    .equ EDGE_LOG, 0x1D00                | count, stacked PC, stacked format word

    .globl edge_trapv
edge_trapv:
    move.l  #edge_log_handler,0x1C.w     | vector 7
    clr.l   EDGE_LOG.w
    move.w  #0x0002,%ccr                | V
    trapv
    .globl edge_after_trapv
edge_after_trapv:
    moveq   #1,%d0
    move.w  #0x0000,%ccr
    trapv                               | V clear: no trap
    moveq   #2,%d1
    stop    #0x2700

| Logs the frame and returns with V cleared in the stacked SR.
edge_log_handler:
    addq.l  #1,EDGE_LOG.w
    move.l  2(%sp),EDGE_LOG+4.w
    move.w  6(%sp),EDGE_LOG+8.w
    andi.w  #0xFFFD,(%sp)
    rte

    .globl edge_trap13
edge_trap13:
    move.l  #edge_log_handler,0xB4.w     | TRAP #13
    clr.l   EDGE_LOG.w
    moveq   #0,%d0
    trap    #13
    .globl edge_after_trap13
edge_after_trap13:
    addq.l  #1,%d0
    stop    #0x2700

    .globl edge_odd
edge_odd:
    move.l  #edge_odd_handler,0x0C.w     | vector 3
    jmp     edge_odd_target + 1
edge_odd_target:
    nop
    nop
edge_odd_handler:
    move.l  2(%sp),%d0                  | stacked PC
    move.w  6(%sp),%d1                  | format and vector offset
    move.l  20(%sp),%d2                 | access address
    move.w  28(%sp),%d3                 | opcode
    stop    #0x2700

    .globl edge_illegal
edge_illegal:
    illegal
    .globl edge_aline
edge_aline:
    .word   0xA123
    .globl edge_fline
edge_fline:
    .word   0xF234
    .globl edge_movec_read
edge_movec_read:
    .word   0x4E7A, 0x0801              | MOVEC VBR,D0
    .globl edge_movec_write
edge_movec_write:
    moveq   #5,%d1
    .word   0x4E7B, 0x1002              | MOVEC D1,CACR
