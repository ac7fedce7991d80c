| Calls and returns: every JSR/BSR form, nesting, recursion, RTR, a callee
| that replaces its return address, and callees in RAM run by the interpreter.

    .globl test_calls_forms
test_calls_forms:
    moveq   #0,%d0
    moveq   #5,%d1
    bsr.s   add_twice                  | BSR.s
    bsr.w   add_twice                  | BSR.w
    jsr     add_twice                  | JSR abs.l
    jsr     add_twice(%pc)             | JSR (d16,PC)
    lea     add_twice,%a0
    jsr     (%a0)                      | JSR (An)
    jsr     2(%a0)                     | JSR (d16,An): into the middle of a routine
    moveq   #4,%d2
    lea     .Lcall_table(%pc),%a1
    move.l  (%a1,%d2.w),%a2
    jsr     (%a2)
    moveq   #-4,%d2
    jsr     4(%a2,%d2.w)               | JSR (d8,An,Xn): add_twice again
1:  stop    #0x2700
    bra.s   1b
    .even
.Lcall_table:
    .long   add_once, add_twice

add_twice:
    add.l   %d1,%d0
    bsr.s   add_once
    rts
add_once:
    add.l   %d1,%d0
    rts

    .globl test_calls_recursion
test_calls_recursion:
    moveq   #12,%d0
    moveq   #0,%d1
    bsr.s   sum_down
    stop    #0x2700
| d1 += d0 + (d0 - 1) + ... + 1, by recursion through the same call site.
sum_down:
    tst.l   %d0
    beq.s   1f
    move.l  %d0,-(%sp)
    subq.l  #1,%d0
    bsr.s   sum_down
    move.l  (%sp)+,%d0
    add.l   %d0,%d1
1:  rts

    .globl test_calls_rtr
test_calls_rtr:
    moveq   #0,%d0
    bsr.s   set_flags_rtr
    scs     %d1                        | C from the CCR word RTR popped
    seq     %d2
    smi     %d3
    stop    #0x2700
set_flags_rtr:
    move.w  #0x0015,-(%sp)             | X Z C
    rtr

| The callee overwrites its return address: execution continues there.
    .globl test_calls_replaced
test_calls_replaced:
    moveq   #0,%d3
    bsr.s   replace_return
    moveq   #1,%d3                     | skipped
    stop    #0x2700
replace_return:
    move.l  #returned_elsewhere,(%sp)
    rts
returned_elsewhere:
    moveq   #2,%d3
    addq.l  #1,%d3
    stop    #0x2700

| Code copied into RAM has no generated function: the interpreter runs it,
| including its RTS, and hands back to the generated caller.
    .globl test_calls_ram
test_calls_ram:
    lea     .Lram_code(%pc),%a0
    lea     0x3000.w,%a1
    moveq   #7,%d0                     | 16 bytes, more than the routine
1:  move.w  (%a0)+,(%a1)+
    dbra    %d0,1b
    moveq   #3,%d1
    moveq   #0,%d4
    jsr     0x3000.w                   | fixed target in RAM
    lea     0x3000.w,%a2
    jsr     (%a2)                      | computed target in RAM
    bsr     add_once
    stop    #0x2700
    .even
| RAM routine: adds, calls back into generated code, returns.
.Lram_code:
    add.l   %d1,%d4
    movea.l #add_once,%a5               | (a JSR to a label would be PC-relative)
    jsr     (%a5)
    add.l   %d1,%d4
    rts

| A routine that falls into the next one: the fall-through is a tail call.
    .globl test_calls_fallthrough
test_calls_fallthrough:
    moveq   #0,%d0
    moveq   #3,%d1
    bsr.s   fall_first
    stop    #0x2700
fall_first:
    add.l   %d1,%d0
fall_second:
    add.l   %d1,%d0
    rts
