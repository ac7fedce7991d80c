| The interpreter benchmark's CPU-bound loop, called once per run: after
| "done" it falls into its leaf routine, whose RTS returns here.
    .text
    .globl _start
_start:
    .long   0x00008000                 | reset SSP
    .long   bench_main                 | reset PC

    .globl bench_main
bench_main:
    bsr     start
1:  stop    #0x2700
    bra.s   1b

    .include "bench_loop.s"
