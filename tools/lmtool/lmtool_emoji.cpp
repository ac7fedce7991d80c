// lmtool emoji scan FILE [FROM]
//              render FILE H OUT [--flags SHEET]
//              backend
//              flags SHEET...
#include "tools/lmtool/lmtool.h"

#include "launcher/model/recomp_emoji.h"
#include "launcher/model/recomp_emoji_flags.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Exposes the emoji scanner, the renderer, the backend query and the flag sheets as subcommands of
// one command. The dispatcher passes its arguments on unshifted, so argv[0] is the subcommand's
// own name in each handler and the operand counts are one higher than the usage text suggests:
// "scan FILE" has argc 2. Malformed arguments end in the shared usage error, while a file or
// render failure prints its own message and returns 1.
int usage() { return lmtool_usage_error("emoji", "bad arguments"); }

// An empty file is a success with empty bytes; only a failed open or a read error gives false.
bool read_file(const char* path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// A whole decimal number in [0, max].
bool parse_number(const char* s, unsigned long long max, unsigned long long* out) {
  // Requiring a digit first matters because strtoull also accepts leading blanks and signs, and
  // would turn "-1" into the largest value.
  if (s == nullptr || *s < '0' || *s > '9') return false;
  errno = 0;
  char* end = nullptr;
  unsigned long long v = strtoull(s, &end, 10);
  // Refuses overflow through errno, trailing text such as "12x" through end, and then values above
  // max.
  if (errno != 0 || *end != '\0' || v > max) return false;
  *out = v;
  return true;
}

int scan(int argc, char** argv) {
  if (argc < 2 || argc > 3) return usage();
  unsigned long long from = 0;
  if (argc == 3 && !parse_number(argv[2], ~0ull, &from)) return usage();
  std::string text;
  if (!read_file(argv[1], &text)) {
    fprintf(stderr, "lmtool: cannot read %s\n", argv[1]);
    return 1;
  }
  size_t pos = static_cast<size_t>(from), start = 0, length = 0;
  // Each search resumes right after the last match: a match at 4 with length 8 continues at 12.
  // Positions are byte offsets into the file, FROM included.
  while (recomp_emoji_scan(text.data(), text.size(), pos, &start, &length)) {
    printf("%zu %zu\n", start, length);
    pos = start + length;
  }
  return 0;
}

int render(int argc, char** argv) {
  if (argc != 4 && argc != 6) return usage();
  unsigned long long height = 0;
  // The limit is the largest 32-bit signed value, so the cast to int in the render call keeps the
  // number intact.
  if (!parse_number(argv[2], 0x7FFFFFFF, &height)) return usage();
  if (argc == 6) {
    if (strcmp(argv[4], "--flags") != 0) return usage();
    // Loaded before the render call. The result is not looked at, so a sheet that fails to load
    // does not stop the render.
    recomp_emoji_flags_load(argv[5]);
  }
  std::string text;
  if (!read_file(argv[1], &text)) {
    fprintf(stderr, "lmtool: cannot read %s\n", argv[1]);
    return 1;
  }
  RecompEmojiImage image;
  if (!recomp_emoji_render(text.data(), text.size(), static_cast<int>(height), &image)) {
    fprintf(stderr, "render failed\n");
    return 1;
  }
  // Four channels of one byte each make a row width * 4 bytes long, so an image 32 pixels wide has
  // a stride of 128.
  int written = stbi_write_png(argv[3], image.width, image.height, 4, image.rgba, image.width * 4);
  if (written) printf("%d %d\n", image.width, image.height);
  // The size is printed before this point, and the pixels are freed whether or not the write
  // worked.
  recomp_emoji_free(&image);
  if (!written) {
    // Keeps a partly written PNG from being left behind as if it were a result.
    remove(argv[3]);
    fprintf(stderr, "lmtool: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}

int flags(int argc, char** argv) {
  if (argc < 2) return usage();
  for (int i = 1; i < argc; i++) printf("load %d\n", recomp_emoji_flags_load(argv[i]));
  // The line is the first letter and the column the second: the answer for "DE" is the fifth
  // character of the fourth line.
  for (char r = 'A'; r <= 'Z'; r++) {
    char line[27];
    for (char c = 'A'; c <= 'Z'; c++) line[c - 'A'] = recomp_emoji_flags_has(r, c) ? '1' : '0';
    line[26] = '\0';
    printf("%s\n", line);
  }
  return 0;
}

int emoji(int argc, char** argv) {
  if (argc < 1) return usage();
  const char* command = argv[0];
  if (strcmp(command, "scan") == 0) return scan(argc, argv);
  if (strcmp(command, "render") == 0) return render(argc, argv);
  if (strcmp(command, "flags") == 0) return flags(argc, argv);
  if (strcmp(command, "backend") == 0) {
    if (argc != 1) return usage();
    printf("%s %d\n", recomp_emoji_backend_name(), recomp_emoji_backend_available());
    return 0;
  }
  return usage();
}

}  // namespace

extern const LmtoolCommand kLmtoolEmojiCommands[] = {
    {"emoji",
     "scan FILE [FROM] | render FILE H OUT [--flags SHEET] | backend | flags SHEET...", emoji},
};
extern const int kLmtoolEmojiCommandCount = 1;
