// menutool entry: dispatch by command name.
#include <cstring>

#include "tools/menutool/menutool.h"

// Starts the tool: main() looks up the first argument in a command table and runs the matching
// function with the arguments after it, whose return value becomes the exit code. The same table
// feeds the usage text, so a new command needs a declaration here and a row there. The error
// printer and the JSON string writer used by the commands also live here.
int menutool_rows(int argc, char** argv);
int menutool_blend(int argc, char** argv);
int menutool_guard(int argc, char** argv);
int menutool_render(int argc, char** argv);
int menutool_layout(int argc, char** argv);
int menutool_pointer(int argc, char** argv);
int menutool_theme(int argc, char** argv);

const MenutoolCommand kMenutoolCommands[] = {
    {"rows",
     "(--mask HEX [--view-modes N] [--window-scale-max N] [--resolution-scale-max N] [--state-slot-max N]"
     " | --items FILE.json) [--set KEY=V]... [--fail-get KEY]... [--disabled KEY]... [--nav-skip]"
     " [--title-size N] [--actions LIST]",
     menutool_rows},
    {"blend", "[--holding-from K] --out DIR IN.ppm...", menutool_blend},
    {"guard", "[--limit L] --out DIR IN.ppm...", menutool_guard},
    {"render",
     "--in F.ppm --out O.ppm [menu options] [--touch] [--backdrop DIM,OPACITY] [--toast TITLE BODY]"
     " [--stride-pad N]",
     menutool_render},
    {"layout", "W H [menu options] [--touch]", menutool_layout},
    {"pointer", "W H [menu options] [--touch] --events \"x,y,state;...\"", menutool_pointer},
    {"theme", "ID", menutool_theme},
};
// Taken from the table's size, so it follows when rows are added or removed.
const int kMenutoolCommandCount = sizeof kMenutoolCommands / sizeof kMenutoolCommands[0];

int menutool_error(const char* message, const char* detail) {
    if (detail) fprintf(stderr, "menutool: %s: %s\n", message, detail);
    else fprintf(stderr, "menutool: %s\n", message);
    return 2;
}

void menutool_json_string(FILE* out, const char* text) {
    fputc('"', out);
    for (const unsigned char* p = (const unsigned char*)(text ? text : ""); *p; ++p) {
        if (*p == '"' || *p == '\\') fprintf(out, "\\%c", *p);
        else if (*p == '\n') fputs("\\n", out);
        else if (*p < 0x20) fprintf(out, "\\u%04x", *p);
        else fputc(*p, out);
    }
    fputc('"', out);
}

static void usage(FILE* out) {
    fprintf(out, "usage: menutool COMMAND [ARGS]...\n");
    for (int i = 0; i < kMenutoolCommandCount; ++i)
        fprintf(out, "  %s %s\n", kMenutoolCommands[i].name, kMenutoolCommands[i].usage);
}

int main(int argc, char** argv) {
    if (argc < 2) {
        usage(stderr);
        return 2;
    }
    // Help that was asked for goes to stdout with exit code 0; a missing command prints the same
    // text to stderr with 2.
    if (strcmp(argv[1], "help") == 0 || strcmp(argv[1], "--help") == 0) {
        usage(stdout);
        return 0;
    }
    for (int i = 0; i < kMenutoolCommandCount; ++i)
        if (strcmp(argv[1], kMenutoolCommands[i].name) == 0) return kMenutoolCommands[i].run(argc - 2, argv + 2);
    return menutool_error("unknown command", argv[1]);
}
