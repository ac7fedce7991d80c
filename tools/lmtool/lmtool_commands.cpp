// The command table: one line per group of subcommands. A new group adds a
// file with its rows and one extern and one line here.
#include "tools/lmtool/lmtool.h"
#include "tools/lmtool/lmtool_emoji.h"

extern const LmtoolCommand kLmtoolSettingsCommands[];
extern const int kLmtoolSettingsCommandCount;

static const LmtoolCommand kLmtoolEmojiCommands[] = {
    {"emoji", "scan|render|flags ...", lmtool_emoji},
};

const LmtoolGroup kLmtoolGroups[] = {
    {kLmtoolSettingsCommands, kLmtoolSettingsCommandCount},
    {kLmtoolEmojiCommands, 1},
};
const int kLmtoolGroupCount = sizeof kLmtoolGroups / sizeof kLmtoolGroups[0];
