// Mounted-media service: the one disc image the board reads.
#pragma once
#include <atomic>
#include <cstdint>

void cdi_media_init();
int cdi_media_mount(const char* path);
int cdi_media_eject();
int cdi_media_present();
uint64_t cdi_media_generation();
// The counter behind cdi_media_generation, for devices that look at it on
// every tick without a call.
extern std::atomic<uint64_t> g_cdi_media_generation;
uint32_t cdi_media_sector_count();
int cdi_media_track_mode();
int cdi_media_path(char* buffer, uint32_t size);
int cdi_media_read_sector_body(uint32_t lba, uint8_t out[2340]);
int cdi_media_read_sector_form1(uint32_t lba, uint8_t out[2048]);
int cdi_media_mod_read(uint64_t offset, uint8_t* dst, uint64_t length);
int cdi_media_mod_write(uint64_t offset, const uint8_t* src, uint64_t length);
int cdi_media_original_sha256(char out[65]);
