| Code of the module that the build makes with cdi_make_module.
        .text
start:  moveq   #1,%d0
        addq.l  #1,%d0
        .globl  second
second: move.l  #0x12345678,%d1
        rts
