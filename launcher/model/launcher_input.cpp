// The gamepad list: SDL game controllers in eight open slots, each with a
// device identity that survives reconnection and reordering.
#include "launcher/model/launcher_input.h"

#include "launcher/model/launcher_names.h"
#include "launcher/model/recompui_hash.h"

#include <SDL.h>
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// Keeps SDL game controllers open in a fixed table of slots and reports them as a list of records.
// launcher_input_poll drives it: it opens new controllers, copies out identity and gyro data, and
// closes those no longer listed. Identity is a hash of the GUID with a stable path or a serial,
// worked out once at opening and kept in the slot. The button and rest queries look up the same
// slots by instance id, so they only know controllers that a poll has opened.
constexpr size_t kMaxGuid = 40;
// Longer paths or serials give no identity rather than a hash of a cut text.
constexpr size_t kMaxKey = 32768;
// Largest axis value, in either direction, that still counts as rest.
constexpr int kAtRest = 7999;

// An all-zero slot is a free one, which is how the table starts and what close_slot restores.
struct OpenSlot {
    int32_t instance_id;
    SDL_GameController* controller;  // null: the slot is free
    int gyro_enabled;
    // 64 hex digits and a terminator, or empty when no identity could be formed.
    char identity[65];
};

OpenSlot s_open[LAUNCHER_INPUT_SLOTS];
std::string s_by_id_dir = "/dev/input/by-id";

bool starts_with(const char* s, const char* prefix) { return strncmp(s, prefix, strlen(prefix)) == 0; }

// Only slots that hold a controller are found; a failed open leaves a free
// slot whose instance id means nothing.
OpenSlot* slot_of(int32_t instance_id) {
    for (OpenSlot& s : s_open)
        if (s.controller && s.instance_id == instance_id) return &s;
    return nullptr;
}

OpenSlot* free_slot() {
    for (OpenSlot& s : s_open)
        if (!s.controller) return &s;
    return nullptr;
}

void close_slot(OpenSlot& s) {
    if (s.controller) {
        // The sensor is switched off while the handle is still open.
        if (s.gyro_enabled) SDL_GameControllerSetSensorEnabled(s.controller, SDL_SENSOR_GYRO, SDL_FALSE);
        SDL_GameControllerClose(s.controller);
    }
    memset(&s, 0, sizeof s);
}

bool has_gyro(SDL_GameController* c) { return SDL_GameControllerHasSensor(c, SDL_SENSOR_GYRO) == SDL_TRUE; }

// True only if the controller has a gyro and SDL agreed to switch it on.
bool enable_gyro(SDL_GameController* c) {
    return has_gyro(c) && SDL_GameControllerSetSensorEnabled(c, SDL_SENSOR_GYRO, SDL_TRUE) == 0;
}

void open_into(OpenSlot& slot, int device, const LauncherPhysicalSource& rec, bool want_gyro) {
    slot.instance_id = rec.instance_id;
    slot.controller = SDL_GameControllerOpen(device);
    // The slot still counts as free, so the next poll tries this controller again.
    if (!slot.controller) return;
    const char* sdl_path = SDL_GameControllerPath(slot.controller);
    char stable[1024];
    // Falls back to SDL's own path, possibly null, when no stable one can be given.
    const char* path = launcher_input_stable_path(sdl_path, s_by_id_dir.c_str(), stable, sizeof stable) ? stable
                                                                                                          : sdl_path;
    launcher_input_identity(slot.identity, rec.guid, path, SDL_GameControllerGetSerial(slot.controller));
    // SDL allocates this text for the caller, hence the SDL_free below.
    char* mapping = SDL_GameControllerMapping(slot.controller);
    fprintf(stderr, "[launcher] gamepad opened: id=%u name=\"%s\" guid=%s mapping=\"%s\"\n",
            static_cast<unsigned>(rec.instance_id), rec.name[0] ? rec.name : "Gamepad",
            rec.guid[0] ? rec.guid : "unknown", mapping ? mapping : "");
    SDL_free(mapping);
    if (want_gyro && enable_gyro(slot.controller)) slot.gyro_enabled = 1;
}

void read_gyro(OpenSlot& slot, LauncherPhysicalSource& rec, bool want_gyro) {
    if (!slot.controller) return;
    if (!want_gyro) {
        if (slot.gyro_enabled) {
            SDL_GameControllerSetSensorEnabled(slot.controller, SDL_SENSOR_GYRO, SDL_FALSE);
            slot.gyro_enabled = 0;
        }
        return;
    }
    if (!slot.gyro_enabled) {
        if (enable_gyro(slot.controller)) slot.gyro_enabled = 1;
        // No reading is taken in the poll that enables the sensor here. A gyro already enabled by
        // open_into is read in the same poll.
        return;
    }
    float v[3];
    if (SDL_GameControllerGetSensorData(slot.controller, SDL_SENSOR_GYRO, v, 3) == 0) {
        rec.gyro_valid = 1;
        // Only the third axis is reported. If the read fails, gyro_valid keeps the 0 set by the
        // poll.
        rec.gyro_value = v[2];
    }
}

}  // namespace

// Affects controllers opened afterwards; identities already held in slots do not change.
extern "C" void launcher_input_set_by_id_dir(const char* dir) { s_by_id_dir = dir ? dir : "/dev/input/by-id"; }

// Swaps a device path for the by-id link that resolves to the same file, so /dev/input/event5 may
// become /dev/input/by-id/ plus a link name. Without such a link, the given path is copied and the
// result is still 1. It returns 0 only for a missing argument, an empty path or a buffer that is
// too small.
extern "C" int launcher_input_stable_path(const char* path, const char* by_id_dir, char* out, size_t size) {
    if (!path || !*path || !out || size == 0) return 0;
    std::string result = path;
    if (!starts_with(path, "/dev/input/by-id/") && !starts_with(path, "/sys/devices/") && by_id_dir) {
        char* target = realpath(path, nullptr);
        DIR* dir = target ? opendir(by_id_dir) : nullptr;
        if (dir) {
            std::vector<std::string> names;
            while (dirent* e = readdir(dir))
                if (e->d_name[0] != '.') names.emplace_back(e->d_name);
            closedir(dir);
            // Several links can lead to one device, and readdir promises no order; sorting makes
            // the same link win each time.
            std::sort(names.begin(), names.end());
            for (const std::string& name : names) {
                std::string link = std::string(by_id_dir) + "/" + name;
                struct stat st;
                if (lstat(link.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) continue;
                char* resolved = realpath(link.c_str(), nullptr);  // null for a dangling link
                bool same = resolved && strcmp(resolved, target) == 0;
                free(resolved);
                if (same) {
                    // The standard prefix is used even when another directory was searched,
                    // because launcher_input_identity recognizes stable paths by it.
                    result = "/dev/input/by-id/" + name;
                    break;
                }
            }
        }
        free(target);
    }
    if (result.size() >= size) return 0;
    memcpy(out, result.c_str(), result.size() + 1);
    return 1;
}

extern "C" void launcher_input_identity(char out[65], const char* guid, const char* path, const char* serial) {
    if (!out) return;
    out[0] = '\0';
    char kind;
    const char* key;
    // Only these path forms count as stable. Any other, such as /dev/input/event5, is ignored in
    // favour of the serial, as event numbers can change on reconnection.
    if (path && (starts_with(path, "\\\\?\\") || starts_with(path, "\\\\.\\") ||
                 starts_with(path, "/dev/input/by-id/") || starts_with(path, "/sys/devices/"))) {
        kind = 'p';
        key = path;
    } else {
        kind = 's';
        key = serial;
    }
    if (!key || !*key || !guid) return;
    // Looking one character past the limit is enough to tell that a text is too long.
    const size_t guid_len = strnlen(guid, kMaxGuid + 1), key_len = strnlen(key, kMaxKey + 1);
    if (guid_len > kMaxGuid || key_len > kMaxKey) return;
    std::string bytes;
    try {
        // Reserves the whole length at once, so the appends below need no further memory; failure
        // here leaves the identity empty.
        bytes.reserve(guid_len + 2 + key_len);
    } catch (const std::bad_alloc&) {
        return;
    }
    bytes.append(guid, guid_len);
    // The zero byte marks where the GUID ends, and the kind letter keeps a path and a serial with
    // equal text apart. A 32-character GUID and a 10-character key make 44 bytes. Changing this
    // layout changes every identity.
    bytes += '\0';
    bytes += kind;
    bytes.append(key, key_len);
    uint8_t digest[32];
    recompui_sha256_compute(bytes.data(), bytes.size(), digest);
    for (int i = 0; i < 32; ++i) snprintf(out + 2 * i, 3, "%02x", digest[i]);
}

// Fills up to capacity records, at most one per slot, and returns how many are valid. A controller
// that could not be opened is still listed, with an empty identity.
extern "C" int launcher_input_poll(LauncherPhysicalSource* out, int capacity, int want_gyro) {
    if (!out || capacity < 1) return 0;
    const int limit = std::min(capacity, static_cast<int>(LAUNCHER_INPUT_SLOTS));
    memset(out, 0, sizeof *out * static_cast<size_t>(limit));
    int filled = 0;
    const int devices = SDL_NumJoysticks();
    for (int i = 0; i < devices && filled < limit; ++i) {
        // Skipped joysticks use up no record, so the device index i and the record index can
        // differ.
        if (!SDL_IsGameController(i)) continue;
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        if (id < 0) continue;
        LauncherPhysicalSource& rec = out[filled];
        rec.instance_id = id;
        const char* name = SDL_GameControllerNameForIndex(i);
        safe_copy(rec.name, sizeof rec.name, name ? name : "Gamepad");
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(i), rec.guid, sizeof rec.guid);
        OpenSlot* slot = slot_of(id);
        // Slots of removed controllers are freed only after this loop, so a new one can find the
        // table full and has to wait for a later poll.
        if (!slot && (slot = free_slot()) != nullptr) open_into(*slot, i, rec, want_gyro != 0);
        if (slot) {
            read_gyro(*slot, rec, want_gyro != 0);
            memcpy(rec.identity, slot->identity, sizeof rec.identity);
        }
        ++filled;
    }
    // Closes whatever is missing from this list, including connected controllers left out because
    // capacity was small.
    for (OpenSlot& s : s_open) {
        if (!s.controller) continue;
        bool listed = false;
        for (int k = 0; k < filled && !listed; ++k) listed = out[k].instance_id == s.instance_id;
        if (!listed) close_slot(s);
    }
    return filled;
}

// An id without an open slot counts as at rest. An axis at 7999 still rests, while 8000 does not.
extern "C" int launcher_input_gamepad_at_rest(int instance_id) {
    OpenSlot* s = slot_of(instance_id);
    if (!s) return 1;
    for (int b = 0; b < LAUNCHER_INPUT_BUTTONS; ++b)
        if (SDL_GameControllerGetButton(s->controller, static_cast<SDL_GameControllerButton>(b))) return 0;
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
        int v = SDL_GameControllerGetAxis(s->controller, static_cast<SDL_GameControllerAxis>(a));
        if (v < -kAtRest || v > kAtRest) return 0;
    }
    return 1;
}

// Bit b stands for SDL button b: buttons 0 and 3 held give 9. An unknown id gives 0, the same as
// no button held.
extern "C" uint32_t launcher_input_gamepad_button_mask(int instance_id) {
    OpenSlot* s = slot_of(instance_id);
    if (!s) return 0;
    uint32_t mask = 0;
    for (int b = 0; b < LAUNCHER_INPUT_BUTTONS; ++b)
        if (SDL_GameControllerGetButton(s->controller, static_cast<SDL_GameControllerButton>(b))) mask |= 1u << b;
    return mask;
}

// Must run while SDL is still up, since it calls SDL for each open controller. The slots end up
// free, so a later poll can open controllers again.
extern "C" void launcher_input_shutdown(void) {
    for (OpenSlot& s : s_open) close_slot(s);
}
