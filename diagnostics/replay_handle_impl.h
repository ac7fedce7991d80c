// The handle behind the flat replay interface (for its own unit and tests).
#pragma once

#include "diagnostics/replay_handle.h"
#include "diagnostics/replay_writer.h"

#include <memory>

struct RecompReplay {
    std::unique_ptr<recomp::diagnostics::ReplayWriter> writer;
    const char* error = nullptr;
};
