// lmtool entry: dispatch by subcommand name through the group table.
#include "tools/lmtool/lmtool.h"

#include <cstring>
#include <string>

#include "launcher/model/launcher_settings.h"

// Runs a subcommand by looking its name up in the group table, and holds the output helpers that
// the subcommands share. main strips the program and command names and hands the rest to the
// entry's run function, whose return value becomes the exit code. The search goes group by group
// and the first match wins, so a repeated name would hide the later entry. A failed lookup gives
// null, which both callers answer with the full usage list.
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

// Returns 2 in each case, so a command can return this call directly as its exit code. A null or
// unknown command name prints the full list in place of one usage line.
int lmtool_usage_error(const char* command, const char* message) {
    fprintf(stderr, "lmtool: %s\n", message);
    const LmtoolCommand* c = command ? lmtool_find(command) : nullptr;
    if (c) fprintf(stderr, "usage: lmtool %s %s\n", c->name, c->usage);
    else lmtool_print_usage(stderr);
    return 2;
}

void lmtool_json_string(FILE* out, const char* text) {
    fputc('"', out);
    // Unsigned bytes keep UTF-8 text, 0x80 and up, out of the control-character test, where signed
    // ones would count as below 0x20. The text must not be null.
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

void lmtool_print_settings(FILE* out, const LauncherSettings* s, const RecompLauncherCHost* host, const char* indent) {
    fprintf(out, "{");
    bool first = true;
    // A null host gives no rows and prints {}. LMTOOL_EVERY_ROW is compared by address before the
    // row test, so it is not passed on as a real host.
    for (int i = 0; host && i < LAUNCHER_SETTINGS_ROWS; ++i) {
        const LauncherSettingDef* row = &kSettings[i];
        if (host != LMTOOL_EVERY_ROW && !launcher_settings_row_applies(row, host)) continue;
        fprintf(out, first ? "\n%s  " : ",\n%s  ", indent);
        first = false;
        std::string name = std::string(row->section) + "/" + row->key;
        lmtool_json_string(out, name.c_str());
        fprintf(out, ": ");
        const char* member = (const char*)s + row->field;
        if (row->type == LAUNCHER_SETTING_TEXT) {
            // The length is bounded by the row's size, so a member filled to its last byte is not
            // read past its end.
            std::string text(member, strnlen(member, row->size));
            lmtool_json_string(out, text.c_str());
        } else {
            int32_t v;
            memcpy(&v, member, sizeof v);
            fprintf(out, "%d", v);
        }
    }
    if (first) fprintf(out, "}");
    else fprintf(out, "\n%s}", indent);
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
