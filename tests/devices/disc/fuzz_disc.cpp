// libFuzzer target of the disc reader. Input: the CUE text, a NUL, one byte
// n, then the BIN bytes. The BIN is written to a temporary folder and made
// n * 64 sectors longer as a sparse tail, so that directory records and
// module offsets far into the image are reached without a big input. The
// sheet is opened as the player opens a user's sheet, then the volume
// descriptor, the directory walk, every listed file and the module scan run.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "player/devices/disc_image.h"
#include "tests/support/fuzz_folder.h"

namespace {

std::string g_folder;

bool write_file(const std::string& path, const uint8_t* data, size_t size, uint64_t length) {
    int fd = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = write(fd, data, size) == ssize_t(size) && ftruncate(fd, off_t(length)) == 0;
    return close(fd) == 0 && ok;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_folder = fuzz_folder("fuzz_disc");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t* nul = static_cast<const uint8_t*>(memchr(data, 0, size));
    const size_t cue_size = nul ? size_t(nul - data) : size;
    const uint8_t* bin = nul ? nul + 1 : data + size;
    size_t bin_size = size - cue_size - (nul ? 1 : 0);
    uint64_t tail = 0;
    if (bin_size > 0) {
        tail = uint64_t(bin[0]) * 64 * CDI_RAW_SECTOR;
        ++bin;
        --bin_size;
    }
    const std::string cue = g_folder + "/disc.cue", image = g_folder + "/disc.bin";
    if (!write_file(cue, data, cue_size, cue_size) || !write_file(image, bin, bin_size, bin_size + tail)) abort();

    CdiDiscImage img;
    if (cdi_disc_open(cue.c_str(), &img)) {
        // A sheet may name any file; only the one written here is walked.
        if (strcmp(img.bin_path, image.c_str()) == 0) {
            uint8_t body[CDI_SECTOR_BODY];
            uint8_t form1[CDI_FORM1_DATA];
            cdi_read_sector_body(&img, 16, body);
            cdi_read_sector_form1(&img, 16, form1);
            cdi_read_volume_descriptor(&img);
            std::vector<CdiDiscFile> files(64);
            const int n = cdi_list_files(&img, files.data(), int(files.size()));
            if (n > int(files.size())) abort();
            for (int i = 0; i < n; ++i) {
                if (files[i].size > (1u << 20)) continue;
                std::vector<uint8_t> buffer(files[i].size);
                cdi_read_file_form1(&img, &files[i], buffer.data(), buffer.size());
            }
            std::vector<CdiOs9Module> modules(16);
            if (cdi_scan_os9_modules(&img, modules.data(), int(modules.size())) > int(modules.size())) abort();
        }
        cdi_disc_close(&img);
    }
    char resolved[CDI_BIN_PATH_MAX];
    uint32_t mode = 0;
    if (cue_resolve_bin(cue.c_str(), resolved, &mode) == 1 && !memchr(resolved, 0, sizeof resolved)) abort();
    return 0;
}
