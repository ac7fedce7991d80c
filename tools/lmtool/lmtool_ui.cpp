// lmtool ui-pending: the launcher UI's placeholder rows, tab-separated.
// lmtool ui-asset [--assets DIR] NAME...: the path asset() gives each name.
#include "tools/lmtool/lmtool.h"

#include <cstring>

#include "launcher/ui/launcher_backend.h"
#include "launcher/ui/ui_assets.h"
#include "launcher/ui/ui_pending.h"

namespace {

// Two lmtool commands print what the launcher UI code reports, one the rows of its pending list
// and the other the path asset() returns for each name given.
int ui_pending(int argc, char**) {
    if (argc != 0) return lmtool_usage_error("ui-pending", "takes no arguments");
    int count = 0;
    const UiPendingRow* rows = launcher_ui_pending_list(&count);
    for (int i = 0; i < count; ++i) printf("%s\t%s\t%s\n", rows[i].name, rows[i].meanwhile, rows[i].replaced_by);
    return 0;
}

int ui_asset(int argc, char** argv) {
    int i = 0;
    if (argc >= 1 && strcmp(argv[0], "--assets") == 0) {
        if (argc < 2) return lmtool_usage_error("ui-asset", "--assets needs a folder");
        // The folder is set before the first asset() call below; the names then start at argv[2].
        launcher_backend_set_assets_directory(argv[1]);
        i = 2;
    }
    // "--assets DIR" with no name after it also ends here, since i and argc are then both 2.
    if (i >= argc) return lmtool_usage_error("ui-asset", "expected at least one NAME");
    for (; i < argc; ++i) printf("%s\n", asset(argv[i]).c_str());
    return 0;
}

} // namespace

extern const LmtoolCommand kLmtoolUiCommands[] = {
    {"ui-pending", "", ui_pending},
    {"ui-asset", "[--assets DIR] NAME...", ui_asset},
};
// Written by hand: a row added to the table above needs this raised with it.
extern const int kLmtoolUiCommandCount = 2;
