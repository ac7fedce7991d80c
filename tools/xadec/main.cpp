// xadec IMAGE OUT: hands every sector body of a CUE or raw BIN image to the
// player's XA decoder and writes the decoded frames to OUT ("-": standard
// output) as 16-bit little-endian stereo, left then right. A regular OUT is
// written beside and renamed into place, so a failed run leaves none.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "player/devices/disc_image.h"
#include "player/devices/xa_audio.h"

namespace {

int fail(const char* what, const std::string& name) {
    fprintf(stderr, "xadec: %s %s: %s\n", what, name.c_str(), strerror(errno));
    return 1;
}

bool write_frames(FILE* out, const int16_t* frames, uint32_t count) {
    uint8_t bytes[8064 * 4];
    for (uint32_t i = 0; i < 2 * count; ++i) {
        bytes[2 * i] = uint8_t(frames[i]);
        bytes[2 * i + 1] = uint8_t(uint16_t(frames[i]) >> 8);
    }
    return fwrite(bytes, 4, count, out) == count;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: xadec IMAGE OUT\n");
        return 1;
    }
    const std::string image_path = argv[1], out_path = argv[2];
    CdiDiscImage img;
    if (cdi_disc_open(image_path.c_str(), &img) != 1) {
        fprintf(stderr, "xadec: cannot open image %s\n", image_path.c_str());
        return 1;
    }

    // Standard output, a device or a pipe is written as it is; a regular
    // file (or a new one) goes through a temporary file beside it.
    FILE* out = nullptr;
    std::string temp;
    struct stat st;
    bool direct = out_path == "-" || (stat(out_path.c_str(), &st) == 0 && !S_ISREG(st.st_mode));
    if (out_path == "-") {
        out = stdout;
    } else if (direct) {
        out = fopen(out_path.c_str(), "wb");
        if (!out) {
            cdi_disc_close(&img);
            return fail("cannot write", out_path);
        }
    } else {
        temp = out_path + ".XXXXXX";
        int fd = mkstemp(temp.data());
        mode_t mask = umask(0);
        umask(mask);
        if (fd >= 0) fchmod(fd, 0666 & ~mask);  // as an ordinary new file
        if (fd < 0 || !(out = fdopen(fd, "wb"))) {
            if (fd >= 0) close(fd);
            cdi_disc_close(&img);
            return fail("cannot write", out_path);
        }
    }

    cdi_audio_reset();
    uint8_t body[CDI_SECTOR_BODY];
    static int16_t frames[8064 * 2];
    uint64_t sectors = 0;
    bool ok = true, read_ok = true;
    for (uint32_t lba = 0; ok && lba < img.sector_count; ++lba) {
        if (!cdi_read_sector_body(&img, lba, body)) {
            fprintf(stderr, "xadec: cannot read sector %u of %s\n", lba, image_path.c_str());
            ok = read_ok = false;
            break;
        }
        sectors += cdi_audio_decode_sector(body) ? 1 : 0;
        for (uint32_t n; (n = cdi_audio_read_frames(frames, 8064)) > 0;)
            if (!write_frames(out, frames, n)) ok = false;
    }
    cdi_disc_close(&img);
    int saved = 0;
    if (ok && fflush(out) != 0) {
        saved = errno;
        ok = false;
    }
    if (ok && !direct && fsync(fileno(out)) != 0) {
        saved = errno;
        ok = false;
    }
    if (out != stdout && fclose(out) != 0 && ok) {
        saved = errno;
        ok = false;
    }
    if (ok && !direct && rename(temp.c_str(), out_path.c_str()) != 0) {
        saved = errno;
        ok = false;
    }
    if (!ok) {
        if (!temp.empty()) unlink(temp.c_str());
        if (!read_ok) return 1;
        errno = saved ? saved : EIO;
        return fail("cannot write", out_path);
    }
    CdiAudioDebugState s;
    cdi_audio_debug_state(&s);
    fprintf(stderr, "xadec: %llu sectors, %llu frames, hash %016llx\n", (unsigned long long)sectors,
            (unsigned long long)s.frames_emitted, (unsigned long long)s.hash);
    return 0;
}
