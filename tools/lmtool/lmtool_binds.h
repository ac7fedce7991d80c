// lmtool binds: the binding back ends' files from the command line. Each
// subgroup is a function in its own file and one row of the table in
// lmtool_binds.cpp.
//
// A subgroup runs its steps in order and prints one JSON object on the last
// line of standard output (after the library's own messages). Exit codes: 1
// when a write step reported failure, 2 for a usage error, else 0.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct LauncherModel;

// argc/argv start after the subgroup's name.
int lmtool_binds_generic(int argc, char** argv);
int lmtool_binds_kbp(int argc, char** argv);
int lmtool_binds_n64(int argc, char** argv);
int lmtool_binds_nes(int argc, char** argv);
int lmtool_binds_genesis(int argc, char** argv);
int lmtool_binds_gb(int argc, char** argv);
int lmtool_binds_pads(int argc, char** argv);
int lmtool_binds_psx_keys(int argc, char** argv);
int lmtool_binds_load(int argc, char** argv);

// A whole decimal int; false for anything else.
bool lmtool_binds_int(const char* text, int* out);
// "[a,b,...]"
void lmtool_binds_int_array(FILE* out, const int* values, int count);
// Prints the usage error for "binds" and returns 2.
int lmtool_binds_usage(const char* message);

// One step of "lmtool binds load": its name and one letter per argument
// (s text, i int).
struct LmtoolBindsStepForm {
    const char* name;
    const char* args;
};
// The binding services' steps (lmtool_binds_services.cpp): the form of a
// step name or null; SDL virtual pads of the given names; one poll of the
// pads, run before each step; a step's JSON result (empty: the caller
// reports whether the model changed), false for a name not theirs; the
// seats and pads of the JSON object.
const LmtoolBindsStepForm* lmtool_binds_services_form(const char* name);
bool lmtool_binds_services_attach(const std::vector<std::string>& names);
void lmtool_binds_services_poll(void);
bool lmtool_binds_services_run(LauncherModel* model, const char* name, const std::vector<const char*>& text,
                               const std::vector<int>& num, std::string* result);
void lmtool_binds_services_print_seats(const LauncherModel* model);
