// lmtool cached NAME: the image a remembered-image sidecar names.
#include "launcher/model/launcher_sidecars.h"
#include "tools/lmtool/lmtool.h"

namespace {

int cached(int argc, char** argv) {
  if (argc != 1) return lmtool_usage_error("cached", "expected one NAME");
  char path[1024];
  if (!lm_try_cached_rom_name(argv[0], path)) return 1;
  printf("%s\n", path);
  return 0;
}

}  // namespace

extern const LmtoolCommand kLmtoolSidecarCommands[] = {{"cached", "NAME", cached}};
extern const int kLmtoolSidecarCommandCount = 1;
