// Helpers of the emoji tests: UTF-8 from code points, child processes,
// scratch files.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

std::string utf8(std::initializer_list<uint32_t> code_points);

struct RunResult {
  int exit_code;
  std::string out;
};
// Runs a shell command line, capturing standard output.
RunResult run_command(const std::string& command);

// A fresh folder, removed with its contents when the object goes.
struct ScratchDir {
  std::string path;
  ScratchDir();
  ~ScratchDir();
  std::string operator/(const std::string& name) const { return path + "/" + name; }
};
void write_file(const std::string& path, const std::string& bytes);
std::string read_file(const std::string& path);
std::string shell_quote(const std::string& s);

// The emoji subcommand of lmtool, quoted for a command line.
std::string lmtool_emoji();
