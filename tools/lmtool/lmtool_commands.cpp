// The command table: one line per group of subcommands. A new group adds a
// file with its rows and one extern and one line here.
#include "tools/lmtool/lmtool.h"

extern const LmtoolCommand kLmtoolSettingsCommands[];
extern const int kLmtoolSettingsCommandCount;

const LmtoolGroup kLmtoolGroups[] = {
    {kLmtoolSettingsCommands, kLmtoolSettingsCommandCount},
};
const int kLmtoolGroupCount = sizeof kLmtoolGroups / sizeof kLmtoolGroups[0];
