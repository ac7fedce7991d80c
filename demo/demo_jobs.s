| Hot routines of the demo ROM at the fixed addresses where the player's
| native jobs recognise them, and the calls that exercise each: a fold of a
| RAM block into a check value (the loader loop at $406BF4), a rectangle
| fill ($4461EC) and a table lookup that hits and one that misses
| ($40829A). This file must come last in .text: its routines are placed
| with .org.
| check_jobs adds bit 3 to check_results' verdict when every result is right.

    .equ JOBS_FOLD,     0x00001400     | D1 after folding FOLD_LONGS longwords
    .equ JOBS_FILL_END, 0x00001404     | D0 returned by the fill
    .equ JOBS_HIT,      0x00001408     | A1 of the lookup that hits
    .equ JOBS_MISS,     0x0000140C     | D1 of the lookup that misses ($E0)
    .equ JOBS_BLOCK,    0x00013000     | the block that is folded
    .equ JOBS_RECT,     0x00014000     | the rectangle that is filled
    .equ JOBS_SYSTEM,   0x00015000     | A6 of the lookups: table pointer at +68
    .equ JOBS_TABLE,    0x00015100     | count word, entry pointer n at 4n
    .equ JOBS_ENTRY,    0x00015200     | entry 2: its first word is its number
    .equ FOLD_LONGS,    6              | D3 = FOLD_LONGS - 1
    .equ FOLD_SEED,     0x12345678
    .equ FOLD_XOR,      0x04C11DB7     | D5
    .equ FOLD_EXPECTED, 0x24FA4844
    .equ RECT_ROWS,     4
    .equ RECT_WIDTH,    8
    .equ RECT_PITCH,    16

jobs_demo:
    movem.l %d2-%d7/%a0-%a6,-(%sp)
| The fold: FOLD_LONGS longwords i * $01010101.
    lea     JOBS_BLOCK,%a0
    moveq   #FOLD_LONGS-1,%d0
    move.l  #0x01010101,%d1
    moveq   #0,%d2
1:  add.l   %d1,%d2
    move.l  %d2,(%a0)+
    dbra    %d0,1b
    lea     JOBS_BLOCK,%a0
    moveq   #FOLD_LONGS-1,%d3
    move.l  #FOLD_SEED,%d1
    move.l  #FOLD_XOR,%d5
    jsr     loader_fold.l
    move.l  %d1,JOBS_FOLD.w
| The fill: RECT_ROWS rows of RECT_WIDTH bytes $5A, RECT_PITCH apart.
    move.l  #RECT_PITCH,-(%sp)
    move.l  #0x5A,-(%sp)
    move.l  #RECT_ROWS,-(%sp)
    move.l  #JOBS_RECT,%d0
    moveq   #RECT_WIDTH,%d1
    jsr     memory_fill.l
    lea     12(%sp),%sp
    move.l  %d0,JOBS_FILL_END.w
| The lookups: a table of three entries, entry 2 present.
    lea     JOBS_SYSTEM,%a6
    move.l  #JOBS_TABLE,68(%a6)
    lea     JOBS_TABLE,%a0               | entry n at 4n
    move.w  #3,(%a0)
    clr.l   4(%a0)
    move.l  #JOBS_ENTRY,8(%a0)
    clr.l   12(%a0)
    move.w  #2,JOBS_ENTRY
    moveq   #2,%d0
    jsr     service_lookup.l
    bcs.s   2f
    move.l  %a1,JOBS_HIT.w
2:  moveq   #3,%d0                     | slot 3 is empty
    moveq   #0,%d1
    jsr     service_lookup.l
    bcc.s   3f
    move.l  %d1,JOBS_MISS.w
3:  movem.l (%sp)+,%d2-%d7/%a0-%a6
    rts

| d0 |= bit 3 when the fold, the fill and both lookups gave what they should.
check_jobs:
    cmpi.l  #FOLD_EXPECTED,JOBS_FOLD.w
    bne.s   1f
    cmpi.l  #JOBS_RECT+RECT_ROWS*RECT_PITCH,JOBS_FILL_END.w
    bne.s   1f
    cmpi.b  #0x5A,JOBS_RECT+(RECT_ROWS-1)*RECT_PITCH+RECT_WIDTH-1
    bne.s   1f
    tst.b   JOBS_RECT+(RECT_ROWS-1)*RECT_PITCH+RECT_WIDTH
    bne.s   1f
    cmpi.l  #JOBS_ENTRY,JOBS_HIT.w
    bne.s   1f
    cmpi.l  #0xE0,JOBS_MISS.w
    bne.s   1f
    bset    #3,%d0
1:  rts

    .include "demo_job_routines.s"
