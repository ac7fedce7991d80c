// rmod: drives the mod runtime from the command line for tests.
#include <cstdio>
#include <cstring>
#include <string>
#include "rmod_commands.h"

static const char kUsage[] =
    "usage: rmod manifest FILE\n"
    "       rmod digest FILE\n"
    "       rmod zip list FILE\n"
    "       rmod zip extract FILE DEST\n"
    "       rmod inflate SIZE < STREAM\n"
    "       rmod open ROOT GAME_ID ROM_SHA256 [STEP...]\n"
    "       rmod steps ROOT GAME_ID ROM_SHA256 STEP...\n"
    "steps: enable PKG FEATURE 0|1 | option PKG FEATURE OPTION VALUE | resource PKG FEATURE RESOURCE PATH |\n"
    "       install ARCHIVE | commit IMAGE\n";

// The message is passed as an argument, not as the format, so a '%' in a path or error text prints
// literally.
int rmod_refuse(const std::string& message) {
    fprintf(stderr, "%s\n", message.c_str());
    return 1;
}

int main(int argc, char** argv) {
    // Starts as a usage error, so a missing or unknown command falls through to the usage text.
    int code = 2;
    if (argc >= 2) {
        const char* command = argv[1];
        // Handlers see their own arguments from index 0: "rmod zip list a.zip" reaches
        // rmod_cmd_zip with argc 2 and argv[0] "list".
        if (strcmp(command, "manifest") == 0) code = rmod_cmd_manifest(argc - 2, argv + 2);
        if (strcmp(command, "digest") == 0) code = rmod_cmd_digest(argc - 2, argv + 2);
        if (strcmp(command, "zip") == 0) code = rmod_cmd_zip(argc - 2, argv + 2);
        if (strcmp(command, "inflate") == 0) code = rmod_cmd_inflate(argc - 2, argv + 2);
        if (strcmp(command, "open") == 0) code = rmod_cmd_open(argc - 2, argv + 2);
        if (strcmp(command, "steps") == 0) code = rmod_cmd_steps(argc - 2, argv + 2);
    }
    // Commands return 2 without printing the usage themselves; it is written here once for them
    // all.
    if (code == 2) fputs(kUsage, stderr);
    return code;
}
