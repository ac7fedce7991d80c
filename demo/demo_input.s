| The demo's pointing device: the slave controller reports pointer motion on
| channel A every 25 ms and interrupts on level 2. The handler rebuilds dx and
| dy from each report and moves a cursor, kept inside the field, whose
| position goes out as the cursor instruction ($CD) of the plane-A control
| program. The first four reports are logged; once they are in (or after 50
| fields without them) the demo writes them over the reset vectors and asks
| the slave controller for a restart, so the landing line shows them. After
| the restart the demo only idles, and the cursor goes on following.

    .equ IKAT_DATA_C,   0x00310005     | register 2: channel C command byte
    .equ IKAT_REPLY_A,  0x00310009     | register 4: channel A reply byte
    .equ IKAT_FLAGS,    0x00310019     | register 12: interrupt flags
    .equ IKAT_ENABLE,   0x0031001B     | register 13: interrupt enable
    .equ IKAT_IRQ_A,    1              | bit of channel A in flags and enable
    .equ IKAT_RESTART,  0x88           | channel C: restart the main CPU

    .equ INPUT_REPORTS,   0x00001100   | reports taken (long)
    .equ INPUT_DX,        0x00001104   | dx of the first four reports (bytes)
    .equ INPUT_DY,        0x00001108   | dy of the first four reports (bytes)
    .equ INPUT_CURSOR_X,  0x0000110C   | word
    .equ INPUT_CURSOR_Y,  0x0000110E   | word
    .equ INPUT_CURSOR_INSN, 0x00001110 | the cursor instruction as last written
    .equ INPUT_RESTARTED, 0x00001114   | INPUT_MAGIC once the restart was asked for
    .equ INPUT_MAGIC,     0x52535452

    .equ INPUT_FIELD_WAIT, 50          | fields to wait for four reports
    .equ CURSOR_W,      32             | the cursor's 16 pattern bits, 2 pixels each
    .equ CURSOR_H,      16
    .equ FIELD_W,       768
    .equ FIELD_H,       280
    .equ CURSOR_MAX_X,  FIELD_W-CURSOR_W
    .equ CURSOR_MAX_Y,  FIELD_H-CURSOR_H
    .equ CURSOR_INSN,   0xCD000000     | x in bits 0-9, y in bits 12-21

| Before the first report is due: the level-2 handler, a centred cursor and
| channel A's interrupt enabled.
input_init:
    move.l  #input_irq,(24+2)*4.w      | level-2 autovector
    clr.l   INPUT_REPORTS.w
    clr.l   INPUT_DX.w
    clr.l   INPUT_DY.w
    move.w  #CURSOR_MAX_X/2,INPUT_CURSOR_X.w
    move.w  #CURSOR_MAX_Y/2,INPUT_CURSOR_Y.w
    bsr     input_cursor_write
    move.b  #1<<IKAT_IRQ_A,IKAT_ENABLE
    rts

| Waits, interrupts open, for four reports or INPUT_FIELD_WAIT field ends,
| writes the cursor instruction at every field end, then puts the logged dx
| at $000000-$000003 and dy at $000004-$000007 and asks once for the restart.
input_finish:
    move.w  #0x2000,%sr
    move.w  #INPUT_FIELD_WAIT-1,%d2
1:  cmpi.l  #4,INPUT_REPORTS.w
    bhs.s   4f
2:  btst    #7,DISPLAY_STATUS          | an active line...
    beq.s   2b
3:  btst    #7,DISPLAY_STATUS          | ...then the field end
    bne.s   3b
    bsr     input_cursor_write
    dbra    %d2,1b
4:  move.w  #0x2700,%sr
    move.l  INPUT_DX.w,0.w
    move.l  INPUT_DY.w,4.w
    move.l  #INPUT_MAGIC,INPUT_RESTARTED.w
    move.b  #IKAT_RESTART,IKAT_DATA_C  | does not come back

| After the restart: sleep with interrupts open; the handler keeps moving
| the cursor.
input_idle:
    move.w  #0x2000,%sr
1:  stop    #0x2000
    bra.s   1b

| The cursor instruction for the current position, stored where the control
| program takes it.
input_cursor_write:
    move.l  %d0,-(%sp)
    moveq   #0,%d0
    move.w  INPUT_CURSOR_Y.w,%d0
    swap    %d0
    lsr.l   #4,%d0                     | y into bits 12-21
    or.w    INPUT_CURSOR_X.w,%d0
    ori.l   #CURSOR_INSN,%d0
    move.l  %d0,INPUT_CURSOR_INSN.w
    | Straight into plane A's initial program too (demo_video.s): after the
    | restart its copying interrupt is off with the other on-chip levels.
    move.l  %d0,INIT_A+(init_a_cursor-init_a)
    move.l  (%sp)+,%d0
    rts

| A report is four bytes: $40 | buttons | dy bits 6-7 << 2 | dx bits 6-7,
| then dx bits 0-5, dy bits 0-5 and a zero byte.
input_irq:
    movem.l %d0-%d3/%a0,-(%sp)
    btst    #IKAT_IRQ_A,IKAT_FLAGS
    beq     9f
    move.b  IKAT_REPLY_A,%d0
    move.b  IKAT_REPLY_A,%d1
    move.b  IKAT_REPLY_A,%d2
    move.b  IKAT_REPLY_A,%d3
    move.b  %d0,%d3                    | dx := bits 6-7 from byte 0, 0-5 from byte 1
    lsl.b   #6,%d3
    andi.b  #0x3F,%d1
    or.b    %d3,%d1
    ext.w   %d1
    move.b  %d0,%d3                    | dy := bits 6-7 from byte 0, 0-5 from byte 2
    lsl.b   #4,%d3
    andi.b  #0xC0,%d3
    andi.b  #0x3F,%d2
    or.b    %d3,%d2
    ext.w   %d2
    move.l  INPUT_REPORTS.w,%d3
    cmpi.l  #4,%d3
    bhs.s   1f
    lea     INPUT_DX.w,%a0
    move.b  %d1,0(%a0,%d3.w)
    move.b  %d2,4(%a0,%d3.w)
1:  addq.l  #1,INPUT_REPORTS.w
    add.w   INPUT_CURSOR_X.w,%d1
    bpl.s   2f
    moveq   #0,%d1
2:  cmpi.w  #CURSOR_MAX_X,%d1
    ble.s   3f
    move.w  #CURSOR_MAX_X,%d1
3:  move.w  %d1,INPUT_CURSOR_X.w
    add.w   INPUT_CURSOR_Y.w,%d2
    bpl.s   4f
    moveq   #0,%d2
4:  cmpi.w  #CURSOR_MAX_Y,%d2
    ble.s   5f
    move.w  #CURSOR_MAX_Y,%d2
5:  move.w  %d2,INPUT_CURSOR_Y.w
    bsr     input_cursor_write
9:  movem.l (%sp)+,%d0-%d3/%a0
    rte
