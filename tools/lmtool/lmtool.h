// lmtool: developer tool that drives the launcher model from the command
// line for tests. Each group of subcommands lives in its own file and adds
// its rows to the command table through one registration line in
// lmtool_commands.cpp.
#pragma once

#include <cstdio>

#include "launcher/model/launcher_model.h"

struct LmtoolCommand {
    const char* name;
    const char* usage; // argument summary printed by "lmtool help"
    // argc/argv start after the subcommand name. Returns the exit code;
    // usage errors return 2.
    int (*run)(int argc, char** argv);
};

// The table is the concatenation of every group's rows.
struct LmtoolGroup {
    const LmtoolCommand* commands;
    int count;
};

extern const LmtoolGroup kLmtoolGroups[];
extern const int kLmtoolGroupCount;

// Prints "lmtool: <message>" and the usage of the named command; returns 2.
int lmtool_usage_error(const char* command, const char* message);

// JSON text helpers shared by the subcommands.
void lmtool_json_string(FILE* out, const char* text);

// Prints the settings record as one JSON object of "Section/Key" rows: the
// rows that apply to `host`, none for a null host, every row for
// LMTOOL_EVERY_ROW. `indent` prefixes the lines after the first.
#define LMTOOL_EVERY_ROW ((const RecompLauncherCHost*)1)
void lmtool_print_settings(FILE* out, const LauncherSettings* s, const RecompLauncherCHost* host, const char* indent);
