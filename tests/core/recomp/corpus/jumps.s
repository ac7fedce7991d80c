| Jumps: branches inside a routine, tail calls to other routines, computed
| jumps (register, jump table, into RAM), and an instruction the generator
| leaves to the interpreter.

    .globl test_jumps_local
test_jumps_local:
    moveq   #0,%d0
    moveq   #9,%d1
1:  addq.l  #3,%d0                     | DBcc and Bcc loops inside the routine
    cmpi.l  #20,%d0
    blt.s   2f
    subq.l  #1,%d0
2:  dbra    %d1,1b
    jmp     3f                         | JMP abs.l inside the routine
    moveq   #-1,%d0
3:  bra.w   4f
    moveq   #-1,%d0
4:  moveq   #5,%d2
5:  subq.w  #1,%d2
    dbeq    %d1,5b                     | DBcc ending on its condition
    stop    #0x2700

| Branches and jumps to other routines are tail calls.
    .globl test_jumps_tail
test_jumps_tail:
    moveq   #0,%d0
    moveq   #1,%d1
    bsr.s   tail_chain
    stop    #0x2700
tail_chain:
    addq.l  #1,%d0
    cmp.l   %d1,%d0
    beq     tail_eq                    | conditional tail call
    bra     tail_bra                   | unconditional tail call
tail_eq:
    addq.l  #8,%d0
    jmp     tail_jmp                   | JMP to a fixed address elsewhere
tail_bra:
    addq.l  #2,%d0
    rts
tail_jmp:
    addq.l  #4,%d0
    rts

| JMP through a register and through a jump table.
    .globl test_jumps_computed
test_jumps_computed:
    moveq   #0,%d0
    moveq   #0,%d3
1:  move.w  %d3,%d1
    add.w   %d1,%d1
    move.w  .Ljump_table(%pc,%d1.w),%d1
    jmp     .Ljump_table(%pc,%d1.w)
.Ljump_table:
    .word   case_0 - .Ljump_table, case_1 - .Ljump_table, case_2 - .Ljump_table
case_0:
    addq.l  #1,%d0
    bra.s   next_case
case_1:
    addq.l  #2,%d0
    bra.s   next_case
case_2:
    addq.l  #4,%d0
next_case:
    addq.w  #1,%d3
    cmpi.w  #3,%d3
    bne.s   1b
    lea     jump_target,%a0
    jmp     (%a0)
jump_target:
    addi.l  #100,%d0
    stop    #0x2700

| A jump into RAM code, which jumps back into ROM.
    .globl test_jumps_ram
test_jumps_ram:
    move.w  #0x4EF9,0x3100.w            | JMP abs.l
    move.l  #back_from_ram,0x3102.w
    moveq   #0,%d0
    jmp     0x3100.w
back_from_ram:
    addq.l  #7,%d0
    stop    #0x2700

| ORI.B #0,D0 with a zero extension word looks like padding to the
| generator, which leaves it to the interpreter; generated code resumes after.
    .globl test_jumps_untranslated
test_jumps_untranslated:
    moveq   #1,%d0
    bsr.s   untranslated_inside
    addq.l  #1,%d0
    stop    #0x2700
untranslated_inside:
    addq.l  #2,%d0
    .word   0x0000, 0x0000
    addq.l  #4,%d0
    rts
