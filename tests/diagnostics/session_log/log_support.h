// Helpers of the session log, blob and report tests.
#pragma once

#include "diagnostics/diag_session.h"
#include "tests/diagnostics/support/diag_test_files.h"

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace log_test {

using recomp::diagnostics::DiagnosticSession;
using recomp::diagnostics::ReplayWriter;
using Bytes = std::vector<uint8_t>;

inline Bytes bytes_of(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Directory order is unspecified, so the names go into a set and tests can compare whole folders.
// Subfolders appear by name but are not entered, and a missing folder throws.
inline std::set<std::string> listing(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// The callable owns a copy of the text, so it can outlive the caller's string. With "SEG" and
// number 0 it gives "SEG 0\n".
inline std::function<std::string(uint32_t)> header(const std::string& text) {
    return [text](uint32_t n) { return text + " " + std::to_string(n) + "\n"; };
}

struct Member {
    std::string name;
    uint64_t size = 0;
    unsigned flags = 0;
    std::string bytes;  // empty for members above 64 KiB
};

// Two hex digits make one byte: "4142" becomes "AB". An odd last digit is dropped, and a pair that
// does not start with a hex digit makes std::stoi throw.
inline std::string unhex(const std::string& h) {
    std::string out;
    for (size_t i = 0; i + 1 < h.size(); i += 2) out += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
    return out;
}

// The members of an archive as Python's zipfile reads them, after it has
// checked every CRC and the header offsets; empty when the check failed.
inline std::vector<Member> zip_members(const std::filesystem::path& archive, bool* ok) {
    // The quotes keep a path with spaces in one argument. Error output joins the same pipe, so a
    // failed check can be printed in full below.
    std::string cmd = std::string(PYTHON3) + " " + ZIP_CHECK + " '" + archive.string() + "' 2>&1";
    std::FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    *ok = pclose(p) == 0;
    std::vector<Member> members;
    if (!*ok) {
        std::fprintf(stderr, "%s\n", out.c_str());
        return members;
    }
    // One line describes one member as name, size, flags and hex bytes, split by tabs. A line with
    // "a", 2, 0 and 6869 gives member a with size 2, no flags and the bytes "hi"; a hex field of
    // "-" leaves bytes empty while size still holds the real length.
    size_t at = 0;
    while (at < out.size()) {
        size_t eol = out.find('\n', at);
        std::string line = out.substr(at, eol - at);
        at = eol + 1;
        Member m;
        size_t t1 = line.find('\t'), t2 = line.find('\t', t1 + 1), t3 = line.find('\t', t2 + 1);
        m.name = line.substr(0, t1);
        m.size = std::stoull(line.substr(t1 + 1, t2 - t1 - 1));
        m.flags = static_cast<unsigned>(std::stoul(line.substr(t2 + 1, t3 - t2 - 1)));
        std::string hex = line.substr(t3 + 1);
        if (hex != "-") m.bytes = unhex(hex);
        members.push_back(m);
    }
    return members;
}

inline std::vector<std::string> names_of(const std::vector<Member>& members) {
    std::vector<std::string> names;
    for (const auto& m : members) names.push_back(m.name);
    return names;
}

inline DiagnosticSession::Checkpoint checkpoint_of(const std::string& s) {
    return [s] { return bytes_of(s); };
}

// Encoder of the tests: start + inputs + final.
inline DiagnosticSession::Encoder concat_encoder() {
    // The two counts are ignored, so the result shows just which bytes were handed over and in
    // what order: "START", "i1i2" and "FINAL" give "STARTi1i2FINAL".
    return [](const Bytes& start, const Bytes& inputs, uint64_t, uint32_t, const Bytes& final_state) {
        Bytes out = start;
        out.insert(out.end(), inputs.begin(), inputs.end());
        out.insert(out.end(), final_state.begin(), final_state.end());
        return out;
    };
}

}  // namespace log_test
