// Writes the translated routines and the tables as C++ source text.
//
// Each instruction follows one shape: PC := its address, the poll point, its
// effect (the shared m68k_op_<name> on a constexpr copy of the decoded
// instruction, so every addressing-mode test folds away), the charge, then
// its control transfer or the next case of the routine's switch.
//
// Module code (module_number >= 0) has the same shape with module offsets in
// place of addresses: the resume function takes the module base and an
// execution token on entry, every instruction first checks that its bytes
// are still those it was made from, and guest addresses are base + offset.
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <set>
#include <string>

#include "player/core/charge.h"
#include "player/core/m68k_ops.h"
#include "tools/recomp/recomp.h"

// The emitted initializer gives every field in order; a new field must be added there.
static_assert(sizeof(M68kInsn) == 44 && offsetof(M68kInsn, aux) == 43, "M68kInsn changed: update insn_init");

namespace {


std::string hex6(uint32_t a) { return recomp_fmt("%06X", a & 0xFFFFFF); }

// Every field in declaration order (addr, kind, size, words, nwords, length,
// src_ea, dst_ea, reg, imm, target, dir, src_ext, dst_ext, aux); the words up
// to the last one that is not zero, the rest of the array zero.
std::string insn_init(const M68kInsn& in) {
    int n = 8;
    while (n > 1 && in.words[n - 1] == 0) --n;
    std::string w;
    for (int i = 0; i < n; ++i) w += recomp_fmt(i ? ", 0x%X" : "0x%X", in.words[i]);
    return recomp_fmt("{0x%Xu, %uu, %d, {%s}, %u, %u, %u, %u, %d, 0x%Xu, 0x%Xu, %u, %u, %u, %u}", in.addr, in.kind,
                      in.size, w.c_str(), in.nwords, in.length, in.src_ea, in.dst_ea, in.reg, in.imm, in.target, in.dir,
                      in.src_ext, in.dst_ext, in.aux);
}

// A routine's loops: each branch back to an instruction at or before it, as
// the indices of its target and of itself.
std::vector<std::pair<size_t, size_t>> routine_loops(const RecompProgram& prog, const RecompRoutine& r) {
    std::map<uint32_t, size_t> index_of;
    for (size_t i = 0; i < r.addrs.size(); ++i) index_of[r.addrs[i]] = i;
    std::vector<std::pair<size_t, size_t>> loops;
    for (size_t i = 0; i < r.addrs.size(); ++i) {
        const RecompInsn& ri = prog.insns.at(r.addrs[i]);
        if (ri.cls != RC_BRANCH || !ri.has_target) continue;
        auto t = index_of.find(ri.target & 0xFFFFFF);
        if (t != index_of.end() && t->second <= i) loops.push_back({t->second, i});
    }
    return loops;
}
bool loop_around(const std::vector<std::pair<size_t, size_t>>& loops, size_t from, size_t to) {
    for (const auto& [a, b] : loops)
        if (a <= from && to <= b) return true;
    return false;
}
// The routines called from inside a loop.
std::set<uint32_t> loop_callees(const RecompProgram& prog) {
    std::set<uint32_t> out;
    for (const RecompRoutine& r : prog.routines) {
        const std::vector<std::pair<size_t, size_t>> loops = routine_loops(prog, r);
        for (size_t i = 0; i < r.addrs.size() && !loops.empty(); ++i) {
            const RecompInsn& ri = prog.insns.at(r.addrs[i]);
            if (ri.cls == RC_CALL && ri.has_target && loop_around(loops, i, i)) out.insert(ri.target);
        }
    }
    return out;
}

struct RoutineEmitter {
    const RecompProgram& prog;
    const RecompRoutine& r;
    std::set<uint32_t>* callees;  // entry functions this source calls
    std::string* prelude;         // file-scope definitions before the routine
    std::set<uint32_t> labels{};  // goto targets
    std::string run_tables{};          // file-scope tables of the runs that reach memory
    std::string run_copies{};          // the straight copies of the plain runs

    bool own(uint32_t a) const {
        auto it = prog.owner.find(a);
        return it != prog.owner.end() && it->second == r.entry;
    }
    std::string split() const { return r.tracks_split ? "split" : "g_split_sp_popped"; }
    bool relocated() const { return prog.module_number >= 0; }

    // Guest address of a (24-bit) ROM address or module offset as an
    // expression; an offset outside the image may lie before it.
    std::string at(uint32_t a) const {
        if (!relocated()) return recomp_fmt("0x%06Xu", a);
        if (a < prog.code_end) return recomp_fmt("base + 0x%06Xu", a);
        return recomp_fmt("((base + 0x%06Xu) & 0xFFFFFFu)", a);
    }
    // File-scope helpers of one instruction; several modules share a source.
    std::string local(const char* kind, uint32_t a) const {
        if (!relocated()) return kind + hex6(a);
        return recomp_fmt("m%03d_%s%06X", prog.module_number, kind, a);
    }
    // PC-relative operands are computed from the instruction's own address,
    // which for module code is known only at run time.
    bool pc_relative(const M68kInsn& in) const {
        auto pcr = [](uint8_t ea) { return ea == 0x3A || ea == 0x3B; };
        return relocated() && (pcr(in.src_ea) || pcr(in.dst_ea));
    }

    // Control to a fixed address.
    std::string transfer(uint32_t t) {
        t &= 0xFFFFFF;
        if (own(t)) {
            labels.insert(t);
            return "goto L_" + hex6(t) + ";";
        }
        if (recomp_is_translated(prog, t)) {
            if (r.tracks_split)
                return recomp_fmt("{ recomp_guest_tail(%s, &g_split_sp_popped, split); return; }", at(t).c_str());
            return recomp_fmt("{ recomp_tail_call(%s); return; }", at(t).c_str());
        }
        return recomp_fmt("{ recomp_guest_tail_unknown(%s, &g_split_sp_popped, %s); return; }", at(t).c_str(),
                   split().c_str());
    }

    // Continuing at the next instruction: the next case, or a transfer.
    std::string proceed(const RecompInsn& ri, uint32_t next_case, bool* falls_into) {
        uint32_t n = ri.next();
        if (n == next_case && own(n)) {
            *falls_into = true;
            return "";
        }
        return "        " + transfer(n) + "\n";
    }

    // An instruction that reaches only registers and the condition codes (no
    // memory, no mask, no exception) at a constant cost below the charge
    // table's bound. Module code checks its bytes at every instruction, so it
    // has none.
    bool quiet(const RecompInsn& ri) const {
        if (relocated() || ri.cls != RC_OP || ri.dynamic_cycles || ri.cycles >= kRuntimeConstChargeLimit ||
            ri.popped_in != ri.popped_out)
            return false;
        const M68kInsn& in = ri.in;
        auto data = [](uint8_t ea) { return ea == EA_NONE || ea < 0x08 || ea == 0x3C; };
        auto reg = [](uint8_t ea) { return ea == EA_NONE || ea < 0x10 || ea == 0x3C; };
        switch (in.kind) {
        case K_LEA:  // computes an address, reads nothing
            return reg(in.dst_ea);
        case K_MOVEA: case K_ADDA: case K_SUBA: case K_CMPA: case K_ADDQ: case K_SUBQ: case K_EXG:
        case K_MOVE_USP:
            return reg(in.src_ea) && reg(in.dst_ea);
        case K_MOVE: case K_MOVEQ: case K_TST: case K_CLR: case K_NEG: case K_NEGX: case K_NOT: case K_EXT:
        case K_SWAP: case K_SCC: case K_ADD: case K_ADDI: case K_ADDX: case K_SUB: case K_SUBI: case K_SUBX:
        case K_CMP: case K_CMPI: case K_ASL: case K_ASR: case K_LSL: case K_LSR: case K_ROXL: case K_ROXR:
        case K_ROL: case K_ROR: case K_AND: case K_ANDI: case K_OR: case K_ORI: case K_EOR: case K_EORI:
        case K_ABCD: case K_SBCD: case K_NBCD: case K_BTST: case K_BCHG: case K_BCLR: case K_BSET: case K_NOP:
        case K_MOVE_TO_CCR: case K_ANDI_CCR: case K_ORI_CCR: case K_EORI_CCR: case K_MOVE_FROM_SR:
            return reg(in.src_ea) && data(in.dst_ea);
        default:
            return false;
        }
    }
    // Any instruction of a run: what a quiet one does, or memory through the
    // accessors besides.
    bool joins_run(const RecompInsn& ri) const {
        if (quiet(ri)) return true;
        if (relocated() || ri.cls != RC_OP || ri.dynamic_cycles || ri.cycles >= kRuntimeConstChargeLimit) return false;
        switch (ri.in.kind) {
        case K_DIVU: case K_DIVS: case K_CHK: case K_MOVE_TO_SR: case K_ANDI_SR: case K_ORI_SR: case K_EORI_SR:
        case K_RESET:
            return false;
        default:
            return true;
        }
    }
    // A branch, a call or an RTS of constant cost may close a run. A call's
    // push reaches memory; the callee and the return's pop come after the
    // run's end.
    bool closes_run(const RecompInsn& ri) const {
        return !relocated() && (ri.cls == RC_BRANCH || ri.cls == RC_CALL || ri.cls == RC_RTS) && !ri.dynamic_cycles &&
               ri.cycles < kRuntimeConstChargeLimit;
    }
    // Reaches memory through the accessors (a fault or a device may end the owing).
    bool accesses(const RecompInsn& ri) const { return (ri.cls == RC_OP && !quiet(ri)) || ri.cls == RC_CALL; }

    // An instruction's place in a run (see charge.h): the first one decides
    // whether the run is charged at once (the routine's local fast); while it
    // is, the others skip their PC stores, polls and charges, and one that
    // reaches memory still stores its PC for a fault or a device and goes on
    // one by one when an access out of line has ended the owing.
    struct RunPlace {
        const std::vector<const RecompInsn*>* run = nullptr;
        size_t index = 0;
        bool memory = false;  // some instruction of the run reaches memory
        int loop_reg = -1;    // a DBF loop to the run's start: its counter
        size_t branch = SIZE_MAX;  // a forward branch inside, over the next instruction
        const std::vector<const RecompInsn*>* leaf = nullptr;  // the callee's run it goes on into
        uint8_t cc_dead = 0;  // condition codes the next ones overwrite unseen while the run is charged
        bool hot = false;     // inside a loop, or the whole run of a short leaf called from one
        bool first() const { return index == 0; }
        bool last() const { return index + 1 == run->size(); }
        // A plain run (no loop, no branch inside, a call's target known) that
        // is likely to run often has a copy of its own, straight, for when it
        // is charged at once.
        bool copied() const {
            if (!hot || branch != SIZE_MAX || (run->back()->cls == RC_CALL && !run->back()->has_target)) return false;
            for (const RecompInsn* ri : *run)
                if (ri->popped_in != ri->popped_out) return false;
            return true;
        }
    };
    std::vector<RunPlace> places{};  // by instruction index in the routine
    static constexpr size_t kHotLeafLength = 4;  // instructions of a leaf whose run has a copy
    bool any_run = false;  // a run that keeps the local fast
    bool any_loop = false;
    const std::set<uint32_t>* called_in_loops = nullptr;  // routines called from inside a loop

    // The condition codes (X N Z V C as in SR) an instruction reads and
    // writes whatever its operands; an unknown kind reads them all and
    // writes none.
    static uint8_t cc_read(const RecompInsn& ri) {
        if (ri.cls != RC_OP) return 0x1F;
        switch (ri.in.kind) {
        case K_ADDX: case K_SUBX: case K_NEGX: case K_ROXL: case K_ROXR:
            return SR_X | SR_Z;
        case K_MOVE: case K_MOVEQ: case K_TST: case K_CLR: case K_NOT: case K_EXT: case K_SWAP: case K_AND:
        case K_ANDI: case K_OR: case K_ORI: case K_EOR: case K_EORI: case K_ADD: case K_ADDI: case K_SUB:
        case K_SUBI: case K_NEG: case K_CMP: case K_CMPI: case K_CMPA: case K_ADDQ: case K_SUBQ: case K_ASL:
        case K_ASR: case K_LSL: case K_LSR: case K_ROL: case K_ROR: case K_BTST: case K_BCHG: case K_BCLR:
        case K_BSET: case K_NOP: case K_LEA: case K_MOVEA: case K_ADDA: case K_SUBA: case K_EXG:
        case K_MOVE_TO_CCR:
            return 0;
        default:
            return 0x1F;
        }
    }
    static uint8_t cc_written(const RecompInsn& ri) {
        if (ri.cls != RC_OP) return 0;
        const M68kInsn& in = ri.in;
        switch (in.kind) {
        case K_MOVE: case K_MOVEQ: case K_TST: case K_CLR: case K_NOT: case K_EXT: case K_SWAP: case K_AND:
        case K_ANDI: case K_OR: case K_ORI: case K_EOR: case K_EORI: case K_CMP: case K_CMPI: case K_CMPA:
        case K_ROL: case K_ROR:
            return SR_N | SR_Z | SR_V | SR_C;
        case K_ADD: case K_ADDI: case K_SUB: case K_SUBI: case K_NEG: case K_ADDX: case K_SUBX: case K_NEGX:
        case K_MOVE_TO_CCR:
            return 0x1F;
        case K_ADDQ: case K_SUBQ:  // to an address register: none
            return m68k_ea_is_an(in.dst_ea) ? 0 : 0x1F;
        case K_ASL: case K_ASR: case K_LSL: case K_LSR: case K_ROXL: case K_ROXR:
            // A count from a register may be 0, which leaves X.
            return m68k_ea_is_dn(in.dst_ea) && in.aux ? SR_N | SR_Z | SR_V | SR_C : 0x1F;
        case K_BTST: case K_BCHG: case K_BCLR: case K_BSET:
            return SR_Z;
        default:
            return 0;
        }
    }
    // Inside a charged run nothing sees SR between two instructions that
    // reach only registers: the codes the following ones overwrite before
    // anything reads them, or before an instruction that reaches memory (its
    // fault's frame holds SR) or the run's end, need not be computed.
    void mark_dead_codes(const std::vector<const RecompInsn*>& run, size_t at) {
        uint8_t live = 0x1F;  // after run[k]
        for (size_t k = run.size(); k-- > 0;) {
            const RecompInsn& ri = *run[k];
            if (k + 1 < run.size() && !accesses(*run[k + 1])) {
                const RecompInsn& next = *run[k + 1];
                live = uint8_t(cc_read(next) | (live & ~cc_written(next)));
            } else {
                live = 0x1F;
            }
            if (ri.cls == RC_OP && !accesses(ri)) places[at + k].cc_dead = uint8_t(cc_written(ri) & ~live);
        }
    }

    // Leaves data register reg as it was (the kinds that write at most their
    // destination, or nothing but the condition codes).
    static bool keeps_data_reg(const RecompInsn& ri, int reg) {
        const M68kInsn& in = ri.in;
        switch (in.kind) {
        case K_TST: case K_CMP: case K_CMPI: case K_CMPA: case K_BTST: case K_NOP:
            return true;
        case K_MOVE: case K_MOVEA: case K_LEA: case K_CLR: case K_NOT: case K_NEG: case K_ADDQ: case K_SUBQ:
        case K_ADDI: case K_SUBI: case K_ANDI: case K_ORI: case K_EORI: case K_SCC:
            return in.dst_ea != uint8_t(reg);
        default:
            return false;
        }
    }
    // A run closed by a DBF back to its own first instruction, the counter
    // kept by the others: its counter, else -1.
    static int loop_counter(const std::vector<const RecompInsn*>& run) {
        const RecompInsn& last = *run.back();
        if (last.cls != RC_BRANCH || last.in.kind != K_DBCC || last.in.imm != 1 || !last.has_target ||
            (last.target & 0xFFFFFF) != run.front()->addr())
            return -1;
        const int reg = last.in.reg & 7;
        for (size_t i = 0; i + 1 < run.size(); ++i)
            if (!keeps_data_reg(*run[i], reg)) return -1;
        return reg;
    }

    static std::string run_cycles(const std::vector<const RecompInsn*>& run) {
        std::string c;
        for (const RecompInsn* ri : run) c += recomp_fmt(c.empty() ? "%u" : ", %u", ri->cycles);
        return c;
    }
    // A run's cycles and, when it reaches memory, its addresses: the name of
    // the address table, or nullptr.
    std::string run_table(const std::vector<const RecompInsn*>& run, const std::string& name, bool memory) {
        run_tables += "static constexpr uint8_t " + name + "_cycles[] = {" + run_cycles(run) + "};\n";
        if (!memory) return "nullptr";
        std::string a;
        for (const RecompInsn* ri : run) a += recomp_fmt(a.empty() ? "0x%06Xu" : ", 0x%06Xu", ri->addr());
        run_tables += "static constexpr uint32_t " + name + "_addrs[] = {" + a + "};\n";
        return name + "_addrs";
    }
    // The run's tables and its RuntimeRun (the leaf's run it goes on into
    // included; for a branch inside, the way that skips one too): its name.
    std::string run_declare(const RunPlace& p) {
        std::vector<const RecompInsn*> run = *p.run;
        if (p.leaf) run.insert(run.end(), p.leaf->begin(), p.leaf->end());
        const std::string name = local("run_", run[0]->addr());
        const std::string addrs = run_table(run, name, p.memory);
        const std::string loop = p.loop_reg >= 0 ? recomp_fmt(", %d", p.loop_reg) : "";
        run_tables += recomp_fmt("static constexpr RuntimeRun %s = runtime_run(%zuu, %s_cycles, %s%s);\n", name.c_str(),
                                 run.size(), name.c_str(), addrs.c_str(), loop.c_str());
        if (p.branch != SIZE_MAX) {
            std::vector<const RecompInsn*> skipped = run;
            skipped.erase(skipped.begin() + long(p.branch) + 1);
            const std::string skip_addrs = run_table(skipped, name + "_skip", p.memory);
            run_tables += recomp_fmt("static constexpr RuntimeRun %s_skip = runtime_run(%zuu, %s_skip_cycles, %s);\n",
                                     name.c_str(), skipped.size(), name.c_str(), skip_addrs.c_str());
        }
        return name;
    }
    static size_t run_length(const RunPlace& p) { return p.run->size() + (p.leaf ? p.leaf->size() : 0); }
    // After the PC store of the run's first instruction: the check polls too.
    std::string run_begin(const RunPlace& p) {
        if (p.branch != SIZE_MAX) return "        fast = runtime_run_fits(" + run_declare(p) + ");\n";
        if (p.loop_reg >= 0)
            return recomp_fmt("        fast = recomp_loop_begin<%zu, %s>(fast, loop, %s);\n", run_length(p),
                              p.memory ? "true" : "false", run_declare(p).c_str());
        return "        fast = " + run_condition(p) + ";\n";
    }
    // The check of a run without a branch inside, its tables written.
    std::string run_condition(const RunPlace& p) {
        const std::string name = run_declare(p);
        const size_t n = run_length(p);
        if (p.loop_reg >= 0)
            return recomp_fmt("const uint32_t iters = runtime_loop_charged<%zu, %s>(%s)", n, p.memory ? "true" : "false",
                              name.c_str());
        if (p.run == leaf_run()) return recomp_fmt("recomp_run_enter<%zu>(0x%06Xu, %s)", n, r.entry, name.c_str());
        if (p.memory) return recomp_fmt("runtime_begin_run<%zu>(%s)", n, name.c_str());
        return recomp_fmt("runtime_charge_run<%zu>(%s)", n, name.c_str());
    }

    // The straight copy of a plain run, charged at once: its instructions up
    // to its transfer in a flattened function of their own, without PC stores
    // but those of the instructions that reach memory, without polls and
    // charges, so registers and condition codes stay in host registers
    // between them. An access out of line that takes the charge back makes
    // its instruction's charge there and returns its index + 1: the rest goes
    // one by one. Then the last one ends the run and transfers as its own
    // body does.
    std::string run_copy(const RunPlace& p) {
        const std::vector<const RecompInsn*>& run = *p.run;
        const std::string name = local("run_", run[0]->addr()), copy = local("copy_", run[0]->addr());
        const RecompInsn& last = *run.back();
        const bool transfers = last.cls != RC_OP;  // the last one's transfer stays here
        // A loop's copy goes round while its iterations last: 0 when its DBF
        // falls through, count + 1 when they are used up.
        const bool loop = p.loop_reg >= 0;
        const std::string in = loop ? "    " : "";
        std::string f = "[[gnu::flatten]] static uint32_t " + copy + (loop ? "(uint32_t loop) {\n    for (;;) {\n" : "() {\n");
        std::string back;  // the continuations after a take-back
        const size_t first = size_t(&p - places.data());  // the run's first instruction in the routine
        for (size_t k = 0; k < run.size(); ++k) {
            const RecompInsn& ri = *run[k];
            if (ri.cls == RC_OP) {
                if (accesses(ri)) f += in + recomp_fmt("    g_cpu.PC = 0x%06Xu;\n", ri.addr());
                const std::string op = local("op_", ri.addr()) + "<1>";
                const uint8_t dead = places[first + k].cc_dead;
                f += in + (dead ? recomp_fmt("    recomp_op_keep<0x%02X, %s>();\n", dead, op.c_str()) : "    " + op + "();\n");
            } else if (ri.cls == RC_CALL) {
                f += recomp_fmt("    g_cpu.PC = 0x%06Xu;\n", ri.addr());
                f += recomp_fmt("    recomp_push_return_inline(%s);\n", at(ri.next()).c_str());
            } else if (loop && k + 1 == run.size()) {
                f += "        if (!" + local("br_", ri.addr()) + "<1>()) return 0;\n";
                f += recomp_fmt("        if (--loop == 0) return %zuu;\n    }\n", run.size() + 1);
                continue;
            } else {
                continue;
            }
            if (!p.memory || !accesses(ri)) continue;
            f += in + recomp_fmt("    if (!g_runtime_run) [[unlikely]] {\n%s        runtime_charge(%u);\n%s        return %zuu;\n%s    }\n",
                                 in.c_str(), ri.cycles, in.c_str(), k + 1, in.c_str());
            if (k + 1 < run.size()) back += recomp_fmt("            case %zuu: %s\n", k + 1, transfer(ri.next()).c_str());
        }
        f += loop ? "}\n" : "    return 0;\n}\n";
        run_copies += f;

        std::string o;
        auto line = [&](const std::string& s) { o += "            " + s + "\n"; };
        auto end = [&] {
            line(recomp_fmt("g_cpu.PC = 0x%06Xu;", last.addr()));
            if (p.memory) line(recomp_fmt("runtime_end_run<%zu>(%s);", run.size(), name.c_str()));
        };
        // The last one taken back goes on past the run's end.
        const std::string after = local(transfers ? "alone_" : "next_", run[0]->addr());
        const bool last_back = p.memory && accesses(last);
        if (loop) {
            line("const uint32_t back = " + copy + "(iters);");
            if (!back.empty()) {
                line("switch (back) {");
                o += back;
                line("default: break;");
                line("}");
            }
            end();
            line("if (back) " + transfer(run[0]->addr()));
            line(transfer(last.next()));
            return o;
        }
        if (!back.empty() || last_back) {
            line("switch (" + copy + "()) {");
            o += back;
            if (last_back) line(recomp_fmt("case %zuu: goto %s;", run.size(), after.c_str()));
            line("default: break;");
            line("}");
        } else {
            line(copy + "();");
        }
        const uint32_t n = last.next();
        switch (last.cls) {
        case RC_OP:
            end();
            if (last_back) o += after + ":\n";
            line(transfer(n));
            break;
        case RC_BRANCH:
            if (last.in.kind == K_BRA) {
                end();
                line(transfer(last.target));
                break;
            }
            line("{");
            line("    const bool taken = " + local("br_", last.addr()) + "<1>();");
            o += "    ";
            end();
            line("    if (taken) " + transfer(last.target));
            line("}");
            line(transfer(n));
            break;
        case RC_CALL: {
            std::string callee;
            if (prog.entries.count(last.target)) {
                callees->insert(last.target);
                callee = recomp_entry_name(prog, last.target);
            } else {
                callee = at(last.target);
            }
            if (p.leaf)
                line(recomp_fmt("g_runtime_callee = 0x%06Xu;", last.target & 0xFFFFFF));
            else
                line(recomp_fmt("runtime_end_run<%zu>(%s);", run.size(), name.c_str()));
            if (last_back) o += after + ":\n";
            line(recomp_fmt("if (recomp_call_site_inline(%s, %s, &g_split_sp_popped)) return;", at(n).c_str(),
                            callee.c_str()));
            line(transfer(n));
            break;
        }
        case RC_RTS:
            if (r.tracks_split) line("g_split_sp_popped = split > 0 ? split : 0;");
            line("recomp_guest_rts_pop(&g_split_sp_popped);");
            end();
            line("return;");
            break;
        default:
            break;
        }
        return o;
    }
    // After the last instruction's effect and charge, before its transfer.
    std::string run_end(const RunPlace& p) {
        if (!p.memory) return recomp_fmt("        fast = recomp_run_end(fast, 0x%06Xu);\n", p.run->back()->addr());
        return recomp_fmt("        fast = recomp_run_end_owed<%zu>(fast, 0x%06Xu, %s);\n", p.run->size(), p.run->back()->addr(),
                          local("run_", (*p.run)[0]->addr()).c_str());
    }
    // The charge of an instruction in a run.
    std::string run_charge(const RunPlace& p, const RecompInsn& ri, const std::string& cyc) {
        if (p.memory && accesses(ri)) return "        fast = recomp_run_charge_access(fast, " + cyc + ");\n";
        return "        recomp_run_charge(fast, " + cyc + ");\n";
    }

    // Body of one instruction (inside its case block).
    std::string body(const RecompInsn& ri, uint32_t next_case, bool* falls_into, const RunPlace& place) {
        const M68kInsn& in = ri.in;
        *falls_into = false;
        std::string o;
        const bool copied = place.run && place.copied();
        const bool in_run = place.run && !copied;
        if (relocated()) {
            o = recomp_fmt("        if (!recomp_module_enter(%s, cdi_module_%03d_dispatch, token)) return;\n",
                    at(ri.addr()).c_str(), prog.module_number);
            o += "        debug_trace_block();\n";
        } else if (copied && place.first()) {
            // Its check polls for it.
            o = recomp_fmt("        g_cpu.PC = 0x%06Xu;\n", ri.addr());
            o += "        if (" + run_condition(place) + ") {\n" + run_copy(place) + "        }\n";
        } else if (!in_run || place.first()) {
            o = recomp_fmt("        g_cpu.PC = 0x%06Xu;\n", ri.addr());
            o += in_run ? run_begin(place) : "        debug_trace_block();\n";
        } else {
            o = recomp_fmt("        recomp_run_%s(fast, 0x%06Xu);\n", accesses(ri) ? "access" : "step",
                           ri.addr());
        }
        auto charge = [&](const std::string& cyc) {
            if (!in_run) return "        runtime_charge(" + cyc + ");\n";
            std::string c = run_charge(place, ri, cyc);
            if (place.last() && place.loop_reg >= 0)
                c += "        if (recomp_loop_again(fast, taken, loop)) " + transfer(ri.target) + "\n";
            if (place.last() && place.leaf)
                c += recomp_fmt("        fast = recomp_run_into(fast, 0x%06Xu);\n", ri.target & 0xFFFFFF);
            else if (place.last())
                c += run_end(place);
            if (place.index == place.branch) {
                const std::string name = local("run_", (*place.run)[0]->addr());
                c += recomp_fmt("        recomp_run_branch<%zu, %s>(fast, taken, %s, %s_skip);\n", place.run->size(),
                                place.memory ? "true" : "false", name.c_str(), name.c_str());
            }
            return c;
        };
        auto need_insn = [&] {
            if (!pc_relative(in)) {
                o += "        static constexpr M68kInsn k = " + insn_init(in) + ";\n";
                return;
            }
            o += "        static constexpr M68kInsn kc = " + insn_init(in) + ";\n";
            o += "        M68kInsn k = kc;\n        k.addr = " + at(ri.addr()) + ";\n";
        };
        std::string cyc = recomp_fmt("%u", ri.cycles);
        auto cycles_from_insn = [&] {
            if (ri.dynamic_cycles) {
                o += "        const uint32_t c = m68k_cycles(k);\n";
                cyc = "c";
            }
        };
        auto line = [&](const std::string& s) { o += "        " + s + "\n"; };
        uint32_t n = ri.next();

        switch (ri.cls) {
        case RC_OP: {
            // The effect is a function of its own, flattened: the shared
            // helper and everything it calls inline there, so the constexpr
            // operands fold every addressing-mode test away, while the rest
            // of the routine stays cheap to compile.
            const std::string k = local("k_", ri.addr()), op = local("op_", ri.addr());
            *prelude += "static constexpr M68kInsn " + k + " = " + insn_init(in) + ";\n";
            std::string call = op + "()";
            if (pc_relative(in)) {
                *prelude += "[[gnu::flatten]] static int " + op + "(uint32_t a) {\n    M68kInsn k = " + k +
                            ";\n    k.addr = a;\n    return " + ri.op + "(k);\n}\n";
                call = op + "(" + at(ri.addr()) + ")";
            } else if (copied) {
                // One instance for the run's copy, one for the instruction alone.
                *prelude += "template <int> [[gnu::flatten]] static int " + op + "() { return " + ri.op + "(" + k +
                            "); }\n";
                call = op + "<0>()";
            } else {
                *prelude += "[[gnu::flatten]] static int " + op + "() { return " + ri.op + "(" + k + "); }\n";
            }
            if (ri.dynamic_cycles) {
                line("const uint32_t c = m68k_cycles(" + k + ");");
                cyc = "c";
            }
            if (in.kind == K_DIVU || in.kind == K_DIVS) {
                line("if (" + call + " == M68K_OP_ZERO_DIVIDE) {");
                line(recomp_fmt("    recomp_guest_zero_divide(%s, %s, &g_split_sp_popped);", at(n).c_str(), cyc.c_str()));
                line("    return;");
                line("}");
            } else {
                line(call + ";");
            }
            if (ri.popped_out != ri.popped_in) line(ri.popped_out ? "split += 1;" : "split -= 1;");
            o += charge(cyc);
            o += proceed(ri, next_case, falls_into);
            break;
        }
        case RC_BRANCH:
            if (in.kind == K_BRA) {
                o += charge(recomp_fmt("%u", ri.cycles));
                line(transfer(ri.target));
                break;
            }
            {
                // Folded like the effects above: the condition becomes a test of SR.
                const std::string k = local("k_", ri.addr()), br = local("br_", ri.addr());
                *prelude += "static constexpr M68kInsn " + k + " = " + insn_init(in) + ";\n";
                *prelude += std::string(copied ? "template <int> " : "") + "[[gnu::flatten]] static bool " + br +
                            "() { return m68k_branch_taken(" + k + "); }\n";
                line("const bool taken = " + br + (copied ? "<0>();" : "();"));
            }
            o += charge(cyc);
            line("if (taken) " + transfer(ri.target));
            o += proceed(ri, next_case, falls_into);
            break;
        case RC_JMP:
            if (ri.has_target) {
                line(recomp_fmt("runtime_charge(%u);", ri.cycles));
                line(transfer(ri.target));
                break;
            }
            need_insn();
            cycles_from_insn();
            line("const uint32_t t = m68k_ea_address(k, k.src_ea, k.src_ext);");
            line("runtime_charge(" + cyc + ");");
            line("recomp_guest_interpret(t, &g_split_sp_popped, " + split() + ");");
            line("return;");
            break;
        case RC_CALL: {
            std::string callee;
            if (!ri.has_target) {
                need_insn();
                cycles_from_insn();
                line("const uint32_t t = m68k_ea_address(k, k.src_ea, k.src_ext);");
                callee = "t";
            } else if (prog.entries.count(ri.target)) {
                callees->insert(ri.target);
                callee = recomp_entry_name(prog, ri.target);
            } else {
                callee = at(ri.target);
            }
            line(recomp_fmt("recomp_push_return_inline(%s);", at(n).c_str()));
            o += charge(cyc);
            line(recomp_fmt("if (recomp_call_site(%s, %s, &g_split_sp_popped)) return;", at(n).c_str(), callee.c_str()));
            o += proceed(ri, next_case, falls_into);
            break;
        }
        case RC_RTS:
        case RC_RTR:
            if (r.tracks_split) line("g_split_sp_popped = split > 0 ? split : 0;");
            if (in_run) {
                line("recomp_guest_rts_pop(&g_split_sp_popped);");
                o += charge(cyc);
            } else {
                line(recomp_fmt("%s(&g_split_sp_popped, %u);", ri.cls == RC_RTS ? "recomp_guest_rts" : "recomp_guest_rtr",
                         ri.cycles));
            }
            line("return;");
            break;
        case RC_RTE:
            line(recomp_fmt("recomp_guest_rte(%u);", ri.cycles));
            line("return;");
            break;
        case RC_TRAP:
            line(recomp_fmt("recomp_guest_trap(%s, %u, %u, &g_split_sp_popped);", at(n).c_str(), 32 + (in.imm & 15),
                     ri.cycles));
            line("return;");
            break;
        case RC_TRAPV:
            line(recomp_fmt("runtime_charge(%u);", ri.cycles));
            // The frame holds the next instruction, as on the 68000, so that
            // the handler's RTE does not run the TRAPV again.
            line("if (g_cpu.SR & SR_V) {");
            line(recomp_fmt("    g_cpu.PC = %s;", at(n).c_str()));
            line("    recomp_guest_enter_handler(7, &g_split_sp_popped);");
            line("    return;");
            line("}");
            o += proceed(ri, next_case, falls_into);
            break;
        case RC_STOP:
            line(recomp_fmt("g_cpu.PC = %s;", at(n).c_str()));
            line(recomp_fmt("genesis_stop_until_interrupt(0x%04X);", in.imm & kM68kSrMask));
            line(recomp_fmt("runtime_charge(%u);", ri.cycles));
            line("return;");
            break;
        case RC_MOVEC: {
            uint32_t ext = in.words[1];
            if (in.dir) {
                line(recomp_fmt("m68k_movec_read(0x%03X);", ext & 0xFFF));
            } else {
                line(recomp_fmt("m68k_movec_write(0x%03X, g_cpu.%c[%u]);", ext & 0xFFF, (ext & 0x8000) ? 'A' : 'D',
                         (ext >> 12) & 7));
            }
            break;
        }
        case RC_ILLEGAL:
            line(recomp_fmt("m68k_illegal_trap(%s, 0x%04X);", at(ri.addr()).c_str(), ri.opcode));
            break;
        case RC_ODD:
            line(recomp_fmt("recomp_guest_address_error(%s, 0x%04X, &g_split_sp_popped);", at(ri.addr()).c_str(),
                     ri.opcode));
            line("return;");
            break;
        }
        return o;
    }

    // Runs: two or more instructions that join one, in a straight line,
        // perhaps closed by a branch. A local branch target starts a run of
        // its own, so that every run is entered at its first instruction.
    std::vector<std::vector<const RecompInsn*>> runs{};
    std::vector<std::vector<const RecompInsn*>> leaves{};  // callees' runs a run goes on into
    void form_runs(bool find_leaves) {
        std::set<uint32_t> targets;
        for (size_t i = 0; i < r.addrs.size(); ++i) {
            const RecompInsn& ri = prog.insns.at(r.addrs[i]);
            if (ri.has_target && ri.cls != RC_CALL && own(ri.target)) targets.insert(ri.target);
            if (own(ri.next()) && (i + 1 == r.addrs.size() || r.addrs[i + 1] != ri.next())) targets.insert(ri.next());
        }
        // How many transfers reach each instruction besides its fall-through.
        std::map<uint32_t, int> sources;
        for (size_t i = 0; i < r.addrs.size(); ++i) {
            const RecompInsn& ri = prog.insns.at(r.addrs[i]);
            if (ri.has_target && ri.cls != RC_CALL && own(ri.target)) ++sources[ri.target & 0xFFFFFF];
            if (own(ri.next()) && (i + 1 == r.addrs.size() || r.addrs[i + 1] != ri.next())) ++sources[ri.next()];
        }
        // A conditional branch at j over the quiet instruction after it, to the
        // one after that, which nothing else reaches, after quiet ones only: the
        // run goes on through both ways.
        auto branch_over = [&](const std::vector<const RecompInsn*>& run, size_t j) {
            const RecompInsn& b = *run.back();
            if (b.cls != RC_BRANCH || b.in.kind != K_BCC || !b.has_target || j + 2 >= r.addrs.size()) return false;
            for (size_t k = 0; k + 1 < run.size(); ++k)
                if (!quiet(*run[k])) return false;
            const RecompInsn& q = prog.insns.at(r.addrs[j + 1]);
            const RecompInsn& t = prog.insns.at(r.addrs[j + 2]);
            return q.addr() == b.next() && quiet(q) && !targets.count(q.addr()) && t.addr() == q.next() &&
                   (b.target & 0xFFFFFF) == t.addr() && sources[t.addr()] == 1;
        };
        const std::vector<std::pair<size_t, size_t>> loops = routine_loops(prog, r);
        auto in_loop = [&](size_t from, size_t to) { return loop_around(loops, from, to); };
        runs.reserve(r.addrs.size());
        leaves.reserve(r.addrs.size());
        places.assign(r.addrs.size(), RunPlace{});
        for (size_t i = 0; i < r.addrs.size();) {
            std::vector<const RecompInsn*> run;
            size_t branch = SIZE_MAX;
            size_t j = i;
            for (; j < r.addrs.size(); ++j) {
                const RecompInsn& ri = prog.insns.at(r.addrs[j]);
                if (!run.empty() && branch == SIZE_MAX && closes_run(*run.back()) && branch_over(run, j - 1)) {
                    branch = run.size() - 1;
                    run.push_back(&ri);
                    continue;
                }
                const bool branch_target = branch + 2 == run.size() && branch != SIZE_MAX;
                if (!run.empty() && (run.back()->next() != ri.addr() || (targets.count(ri.addr()) && !branch_target) ||
                                     closes_run(*run.back())))
                    break;
                if (joins_run(ri) || (!run.empty() && closes_run(ri)) ||
                    (run.empty() && closes_run(ri) && loop_counter({&ri}) >= 0)) {
                    run.push_back(&ri);
                    continue;
                }
                break;
            }
            // A lone DBF to itself is a run too: a loop charged at once.
            const int loop_reg = run.empty() || branch != SIZE_MAX ? -1 : loop_counter(run);
            // A run cut short after its branch's skipped instruction ends there.
            if (branch != SIZE_MAX && branch + 2 >= run.size()) {
                j = i + branch + 1;
                run.resize(branch + 1);
                branch = SIZE_MAX;
            }
            if (run.size() >= 2 || loop_reg >= 0) {
                runs.push_back(run);
                bool memory = false;
                for (const RecompInsn* m : run) memory |= accesses(*m);
                const std::vector<const RecompInsn*>* leaf = nullptr;
                if (find_leaves && memory && branch == SIZE_MAX) leaf = leaf_after(*run.back());
                // The runs likely to run often: inside a loop, or the whole
                // of a short leaf called from one. A copy of every run would
                // double the compile of a large image.
                const bool short_leaf = i == 0 && r.addrs[0] == r.entry && run.back()->cls == RC_RTS &&
                                        run.size() <= kHotLeafLength && called_in_loops &&
                                        called_in_loops->count(r.entry);
                const bool hot = loop_reg >= 0 || short_leaf || in_loop(i, i + run.size() - 1);
                for (size_t k = 0; k < run.size(); ++k)
                    places[i + k] = RunPlace{&runs.back(), k, memory, loop_reg, branch, leaf, 0, hot};
                if (places[i].copied()) mark_dead_codes(run, i);
                any_run |= !places[i].copied();
                any_loop |= loop_reg >= 0 && !places[i].copied();
            }
            i = j > i ? j : i + 1;
        }
    }
    // The routine's first run when it is the whole of a leaf: from the entry,
    // reaching memory, closed by an RTS.
    const std::vector<const RecompInsn*>* leaf_run() const {
        if (relocated() || r.tracks_split || r.addrs.empty() || r.addrs[0] != r.entry) return nullptr;
        const RunPlace& p = places[0];
        if (!p.run || !p.memory || p.loop_reg >= 0 || p.branch != SIZE_MAX || p.run->back()->cls != RC_RTS)
            return nullptr;
        return p.run;
    }
    // A call closing a run, to a leaf: the callee's run, which the run's
    // charge covers too.
    const std::vector<const RecompInsn*>* leaf_after(const RecompInsn& call) {
        if (relocated() || r.tracks_split || call.cls != RC_CALL || !call.has_target || !prog.entries.count(call.target))
            return nullptr;
        auto it = prog.routine_index.find(call.target);
        if (it == prog.routine_index.end()) return nullptr;
        RoutineEmitter callee{.prog = prog, .r = prog.routines[it->second], .callees = nullptr, .prelude = nullptr};
        callee.form_runs(false);
        const std::vector<const RecompInsn*>* l = callee.leaf_run();
        if (!l) return nullptr;
        leaves.push_back(*l);
        return &leaves.back();
    }

    std::string emit() {
        std::vector<std::string> bodies;
        std::vector<bool> falls;
        form_runs(true);
        for (size_t i = 0; i < r.addrs.size(); ++i) {
            uint32_t next_case = i + 1 < r.addrs.size() ? r.addrs[i + 1] : 0xFFFFFFFFu;
            bool f;
            bodies.push_back(body(prog.insns.at(r.addrs[i]), next_case, &f, places[i]));
            falls.push_back(f);
        }
        std::string e = hex6(r.entry);
        const std::string resume = recomp_resume_name(prog, r.entry);
        std::string o = *prelude + run_tables + run_copies + "\nvoid " + resume + "(uint32_t pc) {\n";
        if (relocated()) {
            // The base stays put while this runs: dispatch sets it around the call.
            o += recomp_fmt("    const uint32_t base = cdi_module_%03d_base;\n", prog.module_number);
            o += recomp_fmt("    const uint64_t token = cdi_native_execution_token(base, cdi_module_%03d_dispatch);\n",
                     prog.module_number);
        }
        if (r.tracks_split) o += "    int split = g_split_sp_popped;\n";
        if (any_run) o += "    bool fast = false;\n";
        if (any_loop) o += "    uint32_t loop = 0;\n";
        o += "    switch (pc) {\n    default:\n        return;\n";
        for (size_t i = 0; i < r.addrs.size(); ++i) {
            uint32_t a = r.addrs[i];
            o += recomp_fmt("    case 0x%06Xu:", a);
            if (labels.count(a)) o += " L_" + hex6(a) + ":";
            o += " {\n" + bodies[i] + "    }\n";
            if (falls[i]) o += "        [[fallthrough]];\n";
        }
        o += "    }\n}\n\n";
        o += "void " + recomp_entry_name(prog, r.entry) + "() { " + resume + "(0x" + e + "u); }\n\n";
        return o;
    }
};

std::string sha_hex(const uint8_t d[32]) {
    std::string s;
    for (int i = 0; i < 32; ++i) s += recomp_fmt("%02x", d[i]);
    return s;
}

// The manifest when no module code is generated: the binder is then inert.
std::string empty_manifest() {
    return "extern const uint32_t g_cdi_native_module_count = 0;\n"
           "extern const NativeModuleDescriptor g_cdi_native_modules[1] = {};\n";
}

}  // namespace

std::string recomp_entry_name(const RecompProgram& prog, uint32_t entry) {
    if (prog.module_number < 0) return "func_" + hex6(entry);
    return recomp_fmt("cdi_module_%03d_func_%06X", prog.module_number, entry & 0xFFFFFF);
}

std::string recomp_resume_name(const RecompProgram& prog, uint32_t entry) {
    if (prog.module_number < 0) return "func_resume_" + hex6(entry);
    return recomp_fmt("cdi_module_%03d_resume_%06X", prog.module_number, entry & 0xFFFFFF);
}

std::string recomp_part_file(const std::string& name, int part) { return name + recomp_fmt("_part%02d.cpp", part); }
std::string recomp_tables_file(const std::string& name) { return name + "_tables.cpp"; }

// Consecutive routines per source, balanced by instruction count.
void recomp_assign_parts(RecompProgram* prog, int parts) {
    size_t total = 0;
    for (auto& r : prog->routines) total += r.addrs.size();
    size_t done = 0;
    for (auto& r : prog->routines) {
        r.part = total ? int(done * size_t(parts) / total) : 0;
        if (r.part >= parts) r.part = parts - 1;
        done += r.addrs.size();
    }
}

std::string recomp_emit_routines(const RecompProgram& prog, int part, std::set<uint32_t>* callees) {
    std::string code;
    const std::set<uint32_t> called_in_loops = loop_callees(prog);
    for (auto& r : prog.routines) {
        if (part >= 0 && r.part != part) continue;
        std::string prelude;
        RoutineEmitter em{.prog = prog, .r = r, .callees = callees, .prelude = &prelude, .called_in_loops = &called_in_loops};
        code += em.emit();
    }
    return code;
}

std::string recomp_emit_part(const RecompProgram& prog, int part, const std::string& name) {
    std::set<uint32_t> callees;
    std::string code = recomp_emit_routines(prog, part, &callees);
    std::string o = "// Generated from ROM sha256 " + sha_hex(prog.sha256) + " by tools/recomp; do not edit.\n";
    o += recomp_fmt("// %s, part %d.\n", name.c_str(), part);
    o += "#include \"tools/recomp/recomp_guest.h\"\n\n";
    // The ROM's sources share one counter of discarded returns, as one source would.
    o += "extern int cdi_rom_split_sp_popped;\n";
    o += "[[maybe_unused]] static int& g_split_sp_popped = cdi_rom_split_sp_popped;\n\n";
    for (uint32_t c : callees) o += "void func_" + hex6(c) + "();\n";
    if (!callees.empty()) o += "\n";
    return o + code;
}

// Tables, build data and the module manifest.
std::string recomp_emit_tables(const RecompProgram& prog, const std::string& name, const std::string& manifest) {
    std::string o = "// Generated from ROM sha256 " + sha_hex(prog.sha256) + " by tools/recomp; do not edit.\n";
    o += "// " + name + ": dispatch and resume tables, build data, module manifest.\n";
    o += "#include <cstdint>\n\n#include \"guest/guest_scheme.h\"\n\n";
    o += "int cdi_rom_split_sp_popped = 0;\n\n";
    for (auto& r : prog.routines) {
        std::string e = hex6(r.entry);
        o += "void func_" + e + "();\nvoid func_resume_" + e + "(uint32_t pc);\n";
    }
    o += "\nstatic const DispatchEntry s_dispatch_table[] = {\n";
    for (auto& r : prog.routines) o += recomp_fmt("    {0x%06Xu, func_%06X},\n", r.entry, r.entry);
    if (prog.routines.empty()) o += "    {0, nullptr},\n";
    o += "};\n\nstatic const ResumeEntry s_resume_table[] = {\n";
    for (auto& [a, ri] : prog.insns) {
        (void)ri;
        o += recomp_fmt("    {0x%06Xu, func_resume_%06X},\n", a, prog.owner.at(a));
    }
    if (prog.insns.empty()) o += "    {0, nullptr},\n";
    o += "};\n\n";
    o += recomp_fmt("extern const CdiGuestTables cdi_guest_tables = {s_dispatch_table, %zuu, s_resume_table, %zuu};\n\n",
             prog.routines.size(), prog.insns.size());
    o += "extern const uint8_t cdi_compiled_bios_sha256[32] = {";
    for (int i = 0; i < 32; ++i) o += recomp_fmt(i ? ", 0x%02X" : "0x%02X", prog.sha256[i]);
    o += "};\n";
    o += "extern const uint8_t cdi_loader_fingerprint_sha256[32] = {";
    for (int i = 0; i < 32; ++i) o += recomp_fmt(i ? ", 0x%02X" : "0x%02X", prog.loader_fingerprint[i]);
    o += "};\n";
    o += "extern const uint8_t cdi_service_fingerprint_sha256[32] = {";
    for (int i = 0; i < 32; ++i) o += recomp_fmt(i ? ", 0x%02X" : "0x%02X", prog.service_fingerprint[i]);
    o += "};\n";
    o += "extern const uint8_t cdi_drawing_module_sha256[32] = {";
    for (int i = 0; i < 32; ++i) o += recomp_fmt(i ? ", 0x%02X" : "0x%02X", prog.drawing_module_digest[i]);
    o += "};\n\n";
    return o + (manifest.empty() ? empty_manifest() : manifest);
}

std::string recomp_fmt(const char* f, ...) {
    char buf[512];
    va_list ap;
    va_start(ap, f);
    vsnprintf(buf, sizeof buf, f, ap);
    va_end(ap);
    return buf;
}
