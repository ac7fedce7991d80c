// The command table: one line per group of subcommands. A new group adds a
// file with its rows and one extern and one line here.
#include "tools/lmtool/lmtool.h"

// Gathers the command rows of the separate groups into one table that can be walked group by
// group. A group is reached through two symbols, its array and its count, because an array
// declared here without a bound has no size that this code could compute. Both names must match
// the definitions exactly, or the link fails.
extern const LmtoolCommand kLmtoolSettingsCommands[];
extern const int kLmtoolSettingsCommandCount;
extern const LmtoolCommand kLmtoolModelCommands[];
// This pair stands between the model group's array and its count. The order of the declarations
// has no effect, since the table below joins them by name.
extern const LmtoolCommand kLmtoolCdiRoadCommands[];
extern const int kLmtoolCdiRoadCommandCount;
extern const int kLmtoolModelCommandCount;
extern const LmtoolCommand kLmtoolEmojiCommands[];
extern const int kLmtoolEmojiCommandCount;
extern const LmtoolCommand kLmtoolHashCommands[];
extern const int kLmtoolHashCommandCount;
extern const LmtoolCommand kLmtoolPatchCommands[];
extern const int kLmtoolPatchCommandCount;
extern const LmtoolCommand kLmtoolSidecarCommands[];
extern const int kLmtoolSidecarCommandCount;
extern const LmtoolCommand kLmtoolIdentifyCommands[];
extern const int kLmtoolIdentifyCommandCount;
extern const LmtoolCommand kLmtoolExtrasCommands[];
extern const int kLmtoolExtrasCommandCount;
extern const LmtoolCommand kLmtoolPadsCommands[];
extern const int kLmtoolPadsCommandCount;
extern const LmtoolCommand kLmtoolCoverCommands[];
extern const int kLmtoolCoverCommandCount;
extern const LmtoolCommand kLmtoolNetCommands[];
extern const int kLmtoolNetCommandCount;
extern const LmtoolCommand kLmtoolStartFromCommands[];
extern const int kLmtoolStartFromCommandCount;
extern const LmtoolCommand kLmtoolSavesCommands[];
extern const int kLmtoolSavesCommandCount;
extern const LmtoolCommand kLmtoolPrepareCommands[];
extern const int kLmtoolPrepareCommandCount;
extern const LmtoolCommand kLmtoolBindsCommands[];
extern const int kLmtoolBindsCommandCount;
extern const LmtoolCommand kLmtoolUiCommands[];
extern const int kLmtoolUiCommandCount;
extern const LmtoolCommand kLmtoolModsCommands[];
extern const int kLmtoolModsCommandCount;

// Each row must pair an array with its own count. A count taken from a longer group would let a
// walk run past the end of the array, and one from a shorter group would hide commands.
const LmtoolGroup kLmtoolGroups[] = {
    {kLmtoolSettingsCommands, kLmtoolSettingsCommandCount},
    {kLmtoolModelCommands, kLmtoolModelCommandCount},
    {kLmtoolCdiRoadCommands, kLmtoolCdiRoadCommandCount},
    {kLmtoolEmojiCommands, kLmtoolEmojiCommandCount},
    {kLmtoolHashCommands, kLmtoolHashCommandCount},
    {kLmtoolPatchCommands, kLmtoolPatchCommandCount},
    {kLmtoolSidecarCommands, kLmtoolSidecarCommandCount},
    {kLmtoolIdentifyCommands, kLmtoolIdentifyCommandCount},
    {kLmtoolExtrasCommands, kLmtoolExtrasCommandCount},
    {kLmtoolPadsCommands, kLmtoolPadsCommandCount},
    {kLmtoolCoverCommands, kLmtoolCoverCommandCount},
    {kLmtoolNetCommands, kLmtoolNetCommandCount},
    {kLmtoolStartFromCommands, kLmtoolStartFromCommandCount},
    {kLmtoolSavesCommands, kLmtoolSavesCommandCount},
    {kLmtoolPrepareCommands, kLmtoolPrepareCommandCount},
    {kLmtoolBindsCommands, kLmtoolBindsCommandCount},
    {kLmtoolUiCommands, kLmtoolUiCommandCount},
    {kLmtoolModsCommands, kLmtoolModsCommandCount},
};
// Computed from the table, so a new row is counted without an edit here; the 18 rows above give
// 18.
const int kLmtoolGroupCount = sizeof kLmtoolGroups / sizeof kLmtoolGroups[0];
