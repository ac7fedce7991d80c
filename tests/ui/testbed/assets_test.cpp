// Asset names against the host's assets folder, and the shader preset match.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "launcher/ui/launcher_backend.h"
#include "launcher/ui/ui_assets.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// Sets the assets folder for one test and clears it after.
struct AssetsFolder {
    explicit AssetsFolder(const char* dir) { launcher_backend_set_assets_directory(dir); }
    ~AssetsFolder() { launcher_backend_set_assets_directory(nullptr); }
};

TEST(UiAssets, NamesAgainstAFolderWithAnAssetsSubfolder) {
    ScratchDir dir;
    // The subfolder must exist before names are resolved, because its presence is what makes this
    // folder the parent of assets. Without it the folder is itself taken as the assets folder, as
    // the next test shows.
    fs::create_directories(dir.file("assets/img"));
    const std::string root = dir.path(), inside = dir.file("assets");
    AssetsFolder set(root.c_str());
    struct Case {
        const char* name;
        std::string want;
    } const cases[] = {
        {"assets/img/a.tga", inside + "/img/a.tga"},
        {"assets\\img\\a.tga", inside + "/img/a.tga"},
        {"other/b", root + "/other/b"},
        {"", root + "/"},
        {"assets/", inside + "/"},
        {"assets//x", inside + "/x"},
        {"/abs/file.ttf", "/abs/file.ttf"},
        {"\\abs\\file.ttf", "/abs/file.ttf"},
        {"X:/x", "X:/x"},
        {"x:\\roms\\game.cue", "x:/roms/game.cue"},
        {"D:game.cue", root + "/D:game.cue"},
        {"1:/x", root + "/1:/x"},
    };
    // Backslashes become slashes in each result that had them. A name that starts with a slash, or
    // with a letter, a colon and a slash, is kept as absolute. D:game.cue has no slash after the
    // colon and 1:/x has no letter before it, so both are joined to the folder.
    for (const Case& c : cases) EXPECT_EQ(asset(c.name), c.want) << c.name;
    EXPECT_EQ(asset(nullptr), asset(""));
}

TEST(UiAssets, AFolderWithoutAssetsSubfolderIsTheAssetsFolder) {
    ScratchDir dir;
    fs::create_directories(dir.file("plain"));
    // The folder is given with a trailing slash, and the expected paths below show that it must
    // not lead to a doubled one.
    const std::string plain = dir.file("plain") + "/";
    AssetsFolder set(plain.c_str());
    // The leading assets/ is dropped because the folder already stands for it, so the name lands
    // in plain/img and not in plain/assets/img.
    EXPECT_EQ(asset("assets/img/a.tga"), dir.file("plain/img/a.tga"));
    EXPECT_EQ(asset("other/b"), dir.file("other/b")) << "beside the folder";
}

TEST(UiAssets, NoFolderUsesTheProgramFolder) {
    launcher_backend_set_assets_directory(nullptr);
    // SDL hands over a string that the caller must release with SDL_free. It ends in a path
    // separator, so the names below are appended without one.
    char* base = SDL_GetBasePath();
    ASSERT_NE(base, nullptr);
    std::string folder = base;
    SDL_free(base);
    EXPECT_EQ(asset("assets/img/memcard.tga"), folder + "assets/img/memcard.tga");
    EXPECT_EQ(asset(""), folder);
    // An empty folder string has to act like a null one and fall back to the program folder.
    AssetsFolder empty("");
    EXPECT_EQ(asset("assets/x"), folder + "assets/x");
}

TEST(UiAssets, AFolderTooLongLeavesTheName) {
    // With more than 4200 characters the joined path doesn't fit. The name then comes back without
    // a folder rather than cut short, and its backslashes are still turned.
    const std::string deep = "/tmp/" + std::string(4200, 'd');
    AssetsFolder set(deep.c_str());
    EXPECT_EQ(asset("assets/img/a.tga"), "assets/img/a.tga");
    EXPECT_EQ(asset("x\\y"), "x/y");
}

TEST(UiAssets, ShaderPresetMatches) {
    ScratchDir dir;
    fs::create_directories(dir.file("assets/shaders/sub"));
    const std::string preset = dir.write("assets/shaders/crt.glslp", "shaders = 1\n");
    dir.write("assets/shaders/sibling.glslp", "shaders = 1\n");
    // The link has a different path from the preset but leads to the same file, so a match can't
    // come from comparing the two texts.
    ASSERT_EQ(symlink(preset.c_str(), dir.file("link.glslp").c_str()), 0);
    AssetsFolder set(dir.path().c_str());
    const std::string too_long(5000, 'x');
    struct Case {
        std::string candidate;
        const char* configured;
        bool match;
    } const cases[] = {
        {preset, preset.c_str(), true},
        {dir.file("link.glslp"), preset.c_str(), true},
        {preset, "assets/shaders/crt.glslp", true},
        {preset, "assets\\shaders\\sub\\..\\crt.glslp", true},
        {dir.file("assets/shaders/sub/../crt.glslp"), "assets/shaders/crt.glslp", true},
        {dir.file("assets/shaders/sibling.glslp"), "assets/shaders/crt.glslp", false},
        {dir.file("assets/shaders/missing.glslp"), "assets/shaders/missing.glslp", false},
        {preset, "assets/shaders/missing.glslp", false},
        {preset, "", false},
        {preset, nullptr, false},
        {"", "assets/shaders/crt.glslp", false},
        {dir.file("assets/shaders"), too_long.c_str(), false},
    };
    // Both sides must lead to an existing file: missing.glslp doesn't match even when both name
    // the same path. An empty, null or overlong name matches nothing.
    for (const Case& c : cases)
        EXPECT_EQ(shader_path_matches(c.candidate, c.configured), c.match)
            << c.candidate << " ~ " << (c.configured ? c.configured : "(null)");
}

} // namespace
