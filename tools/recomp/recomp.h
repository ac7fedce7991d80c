// The guest-code generator: reads a ROM image and an entry list, finds the
// routines reachable from the entries and writes their C++ translation.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "player/core/decoder.h"

inline constexpr uint32_t kRecompRomBase = 0x400000;
inline constexpr uint32_t kRecompRomSize = 0x80000;
inline constexpr uint32_t kRecompRomEnd = kRecompRomBase + kRecompRomSize;

// How a translated instruction is emitted.
enum RecompClass : uint8_t {
    RC_OP,       // m68k_op_<name>
    RC_BRANCH,   // Bcc, BRA, DBcc
    RC_JMP,      // JMP, fixed or computed
    RC_CALL,     // JSR, BSR
    RC_RTS,
    RC_RTR,
    RC_RTE,
    RC_TRAP,
    RC_TRAPV,
    RC_STOP,
    RC_MOVEC,    // fatal report
    RC_ILLEGAL,  // ILLEGAL, A-line, F-line: fatal report
    RC_ODD,      // instruction at an odd address: address error
};

struct RecompInsn {
    M68kInsn in{};
    RecompClass cls = RC_OP;
    uint16_t opcode = 0;
    const char* op = nullptr;   // per-kind function name for RC_OP
    bool falls = false;         // may continue at the next instruction
    bool has_target = false;    // fixed transfer or call target
    uint32_t target = 0;        // 24-bit
    uint32_t cycles = 0;        // constant cost when !dynamic_cycles
    bool dynamic_cycles = false;
    // Discarded-return bookkeeping (see recomp_stack.cpp): own return address
    // popped before / after the instruction.
    bool popped_in = false, popped_out = false;

    uint32_t addr() const { return in.addr; }
    uint32_t next() const { return (in.addr + in.length) & 0xFFFFFF; }
};

struct RecompRoutine {
    uint32_t entry = 0;
    std::vector<uint32_t> addrs;   // instruction addresses, ascending
    bool called = false;           // a static JSR/BSR target
    bool tail_entered = false;     // other routines jump or fall into it
    bool tracks_split = false;     // keeps a local count of discarded returns
    int part = 0;                  // output source it goes to
};

struct RecompOptions {
    std::string rom_path;
    std::string symbols_path;
    std::vector<uint32_t> entries;  // given by hand
    std::string out_dir;
    std::string name = "guest";
    int parts = 1;
};

// Where a routine entry came from, for the generator's summary.
enum RecompOrigin : uint8_t { RO_RESET, RO_SYMBOLS, RO_NAMED, RO_POINTERS, RO_TABLES, RO_MODULES, RO_COUNT };

struct RecompProgram {
    std::vector<uint8_t> rom;       // the image as read (512 KiB; for a module, the module image)
    std::vector<uint8_t> space;     // guest-addressed copy: space[addr] for addr < code_end
    // Addresses [code_begin, code_end) hold image bytes that may be code.
    uint32_t code_begin = kRecompRomBase, code_end = kRecompRomEnd;
    // Module mode (recomp_module.cpp), -1 for the ROM: addresses are module
    // offsets, and the code runs at cdi_module_NNN_base + offset.
    int module_number = -1;
    uint32_t reset_ssp = 0, reset_pc = 0;
    std::set<uint32_t> roots;
    std::map<uint32_t, RecompOrigin> root_origin;  // the first origin of each root
    std::map<uint32_t, RecompInsn> insns;   // translated instructions by address
    std::set<uint32_t> untranslated;        // reached but left to the interpreter
    std::set<uint32_t> entries;             // routine entries
    std::set<uint32_t> call_targets;
    std::map<uint32_t, uint32_t> owner;     // instruction -> its routine's entry
    std::vector<RecompRoutine> routines;    // ascending by entry
    std::map<uint32_t, size_t> routine_index;
    uint8_t sha256[32] = {};
    // Build data of the jobs (recomp_jobs.cpp): zero unless the image holds
    // the routine.
    uint8_t loader_fingerprint[32] = {};
    uint8_t service_fingerprint[32] = {};
    uint8_t drawing_module_digest[32] = {};  // the identity of the module holding the drawing routine
};

// recomp_input.cpp
bool recomp_load_rom(const std::string& path, RecompProgram* prog, std::string* error);
bool recomp_load_symbols(const std::string& path, std::vector<uint32_t>* out, std::string* error);
bool recomp_parse_address(const std::string& text, uint32_t* out);

// recomp_discover.cpp
// Decodes and classifies the instruction at addr. False: left to the
// interpreter (not decodable, not carried out, padding, or running past the
// image). resumes_next: an exception handler's RTE continues after it.
bool recomp_classify(const RecompProgram& prog, uint32_t addr, RecompInsn* out, bool* resumes_next);
// Follows static control flow from the roots; already decoded addresses are
// not walked again, so it can be called again after adding roots.
void recomp_discover(RecompProgram* prog);
void recomp_split_routines(RecompProgram* prog);
bool recomp_is_translated(const RecompProgram& prog, uint32_t addr);

// recomp_find.cpp
void recomp_add_root(RecompProgram* prog, uint32_t addr, RecompOrigin origin);
// Entry points of the OS-9 modules inside the image, as roots.
void recomp_find_modules_in_image(RecompProgram* prog);
// Discovery from the roots, then from what the image itself shows: module
// headers, code pointers in instructions, tables of code pointers.
void recomp_find_entries(RecompProgram* prog);
// Bytes of the code range that translated instructions occupy.
uint32_t recomp_covered_bytes(const RecompProgram& prog);

// recomp_jobs.cpp
// The routines the player's jobs replace: each one the image holds becomes
// a routine entry (origin named), with its fingerprint for the build data.
void recomp_find_job_routines(RecompProgram* prog);

// recomp_stack.cpp
void recomp_track_discards(RecompProgram* prog, RecompRoutine* routine);

// recomp_emit.cpp
void recomp_assign_parts(RecompProgram* prog, int parts);
// Names of a routine's entry and resume functions (func_<ADDR>, or
// cdi_module_NNN_func_<OFF> in module mode).
// printf-style formatting into a string (at most 511 bytes).
std::string recomp_fmt(const char* f, ...) __attribute__((format(printf, 1, 2)));

std::string recomp_entry_name(const RecompProgram& prog, uint32_t entry);
std::string recomp_resume_name(const RecompProgram& prog, uint32_t entry);
// The routines of one part (all with part -1); callees collects the entry
// functions they call, for the declarations that must precede them.
std::string recomp_emit_routines(const RecompProgram& prog, int part, std::set<uint32_t>* callees);
std::string recomp_emit_part(const RecompProgram& prog, int part, const std::string& name);
// manifest: the module manifest's definitions; empty gives the empty manifest.
std::string recomp_emit_tables(const RecompProgram& prog, const std::string& name,
                               const std::string& manifest = std::string());
std::string recomp_part_file(const std::string& name, int part);
std::string recomp_tables_file(const std::string& name);
