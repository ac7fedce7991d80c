// Module mode of the generator: OS-9 module images (files, or the modules
// found on a disc image), each translated by module offset, and the module
// manifest that lets the binder tie them to copies in guest RAM.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/recomp/recomp.h"

struct RecompModule {
    std::string name;     // the OS-9 module name
    std::string origin;   // where it was read from, for messages
    RecompProgram prog;   // rom: the module image; addresses are module offsets
    int part = 0;         // module source it goes to
};

// Entry offsets of an executable module (its entry point and, when not zero,
// its trap handler entry). False, and none taken, when the module is not
// executable or an offset lies outside it, inside its header, or is odd.
bool recomp_module_entry_offsets(const uint8_t* module, uint32_t size, std::vector<uint32_t>* out);

// The module holds the drawing job's routine at its fixed offset.
bool recomp_module_holds_drawing_routine(const RecompProgram& module);

// Appends the modules of a file: one module image, or several end to end
// (then optional zero padding).
bool recomp_load_module_file(const std::string& path, std::vector<RecompModule>* out, std::string* error);
// Appends the OS-9 modules found on a disc image (CUE or BIN), in disc order.
bool recomp_load_disc_modules(const std::string& path, std::vector<RecompModule>* out, std::string* error);

// Translates every module from its entry points and numbers those with code
// 000, 001, ... in the order given; modules without code and repeats of an
// identical image are dropped. Spreads the rest over parts sources.
void recomp_translate_modules(std::vector<RecompModule>* modules, int parts);

std::string recomp_module_part_file(const std::string& name, int part);
// Each module's code, then its dispatch: the private instruction table,
// _has_offset, _instruction_size, _dispatch and the _entries table.
std::string recomp_emit_module_part(const std::vector<RecompModule>& modules, int part, const std::string& name);
// Definitions of g_cdi_native_module_count and g_cdi_native_modules, for the
// tables source; empty when there are no modules.
std::string recomp_emit_manifest(const std::vector<RecompModule>& modules);
