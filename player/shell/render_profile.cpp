// Render profile: counters of the presentation path, GPU timestamps of three
// sections in 16 frame slots, and periodic read-backs compared with the CPU
// raster by FNV-1a.
#include "player/shell/render_profile.h"

#include <SDL_opengl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "player/shell/gpu.h"

namespace {

// A slot comes round again 16 frames later, so the GPU has that long to deliver a timestamp before
// begin counts a miss.
constexpr int kSlots = 16, kSections = 3;
// Larger read-backs are ignored, so the single buffer of 768 * 560 * 4 = 1720320 bytes fits any
// accepted size.
constexpr uint32_t kMaxW = 768, kMaxH = 560;

// Loading stops at the first missing function and leaves the later pointers null, so calls are
// made only behind timestamps, nvx or queries_made.
struct QueryFunctions {
    void(APIENTRY* GenQueries)(GLsizei, GLuint*);
    void(APIENTRY* DeleteQueries)(GLsizei, const GLuint*);
    void(APIENTRY* QueryCounter)(GLuint, GLenum);
    void(APIENTRY* GetQueryObjectiv)(GLuint, GLenum, GLint*);
    void(APIENTRY* GetQueryObjectui64v)(GLuint, GLenum, GLuint64*);
    void(APIENTRY* GetQueryiv)(GLenum, GLenum, GLint*);
    const GLubyte*(APIENTRY* GetString)(GLenum);
    void(APIENTRY* GetIntegerv)(GLenum, GLint*);
};

// A value-initialised Profile means "off and not initialised"; shutdown and context loss go back
// to it by assigning Profile{}.
struct Profile {
    int initialised, enabled, timestamps, nvx;
    // Set once begin has issued its timestamp, so an end without a begin, or after a missed one,
    // does nothing.
    int open[kSections];
    GLuint queries[kSlots * kSections * 2];
    int queries_made;
    // Set by end, cleared once begin has read the pair. While it is set, issuing the two queries
    // again would lose the older sample.
    int pending[kSlots][kSections];
    uint64_t counts[kSections], total_ns[kSections], max_ns[kSections];
    uint64_t query_misses, frames, uploads, upload_bytes, cpu_ns;
    uint64_t skipped;  // fields the presentation left out
    std::chrono::steady_clock::time_point frame_start;
    uint64_t readbacks, mismatches, readback_sequence, cpu_hash, gpu_hash;
    int total_kib, free_kib;
    char renderer[128], vendor[128], version[128];
    uint32_t* buffer;
    uint32_t stride;
};

Profile profile;
QueryFunctions q;
int s_hold_queries;

uint64_t fnv1a(const void* data, size_t bytes) {
    uint64_t h = 0x14650FB0739D0383ull;
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < bytes; ++i) {
        h ^= p[i];
        h *= 0x100000001B3ull;
    }
    return h;
}

// CDI_GPU_READBACK_STRIDE as an unsigned decimal; anything else is 0.
uint32_t read_stride() {
    const char* v = getenv("CDI_GPU_READBACK_STRIDE");
    // Unset and empty differ: unset gives 60, an empty value gives 0, which turns read-backs off.
    if (!v) return 60;
    if (!*v) return 0;
    uint64_t n = 0;
    for (const char* p = v; *p; ++p) {
        if (*p < '0' || *p > '9') return 0;
        n = n * 10 + uint64_t(*p - '0');
        // Checked after each digit, so n is at most 2^32 - 1 before the next multiplication and
        // cannot overflow 64 bits. 4294967295 is accepted, 4294967296 gives 0.
        if (n > 0xFFFFFFFFu) return 0;
    }
    return uint32_t(n);
}

template <typename F>
bool load(F& f, const char* name) {
    f = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    return f != nullptr;
}

void copy_text(char (&dst)[128], const char* src) {
    snprintf(dst, sizeof dst, "%s", src ? src : "unknown");
}

// Slot 2, section 1, end 1 gives (2 * 3 + 1) * 2 + 1 = 15. The highest index is (15 * 3 + 2) * 2 +
// 1 = 95, the last of the 96 queries.
int query_index(int slot, int section, int end) { return (slot * kSections + section) * 2 + end; }

}  // namespace

// The first call decides, even when it finds profiling switched off: later calls return the stored
// answer until shutdown or context loss clears it. The result tells whether profiling is on, not
// whether GPU timing works.
int cdi_render_profile_init(SDL_Renderer* renderer, SDL_Texture* texture) {
    if (profile.initialised) return profile.enabled;
    profile.initialised = 1;
    if (!getenv("CDI_GPU_PROFILE")) return 0;
    profile.enabled = 1;
    profile.stride = read_stride();
    copy_text(profile.renderer, "unknown");
    copy_text(profile.vendor, "unknown");
    copy_text(profile.version, "unknown");
    SDL_RendererInfo info;
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) copy_text(profile.renderer, info.name);
    // This and the later early returns keep enabled at 1 and timestamps at 0: frames, uploads, CPU
    // time and read-backs are still measured, while begin and end do nothing.
    if (!renderer || strcmp(profile.renderer, "opengl") != 0 || !texture) return 1;
    float tw, th;
    // The bind is only a test that the texture has an OpenGL side; tw and th are not used and the
    // texture is released at once.
    if (SDL_GL_BindTexture(texture, &tw, &th) != 0) return 1;
    SDL_GL_UnbindTexture(texture);
    if (!load(q.GenQueries, "glGenQueries") || !load(q.DeleteQueries, "glDeleteQueries") ||
        !load(q.QueryCounter, "glQueryCounter") || !load(q.GetQueryObjectiv, "glGetQueryObjectiv") ||
        !load(q.GetQueryObjectui64v, "glGetQueryObjectui64v") || !load(q.GetQueryiv, "glGetQueryiv") ||
        !load(q.GetString, "glGetString") || !load(q.GetIntegerv, "glGetIntegerv"))
        return 1;
    GLint bits = 0;
    q.GetQueryiv(GL_TIMESTAMP, GL_QUERY_COUNTER_BITS, &bits);
    // A narrow counter wraps quickly: 29 bits of nanoseconds last about 0.54 seconds. A wrap
    // between begin and end can put end below begin, which is recorded as 0.
    if (bits < 30) return 1;
    q.GenQueries(kSlots * kSections * 2, profile.queries);
    profile.queries_made = 1;
    profile.timestamps = 1;
    // Replaces SDL's driver name with the GL string, so the comparison with "opengl" has to come
    // earlier.
    copy_text(profile.renderer, reinterpret_cast<const char*>(q.GetString(GL_RENDERER)));
    copy_text(profile.vendor, reinterpret_cast<const char*>(q.GetString(GL_VENDOR)));
    copy_text(profile.version, reinterpret_cast<const char*>(q.GetString(GL_VERSION)));
    if (SDL_GL_ExtensionSupported("GL_NVX_gpu_memory_info")) {
        profile.nvx = 1;
        // The total is read once here; the free amount is read again after each successful
        // read-back.
        q.GetIntegerv(GL_GPU_MEMORY_INFO_TOTAL_AVAILABLE_MEMORY_NVX, &profile.total_kib);
        q.GetIntegerv(GL_GPU_MEMORY_INFO_CURRENT_AVAILABLE_VIDMEM_NVX, &profile.free_kib);
    }
    fprintf(stderr, "[render] hardware profile vendor=%s renderer=%s GL=%s timestamp_bits=%d\n", profile.vendor,
            profile.renderer, profile.version, bits);
    return 1;
}

int cdi_render_profile_enabled() { return profile.enabled; }

int cdi_render_profile_wants_readback(uint64_t sequence) {
    // The stride is tested before the modulo, which would otherwise divide by zero. With stride
    // 60, sequences 0, 60 and 120 are read back.
    return profile.enabled && profile.stride != 0 && sequence % profile.stride == 0;
}

// Call it before the frame's sections and before finish: it moves on to the next slot and starts
// the CPU clock. The first frame uses slot 1, the sixteenth slot 0.
void cdi_render_profile_frame() {
    if (!profile.enabled) return;
    profile.frames += 1;
    profile.frame_start = std::chrono::steady_clock::now();
}

// The flag lives outside Profile, so shutdown and context loss leave it as it is.
void cdi_render_profile_hold_queries_for_test(int hold) { s_hold_queries = hold; }

// Collects the result left in this slot by an earlier frame, then starts a new measurement. Totals
// therefore lag behind the frames drawn, and samples whose slot has not come round again are not
// in them.
void cdi_render_profile_begin(int section) {
    if (!profile.timestamps || section < 0 || section >= kSections) return;
    const int slot = int(profile.frames % kSlots);
    profile.open[section] = 0;
    if (profile.pending[slot][section]) {
        GLint available = 0;
        // Asks without waiting, since fetching an unfinished GL_QUERY_RESULT would stall the CPU.
        // The end query is enough, as its timestamp was issued after the begin one.
        if (!s_hold_queries) q.GetQueryObjectiv(profile.queries[query_index(slot, section, 1)], GL_QUERY_RESULT_AVAILABLE,
                                                &available);
        if (!available) {
            profile.query_misses += 1;
            // The old pair stays pending for a later try, and open stays 0, so this frame's
            // section goes unmeasured.
            return;
        }
        GLuint64 begin = 0, end = 0;
        q.GetQueryObjectui64v(profile.queries[query_index(slot, section, 0)], GL_QUERY_RESULT, &begin);
        q.GetQueryObjectui64v(profile.queries[query_index(slot, section, 1)], GL_QUERY_RESULT, &end);
        // The difference is unsigned, so an end below begin would otherwise become a huge time.
        const uint64_t ns = end > begin ? end - begin : 0;
        profile.counts[section] += 1;
        profile.total_ns[section] += ns;
        if (ns > profile.max_ns[section]) profile.max_ns[section] = ns;
        profile.pending[slot][section] = 0;
    }
    q.QueryCounter(profile.queries[query_index(slot, section, 0)], GL_TIMESTAMP);
    profile.open[section] = 1;
}

// Must run in the same frame as its begin, because both work out the slot from profile.frames.
void cdi_render_profile_end(int section) {
    if (!profile.timestamps || section < 0 || section >= kSections || !profile.open[section]) return;
    const int slot = int(profile.frames % kSlots);
    q.QueryCounter(profile.queries[query_index(slot, section, 1)], GL_TIMESTAMP);
    profile.pending[slot][section] = 1;
    profile.open[section] = 0;
}

void cdi_render_profile_skipped(uint64_t fields) {
    if (profile.enabled) profile.skipped += fields;
}

void cdi_render_profile_upload(uint64_t bytes) {
    if (!profile.enabled || bytes == 0) return;
    profile.uploads += 1;
    profile.upload_bytes += bytes;
}

// Reads the current render target, so it belongs after drawing and before the present. The
// reference must hold width * height ARGB8888 pixels without row padding, since both images are
// hashed and compared as one block.
void cdi_render_profile_readback(SDL_Renderer* renderer, const uint32_t* reference, uint32_t width,
                                 uint32_t height, uint64_t sequence) {
    if (!cdi_render_profile_wants_readback(sequence) || !renderer || !reference) return;
    if (width < 1 || width > kMaxW || height < 1 || height > kMaxH) return;
    if (!profile.buffer) {
        profile.buffer = static_cast<uint32_t*>(malloc(size_t(kMaxW) * kMaxH * 4));
        if (!profile.buffer) return;
    }
    const SDL_Rect rect{0, 0, int(width), int(height)};
    // A failed read returns before any counter or hash changes, so the state still describes the
    // last good read-back.
    if (SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_ARGB8888, profile.buffer, int(width * 4)) != 0) return;
    profile.readbacks += 1;
    profile.readback_sequence = sequence;
    const size_t bytes = size_t(width) * height * 4;
    profile.cpu_hash = fnv1a(reference, bytes);
    profile.gpu_hash = fnv1a(profile.buffer, bytes);
    // The byte comparison decides, alpha included; the hashes are only reported.
    if (memcmp(reference, profile.buffer, bytes) != 0) profile.mismatches += 1;
    if (profile.nvx) q.GetIntegerv(GL_GPU_MEMORY_INFO_CURRENT_AVAILABLE_VIDMEM_NVX, &profile.free_kib);
}

// Adds the time since the last frame call without restarting the clock. Two calls in one frame, at
// 3 ms and 5 ms, would add 8 ms.
uint64_t cdi_render_profile_finish() {
    if (!profile.enabled) return 0;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                                         profile.frame_start)
                        .count();
    const uint64_t add = ns > 0 ? uint64_t(ns) : 0;
    profile.cpu_ns += add;
    return add;
}

// Also works with profiling off, giving zeros and "unknown". Returns the text length without the
// terminator.
int cdi_render_profile_state(char* buffer, size_t size) {
    if (!buffer || size == 0) return 0;
    const Profile& p = profile;
    int n = snprintf(
        buffer, size,
        "{\"ok\":true,\"enabled\":%d,\"gpu_timestamps\":%d,\"renderer\":\"%s\",\"vendor\":\"%s\",\"version\":\"%s\","
        "\"frames\":%llu,\"uploads\":%llu,\"upload_bytes\":%llu,\"cpu_ns\":%llu,\"gpu_counts\":[%llu,%llu,%llu],"
        "\"gpu_ns\":[%llu,%llu,%llu],\"gpu_max_ns\":[%llu,%llu,%llu],\"query_misses\":%llu,"
        "\"native_readbacks\":%llu,\"native_mismatches\":%llu,\"readback_generation\":%llu,"
        "\"cpu_hash\":\"%016llx\",\"gpu_hash\":\"%016llx\",\"gpu_total_kib\":%d,\"gpu_free_kib\":%d}",
        p.enabled, p.timestamps, p.renderer[0] ? p.renderer : "unknown", p.vendor[0] ? p.vendor : "unknown",
        p.version[0] ? p.version : "unknown", (unsigned long long)p.frames, (unsigned long long)p.uploads,
        (unsigned long long)p.upload_bytes, (unsigned long long)p.cpu_ns, (unsigned long long)p.counts[0],
        (unsigned long long)p.counts[1], (unsigned long long)p.counts[2], (unsigned long long)p.total_ns[0],
        (unsigned long long)p.total_ns[1], (unsigned long long)p.total_ns[2], (unsigned long long)p.max_ns[0],
        (unsigned long long)p.max_ns[1], (unsigned long long)p.max_ns[2], (unsigned long long)p.query_misses,
        (unsigned long long)p.readbacks, (unsigned long long)p.mismatches, (unsigned long long)p.readback_sequence,
        (unsigned long long)p.cpu_hash, (unsigned long long)p.gpu_hash, p.total_kib, p.free_kib);
    if (n < 0) return 0;
    // snprintf returns the length it needed: 700 for a buffer of 600 means 599 characters were
    // stored.
    size_t len = size_t(n) < size ? size_t(n) : size - 1;
    // The new field overwrites the closing brace and brings its own. It takes at most 18 + 20
    // digits + 1 = 39 characters and a terminator, so 48 spare bytes suffice. A truncated text
    // fails the test and is left alone.
    if (len > 0 && buffer[len - 1] == '}' && len + 48 < size) {
        const int k = snprintf(buffer + len - 1, size - len + 1, ",\"skipped_fields\":%llu}",
                               (unsigned long long)p.skipped);
        if (k > 0) len = len - 1 + size_t(k);
    }
    if (len > 0 && buffer[len - 1] == '}' && len + 16 < size) {
        // Drops the brace again so that the job state can be nested; it is put back afterwards if
        // it and the terminator still fit.
        len -= 1;
        len += size_t(snprintf(buffer + len, size - len, ",\"jobs\":"));
        len += size_t(cdi_gpu_state(buffer + len, size - len));
        if (len + 1 < size) {
            buffer[len++] = '}';
            buffer[len] = 0;
        }
    }
    return int(len);
}

// Call it before shutdown, which zeroes the counters.
void cdi_render_profile_print_state() {
    if (!profile.enabled) return;
    static char text[8192];  // room for the whole text, "jobs" included
    cdi_render_profile_state(text, sizeof text);
    fprintf(stderr, "[render] profile state %s\n", text);
}

// Needs the GL context still current, since it deletes the queries. Afterwards init can run again
// and reads the environment anew.
void cdi_render_profile_shutdown() {
    if (profile.queries_made && q.DeleteQueries) q.DeleteQueries(kSlots * kSections * 2, profile.queries);
    free(profile.buffer);
    profile = Profile{};
    q = QueryFunctions{};
}

// Deletes no queries, because their names went with the context. The counters start again from
// zero too.
void cdi_render_profile_context_lost() {
    free(profile.buffer);
    profile = Profile{};
    q = QueryFunctions{};
}
