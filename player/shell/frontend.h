// The player's window: picture, sound, keyboard, mouse and game controller.
#pragma once
#include <SDL.h>
#include <cstdint>

#include "player/devices/mcd212_video.h"
#include "player/shell/input_router.h"
#include "player/shell/player_config.h"

void cdi_frontend_configure(const PlayerConfig* config);
// 1 when the window runs; else the reason was printed and 0.
int cdi_frontend_init(int capture_mouse);
// One turn of events, input, audio and presentation; 0 ends the run.
int cdi_frontend_pump();
// Safe after a partial initialisation, and twice.
void cdi_frontend_shutdown();
// Presents the current field once more and saves the window as BMP; 1 done.
int cdi_frontend_capture(const char* path);

// The pointing-device word from a keyboard state (SDL scancode indices,
// count entries) and from a controller sample, as the pump computes them.
uint32_t cdi_frontend_keyboard_word(const PlayerConfig* config, const uint8_t* keys, int count);
uint32_t cdi_frontend_controller_word(const PlayerConfig* config, const RiDevice* sample);

// What the front end holds, for tests and diagnostics.
struct CdiFrontendDebug {
    SDL_Window* window;
    SDL_Renderer* renderer;
    SDL_AudioDeviceID audio;
    int32_t controller_id;  // -1 none
    uint16_t texture_width, texture_height;
    uint32_t density;
    uint64_t presented_sequence;
    uint64_t presents;           // SDL_RenderPresent calls
    uint64_t textures_made;      // streaming textures created
    uint64_t skipped;            // fields never drawn (left out, or passed before a present)
    int fullscreen, mouse_captured, redraw;
    float remainder_x, remainder_y;
};
void cdi_frontend_debug(CdiFrontendDebug* out);

// Test seam: doubles of the field output, the audio decoder and the guest
// cursor (null restores the devices).
struct CdiFrontendSources {
    uint32_t (*copy_changed_frame)(uint32_t* dst, uint32_t capacity, uint64_t known_changes, uint16_t* width,
                                   uint16_t* height, uint64_t* sequence, uint64_t* changes);
    uint32_t (*read_audio)(int16_t* dst, uint32_t max_frames);
    void (*debug_cursor)(Mcd212CursorInfo* info);
};
void cdi_frontend_set_sources_for_test(const CdiFrontendSources* sources);
