| Test ROM of the generator's entry discovery, built without a symbol list:
| code reached only through a branch table (JMP (table,PC,D0.W)), a table of
| handler addresses, handler addresses stored by MOVE.L #imm, and an OS-9
| module in the ROM whose entry is reached only through its header. Data
| that must not become entries follows. Results land at RESULTS; the
| program ends with STOP.

    .equ RESULTS,   0x1000             | sum of the branch-table handlers
    .equ RESULT2,   0x1004             | sum of the address-table handlers
    .equ RESULT3,   0x1008             | the ROM module's d0
    .equ VEC_TRAP3, 0x8C               | vector 35

    .text
    .globl _start
_start:
    .long 0x0007F000
    .long main

    .globl main
main:
    move.l  #trap3_handler,VEC_TRAP3.w
    clr.l   RESULTS
    clr.l   RESULT2
| Every handler of the branch table once.
    moveq   #0,%d0
1:  bsr     dispatch
    addq.w  #4,%d0
    cmp.w   #64,%d0
    bne.s   1b
| Every handler of the address table once.
    moveq   #0,%d0
2:  movea.l addr_table(%pc,%d0.w),%a0
    jsr     (%a0)
    addq.w  #4,%d0
    cmp.w   #12,%d0
    bne.s   2b
| The ROM module, called through the entry offset in its header.
    lea     rom_module(%pc),%a0
    move.l  0x30(%a0),%d1
    jsr     0(%a0,%d1.l)
    move.l  %d0,RESULT3
    trap    #3
    bsr     inside
| Pointers that are no entries: inside an instruction, odd, past the image,
| and into data.
    move.l  #inside+2,%d2
    move.l  #odd_target+1,%d2
    move.l  #0x480010,%d2
    move.l  #message,%d2
9:  stop    #0x2700
    bra.s   9b                         | an interrupt's RTE resumes after the STOP

    .even
addr_table:
    .long   addr_handler_0, addr_handler_1, addr_handler_2

dispatch:
    jmp     branch_table(%pc,%d0.w)

    .globl branch_table
branch_table:
    .irp n,0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15
    bra.w   handler_\n
    .endr

    .irp n,0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15
    .globl handler_\n
handler_\n:
    addi.l  #\n+1,RESULTS
    rts
    .endr

    .globl addr_handler_0, addr_handler_1, addr_handler_2
addr_handler_0:
    addq.l  #1,RESULT2
    rts
addr_handler_1:
    addq.l  #2,RESULT2
    rts
addr_handler_2:
    addq.l  #4,RESULT2
    rts

    .globl trap3_handler
trap3_handler:
    addq.l  #8,RESULT2
    rte

    .globl inside
inside:
    move.l  #0x12345678,%d3           | its immediate is no instruction
    .globl odd_target
odd_target:
    rts

    .globl message
message:
    .ascii  "Hello, ROM! This is text, not code.\0"
    .even

| OS-9 module headers: sync, size, type, the header parity over 24 words
| (spoilt by SPOIL), the entry point at $30 and trap handler entry at $34.
    .macro os9_header size, exec, excpt, spoil=0
    .word   0x4AFC, 0x0001
    .long   \size
    .long   0, 0
    .word   0x0555, 0x0101, 0x8000, 0x0001
    .long   0, 0, 0, 0, 0
    .word   0
    .word   (~(0x4AFC ^ 0x0001 ^ ((\size) >> 16) ^ ((\size) & 0xFFFF) ^ 0x0555 ^ 0x0101 ^ 0x8000 ^ 0x0001 ^ (\spoil))) & 0xFFFF
    .long   \exec, \excpt
    .long   0, 0, 0, 0
    .endm

    .balign 4
    .globl rom_module
rom_module:                            | entry $48, no trap handler entry
    os9_header 0x80, 0x48, 0
    .globl rom_module_entry
rom_module_entry:
    moveq   #42,%d0
    rts
    .org    rom_module + 0x80

    .globl bad_parity, bad_parity_entry
bad_parity:
    os9_header 0x80, 0x48, 0, 1
bad_parity_entry:
    moveq   #1,%d0
    rts
    .org    bad_parity + 0x80

    .globl bad_size, bad_size_entry
bad_size:
    os9_header 0x01000000, 0x48, 0
bad_size_entry:
    moveq   #2,%d0
    rts
    .org    bad_size + 0x80

    .globl bad_excpt, bad_excpt_entry, bad_excpt_handler
bad_excpt:                             | trap handler entry past the module's end
    os9_header 0x80, 0x48, 0x90
bad_excpt_entry:
    moveq   #3,%d0
    rts
    .org    bad_excpt + 0x90
bad_excpt_handler:
    moveq   #4,%d0
    rts
