/* Identifying a cartridge image: hashes against the host's expectations and
   known dumps, the verdict and its texts, and the reports the views show. */
#ifndef LAUNCHER_MODEL_LAUNCHER_IDENTIFY_H
#define LAUNCHER_MODEL_LAUNCHER_IDENTIFY_H

#include "launcher/model/launcher_model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Verdicts of image_status. */
enum {
    LAUNCHER_IMAGE_UNKNOWN = 0,
    LAUNCHER_IMAGE_VERIFIED = 1,
    LAUNCHER_IMAGE_NOT_VERIFIED = 2,
    LAUNCHER_IMAGE_WRONG_DUMP = 3,
    LAUNCHER_IMAGE_NO_KNOWN_DUMP = 4,
    LAUNCHER_IMAGE_ARCHIVE = 5,
    LAUNCHER_IMAGE_UNREADABLE = 6
};

/* The requirement text fills at most this many bytes. */
#define LAUNCHER_REQUIREMENT_TEXT 640

/* Identifies an image held in memory; sets the hash texts, match flags,
   identified_name, image_status and image_message. */
void lm_identify_rom(LauncherModel* model, const uint8_t* data, size_t size);
/* What the user should select instead, into 640 bytes. */
void lm_rom_requirement(const LauncherModel* model, char* text);
/* The headline of the verdict; returns the formatter's count. */
int launcher_model_rom_headline(const LauncherModel* model, char* buffer, size_t size);
/* The whole report; its length, 0 with nothing written for no buffer. */
size_t launcher_model_rom_report(const LauncherModel* model, char* buffer, size_t size);
int launcher_model_rom_verified(const LauncherModel* model);
int launcher_model_rom_has_fingerprint(const LauncherModel* model);

/* Appends formatted text when at least one more character fits
   (length + 1 < size); the formatter's count, else the current length. */
int lm_appendf(char* text, size_t size, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;

#ifdef __cplusplus
}
#endif

#endif
