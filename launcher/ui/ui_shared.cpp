// The shared launcher UI state.
#include "launcher/ui/ui_shared.h"

// Defines the state that the views and the frame loop share, as plain globals without locking.
// Textures start empty and are filled and released by the texture loader, while the pads and the
// binding capture change from frame to frame.
const LauncherTheme* g_th;

LauncherTexture g_boxart;
LauncherTexture g_source_boxart;
std::string g_source_boxart_path;
LauncherTexture g_fixed_controller;
LauncherTexture g_pad;
LauncherTexture g_pad_analog;
LauncherTexture g_pad_digital;
LauncherTexture g_brand;
LauncherTexture g_wordmark;
LauncherTexture g_cart[5];
LauncherTexture g_verdict_ok;
LauncherTexture g_verdict_warn;
LauncherTexture g_verdict_bad;
LauncherTexture g_verdict_none;
LauncherTexture g_memcard;

// Same order as `g_cart`: the picture at index i is loaded into the texture at index i.
const char* const kCartFiles[5] = {"cart_empty.tga", "cart_red.tga", "cart_blue.tga", "cart_yellow.tga",
                                   "cart_green.tga"};
const char* const kFontNames[4] = {"assets/fonts/LatoLatin-Regular.ttf", "assets/fonts/NotoSansJP-Subset.ttf",
                                   "assets/fonts/NotoSansSymbols2-Regular.ttf",
                                   "assets/fonts/OpenMoji-black-glyf.ttf"};
// SDL's numbers for the D-pad buttons, indexed by Map All step: step 2 expects 13, left.
const int kExpect[4] = {11, 12, 13, 14};

LauncherPhysicalSource g_pads[LAUNCHER_INPUT_SLOTS];
int g_pad_count;

UiModBindingCapture s_mod_binding_capture;

void ui_mod_binding_capture_reset() {
    // Id 0 disarms the capture; the result is cleared too, so that the next widget to arm it can't
    // read an old binding.
    s_mod_binding_capture.id = 0;
    s_mod_binding_capture.frame = 0;
    s_mod_binding_capture.slot = 0;
    s_mod_binding_capture.wheel = false;
    s_mod_binding_capture.result.clear();
}
