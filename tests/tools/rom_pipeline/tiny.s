| The smallest guest: reset vectors, then a STOP.
    .text
    .globl _start
_start:
    .long 0x00001000            | initial SSP
    .long reset                 | reset PC
reset:
    move.w #0x2700,%sr
    stop #0x2700
    bra.s reset
