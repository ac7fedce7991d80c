// lmtool memcard-format PATH
// lmtool save-import --save T [--expect N] SOURCE
// lmtool save-clear --save T
// Blank memory cards and native-save import on the SNES test host.
#include "launcher/model/launcher_cards.h"
#include "launcher/model/launcher_model_init.h"
#include "launcher/model/launcher_saves.h"
#include "tests/support/launcher_hosts.h"
#include "tools/lmtool/lmtool.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Turns the formatter's result into an exit status: 0 stays 0, anything else becomes 1.
int memcard_format(int argc, char** argv) {
    if (argc != 1) return lmtool_usage_error("memcard-format", "PATH");
    return recompui_memcard_format_file(argv[0]) == 0 ? 0 : 1;
}

// The SNES host with the given native save path and size.
struct SaveHost {
    RecompLauncherCHost host;
    std::unique_ptr<LauncherModel> model{new LauncherModel()};
    std::unique_ptr<LauncherSettings> settings{new LauncherSettings()};
    SaveHost(const char* save, long long expect) {
        launcher_test_host_snes(&host, "");
        host.native_save_path = save;
        host.native_save_size = expect;
        launcher_model_init(model.get(), settings.get(), &host, nullptr);
    }
};

// Accepts the options and SOURCE in any order. The result of the import is read from the printed
// save_message; the exit status is 0 once the arguments were valid.
int save_import(int argc, char** argv) {
    const char* usage = "--save T [--expect N] SOURCE";
    const char* save = nullptr;
    const char* source = nullptr;
    // Without --expect the host's native save size is 0.
    long long expect = 0;
    for (int i = 0; i < argc; ++i) {
        if (strcmp(argv[i], "--save") == 0 && i + 1 < argc) {
            save = argv[++i];
        } else if (strcmp(argv[i], "--expect") == 0 && i + 1 < argc) {
            char* end = nullptr;
            errno = 0;
            expect = strtoll(argv[++i], &end, 10);
            // i has already moved on to the value, so end == argv[i] means that no digits were
            // read. "512" passes; "512k", "" and "-1" are refused.
            if (errno || end == argv[i] || *end || expect < 0) return lmtool_usage_error("save-import", usage);
        } else if (!source && strncmp(argv[i], "--", 2) != 0) {
            source = argv[i];
        } else {
            return lmtool_usage_error("save-import", usage);
        }
    }
    if (!save || !source) return lmtool_usage_error("save-import", usage);
    SaveHost h(save, expect);
    launcher_model_import_sram(h.model.get(), source);
    printf("%s\n", h.model->save_message);
    return 0;
}

int save_clear(int argc, char** argv) {
    if (argc != 2 || strcmp(argv[0], "--save") != 0) return lmtool_usage_error("save-clear", "--save T");
    // Clearing takes no expected size, so the host gets 0, as in an import without --expect.
    SaveHost h(argv[1], 0);
    launcher_model_clear_sram(h.model.get());
    return 0;
}

} // namespace

extern const LmtoolCommand kLmtoolSavesCommands[] = {
    {"memcard-format", "PATH", memcard_format},
    {"save-import", "--save T [--expect N] SOURCE", save_import},
    {"save-clear", "--save T", save_clear},
};
extern const int kLmtoolSavesCommandCount = 3;
