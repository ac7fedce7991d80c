| The battery clock and the battery block, included by demo.s.
|
| The demo reads the DS1216 clock through its recognition sequence twice,
| early and again before its STOP, and keeps a block in battery SRAM
| (bytes on the even lane at $320000 + 2 * index):
|   bytes 0-3   "OPDM"
|   bytes 4-7   run count, big-endian: 1 on a fresh battery, else one more
|   bytes 8-15  the eight clock registers of the first reading
|   bytes 16-23 the eight clock registers of the second reading
| The recognition writes go to SRAM byte 32, outside the block.

    .equ NVRAM,        0x00320000
    .equ CLOCK_PORT,   NVRAM + 2 * 32

| First reading and the run count. Call early, in supervisor mode.
clock_begin:
    movem.l %d0-%d1/%a0-%a1,-(%sp)
    lea     NVRAM,%a0
    lea     block_magic(%pc),%a1
    moveq   #3,%d1
1:  move.b  (%a0),%d0
    cmp.b   (%a1)+,%d0
    bne.s   2f
    addq.l  #2,%a0
    dbra    %d1,1b
    bsr     battery_read_count         | block present: one more run
    addq.l  #1,%d0
    bra.s   3f
2:  lea     NVRAM,%a0                  | absent: write the magic, count 1
    lea     block_magic(%pc),%a1
    moveq   #3,%d1
4:  move.b  (%a1)+,(%a0)
    addq.l  #2,%a0
    dbra    %d1,4b
    moveq   #1,%d0
3:  bsr     battery_write_count
    lea     NVRAM + 2 * 8,%a0
    bsr     clock_read_into
    movem.l (%sp)+,%d0-%d1/%a0-%a1
    rts

| Second reading. Call before the STOP, in supervisor mode.
clock_end:
    move.l  %a0,-(%sp)
    lea     NVRAM + 2 * 16,%a0
    bsr     clock_read_into
    move.l  (%sp)+,%a0
    rts

| d0 := the big-endian run count at block bytes 4-7.
battery_read_count:
    move.l  %a0,-(%sp)
    move.l  %d1,-(%sp)
    lea     NVRAM + 2 * 4,%a0
    moveq   #0,%d0
    moveq   #3,%d1
1:  lsl.l   #8,%d0
    move.b  (%a0),%d0
    addq.l  #2,%a0
    dbra    %d1,1b
    move.l  (%sp)+,%d1
    move.l  (%sp)+,%a0
    rts

| Block bytes 4-7 := d0, big-endian.
battery_write_count:
    movem.l %d0-%d1/%a0,-(%sp)
    lea     NVRAM + 2 * 8,%a0
    moveq   #3,%d1
1:  subq.l  #2,%a0
    move.b  %d0,(%a0)
    lsr.l   #8,%d0
    dbra    %d1,1b
    movem.l (%sp)+,%d0-%d1/%a0
    rts

| Reads the clock registers and stores them at a0, a0 + 2, ... (eight SRAM
| bytes). Interrupts stay masked while the sequence runs.
clock_read_into:
    movem.l %d0-%d3/%a0-%a2,-(%sp)
    move.w  %sr,-(%sp)
    ori.w   #0x0700,%sr
    subq.l  #8,%sp                     | the registers, read before any SRAM write
    lea     CLOCK_PORT,%a1
    lea     recognition(%pc),%a2
    moveq   #7,%d2
1:  move.b  (%a2)+,%d0                 | 64 writes: the pattern, each byte's
    moveq   #7,%d3                     | least significant bit first
2:  move.b  %d0,(%a1)
    lsr.b   #1,%d0
    dbra    %d3,2b
    dbra    %d2,1b
    move.l  %sp,%a2
    moveq   #7,%d2
3:  moveq   #0,%d1                     | 64 reads: register 0 first, each from
    moveq   #7,%d3                     | its least significant bit
4:  move.b  (%a1),%d0
    lsr.b   #1,%d0                     | bit 0 into X
    roxr.b  #1,%d1
    dbra    %d3,4b
    move.b  %d1,(%a2)+
    dbra    %d2,3b
    move.l  %sp,%a2
    moveq   #7,%d2
5:  move.b  (%a2)+,(%a0)
    addq.l  #2,%a0
    dbra    %d2,5b
    addq.l  #8,%sp
    move.w  (%sp)+,%sr
    movem.l (%sp)+,%d0-%d3/%a0-%a2
    rts

block_magic:
    .ascii  "OPDM"
recognition:
    .byte   0xC5, 0x3A, 0xA3, 0x5C, 0xC5, 0x3A, 0xA3, 0x5C
    .even
