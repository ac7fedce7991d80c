// The disc set, the host's disc check and the disc texts.
#include "launcher/model/launcher_discs.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "launcher/model/launcher_bios.h"
#include "launcher/model/launcher_names.h"
#include "launcher/model/launcher_rom_select.h"
#include "launcher/model/launcher_setup_hooks.h"

namespace {

// Serial given to an image that no check could look at.
const char* const kUncheckedSerial = "UNCHECKED";

// Guards every index into disc_table, disc_paths and disc_labels; a model without a table has no
// valid index.
bool disc_in_range(const LauncherModel* m, int i) {
    return m && m->disc_table && i >= 0 && i < m->disc_count;
}

// The source may lack a terminator, since no more than in_size bytes are looked at. A full 16-byte
// field copied into 12 bytes yields 11 characters and the terminator. out_size must be at least 1.
void copy_bounded(char* out, size_t out_size, const char* in, size_t in_size) {
    size_t n = strnlen(in, in_size);
    if (n >= out_size) n = out_size - 1;
    memcpy(out, in, n);
    out[n] = '\0';
}

// Accepts both separators, whichever comes last; a path ending in one gives an empty name.
const char* leaf(const char* path) {
    const char* a = strrchr(path, '/');
    const char* b = strrchr(path, '\\');
    const char* s = a > b ? a : b;
    return s ? s + 1 : path;
}

// Path without the extension of its last part, '\' as '/', lower case.
bool path_key(const char* path, std::string* key) {
    size_t n = strlen(path);
    // An empty path has no key, so a disc without a file never matches an image.
    if (n == 0 || n > 511) return false;
    std::string p(path);
    size_t last = p.find_last_of("/\\");
    size_t start = last == std::string::npos ? 0 : last + 1;
    size_t dot = p.rfind('.');
    // Only a dot after the first character of the last part starts an extension:
    // "D:\Games\Disc1.CUE" becomes "d:/games/disc1", while "/a.b/disc" and "/x/.cue" keep their
    // dots. A .cue and a .bin of the same name thus share a key.
    if (dot != std::string::npos && dot > start) p.resize(dot);
    for (char& c : p) c = c == '\\' ? '/' : (char)tolower((unsigned char)c);
    *key = p;
    return true;
}

// Like path_key, but for the file name alone, so the same image is recognised in another folder.
// Names are cut at 127 bytes on both sides of a comparison.
bool path_stem(const char* path, std::string* stem) {
    std::string part = leaf(path);
    if (part.empty()) return false;
    size_t dot = part.rfind('.');
    if (dot != std::string::npos && dot > 0) part.resize(dot);
    if (part.size() > 127) part.resize(127);
    for (char& c : part) c = (char)tolower((unsigned char)c);
    *stem = part;
    return true;
}

std::string refusal_note(const LauncherModel* m) {
    const RecompLauncherCDiscCheck& d = m->disc_check;
    // Speaks only for verdict 2 and only when at least one of the two serials is known; otherwise
    // the empty result means there is no refusal to show.
    if (d.serial_verdict != 2 || (!d.serial[0] && !d.expected_serial[0])) return "";
    char text[256];
    if (d.serial[0] && d.expected_serial[0])
        snprintf(text, sizeof text, "This disc is %s. This build needs %s.", d.serial, d.expected_serial);
    else if (d.serial[0])
        snprintf(text, sizeof text, "This disc is %s. This build is made for another disc.", d.serial);
    else
        snprintf(text, sizeof text, "No serial was found on this disc. This build needs %s.", d.expected_serial);
    return text;
}

} // namespace

int launcher_model_disc_count(const LauncherModel* m) {
    return m ? m->disc_count : 0;
}

int launcher_model_disc_selected(const LauncherModel* m) {
    if (!m || m->disc_count <= 0) return -1;
    // Clamps the answer without storing it: a selection of 5 with two discs reads as 1. Without
    // discs the answer is -1.
    return m->disc_selected < 0 ? 0 : m->disc_selected >= m->disc_count ? m->disc_count - 1 : m->disc_selected;
}

int launcher_model_disc_number(const LauncherModel* m, int i) {
    if (!disc_in_range(m, i)) return 0;
    // A number from the table wins if positive; otherwise the position counts from 1, so index 1
    // is disc 2. Zero stands for an index out of range.
    return m->disc_table[i].number > 0 ? m->disc_table[i].number : i + 1;
}

const char* launcher_model_disc_label(LauncherModel* m, int i) {
    if (!disc_in_range(m, i)) return "";
    const char* label = m->disc_table[i].label;
    if (label && *label) return label;
    // The made-up label is kept in the model, one buffer per disc, so the returned pointer stays
    // usable after the call and labels of different discs do not overwrite each other.
    snprintf(m->disc_labels[i], sizeof m->disc_labels[i], "Disc %d", launcher_model_disc_number(m, i));
    return m->disc_labels[i];
}

const char* launcher_model_disc_path(const LauncherModel* m, int i) {
    if (!disc_in_range(m, i)) return "";
    // A path chosen by the user comes before the table's. Neither case returns null.
    if (m->disc_paths[i][0]) return m->disc_paths[i];
    return m->disc_table[i].path ? m->disc_table[i].path : "";
}

const char* launcher_model_disc_suggested_name(const LauncherModel* m, int i) {
    if (!disc_in_range(m, i) || !m->disc_table[i].path) return "";
    // Taken from the table's path even when the user has chosen another file.
    return leaf(m->disc_table[i].path);
}

int launcher_model_disc_ready(const LauncherModel* m, int i) {
    // Asks the file system on each call, so a file that appears or vanishes is noticed without a
    // refresh.
    return disc_in_range(m, i) && lm_regular_file_opens(launcher_model_disc_path(m, i));
}

int launcher_model_discs_ready_count(const LauncherModel* m) {
    int n = 0;
    for (int i = 0; m && i < m->disc_count; ++i) n += launcher_model_disc_ready(m, i);
    return n;
}

void launcher_model_select_disc(LauncherModel* m, int i) {
    // Choosing the selected disc again returns here and does not load its image a second time.
    if (!disc_in_range(m, i) || i == m->disc_selected) return;
    m->disc_selected = i;
    if (m->start_from_offered && m->start_selected >= 0 && m->start_selected < m->start_count) {
        const LauncherStartEntry& e = m->start_entries[m->start_selected];
        // A start entry of kind 1 tied to another disc cannot stay chosen. Its disc field is
        // compared with the disc's number, not the index: moving to disc 2 clears an entry made
        // for disc 1.
        if (e.kind == 1 && e.disc >= 1 && e.disc != launcher_model_disc_number(m, i)) m->start_selected = -1;
    }
    // The path may point into the model that is about to be changed, so a copy is handed over.
    std::string path = launcher_model_disc_path(m, i);
    launcher_model_set_rom(m, path.c_str());
}

void launcher_model_set_disc_path(LauncherModel* m, int i, const char* path) {
    if (!disc_in_range(m, i)) return;
    // Null acts as empty, which removes the user's path and brings the table's path back into use.
    if (!path) path = "";
    char combined[1024] = {0};
    size_t n = strlen(path);
    // An .sbi file, in any letter case, is not a disc itself: it is combined with the disc's
    // present image, and the resulting path is stored instead.
    if (n >= 4 && path[n - 4] == '.' && strcasecmp(path + n - 3, "sbi") == 0) {
        m->job_error[0] = '\0';
        const char* disc = launcher_model_disc_path(m, i);
        if (!disc[0] || !m->sbi_combine) {
            safe_copy(m->job_error, sizeof m->job_error,
                      "Select a supported disc first, then select its matching SBI file.");
            return;
        }
        // On failure the old path stays, with the callback's reason in job_error.
        if (!m->sbi_combine(disc, path, combined, sizeof combined, m->job_error, sizeof m->job_error)) return;
        combined[sizeof combined - 1] = '\0';
        path = combined;
    }
    safe_copy(m->disc_paths[i], sizeof m->disc_paths[i], path);
    // Only the selected disc is loaded; for the others the path is just remembered.
    if (i == m->disc_selected) {
        std::string chosen = launcher_model_disc_path(m, i);
        launcher_model_set_rom(m, chosen.c_str());
    }
}

// Derives missing paths from the first disc that is ready, by changing its number. From "/g/Disc
// 1/Game (Disc 1).cue" disc 2 gets "/g/Disc 2/Game (Disc 2).cue", provided that file opens.
// Returns how many discs were filled.
int launcher_model_autofill_sibling_discs(LauncherModel* m) {
    if (!m || m->disc_count < 2) return 0;
    int source = -1;
    for (int i = 0; i < m->disc_count && source < 0; ++i)
        if (launcher_model_disc_ready(m, i)) source = i;
    if (source < 0) return 0;
    // Copied, because launcher_model_set_disc_path changes the model while the loop still reads
    // this path.
    const std::string from = launcher_model_disc_path(m, source);
    const int n = launcher_model_disc_number(m, source);
    static const char* const kWords[] = {"disc", "cd"};
    int filled = 0;
    for (int i = 0; i < m->disc_count; ++i) {
        if (i == source || launcher_model_disc_ready(m, i)) continue;
        const int mm = launcher_model_disc_number(m, i);
        // With equal numbers the candidate would be the source file itself.
        if (mm == n) continue;
        bool done = false;
        for (const char* word : kWords) {
            if (done || launcher_model_disc_ready(m, i)) break;
            for (const char* sep : {" ", ""}) {
                const std::string number = std::to_string(n);
                const size_t wl = strlen(word), sl = strlen(sep);
                std::string candidate;
                int replaced = 0;
                for (size_t at = 0; at < from.size();) {
                    // The length test comes first so the comparisons stay within the path. The
                    // word matches in any letter case, the separator and number exactly.
                    bool hit = at + wl + sl + number.size() <= from.size() &&
                               strncasecmp(from.c_str() + at, word, wl) == 0 &&
                               from.compare(at + wl, sl, sep) == 0 &&
                               from.compare(at + wl + sl, number.size(), number) == 0;
                    size_t after = at + wl + sl + number.size();
                    // A digit behind the match means a longer number, so "Disc 1" is not found
                    // inside "Disc 12".
                    if (hit && (after >= from.size() || !isdigit((unsigned char)from[after]))) {
                        // The word is taken from the path rather than from kWords, which keeps its
                        // spelling and letter case.
                        candidate += from.substr(at, wl + sl) + std::to_string(mm);
                        at = after;
                        ++replaced;
                    } else {
                        candidate += from[at++];
                    }
                }
                // Without a replacement the candidate is still the source path and would put the
                // same file on two discs.
                if (!replaced || candidate.size() > 511) continue;
                if (lm_regular_file_opens(candidate.c_str())) {
                    launcher_model_set_disc_path(m, i, candidate.c_str());
                    ++filled;
                    done = true;
                    break;
                }
            }
        }
    }
    return filled;
}

extern "C" void run_verify(LauncherModel* m) {
    if (!m) return;
    // Cleared first, so every early return below leaves an unverified disc and not the result of
    // the previous image.
    memset(&m->disc_check, 0, sizeof m->disc_check);
    RecompLauncherCDiscCheck& d = m->disc_check;
    if (m->verify_disc && m->image_loaded) {
        RecompLauncherCDiscCheck r;
        // The host fills a separate record, and its strings are copied with bounds because they
        // may lack a terminator.
        memset(&r, 0, sizeof r);
        if (m->verify_disc(m->image_path, &r)) {
            // A host that took over ends the launcher through exit_request 2; its result is still
            // copied below.
            if (r.host_took_over) {
                m->disc_check_ended = 1;
                m->exit_request = 2;
            }
            copy_bounded(d.serial, sizeof d.serial, r.serial, sizeof r.serial);
            copy_bounded(d.region, sizeof d.region, r.region, sizeof r.region);
            d.status = r.status;
            d.sbi_state = r.sbi_state;
            d.identified = r.identified != 0;
            d.serial_verdict = r.serial_verdict;
            copy_bounded(d.expected_serial, sizeof d.expected_serial, r.expected_serial, sizeof r.expected_serial);
            d.track_count = r.track_count;
            d.tracks_ok = r.tracks_ok;
            copy_bounded(d.sha256, sizeof d.sha256, r.sha256, sizeof r.sha256);
            copy_bounded(d.message, sizeof d.message, r.message, sizeof r.message);
            return;
        }
        // A check that did not answer leaves the disc unverified.
        if (!(m->profile && m->profile->disc_reader)) return;
    }
    // Reached when the host's check is absent or gave no answer, and also with no image loaded.
    // The reader writes straight into the model's record.
    if (m->profile && m->profile->disc_reader && m->profile->disc_reader(m, &m->disc_check)) return;
    if (!m->image_loaded) return;
    if (m->verify_disc) return;
    // No check at all: the image counts as verified.
    safe_copy(d.serial, sizeof d.serial, kUncheckedSerial);
    safe_copy(d.region, sizeof d.region, m->region && m->region[0] ? m->region : "NTSC-U");
    d.identified = 1;
    d.status = 1;
}

// Finds which disc the loaded image belongs to in three stages: the same path apart from
// extension, then a file name that fits exactly one disc, and last the selected disc takes the
// image as its own path.
extern "C" void lm_match_image_to_disc(LauncherModel* m) {
    if (!m || m->disc_count < 1) return;
    // Corrected in the model itself, since the selection is used as an index further down.
    if (m->disc_selected < 0 || m->disc_selected >= m->disc_count) m->disc_selected = 0;
    std::string key, stem;
    bool matched = false;
    if (path_key(m->image_path, &key)) {
        for (int i = 0; i < m->disc_count && !matched; ++i) {
            std::string k;
            if (path_key(launcher_model_disc_path(m, i), &k) && k == key) {
                m->disc_selected = i;
                matched = true;
            }
        }
    }
    if (!matched && path_stem(m->image_path, &stem)) {
        int found = -1, count = 0;
        for (int i = 0; i < m->disc_count; ++i) {
            std::string s;
            if (path_stem(launcher_model_disc_path(m, i), &s) && s == stem) {
                found = i;
                ++count;
            }
        }
        // A name shared by several discs, such as game.cue in two folders, decides nothing and
        // leaves the selection alone.
        if (count == 1) {
            m->disc_selected = found;
            matched = true;
        }
    }
    if (!matched && m->image_loaded)
        safe_copy(m->disc_paths[m->disc_selected], sizeof m->disc_paths[m->disc_selected], m->image_path);
    // Stores the disc's number and not its index.
    m->settings.last_disc = launcher_model_disc_number(m, m->disc_selected);
}

int launcher_model_disc_serial_ok(const LauncherModel* m) {
    // A serial without a verdict also passes; only verdict 2 rejects it.
    return m && m->disc_check.serial[0] && m->disc_check.serial_verdict != 2;
}

int launcher_model_disc_serial_refused(const LauncherModel* m) {
    return m && m->image_loaded && m->disc_check.status == 3 && m->disc_check.serial_verdict == 2;
}

int launcher_model_disc_refused_by_setup(const LauncherModel* m) {
    return m && m->image_loaded && m->disc_refused && m->disc_check.status == 3;
}

// A refusal comes first and is marked as an error. The check's own message appears only when
// netplay is offered and the tracks are not confirmed, and it is not an error. Unless buffer is
// null or size is 0, the buffer ends up terminated.
const char* launcher_model_disc_note(const LauncherModel* m, char* buffer, size_t size, int* is_error) {
    if (is_error) *is_error = 0;
    if (!buffer || !size) return "";
    buffer[0] = '\0';
    if (!m || !m->image_loaded) return buffer;
    std::string note = refusal_note(m);
    if (!note.empty()) {
        if (is_error) *is_error = 1;
        safe_copy(buffer, size, note.c_str());
    } else if (m->netplay_offered && m->disc_check.message[0] && !m->disc_check.tracks_ok) {
        safe_copy(buffer, size, m->disc_check.message);
    }
    return buffer;
}

// Answers 1 on two calls for each new note and 0 after that. The first call stores the note and
// leaves one reveal, the second uses it up.
int launcher_model_disc_note_reveal(LauncherModel* m) {
    if (!m) return 0;
    std::string note = m->image_loaded ? refusal_note(m) : "";
    if (note.empty()) {
        // Forgetting the note lets the same text be revealed again if the refusal returns.
        m->disc_note[0] = '\0';
        m->disc_note_reveals = 0;
        return 0;
    }
    if (note != m->disc_note) {
        safe_copy(m->disc_note, sizeof m->disc_note, note.c_str());
        m->disc_note_reveals = 1;
        return 1;
    }
    if (m->disc_note_reveals > 0) {
        --m->disc_note_reveals;
        return 1;
    }
    return 0;
}

// Returns how far to scroll so that the span a to b, with margin e, fits between c and d; positive
// moves down. For a = 90, b = 120, c = 0, d = 100, e = 5 the answer is 25.
float launcher_model_scroll_into_view(float a, float b, float c, float d, float e) {
    if (b + e > d) {
        float up = (a - e) - c;
        if (up <= 0) return 0;
        float down = (b + e) - d;
        // The smaller step keeps the start of a span too tall for the view visible: with a = 10
        // and b = 200 in the same view, up is 5 and down is 105, so it scrolls by 5.
        return down < up ? down : up;
    }
    // The start lies above the view, so the result is negative: a = 20, c = 50 and e = 5 give -35.
    if (c > a - e) return (a - e) - c;
    return 0;
}
