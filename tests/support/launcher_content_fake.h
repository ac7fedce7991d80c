// A fake custom-content provider and soundtrack provider for the Custom
// Content and audio cases and the demo host's `--host fake-all`. Types
// "pack" (a file), "dir" (a folder) and "auto" (the host picks); two
// entries, "alpha" removable and "beta" warned with details. An import runs
// for `import_polls` status reads, then completes, or waits for review in
// the review mode (a choice, a path and a text detail). Every call is one
// line, its name and arguments separated by spaces, also written to `log`.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "launcher/model/launcher_model.h"

enum class LauncherTestContentMode { all, folders_only, no_import, review };

struct LauncherTestContent {
    RecompLauncherCCustomContent provider{};
    RecompLauncherCMusicChoices soundtrack{};
    std::vector<RecompLauncherCCustomContentType> types;
    std::vector<RecompLauncherCCustomContentEntry> entries;
    std::vector<RecompLauncherCCustomContentDetail> details;
    std::vector<RecompLauncherCCustomContentOption> options; // of the choice detail
    std::vector<RecompLauncherCMusicChoice> music;
    RecompLauncherCCustomContentStatus status{};
    LauncherTestContentMode mode = LauncherTestContentMode::all;
    int import_polls = 6; // status reads an import takes, 40% from the third
    int polls_left = 0;
    bool review_next = false;
    int remove_answer = 1;
    std::string error;         // last_error's text; empty: null
    std::string current_music; // the soundtrack choice
    std::vector<std::string> calls;
    FILE* log = nullptr;

    LauncherTestContent();
    LauncherTestContent(const LauncherTestContent&) = delete;
    LauncherTestContent& operator=(const LauncherTestContent&) = delete;
    // Types, import and status as the mode gives them.
    void set_mode(LauncherTestContentMode m);
    std::vector<std::string> calls_of(const std::string& prefix) const;
};

// "all", "folders-only", "no-import" or "review"; false for any other.
bool launcher_test_content_mode(const char* name, LauncherTestContentMode* out);
// Puts both providers on the host with MSU-1 packs (one without an id),
// two audio devices and the high-quality SPU offer.
void launcher_test_host_add_content(RecompLauncherCHost* host, LauncherTestContent* fake);
