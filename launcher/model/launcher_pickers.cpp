// The launcher's file pickers on the desktop's dialog tool. The tool runs
// from its absolute path with an argument vector, never through a shell:
// titles, patterns and paths are single arguments and cannot become
// options or commands.
#include "launcher/model/launcher_pickers.h"

#include "launcher/model/launcher_launch_pending.h"
#include "launcher/model/launcher_names.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Asks the user for a path by running a dialog program as a child process and copying what it
// prints into the caller's buffer. The entry points empty the buffer, then hand over to
// run_dialog, which finds a tool, builds its argument list, runs it and sorts the result. The open
// pickers also check the chosen name against the patterns and refuse a mismatch with a warning
// dialog. The outcome of each dialog stays in one unlocked global until the next picker call
// overwrites it, so read it straight after the call.
extern char** environ;

namespace {

// Caps the memory a child can make the launcher use; a longer answer is still read to its end but
// counts as Failed.
constexpr size_t kMaxAnswer = 64 * 1024;

enum class Tool { None, Zenity, Kdialog };
// NotRun means the pipe or the spawn failed, so no dialog was seen. Failed means the child ran but
// gave nothing usable. run_dialog turns them into error codes 1 and 2.
enum class Outcome { Answer, Cancelled, Failed, NotRun };

// What the last dialog did: 0 answered or cancelled, 1 could not run, 2 ran
// and failed.
unsigned long g_last_error = 0;

struct Found {
    Tool tool = Tool::None;
    std::string path;
};

// The first of zenity and kdialog in an absolute PATH entry.
Found find_tool() {
    const char* env = getenv("PATH");
    // The default list stands in only for an unset PATH. A PATH set to the empty string stays
    // empty and finds no tool.
    const std::string path_list = env ? env : "/usr/bin:/bin";
    // Names are the outer loop, so zenity in the last directory still wins over kdialog in the
    // first.
    for (const char* name : {"zenity", "kdialog"}) {
        size_t start = 0;
        while (start <= path_list.size()) {
            size_t colon = path_list.find(':', start);
            std::string dir = path_list.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
            // With no colon left, start moves past the size and ends the loop. For "/a:" the
            // second pass starts at 3, equal to the size, and yields an empty entry that the next
            // check skips.
            start = colon == std::string::npos ? path_list.size() + 1 : colon + 1;
            if (dir.empty() || dir[0] != '/') continue;
            std::string candidate = dir + "/" + name;
            struct stat st;
            // The regular-file test is needed because a directory with search permission also
            // passes X_OK.
            if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
                return Found{strcmp(name, "zenity") == 0 ? Tool::Zenity : Tool::Kdialog, candidate};
        }
    }
    return {};
}

bool has_display() {
    const char* x = getenv("DISPLAY");
    const char* w = getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// Runs the tool; its standard output, less one final line feed, is the answer.
Outcome run_tool(const Found& tool, const std::vector<std::string>& args, std::string* answer) {
    answer->clear();
    int fds[2];
    // Close-on-exec keeps both pipe ends out of the child; the copy made on descriptor 1 by dup2
    // does not carry the flag.
    if (pipe2(fds, O_CLOEXEC) != 0) return Outcome::NotRun;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // Must follow the dup2 action, which still needs the pipe's write end. It also closes
    // descriptors that other code opened without close-on-exec.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    std::vector<char*> argv;
    // argv only borrows these strings; tool.path and args outlive the spawn call, and the casts
    // are there for its signature, not for writing.
    argv.push_back(const_cast<char*>(tool.path.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, tool.path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its write end, or the read loop would never see end of file after the
    // child exits.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return Outcome::NotRun;
    }
    bool too_long = false;
    char buf[4096];
    for (;;) {
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // Reading goes on after the limit is passed, since a child blocked on a full pipe would
        // never exit and waitpid would hang. What is stored by then no longer matters, because
        // too_long discards it.
        if (answer->size() + static_cast<size_t>(n) > kMaxAnswer) too_long = true;
        else answer->append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (too_long || !WIFEXITED(status)) return Outcome::Failed;
    const int code = WEXITSTATUS(status);
    // Both tools exit with 1 when the user cancels, so this code is not an error.
    if (code == 1) return Outcome::Cancelled;
    if (code != 0) return Outcome::Failed;
    // Only one line feed goes, because a file name may itself end in one: "a\n\n" becomes "a\n".
    if (!answer->empty() && answer->back() == '\n') answer->pop_back();
    return answer->empty() ? Outcome::Cancelled : Outcome::Answer;
}

// Skips null and empty entries, so {"*.iso", null, "*.cue"} gives "*.iso *.cue". A null list gives
// an empty string, which dialog_args takes as no filter.
std::string join_patterns(const char* const* patterns, int count) {
    std::string joined;
    for (int i = 0; patterns && i < count; ++i) {
        if (!patterns[i] || !*patterns[i]) continue;
        if (!joined.empty()) joined += ' ';
        joined += patterns[i];
    }
    return joined;
}

// The bar separates name and patterns in both tools' filter syntax, so one inside the description
// would split it in the wrong place: "A|B" becomes "A/B".
std::string without_bars(const char* text) {
    std::string s = text ? text : "";
    for (char& c : s)
        if (c == '|') c = '/';
    return s;
}

enum class Kind { Open, Save, Folder };

// The two tools want the filter in opposite order. For the pattern "*.iso" and description
// "Discs", zenity gets "--file-filter=Discs | *.iso" and kdialog gets "*.iso|Discs".
std::vector<std::string> dialog_args(Tool tool, Kind kind, const char* title, const char* const* patterns, int count,
                                     const char* description, const char* start) {
    const std::string t = title ? title : "";
    const std::string p = join_patterns(patterns, count);
    std::vector<std::string> a;
    if (tool == Tool::Zenity) {
        a.push_back("--file-selection");
        if (kind == Kind::Save) {
            a.push_back("--save");
            a.push_back("--confirm-overwrite");
        }
        if (kind == Kind::Folder) a.push_back("--directory");
        a.push_back("--title=" + t);
        if (kind != Kind::Folder && !p.empty()) a.push_back("--file-filter=" + without_bars(description) + " | " + p);
        // The trailing slash makes zenity open inside the folder instead of selecting it in its
        // parent.
        if (kind == Kind::Folder && start && *start) a.push_back("--filename=" + std::string(start) + "/");
        if (kind != Kind::Folder && start && *start) a.push_back("--filename=" + std::string(start));
    } else {
        a.push_back("--title=" + t);
        if (kind == Kind::Folder) {
            a.push_back("--getexistingdirectory");
            a.push_back(start && *start ? start : ".");
        } else {
            a.push_back(kind == Kind::Save ? "--getsavefilename" : "--getopenfilename");
            // kdialog takes the start place and the filter by position, so "." must fill the first
            // slot or the filter would be read as the start place.
            a.push_back(start && *start ? start : ".");
            if (!p.empty()) a.push_back(p + "|" + without_bars(description));
        }
    }
    return a;
}

// Title and message must not be null, as both are built into strings. Markup is turned off for
// zenity so that "&" or "<" in the text shows as written. The outcome is dropped and g_last_error
// keeps the picker's own result.
void show_warning(const Found& tool, const char* title, const char* message) {
    std::vector<std::string> a;
    if (tool.tool == Tool::Zenity) {
        a = {"--warning", "--no-markup", std::string("--title=") + title, std::string("--text=") + message};
    } else {
        a = {std::string("--title=") + title, "--sorry", message};
    }
    std::string ignored;
    run_tool(tool, a, &ignored);
}

// Runs one dialog into the buffer: 1 with a path, 0 cancelled, -1 when it
// could not run or the path does not fit (a cut path names another file).
int run_dialog(Kind kind, const char* title, const char* const* patterns, int count, const char* description,
               const char* start, char* buffer, size_t size, Found* used = nullptr) {
    // Set first so that each early return below reports "could not run"; the code changes to 2
    // once the tool has run, and to 0 once it has answered or been cancelled.
    g_last_error = 1;
    Found tool = find_tool();
    if (tool.tool == Tool::None || !has_display()) return -1;
    std::string answer;
    Outcome o = run_tool(tool, dialog_args(tool.tool, kind, title, patterns, count, description, start), &answer);
    if (o == Outcome::NotRun) return -1;
    g_last_error = 2;
    if (o == Outcome::Failed) return -1;
    g_last_error = 0;
    if (o == Outcome::Cancelled) return 0;
    // Equality is too long as well, since the terminator needs a byte: a 256-byte buffer holds a
    // path of at most 255 bytes.
    if (answer.size() >= size) {
        fprintf(stderr, "[picker] chosen path does not fit (%zu bytes)\n", answer.size());
        g_last_error = 2;
        return -1;
    }
    memcpy(buffer, answer.c_str(), answer.size() + 1);
    // Filled in only on a result of 1, so a caller may use the tool for a follow-up dialog only
    // then.
    if (used) *used = tool;
    return 1;
}

bool fold_equal(const char* a, const char* b) { return lps_streq_ci(a, b) != 0; }

// Compares the text from the last dot of the leaf name with the pattern less its star:
// "/a.b/disc.iso" gives ".iso", which matches "*.iso". A dot in a folder name does not count, so
// "/a.b/disc" has no extension and passes only "*" or "*.*".
bool accepted(const char* path, const char* const* patterns, int count) {
    const char* leaf = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\') leaf = p + 1;
    const char* ext = strrchr(leaf, '.');
    for (int i = 0; i < count; ++i) {
        const char* pat = patterns[i];
        if (!pat || !*pat) continue;
        if (strcmp(pat, "*") == 0 || strcmp(pat, "*.*") == 0) return true;
        if (ext && pat[0] == '*' && pat[1] == '.' && pat[2] != '\0' && fold_equal(pat + 1, ext)) return true;
    }
    return false;
}

// Returns nonzero for an unusable buffer. A usable one is emptied here, so a cancelled or failed
// pick leaves "" and not old contents.
int bad_buffer(char* buffer, size_t size) {
    g_last_error = 1;
    if (!buffer || size == 0) return 1;
    buffer[0] = '\0';
    return 0;
}

// Folds -1 into 0, because a caller testing the plain result for truth would take -1 as success.
int as_plain(int result) { return result == 1 ? 1 : 0; }

}  // namespace

extern "C" int launcher_native_file_picker_available(void) {
    return find_tool().tool != Tool::None && has_display() ? 1 : 0;
}

// Shows each pattern once, without its star: {"*.iso", "*.cue", "*"} gives ".iso, .cue (other
// filenames also shown)". With "*" alone the list stays empty and reads "Any file".
extern "C" void launcher_picker_extension_list(const char* const* patterns, int count, char* out, size_t size) {
    std::string list;
    bool open = false;
    // Holds the caller's own pointers, which need to last only for this call.
    std::vector<const char*> seen;
    for (int i = 0; patterns && i < count; ++i) {
        const char* pat = patterns[i];
        if (!pat || !*pat) continue;
        if (strcmp(pat, "*") == 0 || strcmp(pat, "*.*") == 0) {
            open = true;
            continue;
        }
        bool repeat = false;
        for (const char* s : seen) repeat = repeat || fold_equal(s, pat);
        if (repeat) continue;
        seen.push_back(pat);
        if (!list.empty()) list += ", ";
        list += (pat[0] == '*' && pat[1] == '.') ? pat + 1 : pat;
    }
    if (list.empty()) list = "Any file";
    else if (open) list += " (other filenames also shown)";
    safe_copy(out, size, list.c_str());
}

extern "C" unsigned long launcher_picker_last_error(void) { return g_last_error; }

extern "C" int launcher_try_pick_file(const char* title, const char* const* patterns, int count, const char* label,
                                      char* buffer, size_t size) {
    return launcher_try_pick_file_in(title, patterns, count, label, nullptr, buffer, size);
}

extern "C" int launcher_try_pick_file_in(const char* title, const char* const* patterns, int count,
                                         const char* label, const char* start, char* buffer, size_t size) {
    if (bad_buffer(buffer, size)) return -1;
    if (count < 0) count = 0;
    char list[512], description[768];
    launcher_picker_extension_list(patterns, count, list, sizeof list);
    if (label && *label) snprintf(description, sizeof description, "%s (%s)", label, list);
    else safe_copy(description, sizeof description, list);
    const char* shown = title ? title : "Select file";
    Found tool;
    int r = run_dialog(Kind::Open, shown, patterns, count, description, start, buffer, size, &tool);
    if (r != 1 || !patterns || count <= 0) return r;
    // The filter only narrows what the dialog shows, so the returned name is checked again here.
    // Without patterns any name was already accepted above.
    if (accepted(buffer, patterns, count)) return 1;
    char message[640];
    snprintf(message, sizeof message,
             "This file type is not supported here.\nChoose a file with one of these extensions: %s", list);
    show_warning(tool, (title && *title) ? title : "Select file", message);
    // A refused path is wiped and reported as 0, like a cancel, with the last error left at 0.
    buffer[0] = '\0';
    return 0;
}

extern "C" int launcher_pick_file(const char* title, const char* const* patterns, int count, const char* label,
                                  char* buffer, size_t size) {
    return as_plain(launcher_try_pick_file(title, patterns, count, label, buffer, size));
}

extern "C" int launcher_pick_rom(char* buffer, size_t size) {
    return as_plain(launcher_try_pick_file("Select game file", nullptr, 0, nullptr, buffer, size));
}

extern "C" int launcher_try_pick_folder_in(const char* title, const char* start, char* buffer, size_t size) {
    if (bad_buffer(buffer, size)) return -1;
    return run_dialog(Kind::Folder, title ? title : "Select folder", nullptr, 0, nullptr, start ? start : "", buffer,
                      size);
}

extern "C" int launcher_try_pick_folder(const char* title, char* buffer, size_t size) {
    return launcher_try_pick_folder_in(title, "", buffer, size);
}

extern "C" int launcher_pick_folder(const char* title, char* buffer, size_t size) {
    return as_plain(launcher_try_pick_folder(title, buffer, size));
}

extern "C" int launcher_try_pick_save_file(const char* title, const char* const* patterns, int count,
                                           const char* description, char* buffer, size_t size) {
    return launcher_try_pick_save_file_in(title, patterns, count, description, nullptr, buffer, size);
}

// Unlike the open picker, this does not check the chosen name against the patterns or add an
// extension; the caller gets the path as the tool printed it.
extern "C" int launcher_try_pick_save_file_in(const char* title, const char* const* patterns, int count,
                                              const char* description, const char* start, char* buffer,
                                              size_t size) {
    if (bad_buffer(buffer, size)) return -1;
    if (count < 0) count = 0;
    return run_dialog(Kind::Save, title ? title : "Save file", patterns, count, description, start, buffer, size);
}

extern "C" int launcher_pick_save_file(const char* title, const char* const* patterns, int count,
                                       const char* description, char* buffer, size_t size) {
    return as_plain(launcher_try_pick_save_file(title, patterns, count, description, buffer, size));
}

// The launcher entry's question and its run: the self-test is asked for by
// any value but "", "0" and "false".
int launcher_picker_selftest_requested(void) {
    const char* v = getenv("RUVEVA_ZE_PICKER_SELFTEST");
    return v && *v && strcmp(v, "0") != 0 && strcmp(v, "false") != 0;
}

void launcher_picker_selftest_run(void) { launcher_file_picker_selftest(); }

extern "C" int launcher_file_picker_selftest(void) {
    if (!launcher_picker_selftest_requested()) return 0;
    printf("[picker-selftest] native_available=%d\n", launcher_native_file_picker_available());
    char path[4096];
    // Opens a real dialog and blocks until it closes. The path can be printed whatever the result,
    // since the buffer is emptied before the tool runs.
    int r = launcher_try_pick_file("Select game file", nullptr, 0, nullptr, path, sizeof path);
    printf("[picker-selftest] result=%d path=[%s]\n", r, path);
    printf("[picker-selftest] builtin_fallback=%s\n", r == -1 ? "yes" : "no");
    fflush(stdout);
    return 1;
}
