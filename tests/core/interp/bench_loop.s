| A CPU-bound guest loop for the interpreter benchmark: block copies, ALU
| work, branches and subroutine calls. Position independent, so the same
| bytes run from the ROM window or from a copy in RAM. Ends at "done" after
| D5 + 1 passes.
        .text
        .globl  start
start:
outer:  lea     0x10000,%a0             | source block
        lea     0x18000,%a1             | destination block
        moveq   #63,%d7
copy:   move.l  (%a0)+,(%a1)+
        dbf     %d7,copy
        moveq   #31,%d6
alu:    move.l  %d6,%d0
        add.l   %d1,%d0
        eor.l   %d0,%d2
        lsl.l   #3,%d2
        andi.w  #0x7FFF,%d2
        sub.w   %d6,%d3
        bsr.s   mix
        cmp.l   %d0,%d1
        bne.s   1f
        addq.l  #1,%d4
1:      move.w  %d2,(-4,%a1)
        dbf     %d6,alu
        dbf     %d5,outer
        .globl  done
done:   nop
mix:    move.l  %d2,-(%sp)
        swap    %d2
        add.l   (%sp)+,%d2
        rts
