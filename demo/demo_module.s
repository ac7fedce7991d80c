| Demo program module: a position-independent routine that the demo ROM
| copies into RAM and calls, as CD-RTOS would run a program module from the
| disc. Linked at its module offset (after the 72-byte executable header).
|
| d0 := the sum of its table of squares, 1 + 4 + ... + 64 = 204; other
| registers are preserved.

    .text
    .globl entry
entry:
    movem.l %d1/%a0,-(%sp)
    lea     squares(%pc),%a0
    moveq   #0,%d0
    moveq   #7,%d1
1:  bsr.s   add_next
    dbra    %d1,1b
    movem.l (%sp)+,%d1/%a0
    rts

add_next:
    add.w   (%a0)+,%d0
    rts

squares:
    .word   1, 4, 9, 16, 25, 36, 49, 64
