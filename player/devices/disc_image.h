// Disc image reader: single-track Mode-2 CUE/BIN images, Form-1 sectors,
// the volume descriptor, the CD-i / ISO 9660 directory walk and a scan for
// OS-9 modules in the listed files.
#pragma once
#include <cstdint>
#include <cstdio>

enum : uint32_t {
    CDI_RAW_SECTOR = 2352,
    CDI_SECTOR_BODY = 2340,
    CDI_FORM1_DATA = 2048,
    CDI_FORM2_DATA = 2324,
    CDI_BIN_PATH_MAX = 1024,
};

struct CdiDiscImage {
    char bin_path[CDI_BIN_PATH_MAX];
    FILE* file;
    uint64_t size;          // bytes
    uint32_t sector_count;  // size / 2352
    uint32_t track_mode;    // 1 or 2
    // What the CUE sheet held (both 0 for a raw BIN): the mounted-media service
    // refuses sheets with several files or tracks.
    uint32_t cue_files;
    uint32_t cue_tracks;
};

struct CdiDiscFile {
    char path[256];  // "DIR/SUB/NAME", no leading '/'
    uint32_t first_sector;
    uint32_t size;
};

struct CdiOs9Module {
    char file[256];        // path of the listed file holding the module
    uint32_t offset;       // byte offset in that file
    uint32_t size;         // module size (header bytes 4-7)
    uint8_t type_lang;     // header byte 18
    uint8_t attributes;    // header byte 19
    char name[64];
    uint32_t crc24;        // over the whole module; $800FE3 for an intact one
};

int cdi_disc_open(const char* path, CdiDiscImage* img);
// 1 when a BIN was named (bin_path set), 0 when none, -1 when the named BIN's
// path does not fit bin_path (bin_path is then empty: never a truncated path).
int cue_resolve_bin(const char* cue_path, char bin_path[CDI_BIN_PATH_MAX], uint32_t* mode);
void cdi_disc_close(CdiDiscImage* img);

int cdi_read_sector_body(const CdiDiscImage* img, uint32_t lba, uint8_t out[CDI_SECTOR_BODY]);
int cdi_read_sector_form1(const CdiDiscImage* img, uint32_t lba, uint8_t out[CDI_FORM1_DATA]);
int cdi_read_volume_descriptor(const CdiDiscImage* img);

// Form-1 data of a sector body, as the reader and the media service check it.
int cdi_body_form1_data(const uint8_t body[CDI_SECTOR_BODY], uint32_t track_mode, const uint8_t** data);

int cdi_list_files(const CdiDiscImage* img, CdiDiscFile* entries, int capacity);
// size is the buffer size; it must hold the whole file.
int cdi_read_file_form1(const CdiDiscImage* img, const CdiDiscFile* entry, uint8_t* buffer, uint64_t size);
int cdi_scan_os9_modules(const CdiDiscImage* img, CdiOs9Module* modules, int capacity);
uint32_t os9_module_crc24(const uint8_t* data, uint64_t length);
