| Faults and device accesses in the middle of straight-line code, run on the
| player's memory map (not the flat bus; the map_ prefix keeps them out of
| the flat-bus programs). A bus error's handler loads its frame into
| registers and stops.

    .equ T0, 0x80002024                 | peripheral timer 0
    .equ TCR, 0x80002021
    .equ PICR1, 0x80002045              | timer interrupt level
    .equ TSR, 0x80002020

    .globl map_bus_error_read
map_bus_error_read:
    move.l  #bus_frame_handler,0x8.w
    moveq   #1,%d0
    lsl.l   #8,%d0
    move.l  %d0,0x1C00.w
    add.l   %d0,%d1
    move.w  0x600000,%d2                | unmapped
    addq.l  #1,%d0
    stop    #0x2700

    .globl map_bus_error_write
map_bus_error_write:
    move.l  #bus_frame_handler,0x8.w
    lea     0x600010,%a0
    moveq   #3,%d0
    lsl.l   #4,%d0
    move.l  %d0,(%a0)+                  | unmapped, postincrement
    addq.l  #1,%d0
    stop    #0x2700

    .globl map_bus_error_late
map_bus_error_late:
    move.l  #bus_frame_handler,0x8.w
    lea     0x1C00.w,%a1
    move.l  %d3,(%a1)+
    move.l  %d4,(%a1)+
    ror.l   #5,%d3
    move.b  0x5FFFFF,%d5                | unmapped, after RAM writes
    stop    #0x2700

| The timer is read after register work in the same straight line (each
| branch target starts one): each read sees the cycles of every instruction
| before it.
    .globl map_timer_reads
map_timer_reads:
    move.b  #0x00,TCR
    move.w  T0,%d0
    bra.w   1f
1:  moveq   #7,%d1
    lsl.l   #8,%d1
    lsl.l   #8,%d1
    ror.l   #4,%d1
    move.w  T0,%d2
    bra.w   2f
2:  move.l  %d0,0x1C00.w
    lsl.l   #8,%d1
    lsl.l   #8,%d1
    move.w  T0,%d3
    move.w  #0x1234,T0
    bra.w   3f
3:  lsl.l   #8,%d1
    lsl.l   #8,%d1
    move.w  T0,%d4
    stop    #0x2700

| A call closes a run: its push faults on the user stack, which lies in
| unmapped space, after register work in the same straight line.
    .globl map_bus_error_call
map_bus_error_call:
    move.l  #bus_frame_handler,0x8.w
    lea     0x600010,%a0
    move.l  %a0,%usp
    andi.w  #0xDFFF,%sr                 | user mode
    moveq   #5,%d0
    lsl.l   #4,%d0
    bsr.w   9f                          | the push faults
9:  addq.l  #1,%d0
    rts

| Runs closed by a call and by a return, with a timer read inside the
| second: the read sees the cycles of the call and of the work before it.
    .globl map_timer_call
map_timer_call:
    move.b  #0x00,TCR
    moveq   #7,%d1
    lsl.l   #8,%d1
    bsr.s   9f
    move.w  T0,%d2
    stop    #0x2700
9:  lsl.l   #8,%d1
    move.w  T0,%d0
    lsl.l   #8,%d1
    rts

| Runs under a timer request the mask holds off: the request stays pending
| through the loop, whose runs charge as the interpreter does, and is never
| taken.
    .globl map_masked_timer
map_masked_timer:
    move.w  #0x2700,%sr
    move.b  #0x04,PICR1
    move.b  #0x00,TCR
    move.w  #0xFFFF,T0
    moveq   #0,%d1
    move.w  #299,%d0
1:  addq.l  #3,%d1
    lsl.l   #1,%d1
    dbf     %d0,1b
    move.w  T0,%d2
    move.b  TSR,%d4
    stop    #0x2700

| DBF loops charged several iterations at once. A store leaves RAM at the
| fifth iteration: the frame and the cycles are those of that iteration.
    .globl map_loop_bus_error
map_loop_bus_error:
    move.l  #bus_frame_handler,0x8.w
    lea     0x7FFF0,%a1
    moveq   #9,%d3
    move.l  #0x11223344,%d1
1:  move.l  %d1,(%a1)+                  | unmapped from 0x80000 on
    dbf     %d3,1b
    stop    #0x2700

| A table of pointers, two of them to the timer (the seventh and the ninth):
| each read sees the cycles of every iteration before it.
    .globl map_loop_timer_table
map_loop_timer_table:
    move.b  #0x00,TCR
    lea     0x1C00.w,%a0
    moveq   #5,%d0
2:  move.l  #0x1D00,(%a0)+
    dbf     %d0,2b
    move.l  #T0,(%a0)+
    move.l  #0x1D00,(%a0)+
    move.l  #T0,(%a0)+
    lea     0x1C00.w,%a0
    lea     0x1E00.w,%a2
    moveq   #8,%d3
1:  movea.l (%a0)+,%a1
    move.w  (%a1),(%a2)+
    dbf     %d3,1b
    move.w  T0,%d2
    stop    #0x2700

| A branch over one instruction inside a run, then the timer: taken first,
| then not taken (each DIVU ends a run: the next one starts with quiet
| instructions, as a branch inside a run needs). Each read sees the
| cycles of the way the branch went.
    .globl map_branch_timer
map_branch_timer:
    move.b  #0x00,TCR
    lea     T0,%a1
    divu.w  #1,%d5
    moveq   #1,%d0
    cmpi.l  #1,%d0
    beq.s   1f
    addq.l  #1,%d4
1:  move.w  (%a1),%d2
    divu.w  #1,%d5
    cmpi.l  #2,%d0
    beq.s   2f
    addq.l  #1,%d4
2:  move.w  (%a1),%d3
    stop    #0x2700

| The same shape, the read unmapped: the frame and the cycles of each way
| (the branch not taken, then taken).
    .macro  branch_bus_error name, branch
    .globl \name
\name:
    move.l  #bus_frame_handler,0x8.w
    lea     0x600000,%a1
    divu.w  #1,%d5
    moveq   #0,%d0
    tst.l   %d0
    \branch 1f
    addq.l  #1,%d0
1:  move.w  (%a1),%d2                   | unmapped
    stop    #0x2700
    .endm
    branch_bus_error map_branch_bus_error, bne.s
    branch_bus_error map_branch_taken_bus_error, beq.s

| Register work whose condition codes the next instructions overwrite (the
| add's all, the lsl's N Z V C); the programs set X before it.
    .macro  overwritten_codes
    moveq   #-1,%d0
    add.l   %d0,%d0
    moveq   #3,%d1
    lsl.l   #1,%d1
    eor.l   %d1,%d0
    .endm

| That work as a run of register-only instructions charged at once, before a
| read that leaves the map: the frame's SR holds X of the lsl (clear, where
| it was set before the run), the rest of the eor.
    .globl map_run_codes_bus_error
map_run_codes_bus_error:
    move.l  #bus_frame_handler,0x8.w
    lea     0x600000,%a1
    ori.b   #0x10,%ccr
    divu.w  #1,%d5
    overwritten_codes
    move.w  (%a1),%d2                   | unmapped
    stop    #0x2700

| The same work as a plain run inside a loop (such runs go through a
| straight copy of their own), with a RAM write before it: its read leaves
| the map at the third iteration.
    .globl map_loop_run_bus_error
map_loop_run_bus_error:
    move.l  #bus_frame_handler,0x8.w
    lea     0x1C00.w,%a0
    lea     0x7FFFC,%a1
    ori.b   #0x10,%ccr
    moveq   #9,%d6
1:  divu.w  #1,%d5                      | the plain run starts after it
    move.l  %d6,(%a0)+
    overwritten_codes
    move.w  (%a1)+,%d2                  | unmapped from 0x80000 on
    dbf     %d6,1b
    stop    #0x2700

| A timer read inside such a run: each sees the cycles of every instruction
| and iteration before it.
    .globl map_loop_run_timer
map_loop_run_timer:
    move.b  #0x00,TCR
    lea     0x1C00.w,%a0
    moveq   #3,%d6
1:  divu.w  #1,%d5
    moveq   #7,%d1
    lsl.l   #8,%d1
    move.w  T0,(%a0)+
    ror.l   #4,%d1
    dbf     %d6,1b
    move.w  T0,%d2
    stop    #0x2700

| A run closed by a call of a leaf, charged for the leaf too: a read in the
| leaf leaves the map. The frame and the cycles as one by one.
    .globl map_leaf_bus_error
map_leaf_bus_error:
    move.l  #bus_frame_handler,0x8.w
    moveq   #3,%d0
    lsl.l   #4,%d0
    bsr.s   leaf_unmapped_read
    addq.l  #1,%d0
    stop    #0x2700

leaf_unmapped_read:
    addq.l  #1,%d0
    move.w  0x600000,%d2                | unmapped
    addq.l  #1,%d0
    rts

bus_frame_handler:
    movem.l (%sp),%d0-%d6/%a0-%a1
    move.l  #0xB0B0,%d7
    stop    #0x2700
