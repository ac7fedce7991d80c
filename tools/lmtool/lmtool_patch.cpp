// lmtool patch SOURCE PATCH OUT: applies an IPS, IPS32 or BPS patch file to
// SOURCE ("-": no source) and writes the result to OUT.
#include "launcher/model/rom_patch.h"
#include "tools/lmtool/lmtool.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Binary mode keeps line endings and other bytes unchanged. An empty file is a success with empty
// bytes; a failed open or a read error gives false.
bool read_all(const char* path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Leaves no partial output behind: if the write or the close fails, the file is removed.
bool write_all(const char* path, const uint8_t* data, size_t size) {
  FILE* f = fopen(path, "wb");
  if (f == nullptr) return false;
  bool ok = fwrite(data, 1, size, f) == size;
  // fclose flushes buffered data, so a full disk may show up only here. It stands before && so
  // that the file is closed even after a short write.
  ok = fclose(f) == 0 && ok;
  if (!ok) remove(path);
  return ok;
}

// Read errors go to stderr alone; once both inputs are loaded, success and failure alike print a
// JSON line. For "-" source stays empty, so the patch is applied to zero bytes.
int patch(int argc, char** argv) {
  if (argc != 3) return lmtool_usage_error("patch", "expected SOURCE PATCH OUT");
  std::string source, patch_bytes;
  if (strcmp(argv[0], "-") != 0 && !read_all(argv[0], &source)) {
    fprintf(stderr, "lmtool: cannot read %s\n", argv[0]);
    return 1;
  }
  if (!read_all(argv[1], &patch_bytes)) {
    fprintf(stderr, "lmtool: cannot read %s\n", argv[1]);
    return 1;
  }
  const uint8_t* p = reinterpret_cast<const uint8_t*>(patch_bytes.data());
  // Detected before applying, so the failure lines can report the format too.
  const int format = ips_detect_format(p, patch_bytes.size());
  uint8_t* out = nullptr;
  size_t out_size = 0;
  if (!rom_patch_apply(reinterpret_cast<const uint8_t*>(source.data()), source.size(), p,
                       patch_bytes.size(), &out, &out_size)) {
    printf("{\"ok\":false,\"format\":%d}\n", format);
    return 1;
  }
  bool written = write_all(argv[2], out, out_size);
  // The patched buffer belongs to this function after a successful apply and is released whether
  // or not the write worked.
  free(out);
  if (!written) {
    fprintf(stderr, "lmtool: cannot write %s\n", argv[2]);
    printf("{\"ok\":false,\"format\":%d}\n", format);
    return 1;
  }
  printf("{\"ok\":true,\"format\":%d,\"size\":%zu}\n", format, out_size);
  return 0;
}

}  // namespace

extern const LmtoolCommand kLmtoolPatchCommands[] = {{"patch", "SOURCE|- PATCH OUT", patch}};
extern const int kLmtoolPatchCommandCount = 1;
