// N64 paks: pak kinds per port, Transfer Pak files and their host checks,
// and the blocking port of the launch check.
#include "launcher/model/launcher_paks.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "launcher/model/launcher_model_pending.h"
#include "launcher/model/launcher_seats.h"
#include "platform/atomic_file.h"

namespace {

// Held by pointer, not copied, and shared by every model in the process, so the host must keep the
// array alive with an entry for each port the launcher shows. While it is set, the array alone
// decides pak kinds; when it is null, each model's tpak_override and ROM path decide.
int* n64_pak_choices = nullptr;
int n64_pak_options = 1;

// Longer paths are turned away by the setters before set_text could cut them.
const size_t kPathMax = 511;

// Tests against the ports shown now, so a port hidden by a lower player count is refused too.
// lm_tpak_refused and lm_inspect_tpak test against LAUNCHER_PAK_PORTS instead and also work on
// hidden ports.
bool port_ok(const LauncherModel* m, int port) { return m && port >= 0 && port < launcher_model_pak_ports(m); }

// Needs a non-null text and a size of at least 1, since size - 1 would wrap at 0.
void set_text(char* out, size_t size, const char* text) {
    size_t n = strnlen(text, size - 1);
    memcpy(out, text, n);
    out[n] = '\0';
}

// The port counts as a Transfer Pak.
bool is_tpak(const LauncherModel* m, int port) { return launcher_model_n64_pak_kind(m, port) == 1; }

// Caches both answers in the model; the launch check reads these flags and does not touch the disk
// itself.
void read_files(LauncherModel* m, int port) {
    m->tpak_rom_readable[port] = (uint8_t)launcher_model_tpak_file_readable(m->settings.tpak_rom_path[port]);
    m->tpak_save_readable[port] = (uint8_t)launcher_model_tpak_file_readable(m->settings.tpak_save_path[port]);
}

} // namespace

int recomp_launcher_set_n64_pak_options(int options, int* choices) {
    n64_pak_choices = choices;
    n64_pak_options = choices ? options : 1;
    return 1;
}

int launcher_model_n64_pak_options(void) { return n64_pak_options; }

// With n64_paks in the profile, pak_ports is at most an on/off switch and the seat count decides;
// otherwise pak_ports also caps the seats, so 4 seats with pak_ports 2 give 2. The result is
// clamped to 0..LAUNCHER_PAK_PORTS.
int launcher_model_pak_ports(const LauncherModel* m) {
    if (!m) return 0;
    int seats = launcher_model_visible_player_count(m);
    if (m->profile && m->profile->n64_paks) {
        if (n64_pak_choices ? !n64_pak_options : m->pak_ports <= 0) return 0;
    } else if (seats > m->pak_ports) {
        seats = m->pak_ports;
    }
    return seats < 0 ? 0 : seats > LAUNCHER_PAK_PORTS ? LAUNCHER_PAK_PORTS : seats;
}

// Without the host's array the kind is only 0 or 1: a positive override forces 1, a negative one
// forces 0, and 0 follows whether a ROM path is set.
int launcher_model_n64_pak_kind(const LauncherModel* m, int port) {
    if (!port_ok(m, port)) return 0;
    if (n64_pak_choices) return n64_pak_choices[port];
    int o = m->tpak_override[port];
    return o > 0 || (o == 0 && m->settings.tpak_rom_path[port][0]) ? 1 : 0;
}

int launcher_model_tpak_enabled(const LauncherModel* m, int port) { return launcher_model_n64_pak_kind(m, port) == 1; }

void launcher_model_set_n64_pak_kind(LauncherModel* m, int port, int kind) {
    if (!port_ok(m, port)) return;
    bool was = is_tpak(m, port);
    if (n64_pak_choices) {
        if (n64_pak_choices[port] != kind) n64_pak_choices[port] = kind;
    } else {
        // A request that matches the current kind leaves an override of 0 alone, so the ROM path
        // goes on deciding.
        int8_t& o = m->tpak_override[port];
        int current = launcher_model_n64_pak_kind(m, port);
        if (o > 0) {
            if (kind != 1) {
                // The override has no room for other kinds, so a request for kind 2 keeps the port
                // at 1.
                o = kind != 0 ? 1 : -1;
                return;
            }
        } else if (o < 0) {
            if (kind != 0) o = 1;
        } else if (kind != current) {
            o = kind == 0 ? -1 : 1;
        }
    }
    // The refresh skips ports that are not Transfer Paks, so the cached flags may be stale when a
    // port becomes one.
    if (!was && is_tpak(m, port) && m->tpak_file_check) read_files(m, port);
}

void launcher_model_toggle_tpak(LauncherModel* m, int port) {
    if (!port_ok(m, port)) return;
    // With the host's array the toggle acts on the array, which is what the
    // kind rules read then.
    if (n64_pak_choices) n64_pak_choices[port] = n64_pak_choices[port] == 1 ? 0 : 1;
    else m->tpak_override[port] = is_tpak(m, port) ? -1 : 1;
}

// Returns 1 only when the host's check answers and refuses a file; no check, no ROM or no answer
// counts as not refused. The port's message is cleared first, so it describes the latest attempt.
int lm_tpak_refused(LauncherModel* m, int port, const char* rom, const char* save) {
    if (!m || port < 0 || port >= LAUNCHER_PAK_PORTS) return 0;
    m->tpak_message[port][0] = '\0';
    if (!m->tpak_check || !rom || !rom[0]) return 0;
    bool with_save = save && save[0];
    RecompLauncherCTpakInfo info;
    // Zeroed so that fields the host leaves alone read as no refusal and an empty message.
    memset(&info, 0, sizeof info);
    if (!m->tpak_check(m->tpak_user, port, rom, with_save ? save : nullptr, &info)) return 0;
    // A refused save counts only when a save was passed in.
    if (!info.rom_refused && !(with_save && info.save_refused)) return 0;
    info.message[sizeof info.message - 1] = '\0';
    set_text(m->tpak_message[port], sizeof m->tpak_message[port],
             info.message[0] ? info.message : "This file cannot be used here.");
    return 1;
}

// Rebuilds what is known about a port from its stored paths. The old info is dropped first, so an
// early return leaves the port marked as having none.
void lm_inspect_tpak(LauncherModel* m, int port) {
    if (!m || port < 0 || port >= LAUNCHER_PAK_PORTS) return;
    memset(&m->tpak_info[port], 0, sizeof m->tpak_info[port]);
    m->tpak_info_valid[port] = 0;
    // Comes before the early returns, so the flags are renewed even without a host check or a ROM.
    if (m->tpak_file_check) read_files(m, port);
    const char* rom = m->settings.tpak_rom_path[port];
    if (!m->tpak_check || !rom[0]) return;
    const char* save = m->settings.tpak_save_path[port];
    RecompLauncherCTpakInfo info;
    memset(&info, 0, sizeof info);
    if (!m->tpak_check(m->tpak_user, port, rom, save[0] ? save : nullptr, &info)) return;
    // The host fills these texts, so each is terminated before the record is kept.
    info.title[sizeof info.title - 1] = '\0';
    info.id[sizeof info.id - 1] = '\0';
    info.text[sizeof info.text - 1] = '\0';
    info.message[sizeof info.message - 1] = '\0';
    m->tpak_info[port] = info;
    m->tpak_info_valid[port] = 1;
}

void launcher_model_set_tpak_rom(LauncherModel* m, int port, const char* path) {
    if (!port_ok(m, port)) return;
    if (!path) path = "";
    // A cut path names another file: refused like a file the host refuses.
    if (strlen(path) > kPathMax) return;
    // The ROM is checked without the stored save, which may be dropped below. On refusal the old
    // paths stay and the message tells why.
    if (path[0] && lm_tpak_refused(m, port, path, nullptr)) return;
    char* rom = m->settings.tpak_rom_path[port];
    // The save goes with the old ROM, so clearing or changing the ROM drops it; choosing the same
    // path again, or a first ROM, keeps it. This must run before set_text overwrites the path
    // being compared.
    if (m->tpak_file_check && (!path[0] || (rom[0] && strcmp(rom, path) != 0)))
        m->settings.tpak_save_path[port][0] = '\0';
    set_text(rom, sizeof m->settings.tpak_rom_path[port], path);
    // Choosing a ROM overrides an earlier switch-off; an empty path leaves the override as it was.
    if (path[0]) m->tpak_override[port] = 1;
    lm_inspect_tpak(m, port);
}

void launcher_model_set_tpak_save(LauncherModel* m, int port, const char* path) {
    if (!port_ok(m, port)) return;
    if (!path) path = "";
    if (strlen(path) > kPathMax) return;
    // The host judges the pair, so a refused ROM also stops the save. With no ROM stored, the save
    // is accepted unchecked.
    if (path[0] && lm_tpak_refused(m, port, m->settings.tpak_rom_path[port], path)) return;
    // An empty path skips the check above, which would otherwise have cleared the message.
    m->tpak_message[port][0] = '\0';
    set_text(m->settings.tpak_save_path[port], sizeof m->settings.tpak_save_path[port], path);
    lm_inspect_tpak(m, port);
}

void launcher_model_set_tpak_shared_rom(LauncherModel* m, int port, const char* slot_name, const char* path) {
    if (!port_ok(m, port)) return;
    launcher_model_set_tpak_rom(m, port, path);
    // The setter returns nothing, so success is read from the path it stored.
    const bool taken = path && path[0] && strcmp(m->settings.tpak_rom_path[port], path) == 0;
    m->tpak_shared[port] = taken ? 1 : 0;
    set_text(m->tpak_slot_name[port], sizeof m->tpak_slot_name[port], taken && slot_name ? slot_name : "");
}

void launcher_model_clear_tpak(LauncherModel* m, int port) {
    if (!port_ok(m, port)) return;
    m->tpak_message[port][0] = '\0';
    m->settings.tpak_rom_path[port][0] = '\0';
    m->settings.tpak_save_path[port][0] = '\0';
    // With the ROM path empty too, an override of 0 gives kind 0 until a ROM is chosen.
    m->tpak_override[port] = 0;
    lm_inspect_tpak(m, port);
}

void launcher_model_refresh_tpak_files(LauncherModel* m) {
    if (!m || !m->tpak_file_check || m->opened_over_game) return;
    for (int port = 0; port < launcher_model_pak_ports(m); ++port) {
        // Same rule as launcher_model_n64_pak_kind; the two must change together.
        bool tpak = n64_pak_choices ? n64_pak_choices[port] == 1
                                    : m->tpak_override[port] > 0 ||
                                          (m->tpak_override[port] == 0 && m->settings.tpak_rom_path[port][0]);
        if (tpak) read_files(m, port);
    }
}

int launcher_model_tpak_file_readable(const char* path) {
    if (!path || !path[0] || !platform_valid_utf8(path)) return 0;
    // Non-blocking, so a FIFO never holds the launcher up.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return 0;
    struct stat st;
    char byte;
    // A directory can also be opened for reading, hence the type test on the open descriptor. An
    // empty file yields 0 bytes and fails.
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && read(fd, &byte, 1) == 1;
    close(fd);
    return ok ? 1 : 0;
}

// Returns the lowest port that stops the launch, or -1 when none does.
int launcher_model_tpak_blocking_port(const LauncherModel* m) {
    if (!m || !m->tpak_file_check || m->opened_over_game) return -1;
    int ports = launcher_model_pak_ports(m);
    for (int port = 0; port < ports; ++port) {
        if (!is_tpak(m, port)) continue;
        if (m->cart_share && !m->settings.tpak_rom_path[port][0]) continue;
        // An empty path counts as unreadable, so a Transfer Pak with a ROM but no save blocks as
        // well.
        if (!m->tpak_rom_readable[port] || !m->tpak_save_readable[port]) return port;
        if (m->tpak_info_valid[port] && (m->tpak_info[port].rom_refused || m->tpak_info[port].save_refused))
            return port;
    }
    return -1;
}
