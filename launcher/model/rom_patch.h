/* ROM patches held in memory: IPS, IPS32 and BPS. Pure functions: each
   returns 1 with a new malloc'd image (the caller frees it) and its size,
   or 0 with nothing allocated and the outputs untouched. A source size above
   0 needs a source; the patch and both outputs must be present. */
#ifndef LAUNCHER_MODEL_ROM_PATCH_H
#define LAUNCHER_MODEL_ROM_PATCH_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The largest image a patch may produce: the biggest cartridge of the
   system profiles. */
#define kRomPatchOutputLimit ((size_t)512 * 1024 * 1024)

enum { ROM_PATCH_NONE = 0, ROM_PATCH_IPS = 1, ROM_PATCH_IPS32 = 2, ROM_PATCH_BPS = 3 };

int ips_apply(const uint8_t* source, size_t source_size, const uint8_t* patch, size_t patch_size,
              uint8_t** out, size_t* out_size);
int bps_apply(const uint8_t* source, size_t source_size, const uint8_t* patch, size_t patch_size,
              uint8_t** out, size_t* out_size);
/* IPS or IPS32 by their magic, BPS by "BPS1"; anything else is refused. */
int rom_patch_apply(const uint8_t* source, size_t source_size, const uint8_t* patch,
                    size_t patch_size, uint8_t** out, size_t* out_size);
/* ROM_PATCH_IPS, _IPS32, _BPS, or ROM_PATCH_NONE. */
int ips_detect_format(const uint8_t* patch, size_t patch_size);

/* The same with another output limit in place of kRomPatchOutputLimit. */
int ips_apply_limited(const uint8_t* source, size_t source_size, const uint8_t* patch,
                      size_t patch_size, uint8_t** out, size_t* out_size, size_t limit);
int bps_apply_limited(const uint8_t* source, size_t source_size, const uint8_t* patch,
                      size_t patch_size, uint8_t** out, size_t* out_size, size_t limit);
int rom_patch_apply_limited(const uint8_t* source, size_t source_size, const uint8_t* patch,
                            size_t patch_size, uint8_t** out, size_t* out_size, size_t limit);

#ifdef __cplusplus
}
#endif

#endif
