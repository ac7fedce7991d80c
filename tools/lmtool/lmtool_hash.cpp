// lmtool hash FILE: CRC-32, SHA-256 and SHA-1 of a file's bytes.
#include "launcher/model/recompui_hash.h"
#include "tools/lmtool/lmtool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

// The whole file, or false with errno set: a folder or a FIFO is refused.
bool read_whole(const char* path, std::string* bytes) {
  // Without O_NONBLOCK, opening a FIFO that has no writer would block here, before the check below
  // could refuse it.
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int e = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    // close may change errno, so the reason is saved first and put back for the caller's strerror.
    close(fd);
    errno = e;
    return false;
  }
  char buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // Zero is the end of the file and gives true, even for an empty file; a negative count gives
    // false, with the bytes read so far left in the string.
    if (n <= 0) {
      const int e = errno;
      close(fd);
      errno = e;
      return n == 0;
    }
    bytes->append(buffer, size_t(n));
  }
}

int hash(int argc, char** argv) {
  if (argc != 1) return lmtool_usage_error("hash", "expected one FILE");
  std::string bytes;
  if (!read_whole(argv[0], &bytes)) {
    fprintf(stderr, "lmtool: cannot read %s: %s\n", argv[0], strerror(errno));
    return 1;
  }
  uint8_t sha256[32], sha1[20];
  recompui_sha256_compute(bytes.data(), bytes.size(), sha256);
  recompui_sha1_compute(bytes.data(), bytes.size(), sha1);
  char sha256_hex[65], sha1_hex[41];
  // Each call writes two digits and a terminator that the next call overwrites; the last, i = 31,
  // fills 62 and 63 and ends the string at 64.
  for (int i = 0; i < 32; i++) snprintf(sha256_hex + 2 * i, 3, "%02x", sha256[i]);
  recompui_sha1_hex(sha1, sha1_hex);
  printf("%08X %s %s\n", recompui_crc32_compute(bytes.data(), bytes.size()), sha256_hex, sha1_hex);
  return 0;
}

}  // namespace

extern const LmtoolCommand kLmtoolHashCommands[] = {{"hash", "FILE", hash}};
extern const int kLmtoolHashCommandCount = 1;
