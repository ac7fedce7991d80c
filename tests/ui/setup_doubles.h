// The demo host's doubles for first-run setup: setup mode on a host, a fake
// toolchain (none, installed, or installed with an update pending) whose
// install job takes a moment, a disc set, a prepare callback, and the CD-i
// checks' digests taken from given files.
#pragma once
#include "launcher/model/launcher_model.h"

struct SetupDoubleFlags {
    bool setup = false;               // --setup
    const char* toolchain = nullptr;  // --toolchain none|installed|update
    const char* discs = nullptr;      // --discs N (2..8)
    bool prepare = false;             // --prepare
    const char* cdi_images = nullptr; // --cdi-images BIOS,CUE
};

// Sets the host's entries; false (with the flag's name in *bad) for a value
// it does not know or a file it cannot read.
bool setup_doubles_apply(const SetupDoubleFlags& flags, RecompLauncherCHost* host, const char** bad);
// Once the model exists (the host frame hook's first frame): an update
// pending, as a toolchain that reports one would leave the model.
void setup_doubles_model_ready(LauncherModel* model);
