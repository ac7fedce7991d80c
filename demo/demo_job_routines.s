| The ROM routines the player's native jobs replace, at the addresses where
| the jobs recognise them; shared by the demo and the jobs' test ROM. Placed
| with .org, so it comes last in .text.

| The fold loop: D1 := fold of the D3 + 1 longwords from A0; D5 is mixed in
| where the bit table says so. The table and the loop sit where the loader
| job expects them.
    .org    0x6BC0
loader_table:
    .long   0x96A5C33C, 0x0FF05AA5, 0x3CC369A5, 0xF00F55AA
    .long   0x5AA5C3C3, 0x0F0FF0F0, 0x69966996, 0xA55A3CC3
loader_fold:                           | $406BE0: 20 bytes of prologue into the loop
    movem.l %d0/%d2/%d4/%a0,-(%sp)
    moveq   #0,%d6                     | blocks of 256 longwords done
    nop
    nop
    nop
    nop
    nop
    nop
    nop
    .org    0x6BF4
loader_loop:
    lsl.l   #8,%d1
    move.l  (%a0)+,%d0
    eor.l   %d0,%d1
    move.l  %d1,%d2
    move.w  %d1,%d4
    clr.w   %d2
    swap    %d2
    moveq   #-125,%d0
    and.w   %d2,%d0
    eor.w   %d0,%d4
    move.l  #0x7FFFFF,%d0
    and.l   %d1,%d0
    lsl.l   #5,%d0
    eor.l   %d0,%d1
    move.l  %d1,%d0
    andi.w  #0xFFFC,%d2
    lsl.l   #3,%d2
    eor.l   %d2,%d1
    moveq   #23,%d2
    lsr.l   %d2,%d0
    eor.l   %d0,%d1
    add.l   %d1,%d1
    move.w  %d4,%d0
    lsr.w   #8,%d0
    eor.b   %d4,%d0
    move.w  %d0,%d4
    lsr.b   #3,%d4
    btst    %d0,loader_table(%pc,%d4.w)
    beq.s   1f
    eor.l   %d5,%d1
1:  tst.b   %d3                        | $406C38
    bne.s   2f                         | $406C3A
    addq.w  #1,%d6                     | $406C3C: every 256 longwords
    bra.w   2f
    .org    0x6C5E
2:
    dbra    %d3,loader_loop            | $406C5E
    movem.l (%sp)+,%d0/%d2/%d4/%a0
    rts

| The lookup: A1 := entry D0.W of the table at 68(A6), C clear; or
| D1.W := $E0, C set.
    .org    0x829A
service_lookup:
    movea.l 68(%a6),%a0
    cmp.w   (%a0),%d0
    bhi.s   9f
    asl.w   #2,%d0
    beq.s   9f
    adda.w  %d0,%a0
    lsr.w   #2,%d0
    beq.s   9f
    movea.l (%a0),%a1
    tst.l   (%a0)
    beq.s   9f
    cmp.w   (%a1),%d0
    beq.s   8f
9:  move.w  #0xE0,%d1
    ori.b   #1,%ccr
8:  rts

| The fill: D0 destination, D1 row width; on the stack the row count, the
| value and the row pitch. D0 := the address after the last row.
    .org    0x461EC
memory_fill:
    movem.l %d1-%d6/%a0,-(%sp)
    movea.l %d0,%a0
    move.l  32(%sp),%d2
    move.l  40(%sp),%d4
    sub.l   %d1,%d4
    move.l  36(%sp),%d3
    subq.w  #1,%d2
    subq.w  #1,%d1
    move.l  %d1,%d5
1:  move.b  %d3,(%a0)+
    dbra    %d1,1b
    adda.l  %d4,%a0
    move.l  %d5,%d1
    dbra    %d2,1b
    move.l  %a0,%d0
    movem.l (%sp)+,%d1-%d6/%a0
    rts
