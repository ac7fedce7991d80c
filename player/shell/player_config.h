// Player preferences: "player.cfg".
#pragma once
#include <cstddef>
#include <cstdint>

// Keeps the preferences in fixed-size fields that player_config.cpp reaches by byte offset, so a
// field read there as a boolean or integer must stay int32_t and a text must stay a char array.
struct PlayerConfig {
    int32_t capture_mouse;
    int32_t enable_mouse;
    int32_t sync_host_on_startup;
    int32_t fit_to_screen;
    int32_t window_width;
    int32_t fullscreen;
    int32_t linear_filter;
    int32_t volume;
    int32_t audio_enabled;
    int32_t skip_on_boot;
    int32_t recording;
    int32_t source;
    int32_t key[6];
    int32_t pad[6];
    char gamepad_guid[40];
    char bios[512];
    char disc[512];
    int32_t preferred_controller;
    float sensitivity;
    int32_t invert_x;
    int32_t invert_y;
    int32_t bind[3];
};

void cdi_player_config_defaults(PlayerConfig* config);
// Returns 1 when read, 0 when no file exists, -1 on failure.
int cdi_player_config_load(const char* path, PlayerConfig* config);
int cdi_player_config_save(const char* path, const PlayerConfig* config);
int cdi_player_config_default_path(char* buffer, size_t size);
int cdi_player_config_sibling_path(const char* config_path, const char* name, char* out, size_t out_size);
