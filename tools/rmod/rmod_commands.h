// rmod's subcommands. Each returns the exit code: 0 success, 1 a refusal
// (its message alone on one line of standard error), 2 a usage error.
#pragma once
#include <string>

int rmod_cmd_manifest(int argc, char** argv);
int rmod_cmd_digest(int argc, char** argv);
int rmod_cmd_zip(int argc, char** argv);
int rmod_cmd_inflate(int argc, char** argv);
int rmod_cmd_open(int argc, char** argv);
int rmod_cmd_steps(int argc, char** argv);

// Prints a refusal's message on its own line and gives exit code 1.
int rmod_refuse(const std::string& message);
