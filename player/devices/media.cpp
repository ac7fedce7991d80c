// placeholder: replaced by the mounted-media service
#include "player/devices/media.h"
void cdi_media_init() {}
int cdi_media_mount(const char*) { return 0; }
int cdi_media_eject() { return 0; }
int cdi_media_present() { return 0; }
uint64_t cdi_media_generation() { return 0; }
uint32_t cdi_media_sector_count() { return 0; }
int cdi_media_track_mode() { return 0; }
int cdi_media_path(char*, uint32_t) { return 0; }
int cdi_media_read_sector_body(uint32_t, uint8_t*) { return 0; }
int cdi_media_read_sector_form1(uint32_t, uint8_t*) { return 0; }
int cdi_media_mod_read(uint64_t, uint8_t*, uint64_t) { return 0; }
int cdi_media_mod_write(uint64_t, const uint8_t*, uint64_t) { return 0; }
int cdi_media_original_sha256(char*) { return 0; }
