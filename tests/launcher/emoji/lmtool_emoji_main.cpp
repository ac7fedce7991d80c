// Stand-alone driver of `lmtool emoji ...`.
#include "tools/lmtool/lmtool_emoji.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc < 2 || strcmp(argv[1], "emoji") != 0) {
    fprintf(stderr, "usage: lmtool emoji ...\n");
    return 2;
  }
  return lmtool_emoji(argc - 2, argv + 2);
}
