// The two binding files link, and the symbol tables say what they bind is
// there: this test defines every bound name; the player defines each shared
// name once and exports the launcher's C entries.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "launcher/ui/ui_pending.h"
#include "tests/ui/bed/ui_service.h"

namespace {

struct Symbols {
    std::map<std::string, int> defined; // name before its argument list -> definitions
    std::map<std::string, char> kind;   // the nm type letter of the last one
};

// The defined symbols of a binary through nm (demangled with `demangle`);
// the compiler's split-off cold parts are not definitions of their own.
Symbols defined_symbols(const std::string& path, bool demangle) {
    Symbols s;
    const std::string cmd = std::string("nm --defined-only ") + (demangle ? "-C " : "") + "'" + path + "' 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return s;
    char line[4096];
    while (fgets(line, sizeof line, p)) {
        std::string l(line);
        if (!l.empty() && l.back() == '\n') l.pop_back();
        // "ADDRESS T NAME"
        const size_t a = l.find(' ');
        if (a == std::string::npos || a + 3 > l.size()) continue;
        const char type = l[a + 1];
        std::string name = l.substr(a + 3);
        if (name.find("[clone ") != std::string::npos) continue;
        // A function's own lambdas and their library helpers ("f(...)::{lambda...") are not f.
        if (name.find(")::") != std::string::npos) continue;
        name = name.substr(0, name.find('('));
        // A function returning a library string is tagged "name[abi:cxx11]".
        name = name.substr(0, name.find("[abi:"));
        ++s.defined[name];
        s.kind[name] = type;
    }
    pclose(p);
    return s;
}

std::string build_dir() {
    return CONTRACTS_BUILD_DIR;
}

TEST(UiContracts, BothFilesBindTheirNames) {
    std::map<std::string, int> per_group;
    for (const UiServiceRow& r : ui_service_rows()) {
        ++per_group[r.group];
        EXPECT_TRUE(r.fn || r.object) << r.name;
    }
    EXPECT_GT(per_group["shell_uses_pages"], 0);
    EXPECT_GT(per_group["pages_use_shell"], 0);
    EXPECT_EQ(per_group.size(), 2u);
}

TEST(UiContracts, ThisTestDefinesEveryBoundName) {
    const Symbols s = defined_symbols(std::filesystem::read_symlink("/proc/self/exe").string(), true);
    ASSERT_FALSE(s.defined.empty()) << "nm gave nothing";
    for (const UiServiceRow& r : ui_service_rows()) EXPECT_TRUE(s.defined.count(r.name)) << r.group << ": " << r.name;
}

TEST(UiContracts, ThePlayerDefinesSharedNamesOnce) {
    const Symbols s = defined_symbols(build_dir() + "/orvane-pellin", true);
    ASSERT_FALSE(s.defined.empty()) << "no player in " << build_dir();
    for (const char* name : {"kb_profile_read", "launcher_mod_feature_listed", "content_pick", "footer_host_action",
                             "lps_streq_ci", "content_pick_done"}) {
        auto it = s.defined.find(name);
        EXPECT_EQ(it == s.defined.end() ? 0 : it->second, 1) << name;
    }
}

// Every launcher component is built: the placeholder table is empty, the
// tool prints no row and the player holds no placeholder.
TEST(UiContracts, NoPlaceholderIsLeft) {
    int count = -1;
    launcher_ui_pending_list(&count);
    EXPECT_EQ(count, 0);
    FILE* p = popen(("'" + std::string(CONTRACTS_LMTOOL) + "' ui-pending").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    EXPECT_EQ(pclose(p), 0);
    EXPECT_EQ(out, "");
    const Symbols s = defined_symbols(build_dir() + "/orvane-pellin", true);
    ASSERT_FALSE(s.defined.empty()) << "no player in " << build_dir();
    for (const auto& [name, n] : s.defined) EXPECT_NE(name.rfind("ui_pending_", 0), 0u) << name;
}

TEST(UiContracts, ThePlayerExportsTheLauncherEntries) {
    // Without demangling a C++ name carries its argument types; a C name is bare.
    const Symbols s = defined_symbols(build_dir() + "/orvane-pellin", false);
    ASSERT_FALSE(s.defined.empty()) << "no player in " << build_dir();
    for (const char* name : {"launcher_backend_run", "launcher_backend_set_assets_directory", "launcher_backend_name",
                             "recomp_launcher_run_loading", "recomp_launcher_set_host_controls",
                             "recomp_launcher_set_host_frame_hook", "launcher_panels_all", "launcher_panel_find",
                             "launcher_panel_available"}) {
        auto it = s.kind.find(name);
        ASSERT_NE(it, s.kind.end()) << name;
        EXPECT_EQ(it->second, 'T') << name;
    }
}

// The pages' names of the prepare job's texts are map lines of the model
// header; one host-controls record is declared in the whole tree.
TEST(UiContracts, ModelNamesAndTheHostControlsRecord) {
    const std::filesystem::path root = CONTRACTS_SOURCE_DIR;
    std::ifstream header(root / "launcher/model/launcher_model.h");
    std::stringstream text;
    text << header.rdbuf();
    const std::regex status(R"(\n \*   prepare_status -> job_status\n)"), error(R"(\n \*   prepare_error -> job_error\n)");
    EXPECT_TRUE(std::regex_search(text.str(), status));
    EXPECT_TRUE(std::regex_search(text.str(), error));

    const std::regex record(R"(struct\s+RecompLauncherCHostControls\s*\{)");
    int records = 0;
    for (const char* folder : {"launcher", "player", "tests"}) {
        for (const auto& e : std::filesystem::recursive_directory_iterator(root / folder)) {
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            std::ifstream f(e.path());
            std::stringstream body;
            body << f.rdbuf();
            const std::string b = body.str();
            records += (int)std::distance(std::sregex_iterator(b.begin(), b.end(), record), std::sregex_iterator());
        }
    }
    EXPECT_EQ(records, 1);
}

} // namespace
