// kSettings: the 450 rows that tie config.ini keys to LauncherSettings.
#include "launcher/model/launcher_settings.h"

#include <cstddef>

// Builds the constant table that loading searches and saving walks, one row per config.ini key. A
// row gives section, key, the member's offset and size, the host condition, the value type and the
// lowest and highest number. Offsets in place of pointers let one table serve any record and any
// host. Macros produce the rows that repeat per player, and table order is also the order in which
// changed keys are written.
#define SET_OFF(member) offsetof(LauncherSettings, member)
// The null pointer is never followed, since sizeof does not evaluate its operand. For a text
// member the size includes the terminator.
#define SET_SIZE(member) sizeof(((LauncherSettings*)0)->member)
// Names the host member that switches a row on when it is not zero; settings_host_int reads it as
// 32 bits.
#define HOST_OFF(member) (int32_t) offsetof(RecompLauncherCHost, member)

// This and WII sit in the column that otherwise holds a host offset, so
// launcher_settings_row_applies has to recognise them before reading the host.
#define ALWAYS LAUNCHER_RULE_ALWAYS
#define WII LAUNCHER_RULE_WII_ONLY
#define T_INT LAUNCHER_SETTING_INT
#define T_BOOL LAUNCHER_SETTING_BOOL
#define T_TEXT LAUNCHER_SETTING_TEXT
// For view mode and internal resolution the real limit comes from the host's label count or value
// list.
#define UNBOUNDED INT32_MAX

// Player p (1..8), slot k (0..23): the key row, then the pad row.
#define BIND(p, k)                                                                                            \
    {"BindingsP" #p, "Key" #k, SET_OFF(key_binds[p - 1][k]), 4, HOST_OFF(host_binding_arrays), T_INT, 0, 517}, \
        {"BindingsP" #p, "Pad" #k, SET_OFF(pad_binds[p - 1][k]), 4, HOST_OFF(host_binding_arrays), T_INT, 0,   \
         UNBOUNDED},
// Gives 48 rows, a key and a pad row for each of 24 slots. Pass a plain digit: it becomes part of
// the key text as well as the index, so player 1, slot 0 is "BindingsP1", "Key0" and
// key_binds[0][0].
#define BIND_PLAYER(p)                                                                                         \
    BIND(p, 0) BIND(p, 1) BIND(p, 2) BIND(p, 3) BIND(p, 4) BIND(p, 5) BIND(p, 6) BIND(p, 7) BIND(p, 8)         \
        BIND(p, 9) BIND(p, 10) BIND(p, 11) BIND(p, 12) BIND(p, 13) BIND(p, 14) BIND(p, 15) BIND(p, 16)         \
            BIND(p, 17) BIND(p, 18) BIND(p, 19) BIND(p, 20) BIND(p, 21) BIND(p, 22) BIND(p, 23)

// Wii players 3..8: source, deadzone and GUID of one player.
#define WII_PAD(p)                                                                                       \
    {"Controller", "SourceP" #p, SET_OFF(SourceP[p - 1]), 4, WII, T_INT, 0, 2},                          \
        {"GamepadMap", "DeadzoneP" #p, SET_OFF(DeadzoneP[p - 1]), 4, WII, T_INT, 0, 100},                \
        {"Controller", "GuidP" #p, SET_OFF(GuidP[p - 1]), SET_SIZE(GuidP[p - 1]), WII, T_TEXT, 0, 0},
// Identity and name of one player.
#define WII_ID(p)                                                                                                 \
    {"Controller", "IdentityP" #p, SET_OFF(IdentityP[p - 1]), SET_SIZE(IdentityP[p - 1]), WII, T_TEXT, 0, 0}, \
        {"Controller", "NameP" #p, SET_OFF(NameP[p - 1]), SET_SIZE(NameP[p - 1]), WII, T_TEXT, 0, 0},

// Numeric rows have size 4 because they are copied as int32_t. Text rows carry 0, 0 as bounds,
// which are not consulted. Player 1's dead zone uses the key "Deadzone" without a number, unlike
// the other players.
extern "C" const LauncherSettingDef kSettings[] = {
    BIND_PLAYER(1) BIND_PLAYER(2) BIND_PLAYER(3) BIND_PLAYER(4) BIND_PLAYER(5) BIND_PLAYER(6) BIND_PLAYER(7)
        BIND_PLAYER(8)

    {"HostShortcuts", "Key0", SET_OFF(assist_keys[0]), 4, HOST_OFF(assist_count), T_INT, 0, 517},
    {"HostShortcuts", "Pad0", SET_OFF(assist_pads[0]), 4, HOST_OFF(assist_count), T_INT, 0, UNBOUNDED},
    {"HostShortcuts", "Key1", SET_OFF(assist_keys[1]), 4, HOST_OFF(assist_count), T_INT, 0, 517},
    {"HostShortcuts", "Pad1", SET_OFF(assist_pads[1]), 4, HOST_OFF(assist_count), T_INT, 0, UNBOUNDED},
    {"Graphics", "WindowScale", SET_OFF(WindowScale), 4, ALWAYS, T_INT, 1, 8},
    {"Graphics", "Fullscreen", SET_OFF(Fullscreen), 4, ALWAYS, T_INT, 0, 2},
    {"Graphics", "IgnoreAspectRatio", SET_OFF(IgnoreAspectRatio), 4, ALWAYS, T_BOOL, 0, 1},
    {"Graphics", "LinearFiltering", SET_OFF(LinearFiltering), 4, ALWAYS, T_BOOL, 0, 1},
    {"Graphics", "OutputMethod", SET_OFF(OutputMethod), 4, ALWAYS, LAUNCHER_SETTING_OUTPUT_METHOD, 0, 2},
    {"Graphics", "Shader", SET_OFF(Shader), SET_SIZE(Shader), HOST_OFF(shader_offered), T_TEXT, 0, 0},
    {"Graphics", "DisplayAspect", SET_OFF(ViewMode), 4, HOST_OFF(display_aspect_offered),
     LAUNCHER_SETTING_DISPLAY_ASPECT, 0, 2},
    {"Graphics", "ViewMode", SET_OFF(ViewMode), 4, HOST_OFF(view_mode_label_count), LAUNCHER_SETTING_VIEW_MODE, 0,
     UNBOUNDED},
    {"Graphics", "InternalResolution", SET_OFF(InternalResolution), 4, HOST_OFF(resolution_offered),
     LAUNCHER_SETTING_INTERNAL_RESOLUTION, -1, UNBOUNDED},
    {"Graphics", "FrameBlend", SET_OFF(FrameBlend), 4, HOST_OFF(frame_blend_offered), T_BOOL, 0, 1},
    {"Graphics", "VSync", SET_OFF(VSync), 4, HOST_OFF(vsync_offered), LAUNCHER_SETTING_VSYNC, 1, 3},
    {"Graphics", "Renderer", SET_OFF(Renderer), SET_SIZE(Renderer), HOST_OFF(renderer_offered), T_TEXT, 0, 0},
    {"Sound", "EnableAudio", SET_OFF(EnableAudio), 4, ALWAYS, T_BOOL, 0, 1},
    {"Sound", "AudioFreq", SET_OFF(AudioFreq), 4, ALWAYS, T_INT, 8000, 96000},
    {"Sound", "Volume", SET_OFF(Volume), 4, ALWAYS, T_INT, 0, 100},
    {"Sound", "Msu1Enabled", SET_OFF(Msu1Enabled), 4, HOST_OFF(msu1_offered), T_BOOL, 0, 1},
    {"Sound", "Msu1Dir", SET_OFF(Msu1Dir), SET_SIZE(Msu1Dir), HOST_OFF(msu1_offered), T_TEXT, 0, 0},
    {"General", "SkipLauncher", SET_OFF(SkipLauncher), 4, ALWAYS, T_BOOL, 0, 1},
    {"General", "RunAhead", SET_OFF(RunAhead), 4, HOST_OFF(run_ahead_offered), T_INT, 0, 4},
    {"Rewind", "Enabled", SET_OFF(Enabled), 4, HOST_OFF(rewind_offered), T_BOOL, 0, 1},
    {"Rewind", "Depth", SET_OFF(Depth), 4, HOST_OFF(rewind_offered), T_INT, 1, 600},
    {"Rewind", "Interval", SET_OFF(Interval), 4, HOST_OFF(rewind_offered), T_INT, 1, 60},
    {"Controller", "SourceP1", SET_OFF(SourceP[0]), 4, ALWAYS, T_INT, 0, 2},
    {"Controller", "SourceP2", SET_OFF(SourceP[1]), 4, ALWAYS, T_INT, 0, 2},
    {"GamepadMap", "Deadzone", SET_OFF(DeadzoneP[0]), 4, ALWAYS, T_INT, 0, 100},
    {"GamepadMap", "DeadzoneP2", SET_OFF(DeadzoneP[1]), 4, ALWAYS, T_INT, 0, 100},
    {"Controller", "GuidP1", SET_OFF(GuidP[0]), SET_SIZE(GuidP[0]), ALWAYS, T_TEXT, 0, 0},
    {"Controller", "GuidP2", SET_OFF(GuidP[1]), SET_SIZE(GuidP[1]), ALWAYS, T_TEXT, 0, 0},
    // Players 3..8 one after the other, then identity and name of every
    // player: the order in which a save appends these keys.
    WII_PAD(3) WII_PAD(4) WII_PAD(5) WII_PAD(6) WII_PAD(7) WII_PAD(8)
    WII_ID(1) WII_ID(2) WII_ID(3) WII_ID(4) WII_ID(5) WII_ID(6) WII_ID(7) WII_ID(8)
};

// The loops run to LAUNCHER_SETTINGS_ROWS, so a new row needs that constant raised too. The sum is
// 8 x 48 = 384 bindings, 4 shortcuts, 28 single rows up to GuidP2, 6 x 3 = 18 from WII_PAD and 8 x
// 2 = 16 from WII_ID, 450 in all.
static_assert(sizeof kSettings / sizeof kSettings[0] == LAUNCHER_SETTINGS_ROWS, "kSettings has 450 rows");
