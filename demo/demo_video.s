| The demo's picture, set up through MCD212 control programs. The register
| window is written only for DCR1 and DCR2; everything else comes from the
| programs in DRAM: 768 x 280 (50 Hz, short lines), both planes 384 wide.
|   plane A: a CLUT8 bitmap of eight vertical bars, opaque, every row;
|   plane B rows 0-139: run-length CLUT7, colour 128 (black, the colour key)
|     with a box of colour 129 over rows 20-119, x 192-575, mixed onto A;
|   plane B rows 140-279: a DYUV ramp, opaque, in front, mixing off.
| Plane B's bytes are one stream: its DYUV rows start where the run-length
| rows' own advance leaves the line-data address.
| Plane A's initial program raises the program interrupt once per field;
| VIDEO_IRQS counts them, and the handler copies the pointer's cursor
| instruction (INPUT_CURSOR_INSN, demo_input.s) into that program, whose
| cursor is a steady white 32 x 16 block over the two planes.

    .equ VIDEO_IRQS,     0x00001200    | plane A program interrupts taken
    .equ VIDEO_LEVEL,    5             | LIR level of on-chip source 1

    .equ INIT_A,         0x00000400    | initial programs: fixed addresses
    .equ INIT_B,         0x00200400
    .equ LINE_PROG_A,    0x00040000
    .equ ROW_A,          0x00041000    | the one bitmap row plane A shows
    .equ LINE_PROG_B,    0x00260000
    .equ STREAM_B,       0x00261000

    .equ SWITCH_ROW,     139           | line programs switch plane B after it

    .equ LIR,            0x80001001
    .equ DCR1,           0x004FFFF2
    .equ DCR2,           0x004FFFE2
    .equ VIDEO_STATUS,   0x004FFFE1    | program interrupt status, cleared by reading

    .text
    .globl video_setup
video_setup:
    clr.l   VIDEO_IRQS.w
    move.l  #video_irq,(56+VIDEO_LEVEL)*4.w
    andi.b  #0x0F,LIR
    ori.b   #VIDEO_LEVEL<<4,LIR

    | Initial programs: copied to their fixed places.
    lea     init_a,%a0
    lea     INIT_A,%a1
    moveq   #(init_a_end-init_a)/4-1,%d0
1:  move.l  (%a0)+,(%a1)+
    dbra    %d0,1b
    lea     init_b,%a0
    lea     INIT_B,%a1
    moveq   #(init_b_end-init_b)/4-1,%d0
1:  move.l  (%a0)+,(%a1)+
    dbra    %d0,1b

    | Plane A's row: bar i is 48 plane pixels of colour i.
    lea     ROW_A,%a1
    moveq   #0,%d1
1:  moveq   #47,%d0
2:  move.b  %d1,(%a1)+
    dbra    %d0,2b
    addq.b  #1,%d1
    cmpi.b  #8,%d1
    bne.s   1b

    | Plane A's line program: every row reloads the row address and stops;
    | after SWITCH_ROW the plane B switch, then a two-word loop.
    lea     LINE_PROG_A,%a1
    move.w  #SWITCH_ROW-1,%d0
1:  move.l  #0x40000000+ROW_A,(%a1)+
    clr.l   (%a1)+
    dbra    %d0,1b
    move.l  #0x40000000+ROW_A,(%a1)+
    move.l  #0xC0000501,(%a1)+         | plane A CLUT8, plane B DYUV
    move.l  #0xC1800808,(%a1)+         | both opaque, mixing off
    move.l  #0xC2000001,(%a1)+         | plane B in front
    move.l  %a1,%d1
    addi.l  #0x30000000+4,%d1          | pointer to the loop below, stop
    move.l  %d1,(%a1)+
    move.l  #0x40000000+ROW_A,(%a1)+
    move.l  %d1,(%a1)+

    | Plane B's line program: stops until SWITCH_ROW, then bitmap files and
    | a word that points at itself.
    lea     LINE_PROG_B,%a1
    move.w  #SWITCH_ROW-1,%d0
1:  clr.l   (%a1)+
    dbra    %d0,1b
    move.l  #0x78000000,(%a1)+         | plane B bitmap, depth code 0
    move.l  %a1,%d1
    addi.l  #0x30000000,%d1
    move.l  %d1,(%a1)+

    | Plane B's stream: 140 run-length rows, then 140 DYUV rows.
    lea     STREAM_B,%a1
    moveq   #20-1,%d0
    bsr     rl_empty_rows
    moveq   #100-1,%d0
1:  move.l  #0x806081C0,(%a1)+
    move.w  #0x8000,(%a1)+
    dbra    %d0,1b
    moveq   #20-1,%d0
    bsr     rl_empty_rows
    move.w  #140-1,%d0
1:  moveq   #48-1,%d1
2:  move.l  #0x01010101,(%a1)+
    dbra    %d1,2b
    moveq   #48-1,%d1
3:  move.l  #0x0F0F0F0F,(%a1)+
    dbra    %d1,3b
    dbra    %d0,1b

    move.w  #0x0300,DCR2               | plane B initial and line programs
    move.w  #0xC300,DCR1               | display on, short lines, plane A programs
    rts

| d0 + 1 rows of colour 128 to the line end.
rl_empty_rows:
1:  move.w  #0x8000,(%a1)+
    dbra    %d0,1b
    rts

video_irq:
    btst    #2,VIDEO_STATUS
    beq.s   1f
    addq.l  #1,VIDEO_IRQS.w
    tst.l   INPUT_CURSOR_INSN.w
    beq.s   1f
    move.l  INPUT_CURSOR_INSN.w,INIT_A+init_a_cursor-init_a
1:  rte

    .data
    .balign 4
init_a:
    .long   0xC3000000                 | CLUT bank 0
    .long   0x80C0C0C0, 0x81C0C000, 0x8200C0C0, 0x8300C000
    .long   0x84C000C0, 0x85C00000, 0x860000C0, 0x87101010
    .long   0xC3000002                 | bank 2: colours 128-191
    .long   0x80000000, 0x81404040
    .long   0xC3000000
    .long   0xC0000301                 | plane A CLUT8, plane B CLUT7
    .long   0xC1000108                 | A opaque, B keyed, mixing on
    .long   0xC2000000                 | plane A in front
    .long   0xDB00003F                 | contribution factor A 63
init_a_cursor:
    .long   0xCD000000                 | cursor position, from the pointer
    .long   0xCE80000F                 | cursor on, white, steady (no off period)
    .irp    row,0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15
    .long   0xCF00FFFF+(\row<<16)      | cursor pattern: a solid 32 x 16 block
    .endr
    .long   0x78000000                 | plane A bitmap, depth code 0
    .long   0x60000000                 | program interrupt
    .long   0x20000000+LINE_PROG_A
    .long   0x50000000+ROW_A           | line-data address, stop
init_a_end:
init_b:
    .long   0x78000002                 | plane B run-length, depth code 0
    .long   0xC6000000                 | plane B colour key: black
    .long   0xC9000000                 | no mask bits
    .long   0xCB10A060                 | DYUV start Y $10 U $A0 V $60
    .long   0xDC00003F                 | contribution factor B 63
    .long   0x20000000+LINE_PROG_B
    .long   0x50000000+STREAM_B
init_b_end:
    .text
