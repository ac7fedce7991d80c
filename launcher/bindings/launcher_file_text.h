// Reading the text files that the launcher shares with the console runtimes:
// the whole file (never blocking on a FIFO) and its lines.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

enum LauncherFileRead { kLauncherFileMissing, kLauncherFileRead, kLauncherFileUnreadable };

// Only a file that does not exist is missing. One that cannot be opened, is
// not a regular file or fails to read is unreadable, and its callers leave it
// alone. `data` receives the bytes when the result is kLauncherFileRead.
LauncherFileRead launcher_file_read_all(const char* path, std::string* data);

// The pieces a line reader with a buffer of `max` bytes plus the terminator
// would return: each ends after a line feed or at `max` bytes, whichever
// comes first; the last piece may have no line feed.
void launcher_text_pieces(const std::string& data, size_t max, std::vector<std::string>* out);

// Lines split at line feeds; a carriage return before a line feed is
// dropped. A last line without a line feed counts when it is not empty.
void launcher_text_lines(const std::string& data, std::vector<std::string>* out);

// The lines again, each followed by a line feed.
std::string launcher_text_join(const std::vector<std::string>& lines);
