// File calls of the replay machinery. Paths are UTF-8 bytes; one that is not
// valid UTF-8 (or holds a NUL byte) is refused with EINVAL before the file
// system sees it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace recomp::diagnostics {

bool replay_utf8_valid(std::string_view text);

FILE* file_open(std::string_view path, const char* mode);
int file_remove(std::string_view path);
int file_rename(std::string_view from, std::string_view to);

// Sleeps the whole time even when a signal interrupts it.
void replay_sleep_us(uint64_t microseconds);
void replay_sleep_ns(uint64_t nanoseconds);

}  // namespace recomp::diagnostics
