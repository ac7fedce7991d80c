| Test ROM of the module-mode tests: copies the probe module into RAM the way
| a loader would, calls it at its entry point, patches it, calls it again.
| Results land at RESULTS; every program ends with STOP.

    .equ RESULTS,     0x1000           | three calls' d0, then the TRAP #2 count
    .equ TRAPS,       0x100C
    .equ CALLS,       0x1010           | call_handler's work after its JSR
    .equ BASE_A,      0x00010000       | RAM bank 0
    .equ BASE_B,      0x00200100       | RAM bank 1
    .equ PATCH_BYTE,  0x57             | module offset of patch_site's immediate
    .equ ENTRY_OFF,   0x48             | the module's entry point (header offset $30)

    .text
    .globl _start
_start:
    .long 0x0007F000
    .long test_patch

| Load, call, patch one instruction, call again.
    .globl test_patch
test_patch:
    bsr     setup
    lea     BASE_A,%a1
    bsr     load_module
    bsr     call_module
    move.l  %d0,RESULTS
    move.b  #8,BASE_A+PATCH_BYTE
    bsr     call_module
    move.l  %d0,RESULTS+4
    stop    #0x2700

| Two copies at different addresses, both bound; the first still runs after
| the second was loaded.
    .globl test_two_bases
test_two_bases:
    bsr     setup
    lea     BASE_A,%a1
    bsr     load_module
    bsr     call_module
    move.l  %d0,RESULTS
    lea     BASE_B,%a1
    bsr     load_module
    bsr     call_module
    move.l  %d0,RESULTS+4
    lea     BASE_A,%a1
    bsr     call_module
    move.l  %d0,RESULTS+8
    stop    #0x2700

| The module's trap handler entry returns through the interpreter, twice.
    .globl test_handover
test_handover:
    bsr     setup
    lea     BASE_A,%a1
    bsr     load_module
    bsr     call_handler
    move.l  %d0,RESULTS
    bsr     call_handler
    move.l  %d0,RESULTS+4
    stop    #0x2700

| A routine that leaves by a fixed jump into the module copy loaded after
| start-up: no generated ROM code is there, the bound copy's is.
    .globl test_jmp_module
test_jmp_module:
    bsr     setup
    lea     BASE_A,%a1
    bsr     load_module
    bsr     jump_module
    move.l  %d0,RESULTS
    stop    #0x2700

jump_module:
    jmp     BASE_A+ENTRY_OFF           | abs.L

setup:
    move.l  #trap2_handler,0x88        | vector 34
    clr.l   TRAPS
    clr.l   CALLS
    rts

| Copies the module image to a1.
load_module:
    movem.l %d1/%a0-%a1,-(%sp)
    lea     probe_module,%a0
    move.w  #probe_module_end-probe_module-1,%d1
1:  move.b  (%a0)+,(%a1)+
    dbra    %d1,1b
    movem.l (%sp)+,%d1/%a0-%a1
    rts

| Calls the module at a1 through the entry offset in its header.
call_module:
    move.l  0x30(%a1),%d1
    jsr     0(%a1,%d1.l)
    rts

| Calls the module at a1 through the trap handler offset in its header.
call_handler:
    move.l  0x34(%a1),%d1
    jsr     0(%a1,%d1.l)
    addq.l  #1,CALLS
    rts

trap2_handler:
    addq.l  #1,TRAPS
    rte

    .org    0x1000
    .globl add_hundred
add_hundred:                           | $401000, ROM_HELPER of the module
    add.l   #100,%d0
    rts

| The module image, kept as data: it is code only once loaded into RAM.
    .data
probe_module:
    .incbin "probe_module.mod"
probe_module_end:
