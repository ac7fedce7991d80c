// Landing points of the top-level trampoline. Interrupts and CPU resets jump
// to the irq landing, guest bus errors raised outside the interpreter to the
// bus landing; each is usable only while its armed flag is set.
#pragma once
#include <csetjmp>

extern jmp_buf g_recomp_bus_env;
extern jmp_buf g_recomp_irq_env;
extern int g_recomp_bus_armed;
extern int g_recomp_irq_armed;
