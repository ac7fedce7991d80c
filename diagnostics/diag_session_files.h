// File operations private to the diagnostic session. Failures are raised:
// std::runtime_error with a fixed text, or the file system's own error.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace recomp::diagnostics::session_files {

constexpr uint64_t read_limit = 134217728;

std::vector<uint8_t> read(const std::filesystem::path& path);
// Opens for writing (truncated, or appended to), creating the file; a
// symbolic link at the name is refused (null), so nothing outside the
// session folder is written through one.
std::FILE* open_nofollow(const std::filesystem::path& path, bool append);
void write(const std::filesystem::path& path, const void* bytes, size_t size);
// The path as UTF-8 text; std::system_error (EILSEQ) when it is not.
std::string utf8(const std::filesystem::path& path);
bool owned(const std::filesystem::directory_entry& entry, std::string_view prefix, std::string_view suffix);
// Deletes the family's files with the smallest names until keep remain. A
// spared file (one just made) always stays and counts among the kept.
void prune_flat(const std::filesystem::path& folder, std::string_view prefix, std::string_view suffix, uint32_t keep,
                const std::filesystem::path* spare = nullptr);
// Reads a whole file through one descriptor opened without following a
// final symbolic link; a link raises symlink_text.
std::vector<uint8_t> read_nofollow(const std::filesystem::path& path, const char* symlink_text);
std::string number(uint64_t value, uint32_t width);

}  // namespace recomp::diagnostics::session_files
