// lmtool binds: the binding back ends' files from the command line. Each
// subgroup is a function in its own file and one row of the table in
// lmtool_binds.cpp.
//
// A subgroup runs its steps in order and prints one JSON object on the last
// line of standard output (after the library's own messages). Exit codes: 1
// when a write step reported failure, 2 for a usage error, else 0.
#pragma once

#include <cstdio>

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
