// Mounted-media service: the one disc the board reads, its media-change
// generation, and copy-on-write sector patches that mods make in memory
// (the image file is never written).
#include "player/devices/media.h"
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sched.h>
#include <unistd.h>
#include "player/core/sha256.h"
#include "player/devices/disc_image.h"

namespace {

struct Page {
    uint32_t sector;
    uint8_t bytes[CDI_RAW_SECTOR];
    Page* next;
};

CdiDiscImage s_disc;                       // file null while nothing is mounted
std::atomic<int> s_present{0};
char s_source_path[CDI_BIN_PATH_MAX];
char original_sha[65];                     // empty until first asked for
Page* pages;                               // newest first
std::atomic<int> s_lock{0};

// Holders may hash a whole image, so waiters yield rather than burn a core.
void lock() {
    while (s_lock.exchange(1, std::memory_order_acquire) != 0) sched_yield();
}
void unlock() { s_lock.store(0, std::memory_order_release); }

void free_pages() {
    while (pages) {
        Page* p = pages;
        pages = p->next;
        free(p);
    }
}

Page* find_page(uint32_t sector) {
    for (Page* p = pages; p; p = p->next)
        if (p->sector == sector) return p;
    return nullptr;
}

// A range whose end does not fit in 64 bits lies beyond any file.
bool range_inside(uint64_t offset, uint64_t length) {
    return s_disc.file && length <= s_disc.size && offset <= s_disc.size - length;
}

bool file_read(uint64_t offset, uint8_t* dst, uint64_t length) {
    CdiDiscImage* d = &s_disc;
    while (length) {
        ssize_t got = pread(fileno(d->file), dst, length, off_t(offset));
        if (got <= 0) return false;
        dst += got;
        offset += uint64_t(got);
        length -= uint64_t(got);
    }
    return true;
}

// Under the lock: image bytes through the patched view.
bool raw_read(uint64_t offset, uint8_t* dst, uint64_t length) {
    if (!range_inside(offset, length)) return false;
    while (length) {
        uint32_t sector = uint32_t(offset / CDI_RAW_SECTOR);
        uint32_t in = uint32_t(offset % CDI_RAW_SECTOR);
        uint64_t n = CDI_RAW_SECTOR - in;
        if (n > length) n = length;
        if (const Page* p = find_page(sector))
            memcpy(dst, p->bytes + in, n);
        else if (!file_read(offset, dst, n))
            return false;
        dst += n;
        offset += n;
        length -= n;
    }
    return true;
}

void refuse(const char* path) {
    fprintf(stderr, "[media] not a supported single-track Mode-2 CD-i image: %s\n", path);
}

// A usable CD-i disc: one Mode-2 track in one file, with a CD-i or ISO 9660
// volume descriptor at sector 16. Bytes past the last whole sector are no
// sector and are never served as one.
bool acceptable(const CdiDiscImage* img) {
    if (img->track_mode != 2 || img->sector_count <= 16) return false;
    if (img->cue_files > 1 || img->cue_tracks > 1) return false;
    uint8_t d[CDI_FORM1_DATA];
    if (!cdi_read_sector_form1(img, 16, d)) return false;
    return memcmp(d + 1, "CD-I ", 5) == 0 || memcmp(d + 1, "CD001", 5) == 0;
}

}  // namespace

std::atomic<uint64_t> g_cdi_media_generation{0};

void cdi_media_init() {
    lock();
    free_pages();
    cdi_disc_close(&s_disc);
    memset(&s_disc, 0, sizeof s_disc);
    s_source_path[0] = 0;
    original_sha[0] = 0;
    s_present.store(0);
    g_cdi_media_generation.store(0);
    unlock();
}

int cdi_media_mount(const char* path) {
    if (!path || !*path) return 0;
    if (strlen(path) >= sizeof s_source_path) {
        refuse(path);
        return 0;
    }
    CdiDiscImage img;
    if (!cdi_disc_open(path, &img)) {
        refuse(path);
        return 0;
    }
    if (!acceptable(&img)) {
        refuse(path);
        cdi_disc_close(&img);
        return 0;
    }
    lock();
    free_pages();
    cdi_disc_close(&s_disc);
    s_disc = img;
    original_sha[0] = 0;
    snprintf(s_source_path, sizeof s_source_path, "%s", path);
    s_present.store(1);
    g_cdi_media_generation.fetch_add(1);
    uint32_t sectors = s_disc.sector_count;
    unlock();
    printf("[media] inserted %s (%u raw sectors)\n", path, sectors);
    return 1;
}

int cdi_media_eject() {
    lock();
    if (!s_disc.file) {
        unlock();
        return 0;
    }
    s_present.store(0);
    free_pages();
    cdi_disc_close(&s_disc);
    memset(&s_disc, 0, sizeof s_disc);
    original_sha[0] = 0;
    s_source_path[0] = 0;
    g_cdi_media_generation.fetch_add(1);
    unlock();
    printf("[media] ejected\n");
    return 1;
}

int cdi_media_present() { return s_present.load(); }

uint64_t cdi_media_generation() { return g_cdi_media_generation.load(); }

uint32_t cdi_media_sector_count() {
    lock();
    uint32_t n = s_disc.file ? s_disc.sector_count : 0;
    unlock();
    return n;
}

int cdi_media_track_mode() {
    lock();
    int m = s_disc.file ? int(s_disc.track_mode) : 0;
    unlock();
    return m;
}

int cdi_media_path(char* buffer, uint32_t size) {
    if (!buffer || size == 0) return 0;
    lock();
    size_t n = strlen(s_source_path);
    int ok = s_disc.file && n < size;
    if (ok)
        memcpy(buffer, s_source_path, n + 1);
    else
        buffer[0] = 0;
    unlock();
    return ok;
}

int cdi_media_read_sector_body(uint32_t lba, uint8_t out[2340]) {
    if (!out) return 0;
    lock();
    int ok = raw_read(uint64_t(lba) * CDI_RAW_SECTOR + 12, out, CDI_SECTOR_BODY);
    unlock();
    return ok;
}

int cdi_media_read_sector_form1(uint32_t lba, uint8_t out[2048]) {
    if (!out) return 0;
    uint8_t body[CDI_SECTOR_BODY];
    const uint8_t* data = nullptr;
    lock();
    int ok = raw_read(uint64_t(lba) * CDI_RAW_SECTOR + 12, body, CDI_SECTOR_BODY) &&
             cdi_body_form1_data(body, s_disc.track_mode, &data);
    unlock();
    if (ok) memcpy(out, data, CDI_FORM1_DATA);
    return ok;
}

int cdi_media_mod_read(uint64_t offset, uint8_t* dst, uint64_t length) {
    lock();
    int ok = length == 0 || (s_disc.file && dst && raw_read(offset, dst, length));
    unlock();
    return ok;
}

int cdi_media_mod_write(uint64_t offset, const uint8_t* src, uint64_t length) {
    if (length == 0) return 1;  // nothing to write, with or without a disc
    lock();
    if (!s_disc.file || !src || !range_inside(offset, length)) {
        unlock();
        return 0;
    }
    // Every touched sector gets its page first, so a failure writes nothing.
    uint32_t first = uint32_t(offset / CDI_RAW_SECTOR);
    uint32_t last = uint32_t((offset + length - 1) / CDI_RAW_SECTOR);
    for (uint32_t s = first; s >= first && s <= last; ++s) {
        if (find_page(s)) continue;
        Page* p = static_cast<Page*>(malloc(sizeof(Page)));
        if (!p || !raw_read(uint64_t(s) * CDI_RAW_SECTOR, p->bytes, CDI_RAW_SECTOR)) {
            free(p);
            unlock();
            return 0;
        }
        p->sector = s;
        p->next = pages;
        pages = p;
    }
    while (length) {
        uint32_t sector = uint32_t(offset / CDI_RAW_SECTOR);
        uint32_t in = uint32_t(offset % CDI_RAW_SECTOR);
        uint64_t n = CDI_RAW_SECTOR - in;
        if (n > length) n = length;
        memcpy(find_page(sector)->bytes + in, src, n);
        src += n;
        offset += n;
        length -= n;
    }
    unlock();
    return 1;
}

int cdi_media_original_sha256(char out[65]) {
    if (!out) return 0;
    lock();
    if (!s_disc.file) {
        unlock();
        return 0;
    }
    if (!original_sha[0]) {
        // Hash the file that is mounted, even if its path was replaced since.
        char fd_path[64];
        snprintf(fd_path, sizeof fd_path, "/proc/self/fd/%d", fileno(s_disc.file));
        uint8_t digest[32];
        if (!cdi_sha256_file(fd_path, digest) && !cdi_sha256_file(s_disc.bin_path, digest)) {
            unlock();
            return 0;
        }
        for (int i = 0; i < 32; ++i) snprintf(original_sha + 2 * i, 3, "%02x", digest[i]);
    }
    memcpy(out, original_sha, 65);
    unlock();
    return 1;
}
