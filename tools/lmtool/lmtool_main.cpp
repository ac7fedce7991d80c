// lmtool entry: dispatch by subcommand name through the group table.
#include "tools/lmtool/lmtool.h"

#include <cstring>

static const LmtoolCommand* lmtool_find(const char* name) {
    for (int g = 0; g < kLmtoolGroupCount; ++g)
        for (int i = 0; i < kLmtoolGroups[g].count; ++i)
            if (strcmp(kLmtoolGroups[g].commands[i].name, name) == 0) return &kLmtoolGroups[g].commands[i];
    return nullptr;
}

static void lmtool_print_usage(FILE* out) {
    fprintf(out, "usage: lmtool COMMAND [ARGS]...\ncommands:\n");
    for (int g = 0; g < kLmtoolGroupCount; ++g)
        for (int i = 0; i < kLmtoolGroups[g].count; ++i)
            fprintf(out, "  %s %s\n", kLmtoolGroups[g].commands[i].name, kLmtoolGroups[g].commands[i].usage);
}

int lmtool_usage_error(const char* command, const char* message) {
    fprintf(stderr, "lmtool: %s\n", message);
    const LmtoolCommand* c = command ? lmtool_find(command) : nullptr;
    if (c) fprintf(stderr, "usage: lmtool %s %s\n", c->name, c->usage);
    else lmtool_print_usage(stderr);
    return 2;
}

void lmtool_json_string(FILE* out, const char* text) {
    fputc('"', out);
    for (const unsigned char* p = (const unsigned char*)text; *p; ++p) {
        if (*p == '"' || *p == '\\') fprintf(out, "\\%c", *p);
        else if (*p == '\n') fputs("\\n", out);
        else if (*p == '\r') fputs("\\r", out);
        else if (*p == '\t') fputs("\\t", out);
        else if (*p < 0x20) fprintf(out, "\\u%04x", *p);
        else fputc(*p, out);
    }
    fputc('"', out);
}

int main(int argc, char** argv) {
    if (argc < 2) return lmtool_usage_error(nullptr, "no command given");
    if (strcmp(argv[1], "help") == 0 || strcmp(argv[1], "--help") == 0) {
        lmtool_print_usage(stdout);
        return 0;
    }
    const LmtoolCommand* c = lmtool_find(argv[1]);
    if (!c) return lmtool_usage_error(nullptr, "unknown command");
    return c->run(argc - 2, argv + 2);
}
