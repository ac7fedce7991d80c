// lmtool hash FILE: CRC-32, SHA-256 and SHA-1 of a file's bytes.
#include "launcher/model/recompui_hash.h"
#include "tools/lmtool/lmtool.h"

#include <fstream>
#include <iterator>
#include <string>

namespace {

int hash(int argc, char** argv) {
  if (argc != 1) return lmtool_usage_error("hash", "expected one FILE");
  std::ifstream in(argv[0], std::ios::binary);
  if (!in) {
    fprintf(stderr, "lmtool: cannot read %s\n", argv[0]);
    return 1;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  uint8_t sha256[32], sha1[20];
  recompui_sha256_compute(bytes.data(), bytes.size(), sha256);
  recompui_sha1_compute(bytes.data(), bytes.size(), sha1);
  char sha256_hex[65], sha1_hex[41];
  for (int i = 0; i < 32; i++) snprintf(sha256_hex + 2 * i, 3, "%02x", sha256[i]);
  recompui_sha1_hex(sha1, sha1_hex);
  printf("%08X %s %s\n", recompui_crc32_compute(bytes.data(), bytes.size()), sha256_hex, sha1_hex);
  return 0;
}

}  // namespace

extern const LmtoolCommand kLmtoolHashCommands[] = {{"hash", "FILE", hash}};
extern const int kLmtoolHashCommandCount = 1;
