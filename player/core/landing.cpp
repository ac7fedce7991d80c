// Storage of the trampoline's landing points; the trampoline records and arms
// them, the exception code jumps to them.
#include "player/core/landing.h"

jmp_buf g_recomp_bus_env;
jmp_buf g_recomp_irq_env;
int g_recomp_bus_armed;
int g_recomp_irq_armed;
