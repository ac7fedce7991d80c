// DiagnosticSession: the session log of a flat folder.
#include "diagnostics/diag_session.h"

#include "diagnostics/diag_session_files.h"
#include "diagnostics/diag_session_impl.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <stdexcept>

namespace fs = std::filesystem;

namespace recomp::diagnostics {
namespace {

// Longest text kept per line, in bytes, without stamp and newline; a text of 5000 bytes keeps its
// first 4096.
constexpr size_t log_line_limit = 4096;
// Tested before a line is written, so the line that crosses the cap is still written whole and
// later ones are dropped. Only appended lines count, not the header.
constexpr uint64_t log_cap = 1048576;

// "%Y%m%d-%H%M%S-<microseconds since 1970>" from one clock reading.
std::string stamp() {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    const time_t seconds = static_cast<time_t>(ns / 1000000000);
    std::tm utc{};
    if (gmtime_r(&seconds, &utc) == nullptr) throw std::runtime_error("diagnostic clock out of range");
    char text[64];
    const size_t n = std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    // The last field is the full microsecond count, not a fraction of the second. A reading of
    // 1500000000 ns gives "19700101-000001-1500000".
    std::snprintf(text + n, sizeof text - n, "-%lld", static_cast<long long>(ns / 1000));
    return text;
}

}  // namespace

// Starts the log afresh with its header, then trims the folder to 8 logs, this one included. Only
// the flat layout calls it; otherwise log_path stays empty and log() does nothing.
void DiagnosticSession::Impl::create_log() {
    log_path = options.directory / ("session-" + options.session_name + ".log");
    session_files::write(log_path, options.log_header.data(), options.log_header.size());
    // The new log always stays, whatever its name sorts below.
    session_files::prune_flat(options.directory, "session-", ".log", 8, &log_path);
}

// The line is stamped on the calling thread and appended later by the worker, so its time is that
// of the call, not of the write.
void DiagnosticSession::log(std::string_view text) {
    Impl& s = *impl;
    if (s.log_path.empty()) return;
    try {
        if (text.data() == nullptr && !text.empty()) throw std::invalid_argument("diagnostic log text without data");
        const std::string_view kept = text.substr(0, log_line_limit);
        auto line = std::make_shared<std::string>(stamp());
        line->reserve(line->size() + kept.size() + 2);
        *line += ' ';
        line->append(kept.data(), kept.size());
        *line += '\n';
        const uint64_t reserve = line->size();
        Impl* session = &s;
        // Forced, so lines are still queued after recording has stopped, as long as there is a
        // worker.
        s.post(
            [session, line] {
                // Runs on the storage worker, the only user of log_bytes.
                if (session->log_bytes > log_cap) return;
                // Opened and closed for each line, so no stream stays open between jobs.
                std::FILE* f = session_files::open_nofollow(session->log_path, true);
                const bool ok = f != nullptr && std::fwrite(line->data(), 1, line->size(), f) == line->size();
                if (f != nullptr) std::fclose(f);
                if (!ok) throw std::runtime_error("session log write failed");
                // Counted only after a complete write.
                session->log_bytes += line->size();
            },
            reserve, true);
    } catch (const std::exception& e) {
        s.fail(e.what());
    }
}

}  // namespace recomp::diagnostics
