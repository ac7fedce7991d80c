// DiagnosticSession: bug-report archives.
#include "diagnostics/diag_session.h"

#include "diagnostics/diag_report_zip.h"
#include "diagnostics/diag_session_files.h"
#include "diagnostics/diag_session_impl.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace recomp::diagnostics {
namespace {

// Largest width or height accepted for a screenshot. At 4096 by 4096 the pixels take 50331648
// bytes, which stays below the ZIP member limit.
constexpr uint32_t max_side = 4096;
constexpr uint64_t report_reserve_extra = 4096;

// Binary PPM of 0x00RRGGBB words; the top byte is ignored.
std::vector<uint8_t> encode_ppm(const uint32_t* pixels, uint64_t count, uint32_t width, uint32_t height) {
    const std::string head = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    // Sized in full up front, three bytes per pixel: a 2 by 1 picture has an 11-byte head and 6
    // bytes of pixels, 17 in all.
    std::vector<uint8_t> out(head.size() + 3 * count);
    std::copy(head.begin(), head.end(), out.begin());
    uint8_t* o = out.data() + head.size();
    for (uint64_t i = 0; i < count; ++i) {
        const uint32_t p = pixels[i];
        // Red, green, blue: 0x00FF8000 is written as FF 80 00.
        o[0] = static_cast<uint8_t>(p >> 16);
        o[1] = static_cast<uint8_t>(p >> 8);
        o[2] = static_cast<uint8_t>(p);
        o += 3;
    }
    return out;
}

// Everything the worker needs for one archive. The job owns its data and paths but only points to
// the session state, which must outlive it.
struct ReportJob {
    DiagnosticSession::Impl* session;
    fs::path target;
    std::vector<uint8_t> state;
    std::vector<uint8_t> screenshot;
    std::string text;
    std::vector<fs::path> history;
};

void write_archive(const ReportJob& job, const fs::path& partial) {
    // A symbolic link planted at the temporary name is refused, so the job
    // never truncates or writes a file outside the session folder.
    std::FILE* f = session_files::open_nofollow(partial, false);
    if (f == nullptr) throw std::runtime_error("cannot create diagnostic report");
    Zip zip(f);
    // Present even when the text is empty, while the state and screenshot members are left out
    // when they have no bytes.
    zip.put("report.txt", std::vector<uint8_t>(job.text.begin(), job.text.end()));
    if (!job.state.empty()) zip.put("current.state", job.state);
    if (!job.screenshot.empty()) zip.put("screenshot.ppm", job.screenshot);
    if (!job.session->log_path.empty())
        zip.put("session.log", session_files::read_nofollow(job.session->log_path, "diagnostic log is a symlink"));
    // The paths were chosen when the report was requested, but the files are read only now. One
    // that cannot be read throws and ends the whole report.
    for (const fs::path& p : job.history)
        zip.put("replays/" + session_files::utf8(p.filename()),
                session_files::read_nofollow(p, "diagnostic history is a symlink"));
    zip.finish();
}

// Builds the archive under a ".partial" name and renames it when it is finished and closed, so the
// final name never shows a half-written file.
void run_report(const ReportJob& job) {
    const fs::path partial = fs::path(job.target.native() + ".partial");
    try {
        write_archive(job, partial);
        if (std::rename(partial.c_str(), job.target.c_str()) != 0)
            throw fs::filesystem_error("cannot rename diagnostic report", partial, job.target,
                                       std::error_code(errno, std::generic_category()));
        const DiagnosticSession::Options& o = job.session->options;
        // Runs after the rename, so older reports go only once the new one is in place. Two
        // remain, the new one included; it is spared by name because another session's reports may
        // sort after it.
        session_files::prune_flat(o.directory, "bug-report-", ".zip", 2, &job.target);
        std::lock_guard<std::mutex> lock(job.session->mutex);
        job.session->status_message = "Saved bug report: " + job.target.filename().string();
    } catch (...) {
        // unlink, not remove: a folder in the archive's way is not ours.
        ::unlink(partial.c_str());
        // Passed on so the worker learns that the job failed. If pruning threw, the archive
        // already has its final name and stays.
        throw;
    }
}

}  // namespace

// Gathers the data on the calling thread and queues the rest. The returned path names a file that
// the worker has yet to write, so it may not exist on return.
fs::path DiagnosticSession::report(std::vector<uint8_t> state, const uint32_t* pixels, uint64_t pixel_count,
                                   uint32_t width, uint32_t height, std::string text) {
    Impl& s = *impl;
    try {
        auto job = std::make_shared<ReportJob>();
        // A picture that does not fit these rules is left out and the report goes on without it.
        // The product is made in 64 bits so it cannot overflow before the comparison.
        if (width >= 1 && width <= max_side && height >= 1 && height <= max_side && pixels != nullptr &&
            pixel_count == uint64_t{width} * height)
            job->screenshot = encode_ppm(pixels, pixel_count, width, height);
        ++s.report_count;
        job->session = &s;
        // Twelve digits with leading zeros make byte order equal to number order within a session,
        // which pruning relies on: the first report ends in "-000000000001.zip".
        job->target = s.options.directory / ("bug-report-" + s.options.session_name + "-" +
                                             session_files::number(s.report_count, 12) + ".zip");
        const size_t n = s.segments.size();
        const size_t k = s.options.report_segments;
        // Takes the newest entries, oldest of them first. With 10 segments and a limit of 6 it
        // starts at index 4; with 3 it starts at 0, and the test keeps the unsigned subtraction
        // from wrapping.
        for (size_t i = n > k ? n - k : 0; i < n; ++i) {
            const Impl::Entry& e = s.segments[i];
            job->history.push_back(e.path);
            if (s.options.flat_layout) continue;
            // Only a streamed segment has a checkpoint sidecar to carry.
            const fs::path state_path(session_files::utf8(e.path) + ".state");
            if (std::find(e.files.begin(), e.files.end(), state_path) != e.files.end()) job->history.push_back(state_path);
        }
        job->state = std::move(state);
        job->text = std::move(text);
        // Covers what the job holds in memory plus a margin. Log and history are read later by the
        // worker and are not counted.
        const uint64_t reserve = job->state.size() + job->text.size() + job->screenshot.size() + report_reserve_extra;
        const fs::path target = job->target;
        // Forced, so a report can still be made after recording has stopped. A refusal gives an
        // empty path, and its number stays used.
        if (!s.post([job] { run_report(*job); }, reserve, true)) return {};
        return target;
    } catch (const std::exception& e) {
        s.fail(e.what());
        return {};
    }
}

}  // namespace recomp::diagnostics
