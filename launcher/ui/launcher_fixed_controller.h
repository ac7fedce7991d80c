// The host-described cards of the controller panel: the fixed controller
// (a built-in device such as a microphone) and the peripherals box.
#pragma once
#include <cstdint>

#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_theme.h"

// The microphone test's status record the host fills on every call.
struct LauncherMicTestStatus {
    int32_t active;
    float level;
    char message[512];
    char note[128];
};
static_assert(sizeof(LauncherMicTestStatus) == 648, "the host's 648-byte record");

void draw_fixed_controller(const RecompLauncherCFixedController& fixed, const LauncherTheme& theme, float width);
void draw_peripherals(LauncherModel* model, const LauncherTheme& theme);
void request_peripheral_image(LauncherModel* model, int row, RecompLauncherCPeripheralConfig config);
