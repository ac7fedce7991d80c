| One block per instruction class with the edge values random blocks rarely
| hit. A0-A3 point into RAM (set by the harness).

    .globl test_class_move
test_class_move:
    move.l  #0x80000000,%d0
    move.w  %d0,%d1
    move.b  #0x80,%d2
    movea.w #0x8000,%a4                 | sign-extended
    movea.l %a4,%a5
    move.l  %d0,(%a0)+
    move.w  -(%a0),%d3
    move.b  3(%a0),4(%a1)
    move.l  %a4,-8(%a1,%d1.w)
    moveq   #-1,%d4
    movem.l %d0-%d4/%a4-%a5,-(%a2)
    movem.w (%a2)+,%d5-%d6/%a4
    movem.l %d0-%d1,16(%a3)
    movem.l 16(%a3),%d2-%d3
    lea     12(%a0,%d1.w),%a4
    pea     (%a4)
    pea     0x1234.w
    move.l  (%sp)+,%d5
    move.l  (%sp)+,%d6
    exg     %d0,%a4
    exg     %a4,%a5
    swap    %d4
    ext.w   %d2
    ext.l   %d2
    link    %a6,#-16
    move.l  %d0,-4(%a6)
    unlk    %a6
    stop    #0x2700

    .globl test_class_arith
test_class_arith:
    move.l  #0x7FFFFFFF,%d0
    addq.l  #1,%d0                      | V
    addx.l  %d0,%d0
    move.l  #0xFFFFFFFF,%d1
    addi.w  #1,%d1                      | C, X, Z
    subx.b  %d1,%d1
    negx.l  %d1
    neg.w   %d1
    move.w  #0x1234,(%a0)
    add.w   %d1,(%a0)
    sub.l   (%a0),%d2
    cmpa.w  #-1,%a4
    adda.w  #-2,%a4
    suba.l  #0x100,%a4
    cmpi.b  #0x80,%d0
    move.l  #0x01020304,(%a1)
    move.l  #0x01020305,4(%a1)
    cmpm.l  (%a1)+,(%a1)+
    mulu    #0xFFFF,%d0
    muls    #-3,%d1
    move.l  #0x10000,%d2
    divu    #1,%d2                      | quotient $10000: overflow
    move.l  #0xFFFF8000,%d3
    divs    #-1,%d3                     | +32768: overflow
    move.l  #-100,%d4
    divs    #7,%d4
    stop    #0x2700

    .globl test_class_logic_bcd
test_class_logic_bcd:
    move.l  #0xF0F0F0F0,%d0
    and.w   #0x0FF0,%d0
    or.b    #0x0F,%d0
    eor.l   %d0,%d0
    not.b   %d1
    andi.l  #0x00FF00FF,%d1
    ori.w   #0x8000,(%a0)
    eori.b  #0xFF,1(%a0)
    move.b  #0x99,%d2
    move.b  #0x01,%d3
    abcd    %d3,%d2                     | $00, X
    sbcd    %d3,%d2
    move.w  #0x4521,(%a2)
    move.w  #0x1999,(%a3)
    addq.l  #2,%a2
    addq.l  #2,%a3
    abcd    -(%a2),-(%a3)
    sbcd    -(%a2),-(%a3)
    nbcd    %d2
    nbcd    (%a3)
    tst.b   (%a3)
    clr.w   2(%a3)
    seq     %d4
    shi     (%a0)
    st      1(%a0)
    stop    #0x2700

    .globl test_class_bits_shifts
test_class_bits_shifts:
    move.l  #0x80000001,%d0
    btst    #31,%d0
    bchg    #0,%d0
    bclr    #31,%d0
    bset    #12,%d0
    moveq   #37,%d1
    btst    %d1,%d0                     | modulo 32
    bset    %d1,(%a0)                   | modulo 8 on a byte
    bchg    #7,(%a0)+
    moveq   #40,%d2
    move.l  #0x80000000,%d3
    asl.l   %d2,%d3                     | count over 32
    move.l  #0x40000000,%d3
    asl.l   #1,%d3                      | V
    asr.w   #8,%d3
    lsr.l   %d2,%d0
    moveq   #0,%d4
    roxl.b  %d4,%d3                     | count 0: C from X
    roxr.l  #3,%d3
    rol.w   #8,%d3
    ror.l   %d1,%d3
    lsl.w   (%a1)
    asr.w   2(%a1)
    roxl.w  (%a1)+
    ror.w   -(%a1)
    nop
    reset
    stop    #0x2700
