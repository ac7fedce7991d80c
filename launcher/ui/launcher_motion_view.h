// The controller page's sections for devices beyond keys and buttons: the
// gyro ("cfg_motion"), a mod's 3D camera keys ("cfg_camera") and the Zapper
// light gun ("cfg_zapper"). The page decides which of them it draws.
#pragma once
#include "launcher/model/launcher_input.h"
#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_theme.h"

extern const char* const kActionLabels[12];
extern const char* const kPadDefaults[12];

// The live meter for one gyro reading (rad/s) at a sensitivity.
struct GyroMeter {
    float output;                    // -1536..1536
    float reading;                   // the reading shown, 0 without a sensor
    float needle;                    // 0 the meter's left edge, 0.5 its centre, 1 its right edge
    RezColor LauncherTheme::*colour; // the needle: good with a sensor, else warn
};
GyroMeter gyro_meter(float reading, float sensitivity, bool found, bool has_sensor);

// Player 1's controller among the connected pads, null when none (or the
// player's source is not a gamepad).
const LauncherPhysicalSource* gyro_pad(const LauncherModel* model, const LauncherPhysicalSource* pads, int count);

void draw_motion_section(LauncherModel* model, const LauncherTheme& theme);
void draw_camera_section(LauncherModel* model, const LauncherTheme& theme);
void draw_zapper_section(LauncherModel* model, const LauncherTheme& theme);
