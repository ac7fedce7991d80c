| The drawing fixture: an OS-9 module that holds the ring-draining routine
| at module offset $17018, a caller within BSR.W reach (the module's entry
| point) and small entry routines for the ring. Linked at the module offset
| of its code ($48).

    .equ ACC,        0x1F20            | what the entry routines add up
    .equ CALLS,      0x1F24            | entry routines run
    .equ PATCH_AT,   0x1F28            | where entry_patch writes (a routine address)

    .text
    .org    0x17018 - 0x48

drain:
    link    %a5,#0
    movem.l %d0/%d4/%d5/%a0,-(%sp)
    move.l  %d0,%d4
    tst.l   %d4
    beq.s   5f
    moveq   #0,%d5
    bra.s   4f
1:  move.l  -0x6E52(%a6),%d0
    cmp.l   -0x6E4E(%a6),%d0
    beq.s   3f
    movea.l -0x6E4E(%a6),%a0
    move.l  4(%a0),%d0
    movea.l -0x6E4E(%a6),%a0
    movea.l (%a0),%a0
    jsr     (%a0)
    addq.l  #8,-0x6E4E(%a6)
    move.l  -0x6E4E(%a6),%d0
    cmp.l   -0x6E56(%a6),%d0
    bls.s   3f
    move.l  -0x6E5A(%a6),-0x6E4E(%a6)
3:  addq.l  #1,%d5
4:  cmp.l   %d4,%d5
    blt.s   1b
    bra.s   6f
5:  move.l  -0x6E5A(%a6),-0x6E52(%a6)
    move.l  -0x6E5A(%a6),-0x6E4E(%a6)
6:  movem.l -12(%a5),%d4/%d5/%a0
    unlk    %a5
    rts

| The module's entry point: drains D0 entries.

caller:
    bsr.w   drain
    rts

| The same by JSR, which the job refuses.
    .globl caller_jsr
caller_jsr:
    jsr     drain(%pc)
    rts

    .globl entry_add
entry_add:
    add.l   %d0,ACC.w
    addq.l  #1,CALLS.w
    rts

| Rewrites the routine's instruction at offset $17058 (ADDQ.L #1,D5) with
| the same bytes: the copy's code changed, so the binding is checked again.
    .globl entry_patch
entry_patch:
    movea.l PATCH_AT.w,%a1
    move.w  (%a1),(%a1)
    addq.l  #1,CALLS.w
    rts

| Replaces its return address: continues at entry_elsewhere.
    .globl entry_replace
entry_replace:
    lea     entry_elsewhere(%pc),%a1
    move.l  %a1,(%sp)
    rts
entry_elsewhere:
    addq.l  #1,CALLS.w
    stop    #0x2700

| Moves A6 to an odd address: the routine's next access to its statics is
| one the job leaves to the generated code.
    .globl entry_bump_a6
entry_bump_a6:
    addq.l  #1,%a6
    rts
