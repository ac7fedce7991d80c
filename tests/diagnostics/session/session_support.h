// Helpers of the session tests.
#pragma once

#include "diagnostics/diag_session.h"
#include "tests/diagnostics/support/diag_test_files.h"

#include <set>
#include <string>

namespace session_test {

using recomp::diagnostics::DiagnosticSession;
using recomp::diagnostics::ReplayWriter;

// Gives the session tests a small session to drive and a way to check what it left on disk.
// header() supplies the text that opens a segment, one_frame() pushes a single record, and
// listing() returns bare file names.
inline std::set<std::string> listing(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

inline std::function<std::string(uint32_t)> header(const std::string& run) {
    // The run name is captured by copy, so the callable may outlive the argument. Run "S" with
    // segment 1 gives "S 1" and a newline.
    return [run](uint32_t n) { return run + " " + std::to_string(n) + "\n"; };
}

// Options of a small session in a scratch folder that counts gaps.
inline DiagnosticSession::Options small_options(const std::filesystem::path& dir, uint64_t ring = 4096) {
    auto o = DiagnosticSession::gba_profile(dir, "run");
    o.ring_capacity = ring;
    return o;
}

inline bool one_frame(DiagnosticSession& s, uint64_t n, const std::string& bytes = "abcd") {
    ReplayWriter::Part part{bytes.data(), bytes.size(), false};
    return s.frame(n, &part, 1);
}

}  // namespace session_test
