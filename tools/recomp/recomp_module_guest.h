// Included by the generated module sources: the ROM's runtime calls plus the
// binder checks that tie module code to the bytes it was made from.
#pragma once
#include <cstddef>
#include <cstdint>

#include "player/core/binder.h"
#include "tools/recomp/recomp_guest.h"

// Start of a translated module instruction at guest address a: PC := a, and
// the binding behind token must still be live, of the same generation, with
// the instruction's bytes in place. Otherwise the top level continues at a
// (in the interpreter when the bytes changed) and the caller returns.
inline bool recomp_module_enter(uint32_t a, int (*dispatch)(uint32_t, uint32_t), uint64_t token) {
    g_cpu.PC = a;
    if (cdi_native_instruction_valid(a, dispatch, token)) return true;
    recomp_call_site_redirect(a);
    return false;
}

// The row of a module's instruction table (sorted by offset) at offset, or null.
inline const ModuleResumeEntry* recomp_module_find(const ModuleResumeEntry* rows, size_t count, uint32_t offset) {
    size_t lo = 0, hi = count;
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (rows[mid].offset < offset) lo = mid + 1;
        else hi = mid;
    }
    return lo < count && rows[lo].offset == offset ? &rows[lo] : nullptr;
}

// Runs the module copy at base from the instruction at offset. The base is
// set around the call so that nested entries into another copy of the same
// module restore it. g_call_was_hybrid is left alone: the call sites scope it,
// and clearing it here would make a site pop a return address the
// interpreter already consumed.
inline int recomp_module_run(const ModuleResumeEntry* row, uint32_t* base_var, uint32_t base, uint32_t offset) {
    if (!row) return 0;
    const uint32_t saved = *base_var;
    *base_var = base;
    row->fn(offset);
    *base_var = saved;
    return 1;
}
