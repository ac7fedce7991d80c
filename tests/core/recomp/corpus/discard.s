| Routines that drop their caller's return address and leave through the
| caller's own return.

| An RTS after the drop returns two levels: from inner_drop straight back to
| the test, past outer_call.
    .globl test_discard_two_levels
test_discard_two_levels:
    moveq   #0,%d0
    move.l  %sp,%a5
    bsr.s   outer_call
    addq.l  #1,%d0
    sub.l   %sp,%a5                    | 0: the stack is balanced
    stop    #0x2700
outer_call:
    bsr.s   inner_drop
    moveq   #99,%d0                    | skipped
    rts
inner_drop:
    addq.l  #4,%sp
    moveq   #7,%d0
    rts

| The drop, then a tail call whose RTS returns the two levels.
    .globl test_discard_tail
test_discard_tail:
    moveq   #0,%d0
    bsr.s   outer_tail
    addq.l  #1,%d0
    stop    #0x2700
outer_tail:
    bsr.s   inner_drop_tail
    moveq   #99,%d0                    | skipped
    rts
inner_drop_tail:
    lea     4(%sp),%sp
    bra     finish_elsewhere
finish_elsewhere:
    addq.l  #8,%d0
    rts

| The return address popped into a register and jumped to: a computed jump
| after a drop.
    .globl test_discard_jump
test_discard_jump:
    moveq   #0,%d0
    bsr.s   pop_and_jump
    addq.l  #1,%d0
    stop    #0x2700
pop_and_jump:
    move.l  (%sp)+,%a0
    addq.l  #2,%d0
    jmp     (%a0)

| Popped and pushed back: an ordinary return.
    .globl test_discard_repushed
test_discard_repushed:
    moveq   #0,%d0
    bsr.s   outer_repush
    addq.l  #1,%d0
    stop    #0x2700
outer_repush:
    bsr.s   pop_push
    addq.l  #4,%d0                     | reached
    rts
pop_push:
    move.l  (%sp)+,%a1
    addq.l  #2,%d0
    move.l  %a1,-(%sp)
    rts

| A frame set up and torn down before the drop.
    .globl test_discard_linked
test_discard_linked:
    moveq   #0,%d0
    bsr.s   outer_linked
    addq.l  #1,%d0
    stop    #0x2700
outer_linked:
    bsr.s   linked_drop
    moveq   #99,%d0                    | skipped
    rts
linked_drop:
    link    %a6,#-8
    move.l  %d0,-4(%a6)
    unlk    %a6
    addq.l  #4,%sp
    addi.l  #16,%d0
    rts
