| The demo's disc: the drive is positioned through the slave controller's
| channel D ($E1 and BCD minute, second, frame), the CD interface streams
| STREAM.DAT into RAM, one sector per vectored interrupt (even sectors copied
| from the data buffers, odd ones by DMA channel 1), the demo checks the
| words and the first header trail, and then plays TONE.XA, seeking back to
| its start at its end-of-file sector so that it loops while the title runs.

    .include "demo_disc.inc"           | STREAM_* and TONE_* places on the disc

    .equ CIAP,             0x00300000
    .equ CIAP_DATA0,       CIAP+0x1200 | data buffers: 4 header, 8 subheader, data
    .equ CIAP_DATA1,       CIAP+0x1BC2
    .equ CIAP_TRAIL0,      CIAP+0x24E6 | first header-trail slot: BCD m, s, f
    .equ CIAP_IRQ_ENABLE,  CIAP+0x2584
    .equ CIAP_IRQ_STATUS,  CIAP+0x2586
    .equ CIAP_AUDIO_CHANNELS, CIAP+0x2588
    .equ CIAP_BUFFERS,     CIAP+0x2594
    .equ CIAP_DATA_COMMAND, CIAP+0x2596
    .equ CIAP_IRQ_CONFIG,  CIAP+0x25C0
    .equ CIAP_DMA_CONTROL, CIAP+0x25C2
    .equ CIAP_START,       0x0010      | data command: start, header trail on
    .equ CIAP_STOP,        0x0040
    .equ CIAP_DATA_READY,  0x0001      | interrupt status bits
    .equ CIAP_END_OF_FILE, 0x0400
    .equ CIAP_DMA_TO_MEMORY, 0x6000    | request, direction to memory

    .equ DMA1_CCR,         0x80004007
    .equ DMA1_MTC,         0x8000400A
    .equ DMA1_MAR,         0x8000400C

    .equ IKAT_DATA_D,      0x00310007  | register 3: channel D command byte

    .equ CD_VECTOR,        96
    .equ CD_LEVEL,         3
    .equ CD_FIELD_WAIT,    100         | fields to wait for the stream at most

    .equ CD_MODE,          0x00001300  | word: 0 idle, 1 streaming the file, 2 looping the tone
    .equ CD_SECTORS,       0x00001304  | file sectors taken (long)
    .equ CD_BY_DMA,        0x00001308  | of them by DMA (long)
    .equ CD_TRAIL_OK,      0x0000130C  | word: 1 when the first trail named the first sector
    .equ CD_LOOPS,         0x00001310  | tone restarts (long)
    .equ STREAM_DEST,      0x00030000  | where the file lands in RAM

| Streams the file, checks it, sets verdict bit 3 when all is right, then
| starts the tone. Interrupts stay open.
cd_demo:
    move.l  #cd_irq,CD_VECTOR*4.w
    clr.l   CD_SECTORS.w
    clr.l   CD_BY_DMA.w
    clr.w   CD_TRAIL_OK.w
    clr.l   CD_LOOPS.w
    move.w  #1,CD_MODE.w
    move.w  #(CD_VECTOR<<3)+CD_LEVEL,CIAP_IRQ_CONFIG
    move.w  #CIAP_DATA_READY,CIAP_IRQ_ENABLE
    move.b  #0xE1,IKAT_DATA_D
    move.b  #STREAM_MIN,IKAT_DATA_D
    move.b  #STREAM_SEC,IKAT_DATA_D
    move.b  #STREAM_FRAME,IKAT_DATA_D
    move.w  #CIAP_START,CIAP_DATA_COMMAND
    move.w  #0x2000,%sr
    move.w  #CD_FIELD_WAIT-1,%d2
1:  cmpi.l  #STREAM_SECTORS,CD_SECTORS.w
    bhs.s   4f
2:  btst    #7,DISPLAY_STATUS          | an active line...
    beq.s   2b
3:  btst    #7,DISPLAY_STATUS          | ...then the field end
    bne.s   3b
    dbra    %d2,1b
4:  move.w  #CIAP_STOP,CIAP_DATA_COMMAND
    clr.w   CD_MODE.w
    bsr     cd_check
    tst.l   %d0
    beq.s   5f
    bset    #3,MARKER+3.w
5:  bsr     cd_play_tone
    rts

| d0 := 1 when every sector came, half of them by DMA, the first trail was
| right and RAM holds the file's words.
cd_check:
    moveq   #0,%d0
    cmpi.l  #STREAM_SECTORS,CD_SECTORS.w
    bne.s   9f
    cmpi.l  #STREAM_SECTORS/2,CD_BY_DMA.w
    bne.s   9f
    tst.w   CD_TRAIL_OK.w
    beq.s   9f
    lea     STREAM_DEST,%a0
    move.w  #0x1234,%d1
    move.w  #STREAM_SECTORS*1024-1,%d2
1:  cmp.w   (%a0)+,%d1
    bne.s   9f
    addi.w  #0x9E37,%d1
    dbra    %d2,1b
    moveq   #1,%d0
9:  rts

cd_play_tone:
    move.w  #2,CD_MODE.w
    move.w  #0x0001,CIAP_AUDIO_CHANNELS | channel 0 to the decoder
    move.w  #CIAP_END_OF_FILE,CIAP_IRQ_ENABLE
    bsr     cd_seek_tone
    move.w  #CIAP_START,CIAP_DATA_COMMAND
    rts

cd_seek_tone:
    move.b  #0xE1,IKAT_DATA_D
    move.b  #TONE_MIN,IKAT_DATA_D
    move.b  #TONE_SEC,IKAT_DATA_D
    move.b  #TONE_FRAME,IKAT_DATA_D
    rts

cd_irq:
    movem.l %d0-%d2/%a0,-(%sp)
    move.w  CIAP_IRQ_STATUS,%d0        | reading clears it
    cmpi.w  #2,CD_MODE.w
    beq.s   5f
    cmpi.w  #1,CD_MODE.w
    bne.s   9f
    btst    #0,%d0
    beq.s   9f
    move.w  CIAP_BUFFERS,%d1
    btst    #2,%d1
    beq.s   2f
    lea     CIAP_DATA0,%a0
    moveq   #0x04,%d2
    bsr     cd_take_sector
2:  btst    #3,%d1
    beq.s   9f
    lea     CIAP_DATA1,%a0
    moveq   #0x08,%d2
    bsr     cd_take_sector
    bra.s   9f
5:  btst    #10,%d0                    | the tone's last sector: back to its start
    beq.s   9f
    bsr     cd_seek_tone
    addq.l  #1,CD_LOOPS.w
9:  movem.l (%sp)+,%d0-%d2/%a0
    rte

| a0 = a full data buffer, d2 = its full bit in the buffer control. The
| sector's place in the file comes from its header; the buffer is freed.
cd_take_sector:
    movem.l %d0-%d4/%a1-%a2,-(%sp)
    moveq   #0,%d3
    move.b  0(%a0),%d0
    bsr     cd_from_bcd
    mulu    #4500,%d0
    add.l   %d0,%d3
    move.b  1(%a0),%d0
    bsr     cd_from_bcd
    mulu    #75,%d0
    add.l   %d0,%d3
    move.b  2(%a0),%d0
    bsr     cd_from_bcd
    add.l   %d0,%d3
    subi.l  #150+STREAM_LBA,%d3        | index in the file
    bmi.s   8f
    cmpi.l  #STREAM_SECTORS,%d3
    bhs.s   8f
    tst.l   CD_SECTORS.w
    bne.s   1f
    bsr     cd_check_trail
1:  move.l  %d3,%d4
    moveq   #11,%d0
    lsl.l   %d0,%d4                    | * 2048
    lea     STREAM_DEST,%a1
    adda.l  %d4,%a1
    lea     12(%a0),%a2
    btst    #0,%d3
    bne.s   3f
    move.w  #511,%d0                   | even: the CPU copies it
2:  move.l  (%a2)+,(%a1)+
    dbra    %d0,2b
    bra.s   7f
3:  move.l  %a1,DMA1_MAR               | odd: DMA channel 1 takes it
    move.w  #1024,DMA1_MTC
    move.b  #0x80,DMA1_CCR
    move.l  %a2,%d0
    subi.l  #CIAP,%d0
    lsr.l   #1,%d0                     | word address in the controller
    ori.w   #CIAP_DMA_TO_MEMORY,%d0
    move.w  %d0,CIAP_DMA_CONTROL
    addq.l  #1,CD_BY_DMA.w
7:  addq.l  #1,CD_SECTORS.w
8:  move.w  %d2,CIAP_BUFFERS           | clears the full bit
    movem.l (%sp)+,%d0-%d4/%a1-%a2
    rts

| The first trail slot must hold the file's first sector, in BCD.
cd_check_trail:
    cmpi.b  #STREAM_MIN,CIAP_TRAIL0
    bne.s   9f
    cmpi.b  #STREAM_SEC,CIAP_TRAIL0+1
    bne.s   9f
    cmpi.b  #STREAM_FRAME,CIAP_TRAIL0+2
    bne.s   9f
    move.w  #1,CD_TRAIL_OK.w
9:  rts

| d0.b BCD -> d0.l binary
cd_from_bcd:
    move.l  %d1,-(%sp)
    andi.l  #0xFF,%d0
    move.l  %d0,%d1
    lsr.b   #4,%d1
    mulu    #10,%d1
    andi.b  #0x0F,%d0
    add.l   %d1,%d0
    move.l  (%sp)+,%d1
    rts
