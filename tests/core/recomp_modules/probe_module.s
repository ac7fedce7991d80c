| Probe module of the module-mode tests: position-independent code with
| PC-relative operands, a loop, an internal call, a trap, and a call into the
| ROM by absolute address. Linked at its module offset ($48).
|
| d0 := ((3 + 1 + 2 + 3 + 4 + table[d2 / 4]) * 2) + 100 with d2 = 4: 130.
| The tests patch the immediate of patch_site (moveq #4 -> moveq #8: 132).
|
| handover (the header's trap handler entry) leaves through a computed jump
| into finish, which has no generated code: the interpreter runs its RTS, the
| return of the ROM's call. d0 := 8.

    .equ ROM_HELPER, 0x401000          | add_hundred in the test ROM

    .text
    .globl entry
entry:
    moveq   #3,%d0
    lea     table(%pc),%a0             | (d16,PC)
    moveq   #3,%d1
1:  add.l   (%a0)+,%d0
    dbra    %d1,1b
    .globl patch_site
patch_site:
    moveq   #4,%d2
    add.l   table(%pc,%d2.w),%d0       | (d8,PC,Xn)
    trap    #2                         | the handler's RTE resumes mid-module
    bsr.s   double
    jsr     ROM_HELPER                 | abs.L: the same address wherever the module is
    rts

    .globl double
double:
    add.l   %d0,%d0
    rts

    .globl handover
handover:
    moveq   #7,%d0
    lea     finish(%pc),%a0
    jmp     (%a0)

    .globl finish
finish:
    addq.l  #1,%d0
    rts

    .even
table:
    .long   1, 2, 3, 4
