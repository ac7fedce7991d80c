// Selecting the game image and the ROM-source provider.
#include "launcher/model/launcher_identify.h"
#include "launcher/model/launcher_rom_select.h"
#include "launcher/model/recompui_hash.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Selects game images on a zeroed LauncherModel and reads back the name, size text, status and
// message that identification leaves there. Most images are real files in a scratch folder, and a
// test that needs a match first sets the expected CRC-32 from the same bytes. Host callbacks are
// small recorders that find their own state through the user pointer, so a test can check what the
// model told them and in which order. Selections build on each other within a test: a later step
// starts from the model the earlier one left behind.
LauncherSystemProfile cartridge_profile() {
    LauncherSystemProfile p{};
    p.console_id = "snes";
    return p;
}

// With this profile a missing, empty or folder image ends at status 0 without a message, where the
// cartridge profile gives 6.
LauncherSystemProfile disc_profile() {
    LauncherSystemProfile p{};
    p.console_id = "cdi";
    p.verify_media = 1;
    return p;
}

class Selection : public ::testing::Test {
protected:
    void SetUp() override {
        m = std::make_unique<LauncherModel>();
        // All-zero bytes mean null callbacks, empty strings and cleared flags, so whatever a test
        // needs has to be set after this line.
        memset(m.get(), 0, sizeof(LauncherModel));
        m->title = "Test Game";
        m->media_noun = "ROM";
        m->profile = &cart;
    }
    // An expectation the image meets or not.
    void expect_crc_of(const std::string& bytes) {
        // The flag is separate from the value because 0 is itself a possible CRC-32.
        m->expected_crc32_set = 1;
        m->expected_crc32 = recompui_crc32_compute(bytes.data(), bytes.size());
    }
    LauncherSystemProfile cart = cartridge_profile();
    LauncherSystemProfile disc = disc_profile();
    ScratchDir dir;
    // Declared last and therefore destroyed first, while the profiles it points to still exist.
    std::unique_ptr<LauncherModel> m;
};

TEST_F(Selection, MeasuresAndIdentifies) {
    std::string rom(3 << 20, 'r');
    const std::string path = dir.write("Game (USA).sfc", rom);
    expect_crc_of(rom);
    // Stale values from a supposed earlier selection: the empty strings checked below can then
    // only come from the new selection.
    snprintf(m->settings.rom_patch_prepared_path, sizeof m->settings.rom_patch_prepared_path, "/cache/old.sfc");
    snprintf(m->job_error, sizeof m->job_error, "old error");
    launcher_model_set_rom(m.get(), path.c_str());
    EXPECT_TRUE(m->image_loaded);
    EXPECT_STREQ(m->image_name, "Game (USA).sfc");
    // 3 << 20 is 3,145,728 bytes, which is 3 MB of 1,048,576 bytes each, and 3 * 8 = 24 Mbit.
    EXPECT_STREQ(m->image_size_text, "3.00 MB (24 Mbit)");
    EXPECT_EQ(m->image_status, 1);
    EXPECT_TRUE(m->crc32_match);
    EXPECT_STREQ(m->settings.rom_patch_prepared_path, "");
    EXPECT_STREQ(m->job_error, "");
    EXPECT_STREQ(launcher_model_rom_path(m.get()), path.c_str());
    EXPECT_STREQ(launcher_model_effective_rom_path(m.get()), path.c_str());
    // While a prepared patch path is set it wins over the selected image; when it is empty the
    // image path is used, as the check before showed.
    snprintf(m->settings.rom_patch_prepared_path, sizeof m->settings.rom_patch_prepared_path, "/cache/p.sfc");
    EXPECT_STREQ(launcher_model_effective_rom_path(m.get()), "/cache/p.sfc");
    EXPECT_STREQ(launcher_model_effective_rom_path(nullptr), "");
    EXPECT_STREQ(launcher_model_rom_path(nullptr), "");

    // Selecting nothing clears it all.
    launcher_model_set_rom(m.get(), nullptr);
    EXPECT_FALSE(m->image_loaded);
    EXPECT_STREQ(m->image_name, "(none)");
    EXPECT_STREQ(m->image_size_text, "--");
    EXPECT_EQ(m->image_status, 0);
    EXPECT_STREQ(m->image_sha256_hex, "");
}

TEST_F(Selection, UnreadableImages) {
    // On Linux fopen can succeed on a folder and only the read fails, so a folder needs a case of
    // its own beside the missing file.
    mkdir(dir.file("folder.sfc").c_str(), 0755);
    const std::string empty = dir.write("empty.sfc", "");
    struct Case {
        const char* what;
        std::string path;
        // Inside the struct this name hides the function disc_profile; the loop uses it to choose
        // between the fixture's two profiles.
        bool disc_profile;
        int status;
        const char* message;
    } cases[] = {
        {"missing", dir.file("missing.sfc"), false, 6,
         "This file could not be opened. It may have been moved or deleted."},
        {"a folder", dir.file("folder.sfc"), false, 6,
         "This file could not be opened. It may have been moved or deleted."},
        {"empty", empty, false, 6, "This file is empty."},
        {"missing disc image", dir.file("missing.cue"), true, 0, ""},
        {"folder as disc image", dir.file("folder.sfc"), true, 0, ""},
        {"empty disc image", empty, true, 0, ""},
    };
    // The cases share one model, so each also shows that old results are replaced: the first disc
    // case expects 0 and no message right after the empty cartridge file left 6.
    for (const Case& c : cases) {
        m->profile = c.disc_profile ? &disc : &cart;
        launcher_model_set_rom(m.get(), c.path.c_str());
        // The flag says that a path is selected, not that its file could be read.
        EXPECT_TRUE(m->image_loaded) << c.what;
        EXPECT_EQ(m->image_status, c.status) << c.what;
        EXPECT_STREQ(m->image_message, c.message) << c.what;
        EXPECT_STREQ(m->image_size_text, "--") << c.what;
    }
    // A disc image is measured, never hashed.
    m->profile = &disc;
    launcher_model_set_rom(m.get(), dir.write("game.cue", std::string(2048, 'c')).c_str());
    // 2,048 bytes are about 0.002 MB and 0.016 Mbit, so both figures round to zero, yet the text
    // differs from the "--" of an unreadable image.
    EXPECT_STREQ(m->image_size_text, "0.00 MB (0 Mbit)");
    EXPECT_STREQ(m->image_sha256_hex, "");
}

TEST_F(Selection, LockedImage) {
    const std::string a = dir.write("a.sfc", "AAAA"), b = dir.write("b.sfc", "BBBB");
    launcher_model_set_rom(m.get(), a.c_str());
    m->image_locked = 1;
    // A marker value that identification does not produce here: finding it afterwards shows that
    // the refused selection left the status alone.
    m->image_status = 42;
    for (const char* other : {b.c_str(), static_cast<const char*>(nullptr), ""}) {
        launcher_model_set_rom(m.get(), other);
        EXPECT_STREQ(m->image_path, a.c_str());
        EXPECT_EQ(m->image_status, 42);
    }
    // The argument points into the very buffer that holds the selected path, so the selection has
    // to work when source and destination are the same.
    launcher_model_set_rom(m.get(), m->image_path);  // the same path again: identified anew
    EXPECT_STREQ(m->image_path, a.c_str());
    // No expected CRC is set in this test, so a readable image gets 2 instead of the 1 of a match.
    EXPECT_EQ(m->image_status, 2);
}

struct Told {
    std::vector<std::string> calls;
    int answer = 1;
};

int image_selected(void* user, const char* path) {
    auto* t = static_cast<Told*>(user);
    // A std::string cannot be built from a null pointer, and the marker keeps null apart from an
    // empty path.
    t->calls.push_back(path ? path : "(null)");
    return t->answer;
}

TEST_F(Selection, HostHearsOfEverySelection) {
    Told told;
    m->image_selected = image_selected;
    m->image_selected_user = &told;
    const std::string good = dir.write("good.sfc", "GOOD"), bad = dir.write("bad.sfc", "BAD!");
    expect_crc_of("GOOD");
    launcher_model_set_rom(m.get(), bad.c_str());
    launcher_model_set_rom(m.get(), good.c_str());
    // The bytes "BAD!" miss the expected CRC, so the host is handed null in place of that path;
    // only the matching image reaches it by name.
    EXPECT_EQ(told.calls, (std::vector<std::string>{"(null)", good}));
    told.calls.clear();
    told.answer = 0;
    launcher_model_set_rom(m.get(), good.c_str());
    // Answering 0 turns down the path just offered: the model follows up with null and the
    // verified image drops to status 6. The null call is answered with 0 too, and no third call
    // follows.
    EXPECT_EQ(told.calls, (std::vector<std::string>{good, "(null)"}));
    EXPECT_EQ(m->image_status, 6);
    EXPECT_STREQ(m->image_message, "The selected file could not be read again.");
}

struct Loader {
    std::string bytes;
    bool fail = false;
    int released = 0;
};

// Hands out a pointer into the Loader's own string, not a copy, so bytes must stay unchanged until
// the release. On failure data and size are left untouched and the text in message is what the
// user gets to see.
int load_image(void* user, const char*, uint8_t** data, size_t* size, char* message, size_t message_size) {
    auto* l = static_cast<Loader*>(user);
    if (l->fail) {
        snprintf(message, message_size, "The archive is encrypted.");
        return 0;
    }
    *data = reinterpret_cast<uint8_t*>(l->bytes.data());
    *size = l->bytes.size();
    return 1;
}

// The Loader owns the bytes, so there is nothing to free; the count shows that a successful load
// is paired with one release.
void release_image(void* user, uint8_t*, size_t) { static_cast<Loader*>(user)->released++; }

TEST_F(Selection, HostLoaderAndSubchannelFiles) {
    Loader loader{std::string(1 << 20, 'L')};
    m->load_image = load_image;
    m->release_image = release_image;
    m->image_user = &loader;
    expect_crc_of(loader.bytes);
    // No file is created at this path: size and CRC come from the bytes that load_image supplies.
    launcher_model_set_rom(m.get(), "/host/game.bin");
    EXPECT_EQ(m->image_status, 1);
    EXPECT_STREQ(m->image_size_text, "1.00 MB (8 Mbit)");
    EXPECT_EQ(loader.released, 1);
    loader.fail = true;
    launcher_model_set_rom(m.get(), "/host/game.bin");
    EXPECT_EQ(m->image_status, 6);
    EXPECT_STREQ(m->image_message, "The archive is encrypted.");

    // A subchannel file without a disc is refused and changes nothing.
    m->load_image = nullptr;
    launcher_model_set_rom(m.get(), nullptr);
    launcher_model_set_rom(m.get(), "/discs/game.SBI");
    EXPECT_STREQ(m->job_error, "Select a supported disc first, then select its matching SBI file.");
    EXPECT_FALSE(m->image_loaded);
}

// The ROM-source provider: one primary source (the game image) and one
// required companion.
struct Sources {
    RecompLauncherCRomSource rows[3];
    // Kept apart from the size of rows so that a test can report impossible counts such as -1 or
    // 65.
    int count = 2;
    std::vector<std::string> imports;
    bool refuse = false;
};

int sources_count(void* user) { return static_cast<Sources*>(user)->count; }
// Answers 1 for whatever index arrives, so a false result from launcher_model_rom_source_get must
// come from the model's own checks.
int sources_get(void* user, int index, RecompLauncherCRomSource* out) {
    *out = static_cast<Sources*>(user)->rows[index];
    return 1;
}
// The call is recorded before it can be refused. An accepted path is stored in the row, which is
// how the next selection finds that the source already holds the image.
int sources_import(void* user, int index, const char* path) {
    auto* s = static_cast<Sources*>(user);
    s->imports.push_back(std::to_string(index) + ":" + path);
    if (s->refuse) return 0;
    snprintf(s->rows[index].path, sizeof s->rows[index].path, "%s", path);
    return 1;
}
const char* sources_error(void*) { return "That is not the sound data."; }

TEST_F(Selection, RomSources) {
    Sources s{};
    s.rows[0].primary = 1;
    s.rows[0].state = 1;
    s.rows[1].required = 1;
    s.rows[1].state = 1;
    snprintf(s.rows[1].path, sizeof s.rows[1].path, "/data/sound.bin");
    RecompLauncherCRomSourceProvider provider{&s, sources_count, sources_get, sources_import, sources_error, nullptr};
    m->rom_sources = &provider;
    const std::string good = dir.write("good.sfc", "GOOD"), bad = dir.write("bad.sfc", "BAD!");
    expect_crc_of("GOOD");

    launcher_model_set_rom(m.get(), good.c_str());
    EXPECT_EQ(s.imports, (std::vector<std::string>{"0:" + good}));
    EXPECT_TRUE(launcher_model_rom_sources_ready(m.get()));
    // The verified image the primary source holds is not imported again.
    launcher_model_set_rom(m.get(), good.c_str());
    EXPECT_EQ(s.imports.size(), 1u);
    // An unverified one is, and the source then reports it unusable.
    snprintf(s.rows[0].path, sizeof s.rows[0].path, "%s", bad.c_str());
    launcher_model_set_rom(m.get(), bad.c_str());
    EXPECT_EQ(s.imports.size(), 2u);
    RecompLauncherCRomSource r;
    ASSERT_TRUE(launcher_model_rom_source_get(m.get(), 0, &r));
    // The provider's row still says 1; the model puts in the 2 and the note from its own result
    // for the image.
    EXPECT_EQ(r.state, 2);
    EXPECT_STREQ(r.note, m->image_message);
    EXPECT_FALSE(launcher_model_rom_sources_ready(m.get()));

    // A refused import explains itself.
    s.refuse = true;
    launcher_model_set_rom_source(m.get(), 1, "/data/wrong.bin");
    EXPECT_STREQ(m->job_error, "That is not the sound data.");
    provider.error = nullptr;
    launcher_model_set_rom_source(m.get(), 1, "/data/wrong.bin");
    // Without an error callback the model falls back to a fixed text.
    EXPECT_STREQ(m->job_error, "The game image was not accepted.");
    s.refuse = false;
    // Giving the primary source a file selects it as the game image.
    launcher_model_set_rom_source(m.get(), 0, good.c_str());
    EXPECT_STREQ(m->image_path, good.c_str());
    EXPECT_TRUE(launcher_model_rom_sources_ready(m.get()));

    // Two primary sources, or none, are never ready; nor are bad counts.
    s.rows[1].primary = 1;
    // Both primary rows now hold the verified image, so it is the number of primaries, not a wrong
    // path, that fails.
    snprintf(s.rows[1].path, sizeof s.rows[1].path, "%s", good.c_str());
    EXPECT_FALSE(launcher_model_rom_sources_ready(m.get()));
    s.rows[0].primary = s.rows[1].primary = 0;
    EXPECT_FALSE(launcher_model_rom_sources_ready(m.get()));
    // A bad count becomes 0 and is not cut down to a limit, so even index 0 is refused although
    // row 0 exists. The limit lies below 9.
    for (int count : {0, -1, 9, 65}) {
        s.count = count;
        EXPECT_EQ(launcher_model_rom_source_count(m.get()), 0) << count;
        EXPECT_FALSE(launcher_model_rom_sources_ready(m.get())) << count;
        EXPECT_FALSE(launcher_model_rom_source_get(m.get(), 0, &r)) << count;
    }
    s.count = 2;
    EXPECT_FALSE(launcher_model_rom_source_get(m.get(), 2, &r));
    EXPECT_FALSE(launcher_model_rom_source_get(m.get(), -1, &r));
    EXPECT_FALSE(launcher_model_rom_source_get(m.get(), 0, nullptr));
    // A provider that lacks the import callback counts as having no sources.
    provider.import = nullptr;
    EXPECT_EQ(launcher_model_rom_source_count(m.get()), 0);
    m->rom_sources = nullptr;
    // No provider at all means nothing to wait for, unlike a provider with no usable sources,
    // which is never ready.
    EXPECT_TRUE(launcher_model_rom_sources_ready(m.get()));
}

}  // namespace
