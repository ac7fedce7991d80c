// The step runner shared by "rmod open" and "rmod steps": each step is one
// flat-interface call on the opened handle.
#pragma once
#include <string>
#include "mods/rmod.h"

struct StepResult {
    std::string name;  // the step's first word
    int result = 0;
    std::string extra;  // commit: the identity in hex
};

// Runs the step starting at argv[*at] and moves *at past it; false for a
// step that is unknown or lacks arguments (a usage error).
bool rmod_run_step(Runtime* handle, int argc, char** argv, int* at, StepResult& out);
