// Console palettes, theme metrics and the colour overrides of a game folder.
#include "launcher/model/launcher_theme.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The order is that of the rows in kPalettes; a new console needs its entry and its row at the
// same position, before kPaletteCount, which sizes the table.
enum Palette {
    kDefault, kCdi, kGameCube, kSaturn, kVirtualBoy, kPsp, kPs2, kDreamcast,
    kPlayStation, kNds, kN64, kNes, kGba, kGbc, kGb, kGenesis, kPaletteCount
};

// One colour per slot, in the order of kSlotNames and of the colour fields of LauncherTheme from
// background on.
struct PaletteColours {
    RezColor slot[LAUNCHER_THEME_COLOURS];
};

// Indexed by Palette, then by slot, each colour as red, green, blue and alpha from 0 to 1. For
// example, kPalettes[kSaturn].slot[7] is Saturn's "accent", {0.396, 0.702, 1.0, 1.0}. "good" and
// "warn" (slots 13 and 14) are the same in all rows. Alpha drops below 1 only in the slots from
// "panel" to "border" of GameCube, PSP, PlayStation 2 and Dreamcast.
const PaletteColours kPalettes[kPaletteCount] = {
    // Default
    {{{0.039f, 0.051f, 0.086f, 1.0f},
     {0.071f, 0.09f, 0.145f, 1.0f},
     {0.078f, 0.102f, 0.157f, 1.0f},
     {0.125f, 0.165f, 0.243f, 1.0f},
     {0.106f, 0.137f, 0.208f, 1.0f},
     {0.145f, 0.188f, 0.278f, 1.0f},
     {0.169f, 0.208f, 0.314f, 1.0f},
     {0.604f, 0.361f, 1.0f, 1.0f},
     {0.431f, 0.247f, 0.812f, 1.0f},
     {1.0f, 1.0f, 1.0f, 1.0f},
     {0.604f, 0.361f, 1.0f, 1.0f},
     {0.925f, 0.933f, 0.965f, 1.0f},
     {0.529f, 0.565f, 0.659f, 1.0f},
     {0.275f, 0.89f, 0.608f, 1.0f},
     {0.961f, 0.698f, 0.235f, 1.0f},
     {0.22f, 0.882f, 0.902f, 1.0f}}},
    // CD-i
    {{{0.025f, 0.043f, 0.059f, 1.0f},
     {0.043f, 0.086f, 0.106f, 1.0f},
     {0.055f, 0.098f, 0.122f, 1.0f},
     {0.075f, 0.149f, 0.176f, 1.0f},
     {0.075f, 0.133f, 0.157f, 1.0f},
     {0.102f, 0.192f, 0.22f, 1.0f},
     {0.153f, 0.267f, 0.298f, 1.0f},
     {0.29f, 0.855f, 0.784f, 1.0f},
     {0.161f, 0.647f, 0.592f, 1.0f},
     {0.02f, 0.082f, 0.086f, 1.0f},
     {0.941f, 0.757f, 0.388f, 1.0f},
     {0.937f, 0.957f, 0.949f, 1.0f},
     {0.58f, 0.694f, 0.706f, 1.0f},
     {0.275f, 0.89f, 0.608f, 1.0f},
     {0.961f, 0.698f, 0.235f, 1.0f},
     {0.941f, 0.757f, 0.388f, 1.0f}}},
    // GameCube
    {{{0.039f, 0.028f, 0.083f, 1.0f},
     {0.111f, 0.071f, 0.205f, 1.0f},
     {0.074f, 0.057f, 0.13f, 0.74f},
     {0.137f, 0.103f, 0.23f, 0.94f},
     {0.145f, 0.105f, 0.244f, 0.92f},
     {0.222f, 0.163f, 0.342f, 0.95f},
     {0.56f, 0.46f, 0.78f, 0.31f},
     {0.71f, 0.63f, 1.0f, 1.0f},
     {0.42f, 0.33f, 0.75f, 1.0f},
     {0.07f, 0.04f, 0.14f, 1.0f},
     {0.47f, 0.77f, 0.85f, 1.0f},
     {0.925f, 0.933f, 0.965f, 1.0f},
     {0.529f, 0.565f, 0.659f, 1.0f},
     {0.275f, 0.89f, 0.608f, 1.0f},
     {0.961f, 0.698f, 0.235f, 1.0f},
     {0.71f, 0.63f, 1.0f, 1.0f}}},
    // Saturn
    {{{0.031f, 0.051f, 0.106f, 1.0f},
     {0.077f, 0.111f, 0.218f, 1.0f},
     {0.068f, 0.092f, 0.166f, 1.0f},
     {0.116f, 0.151f, 0.254f, 1.0f},
     {0.095f, 0.126f, 0.208f, 1.0f},
     {0.145f, 0.191f, 0.306f, 1.0f},
     {0.202f, 0.262f, 0.407f, 1.0f},
     {0.396f, 0.702f, 1.0f, 1.0f},
     {0.22f, 0.482f, 0.871f, 1.0f},
     {0.02f, 0.07f, 0.145f, 1.0f},
     {0.745f, 0.663f, 1.0f, 1.0f},
     {0.925f, 0.949f, 0.984f, 1.0f},
     {0.612f, 0.67f, 0.788f, 1.0f},
     {0.275f, 0.89f, 0.608f, 1.0f},
     {0.961f, 0.698f, 0.235f, 1.0f},
     {0.745f, 0.663f, 1.0f, 1.0f}}},
    // Virtual Boy
    {{{0.025f, 0.02f, 0.024f, 1.0f},
     {0.075f, 0.027f, 0.035f, 1.0f},
     {0.08f, 0.067f, 0.075f, 1.0f},
     {0.145f, 0.098f, 0.11f, 1.0f},
     {0.137f, 0.11f, 0.122f, 1.0f},
     {0.204f, 0.137f, 0.153f, 1.0f},
     {0.29f, 0.153f, 0.173f, 1.0f},
     {0.918f, 0.114f, 0.153f, 1.0f},
     {0.584f, 0.059f, 0.086f, 1.0f},
     {1.0f, 0.965f, 0.969f, 1.0f},
     {1.0f, 0.267f, 0.294f, 1.0f},
     {0.957f, 0.929f, 0.937f, 1.0f},
     {0.663f, 0.588f, 0.608f, 1.0f},
     {0.275f, 0.89f, 0.608f, 1.0f},
     {0.961f, 0.698f, 0.235f, 1.0f},
     {1.0f, 0.443f, 0.471f, 1.0f}}},
    // PSP
    {{{0.025f, 0.045f, 0.085f, 1.0f},
     {0.11f, 0.2f, 0.3f, 1.0f},
     {0.12f, 0.19f, 0.27f, 0.72f},
     {0.19f, 0.28f, 0.37f, 0.85f},
     {0.2f, 0.28f, 0.36f, 0.82f},
     {0.27f, 0.37f, 0.46f, 0.95f},
     {0.65f, 0.82f, 0.95f, 0.28f},
     {0.72f, 0.9f, 1.0f, 1.0f},
     {0.32f, 0.6f, 0.77f, 1.0f},
     {0.035f, 0.08f, 0.12f, 1.0f},
     {0.72f, 0.9f, 1.0f, 1.0f},
     {0.925f, 0.933f, 0.965f, 1.0f},
     {0.529f, 0.565f, 0.659f, 1.0f},
     {0.275f, 0.89f, 0.608f, 1.0f},
     {0.961f, 0.698f, 0.235f, 1.0f},
     {0.65f, 0.92f, 1.0f, 1.0f}}},
    // PlayStation 2
    {{{0.012f, 0.028f, 0.075f, 1.0f},
     {0.025f, 0.09f, 0.21f, 1.0f},
     {0.025f, 0.055f, 0.115f, 0.94f},
     {0.04f, 0.09f, 0.18f, 0.97f},
     {0.055f, 0.105f, 0.19f, 1.0f},
     {0.08f, 0.16f, 0.29f, 1.0f},
     {0.16f, 0.3f, 0.49f, 0.72f},
     {0.26f, 0.58f, 1.0f, 1.0f},
     {0.12f, 0.32f, 0.7f, 1.0f},
     {1.0f, 1.0f, 1.0f, 1.0f},
     {0.18f, 0.49f, 1.0f, 1.0f},
     {0.94f, 0.96f, 1.0f, 1.0f},
     {0.66f, 0.76f, 0.9f, 1.0f},
     {0.275f, 0.89f, 0.608f, 1.0f},
     {0.961f, 0.698f, 0.235f, 1.0f},
     {0.22f, 0.882f, 0.902f, 1.0f}}},
    // Dreamcast
    {{{0.055f, 0.064f, 0.08f, 1.0f},
     {0.145f, 0.155f, 0.18f, 1.0f},
     {0.115f, 0.13f, 0.155f, 0.91f},
     {0.19f, 0.21f, 0.245f, 0.96f},
     {0.195f, 0.215f, 0.25f, 0.95f},
     {0.265f, 0.285f, 0.325f, 1.0f},
     {0.52f, 0.555f, 0.61f, 0.43f},
     {1.0f, 0.365f, 0.145f, 1.0f},
     {0.9f, 0.29f, 0.08f, 1.0f},
     {0.075f, 0.025f, 0.015f, 1.0f},
     {1.0f, 0.69f, 0.48f, 1.0f},
     {0.96f, 0.965f, 0.98f, 1.0f},
     {0.68f, 0.72f, 0.785f, 1.0f},
     {0.275f, 0.89f, 0.608f, 1.0f},
     {0.961f, 0.698f, 0.235f, 1.0f},
     {0.5f, 0.8f, 1.0f, 1.0f}}},
    // PlayStation
    {{{0.039f, 0.047f, 0.078f, 1.0f},
     {0.063f, 0.078f, 0.122f, 1.0f},
     {0.071f, 0.094f, 0.149f, 1.0f},
     {0.11f, 0.153f, 0.251f, 1.0f},
     {0.086f, 0.114f, 0.18f, 1.0f},
     {0.129f, 0.176f, 0.271f, 1.0f},
     {0.157f, 0.196f, 0.282f, 1.0f},
     {0.18f, 0.49f, 1.0f, 1.0f},
     {0.102f, 0.353f, 0.839f, 1.0f},
     {1.0f, 1.0f, 1.0f, 1.0f},
     {0.18f, 0.49f, 1.0f, 1.0f},
     {0.91f, 0.925f, 0.961f, 1.0f},
     {0.494f, 0.541f, 0.639f, 1.0f},
     {0.275f, 0.89f, 0.608f, 1.0f},
     {0.961f, 0.698f, 0.235f, 1.0f},
     {0.22f, 0.882f, 0.902f, 1.0f}}},
    // Nintendo DS
    {{{0.035f, 0.043f, 0.055f, 1.0f},
     {0.059f, 0.071f, 0.086f, 1.0f},
     {0.075f, 0.086f, 0.102f, 1.0f},
     {0.114f, 0.133f, 0.157f, 1.0f},
     {0.094f, 0.11f, 0.129f, 1.0f},
     {0.133f, 0.165f, 0.192f, 1.0f},
     {0.204f, 0.235f, 0.267f, 1.0f},
     {0.078f, 0.788f, 0.886f, 1.0f},
     {0.047f, 0.553f, 0.667f, 1.0f},
     {0.02f, 0.043f, 0.055f, 1.0f},
     {0.329f, 0.573f, 0.929f, 1.0f},
     {0.925f, 0.941f, 0.957f, 1.0f},
     {0.557f, 0.596f, 0.639f, 1.0f},
     {0.275f, 0.89f, 0.608f, 1.0f},
     {0.961f, 0.698f, 0.235f, 1.0f},
     {0.22f, 0.882f, 0.902f, 1.0f}}},
    // Nintendo 64
    {{{0.075f, 0.078f, 0.086f, 1.0f},
     {0.106f, 0.11f, 0.122f, 1.0f},
     {0.098f, 0.102f, 0.114f, 1.0f},
     {0.145f, 0.153f, 0.169f, 1.0f},
     {0.125f, 0.129f, 0.145f, 1.0f},
     {0.176f, 0.184f, 0.204f, 1.0f},
     {0.204f, 0.212f, 0.235f, 1.0f},
     {0.878f, 0.227f, 0.184f, 1.0f},
     {0.686f, 0.145f, 0.114f, 1.0f},
     {1.0f, 1.0f, 1.0f, 1.0f},
     {0.204f, 0.451f, 0.878f, 1.0f},
     {0.929f, 0.933f, 0.945f, 1.0f},
     {0.541f, 0.557f, 0.596f, 1.0f},
     {0.275f, 0.89f, 0.608f, 1.0f},
     {0.961f, 0.698f, 0.235f, 1.0f},
     {0.22f, 0.882f, 0.902f, 1.0f}}},
    // NES
    {{{0.051f, 0.055f, 0.063f, 1.0f},
     {0.086f, 0.094f, 0.106f, 1.0f},
     {0.098f, 0.106f, 0.118f, 1.0f},
     {0.149f, 0.161f, 0.18f, 1.0f},
     {0.125f, 0.137f, 0.153f, 1.0f},
     {0.173f, 0.188f, 0.212f, 1.0f},
     {0.2f, 0.216f, 0.239f, 1.0f},
     {0.898f, 0.196f, 0.153f, 1.0f},
     {0.659f, 0.118f, 0.09f, 1.0f},
     {1.0f, 1.0f, 1.0f, 1.0f},
     {0.898f, 0.196f, 0.153f, 1.0f},
     {0.925f, 0.925f, 0.933f, 1.0f},
     {0.541f, 0.557f, 0.588f, 1.0f},
     {0.275f, 0.89f, 0.608f, 1.0f},
     {0.961f, 0.698f, 0.235f, 1.0f},
     {0.22f, 0.882f, 0.902f, 1.0f}}},
    // Game Boy Advance
    {{{0.047f, 0.043f, 0.09f, 1.0f},
     {0.082f, 0.075f, 0.145f, 1.0f},
     {0.094f, 0.086f, 0.165f, 1.0f},
     {0.145f, 0.133f, 0.247f, 1.0f},
     {0.118f, 0.11f, 0.2f, 1.0f},
     {0.161f, 0.149f, 0.271f, 1.0f},
     {0.204f, 0.188f, 0.325f, 1.0f},
     {0.463f, 0.427f, 0.945f, 1.0f},
     {0.325f, 0.29f, 0.741f, 1.0f},
     {1.0f, 1.0f, 1.0f, 1.0f},
     {0.463f, 0.427f, 0.945f, 1.0f},
     {0.922f, 0.918f, 0.957f, 1.0f},
     {0.525f, 0.51f, 0.647f, 1.0f},
     {0.275f, 0.89f, 0.608f, 1.0f},
     {0.961f, 0.698f, 0.235f, 1.0f},
     {0.22f, 0.882f, 0.902f, 1.0f}}},
    // Game Boy Color
    {{{0.055f, 0.039f, 0.063f, 1.0f},
     {0.09f, 0.063f, 0.102f, 1.0f},
     {0.102f, 0.071f, 0.114f, 1.0f},
     {0.157f, 0.106f, 0.176f, 1.0f},
     {0.129f, 0.09f, 0.145f, 1.0f},
     {0.18f, 0.125f, 0.204f, 1.0f},
     {0.235f, 0.161f, 0.263f, 1.0f},
     {0.859f, 0.239f, 0.616f, 1.0f},
     {0.643f, 0.157f, 0.451f, 1.0f},
     {1.0f, 1.0f, 1.0f, 1.0f},
     {0.604f, 0.361f, 1.0f, 1.0f},
     {0.937f, 0.918f, 0.945f, 1.0f},
     {0.596f, 0.541f, 0.62f, 1.0f},
     {0.275f, 0.89f, 0.608f, 1.0f},
     {0.961f, 0.698f, 0.235f, 1.0f},
     {0.22f, 0.882f, 0.902f, 1.0f}}},
    // Game Boy
    {{{0.043f, 0.055f, 0.031f, 1.0f},
     {0.071f, 0.09f, 0.051f, 1.0f},
     {0.082f, 0.102f, 0.059f, 1.0f},
     {0.122f, 0.153f, 0.086f, 1.0f},
     {0.098f, 0.125f, 0.071f, 1.0f},
     {0.141f, 0.176f, 0.098f, 1.0f},
     {0.18f, 0.22f, 0.125f, 1.0f},
     {0.545f, 0.675f, 0.059f, 1.0f},
     {0.376f, 0.51f, 0.098f, 1.0f},
     {0.043f, 0.055f, 0.031f, 1.0f},
     {0.604f, 0.361f, 1.0f, 1.0f},
     {0.914f, 0.929f, 0.878f, 1.0f},
     {0.545f, 0.573f, 0.475f, 1.0f},
     {0.275f, 0.89f, 0.608f, 1.0f},
     {0.961f, 0.698f, 0.235f, 1.0f},
     {0.22f, 0.882f, 0.902f, 1.0f}}},
    // Genesis
    {{{0.035f, 0.047f, 0.075f, 1.0f},
     {0.059f, 0.082f, 0.129f, 1.0f},
     {0.067f, 0.094f, 0.149f, 1.0f},
     {0.106f, 0.153f, 0.235f, 1.0f},
     {0.082f, 0.114f, 0.176f, 1.0f},
     {0.122f, 0.173f, 0.263f, 1.0f},
     {0.149f, 0.204f, 0.298f, 1.0f},
     {0.09f, 0.635f, 0.902f, 1.0f},
     {0.055f, 0.451f, 0.702f, 1.0f},
     {1.0f, 1.0f, 1.0f, 1.0f},
     {0.09f, 0.635f, 0.902f, 1.0f},
     {0.914f, 0.929f, 0.961f, 1.0f},
     {0.498f, 0.545f, 0.643f, 1.0f},
     {0.275f, 0.89f, 0.608f, 1.0f},
     {0.961f, 0.698f, 0.235f, 1.0f},
     {0.22f, 0.882f, 0.902f, 1.0f}}},
};

// The keys that a [colors] section may use. A name's index is also its palette slot, its place in
// the override colours and its bit in the mask, so the order here is tied to all three.
const char* const kSlotNames[LAUNCHER_THEME_COLOURS] = {
    "background", "background2", "panel",      "panel_hovered", "control", "control_hovered",
    "border",     "accent",      "accent_dim", "accent_text",   "accent2", "text",
    "text_muted", "good",        "warn",       "focus_ring"};

// Shared by each theme built here. It starts zeroed, and a mask of 0 overrides nothing, so themes
// can be built before any load.
LauncherThemeOverrides g_game_overrides;
// Set by a load even if the file is missing, which tells "looked and found nothing" from "not
// looked yet".
int g_game_overrides_loaded;

// Ignores case in id only: word must be given in lower case. The cast matters because tolower is
// undefined for negative char values.
bool theme_is_ci(const char* id, const char* word) {
    size_t n = strlen(word);
    if (strlen(id) != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (tolower((unsigned char)id[i]) != word[i]) return false;
    return true;
}

// The order of the tests decides the result. "psp" and "ps2" are tested before the "ps" prefix,
// which would otherwise claim them; "psx" then falls through to PlayStation. Case is ignored for
// "vb", "psp" and "cdi" alone, so "PSP" finds its palette while "PS2" gets the default.
Palette theme_palette(const char* id) {
    if (!id) return kDefault;
    if (strcmp(id, "gamecube") == 0) return kGameCube;
    if (strcmp(id, "saturn") == 0) return kSaturn;
    if (theme_is_ci(id, "vb")) return kVirtualBoy;
    if (theme_is_ci(id, "psp")) return kPsp;
    if (strcmp(id, "ps2") == 0) return kPs2;
    if (theme_is_ci(id, "cdi")) return kCdi;
    if (strcmp(id, "dreamcast") == 0 || strcmp(id, "DREAMCAST") == 0 || strcmp(id, "dc") == 0) return kDreamcast;
    if (strncmp(id, "ps", 2) == 0) return kPlayStation;
    // Only the first three characters count from here on.
    if (strncmp(id, "nds", 3) == 0) return kNds;
    if (strncmp(id, "n64", 3) == 0) return kN64;
    if (strncmp(id, "nes", 3) == 0) return kNes;
    if (strncmp(id, "gba", 3) == 0) return kGba;
    if (strncmp(id, "gbc", 3) == 0) return kGbc;
    // Comes after "gba" and "gbc", which share the prefix; "gb" itself and any other "gb..." id
    // land here.
    if (strncmp(id, "gb", 2) == 0) return kGb;
    if (strncmp(id, "ge", 2) == 0) return kGenesis;
    return kDefault;
}

RezColor* theme_slot(LauncherTheme* t, int i) {
    // Treats the colours as an array that starts at background. The fields of LauncherTheme must
    // therefore stay adjacent and in slot order; moving one would put colours in the wrong place
    // without any error.
    return &t->background + i;
}

// Carriage return is in the set, so files with CRLF line ends parse like those with LF.
bool theme_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string theme_trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && theme_blank(s[b])) ++b;
    while (e > b && theme_blank(s[e - 1])) --e;
    // A string of blanks alone ends with b equal to e and gives an empty string.
    return s.substr(b, e - b);
}

// Returns -1 for anything that is not a hex digit, so callers must test the sign before using the
// value.
int theme_hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
bool theme_parse_colour(const std::string& v, RezColor* out) {
    // The length test goes first: it makes v[0] valid and guarantees whole digit pairs, three for
    // 7 characters and four for 9.
    if ((v.size() != 7 && v.size() != 9) || v[0] != '#') return false;
    // Alpha is preset to 1, so the six-digit form is opaque.
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 1, k = 0; i < v.size(); i += 2, ++k) {
        int hi = theme_hex(v[i]), lo = theme_hex(v[i + 1]);
        if (hi < 0 || lo < 0) return false;
        // "#FF8000" gives 255/255 = 1.0, 128/255 = about 0.502 and 0.0. Dividing by 255 rather
        // than 256 lets FF reach exactly 1.
        c[k] = (float)(hi * 16 + lo) / 255.0f;
    }
    *out = RezColor{c[0], c[1], c[2], c[3]};
    // out is written only after all digits have passed, so a bad value leaves it alone.
    return true;
}

// A ';' or '#' after a blank starts a trailing comment.
std::string theme_cut_comment(const std::string& v) {
    // Starts at 1 because a colour itself begins with '#'. "#102030 ; night" is cut to "#102030";
    // in "#102030;night" no blank precedes the ';', so the text stays whole and later fails as a
    // colour.
    for (size_t i = 1; i < v.size(); ++i)
        if ((v[i] == ';' || v[i] == '#') && (v[i - 1] == ' ' || v[i - 1] == '\t')) return theme_trim(v.substr(0, i));
    return v;
}

// The line must contain a '=', which the caller checks; the first one splits name from value.
// Names match with their exact case. An unknown name or a bad colour returns false and leaves out
// as it was.
bool theme_parse_line(const std::string& line, LauncherThemeOverrides* out) {
    size_t eq = line.find('=');
    std::string name = theme_trim(line.substr(0, eq));
    std::string value = theme_cut_comment(theme_trim(line.substr(eq + 1)));
    for (int i = 0; i < LAUNCHER_THEME_COLOURS; ++i) {
        if (name != kSlotNames[i]) continue;
        RezColor c;
        if (!theme_parse_colour(value, &c)) return false;
        // A repeated name replaces the earlier colour, so the last valid line wins.
        out->colors[i] = c;
        out->mask |= 1u << i;
        return true;
    }
    return false;
}

} // namespace

// Builds the theme in a local copy: palette colours first, then the fixed metrics, then the game's
// overrides, and hands it over whole. Nothing from the caller's previous theme survives. A null id
// gets the default palette; a null theme is returned unchanged.
LauncherTheme* launcher_theme_for_game(LauncherTheme* theme, const char* console_id) {
    if (!theme) return theme;
    Palette p = theme_palette(console_id);
    LauncherTheme t;
    // Fields that are not set below read as zero.
    memset(&t, 0, sizeof t);
    for (int i = 0; i < LAUNCHER_THEME_COLOURS; ++i) *theme_slot(&t, i) = kPalettes[p].slot[i];
    // The shadow is not one of the named slots, so it is the same for each console and a game
    // folder cannot change it.
    t.shadow = RezColor{0.0f, 0.0f, 0.0f, 0.18f};
    t.space_xs = 4;
    t.space_sm = 8;
    t.space_md = 16;
    t.space_lg = 24;
    t.control_rounding = 6;
    t.window_rounding = (p == kPsp || p == kDreamcast) ? 16 : 14;
    t.bar_height = 44;
    t.font_size = 18;
    t.control_height = 34;
    t.small_font_size = 13;
    t.focus_ring_width = 2.5f;
    // "gamecube" and "psp" give style 2, "ps2" 1, "dreamcast" 3 and the rest 0. Both this and the
    // variant depend on the palette picked, not on the id text, so "psx" and "ps1" get the same
    // look.
    t.theme_style = (p == kGameCube || p == kPsp) ? 2 : p == kPs2 ? 1 : p == kDreamcast ? 3 : 0;
    t.theme_variant = (p == kDefault || p == kNes || p == kGenesis) ? 1 : 0;
    // Has to follow the palette copy, which would otherwise overwrite the game's colours.
    launcher_theme_overrides_apply(&g_game_overrides, &t);
    *theme = t;
    return theme;
}

// Reads the text line by line and returns the number of lines accepted. A name given twice counts
// twice, so the result can be higher than the number of bits in the mask. out is cleared first, so
// null or empty text yields a set that changes nothing.
int launcher_theme_overrides_parse(const char* text, LauncherThemeOverrides* out) {
    if (!out) return 0;
    memset(out, 0, sizeof *out);
    if (!text || !*text) return 0;
    int accepted = 0;
    bool reading = false;
    const char* p = text;
    while (*p) {
        const char* lf = strchr(p, '\n');
        size_t n = lf ? (size_t)(lf - p) : strlen(p);
        std::string line = theme_trim(std::string(p, n));
        // Steps over the line feed when there is one; a last line without it leaves p on the
        // terminator and ends the loop.
        p += n + (lf ? 1 : 0);
        if (line.empty()) continue;
        if (line[0] == '[') {
            // Each line that starts with '[' decides anew whether the lines after it count, so the
            // same names under another section are ignored. The header must be exactly eight
            // characters after trimming: "[colors] ; mine" switches reading off.
            reading = line.size() == 8 && line.compare(1, 6, "colors") == 0;
            continue;
        }
        // Comments with ';' and lines without '=' are passed over silently. A line that starts
        // with '#' and holds a '=' goes on to theme_parse_line, which knows no such name, and is
        // reported as skipped.
        if (!reading || line[0] == ';' || line.find('=') == std::string::npos) continue;
        if (theme_parse_line(line, out)) ++accepted;
        else fprintf(stderr, "ruveva-ze: theme_game.ini: skipped \"%.*s\"\n", (int)line.size(), line.c_str());
    }
    return accepted;
}

// Replaces whole colours, alpha included: a six-digit "panel" turns GameCube's panel from alpha
// 0.74 to opaque. Slots without their bit keep the theme's colour. The returned mask tells which
// slots were replaced, and 0 means none.
unsigned launcher_theme_overrides_apply(const LauncherThemeOverrides* o, LauncherTheme* theme) {
    if (!o || !theme) return 0;
    for (int i = 0; i < LAUNCHER_THEME_COLOURS; ++i)
        if (o->mask & (1u << i)) *theme_slot(theme, i) = o->colors[i];
    return o->mask;
}

// Replaces the overrides of the previous game entirely. A null, empty or unreadable path parses as
// empty text and so clears them, which keeps one game's colours from leaking into the next. Themes
// built earlier do not change until the overrides are applied to them.
int launcher_theme_load_game_overrides(const char* path) {
    std::string text;
    FILE* f = path && *path ? fopen(path, "rb") : nullptr;
    if (f) {
        char buf[4096];
        size_t n;
        while (text.size() < 65536 && (n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
        fclose(f);
        // The loop tests the size before each read, so after a short read the last block can pass
        // 65,536 bytes; the excess is cut here, if need be in the middle of a line.
        if (text.size() > 65536) text.resize(65536);
    }
    // A text holding NUL bytes is parsed up to the first one.
    int accepted = launcher_theme_overrides_parse(text.c_str(), &g_game_overrides);
    g_game_overrides_loaded = 1;
    return accepted;
}

const LauncherThemeOverrides* launcher_theme_game_overrides(void) {
    // Points at the shared set itself, so its contents change with the next load.
    return &g_game_overrides;
}

int launcher_theme_game_overrides_loaded(void) {
    return g_game_overrides_loaded;
}

// For a theme that was built before the load; launcher_theme_for_game already applies the
// overrides itself. Applying them twice gives the same colours.
unsigned launcher_theme_apply_game_overrides(LauncherTheme* theme) {
    return launcher_theme_overrides_apply(&g_game_overrides, theme);
}
