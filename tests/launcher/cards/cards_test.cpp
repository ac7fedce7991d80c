// Memory cards against the test hosts: the PlayStation host's own card files
// and a GameCube host with a card table of the test's.
#include "launcher/model/launcher_cards.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "launcher/model/launcher_model_init.h"
#include "tests/support/launcher_hosts.h"
#include "tests/support/scratch_dir.h"

namespace {

// Walks the first 8192 bytes as 64 frames of 128 bytes: a header, 15 directory frames, 20
// broken-sector frames, a zero gap and a copy of the header. The last byte of each of the first 36
// frames is the XOR of the 127 bytes before it.
TEST(BlankCard, ImageLayout) {
    std::vector<uint8_t> card(RECOMPUI_MEMCARD_BYTES);
    recompui_memcard_blank_image(card.data());
    const uint8_t* f = card.data();
    EXPECT_EQ(f[0], 'M');
    EXPECT_EQ(f[1], 'C');
    // The header's checksum: 'M' ^ 'C' is 0x4D ^ 0x43 = 0x0E, and the zero bytes between add
    // nothing.
    EXPECT_EQ(f[127], 0x0E);
    for (int i = 2; i < 127; ++i) ASSERT_EQ(f[i], 0) << i;
    // Marks a free directory entry. The two 0xFF bytes cancel out in the XOR, which leaves 0xA0 as
    // the frame's checksum.
    const uint8_t dir[] = {0xA0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    // Marks an unused broken-sector entry. It holds six 0xFF bytes, an even number, so the
    // checksum is 0.
    const uint8_t broken[] = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF};
    for (int frame = 1; frame < 36; ++frame) {
        const uint8_t* p = f + frame * 128;
        // Compares just the ten leading bytes. The checksum tests below take in the remaining 117,
        // since a single stray nonzero byte there would change the XOR.
        EXPECT_EQ(memcmp(p, frame <= 15 ? dir : broken, 10), 0) << frame;
        uint8_t x = 0;
        for (int i = 0; i < 127; ++i) x ^= p[i];
        EXPECT_EQ(p[127], x) << frame;
        EXPECT_EQ(p[127], frame <= 15 ? 0xA0 : 0x00) << frame;
    }
    // Frames 36 to 62, bytes 4608 to 8063, stay zero and carry no checksum of their own.
    for (int i = 36 * 128; i < 63 * 128; ++i) ASSERT_EQ(f[i], 0) << i;
    EXPECT_EQ(memcmp(f + 63 * 128, f, 128), 0);
    // 8192 is 64 * 128, the end of the frame area. Everything after it is save data and is filled
    // with 0xFF.
    for (int i = 8192; i < RECOMPUI_MEMCARD_BYTES; ++i) ASSERT_EQ(f[i], 0xFF) << i;
}

// Formatting must create the file itself, and anything already at the path makes it fail with -1.
// This keeps a mistyped name from wiping an existing card.
TEST(BlankCard, WrittenOnlyAsANewFile) {
    ScratchDir dir;
    std::string card = dir.file("card.mcd");
    ASSERT_EQ(recompui_memcard_format_file(card.c_str()), 0);
    std::string bytes = read_file(card);
    std::vector<uint8_t> want(RECOMPUI_MEMCARD_BYTES);
    recompui_memcard_blank_image(want.data());
    EXPECT_EQ(bytes, std::string(want.begin(), want.end()));
    struct stat st;
    ASSERT_EQ(stat(card.c_str(), &st), 0);
    // The mask drops the file type bits, leaving the permissions: read and write for the owner and
    // nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    std::string old = dir.write("old.mcd", "keep");
    EXPECT_EQ(recompui_memcard_format_file(old.c_str()), -1);
    EXPECT_EQ(read_file(old), "keep");
    // An existing directory, a missing parent folder, an empty path and a null path are all
    // refused with the same -1. The parent folder is not created on the way.
    EXPECT_EQ(recompui_memcard_format_file(dir.path().c_str()), -1);
    EXPECT_EQ(recompui_memcard_format_file(dir.file("missing/card.mcd").c_str()), -1);
    EXPECT_EQ(recompui_memcard_format_file(""), -1);
    EXPECT_EQ(recompui_memcard_format_file(nullptr), -1);
}

// Builds a PlayStation host, adjusts it and starts a model on it. The host keeps just the address
// of the card table, so the table must outlive this object, and a change to it later is seen by
// the model.
struct Model {
    RecompLauncherCHost host;
    std::unique_ptr<LauncherModel> model{new LauncherModel()};
    std::unique_ptr<LauncherSettings> settings{new LauncherSettings()};
    // Members are initialized in declaration order, so this alias has to stay below the model it
    // points into.
    LauncherModel* m = model.get();
    explicit Model(const char* system = nullptr, const RecompLauncherCHostCards* cards = nullptr,
                   int (*reader)(const char*, RecompLauncherCCardInfo*, int) = nullptr, int limit = 0,
                   bool over_game = false) {
        // The base host is filled in first so that the overrides below win, and the model is
        // initialized last so that it sees the finished description.
        launcher_test_host_psx(&host, "");
        if (system) host.system_name = system;
        host.host_cards = cards;
        host.card_reader = reader;
        host.card_slot_limit = limit;
        host.opened_over_game = over_game;
        launcher_model_init(m, settings.get(), &host, nullptr);
    }
};

// Reports blocks 0, 2 and 14 as used for whatever path it is given, without opening a file.
int reader_blocks_0_2_14(const char*, RecompLauncherCCardInfo* out, int) {
    out->valid = 1;
    out->blocks[0] = out->blocks[2] = out->blocks[14] = 1;
    return 1;
}

TEST(LauncherCards, PathsReaderSampleMasksAndNewCards) {
    ScratchDir dir;
    Model plain;
    // With no reader the model shows sample masks, one bit for each block: 37 is bits 0, 2 and 5,
    // and 9 is bits 0 and 3. A slot past the second answers 0.
    EXPECT_EQ(launcher_model_memcard_blocks_used(plain.m, 0), 37);
    EXPECT_EQ(launcher_model_memcard_blocks_used(plain.m, 1), 9);
    EXPECT_EQ(launcher_model_memcard_blocks_used(plain.m, 2), 0);
    std::string card = dir.file("new.mcd");
    launcher_model_new_memcard(plain.m, 1, card.c_str());
    // The new blank card replaces slot 1's sample mask of 9 with a real answer of no blocks used.
    EXPECT_EQ(launcher_model_memcard_blocks_used(plain.m, 1), 0);
    EXPECT_EQ(plain.m->card_just_created[1], 1);
    EXPECT_STREQ(plain.m->settings.card_path[1], card.c_str());
    // A second card at the same path is refused and changes nothing.
    launcher_model_set_memcard_path(plain.m, 1, "other");
    launcher_model_new_memcard(plain.m, 1, card.c_str());
    EXPECT_STREQ(plain.m->settings.card_path[1], "other");

    Model read(nullptr, nullptr, reader_blocks_0_2_14);
    launcher_model_set_memcard_path(read.m, 0, "a.mcd");
    // Bits 0, 2 and 14 give 1 + 4 + 0x4000 = 0x4005.
    EXPECT_EQ(launcher_model_memcard_blocks_used(read.m, 0), 0x4005);
    EXPECT_EQ(read.m->card_valid[0], 1);
    EXPECT_EQ(launcher_model_memcard_blocks_used(read.m, 1), 0); // a reader exists

    // Paths are never cut: 511 bytes are taken, 512 are refused.
    std::string p511(511, 'p'), p512(512, 'q');
    launcher_model_set_memcard_path(read.m, 0, p511.c_str());
    EXPECT_EQ(std::string(read.m->settings.card_path[0]), p511);
    launcher_model_set_memcard_path(read.m, 0, p512.c_str());
    EXPECT_EQ(std::string(read.m->settings.card_path[0]), p511);
    // Creating a card has the same length limit as choosing one, and a refusal leaves the previous
    // path in place.
    launcher_model_new_memcard(read.m, 0, (dir.path() + "/" + std::string(512, 'c')).c_str());
    EXPECT_EQ(std::string(read.m->settings.card_path[0]), p511);
    // A null path empties the slot, and what was known about the old card has to go with it.
    launcher_model_set_memcard_path(read.m, 0, nullptr);
    EXPECT_STREQ(read.m->settings.card_path[0], "");
    EXPECT_EQ(read.m->card_info_known[0], 0);

    launcher_model_toggle_memcard(read.m, 0);
    // The starting value is left open. The test asks just that a second toggle gives a different
    // one.
    int first = read.m->settings.card_enabled[0];
    launcher_model_toggle_memcard(read.m, 0);
    EXPECT_NE(read.m->settings.card_enabled[0], first);
    // A value other than 0 or 1 counts as on, so the toggle brings 5 to 0.
    read.m->settings.card_enabled[0] = 5;
    launcher_model_toggle_memcard(read.m, 0);
    EXPECT_EQ(read.m->settings.card_enabled[0], 0);
}

TEST(LauncherCards, Tabs) {
    Model psx;
    EXPECT_EQ(launcher_model_card_tabs(psx.m), 2);
    // A limit of 1 cuts the two tabs to one, while the default limit of 0 in the model above
    // leaves both.
    Model limited(nullptr, nullptr, nullptr, 1);
    EXPECT_EQ(launcher_model_card_tabs(limited.m), 1);
    // The second argument is the wanted number of slots: 2 is cut to 1 by the limit and passes
    // unchanged without one.
    EXPECT_EQ(launcher_model_memcard_slot_count(limited.m, 2), 1);
    EXPECT_EQ(launcher_model_memcard_slot_count(psx.m, 2), 2);
    // A GameCube host without a card table offers no tabs, although the rest of its description
    // comes from the PlayStation host.
    Model cube("NINTENDO GAMECUBE");
    EXPECT_EQ(launcher_model_card_tabs(cube.m), 0);
    RecompLauncherCHost cdi_host;
    launcher_test_host_cdi(&cdi_host, "", nullptr);
    std::unique_ptr<LauncherModel> cdi(new LauncherModel());
    std::unique_ptr<LauncherSettings> s(new LauncherSettings());
    launcher_model_init(cdi.get(), s.get(), &cdi_host, nullptr);
    EXPECT_EQ(launcher_model_card_tabs(cdi.get()), 0);
    // -1 means that no slot stands in the way, which also holds for a console without memory
    // cards.
    EXPECT_EQ(launcher_model_host_card_blocking_slot(cdi.get()), -1);

    psx.m->card_tab = 1;
    EXPECT_EQ(launcher_model_card_tab(psx.m), 1);
    EXPECT_EQ(launcher_model_card_tab(limited.m), 0);
    // Out-of-range tabs go to the nearest end: 7 becomes 1 and -2 becomes 0.
    launcher_model_set_card_tab(psx.m, 7);
    EXPECT_EQ(psx.m->card_tab, 1);
    launcher_model_set_card_tab(psx.m, -2);
    EXPECT_EQ(psx.m->card_tab, 0);
}

// A host card table whose answers the test sets.
struct FakeCards {
    // In the host's table 0 means success, the reverse of the model's own calls, which return 1
    // when they succeed.
    int select_result = 0;
    const char* select_message = "";
    int create_result = 0;
    const char* import_path = "imported.raw";
    // In order: present, capacity, used and message. Tests overwrite this to feed the model odd
    // values.
    RecompLauncherCHostCardInfo info = {1, 59, 3, "ok"};
    int inspect_result = 0;
    int default_result = 0;
    const char* default_path = "default.raw";
    const char* default_message = "";
    // Select, create, default and import are logged in call order. Inspections are not, so the
    // expected lists can leave them out.
    std::vector<std::string> calls;
};
// The callbacks ignore their context argument and work through this pointer. Each test has to set
// it before the model can call the table, and the object it points to has to last as long as the
// model.
FakeCards* g_fake;

int fake_select(void*, int slot, const char* path, char* message, size_t size) {
    g_fake->calls.push_back("select " + std::to_string(slot) + " " + path);
    snprintf(message, size, "%s", g_fake->select_message);
    return g_fake->select_result;
}
// Leaves the message buffer alone, unlike fake_select, which writes it on success as well.
int fake_create(void*, int slot, const char* path, char*, size_t) {
    g_fake->calls.push_back("create " + std::to_string(slot) + " " + path);
    return g_fake->create_result;
}
int fake_inspect(void*, int, const char*, RecompLauncherCHostCardInfo* out) {
    *out = g_fake->info;
    return g_fake->inspect_result;
}
int fake_default(void*, int slot, char* path, size_t size, char* message, size_t message_size) {
    g_fake->calls.push_back("default " + std::to_string(slot));
    snprintf(path, size, "%s", g_fake->default_path);
    snprintf(message, message_size, "%s", g_fake->default_message);
    return g_fake->default_result;
}
// The resulting path is chosen by the host and differs from the source, so a test can see which of
// the two the model keeps.
int fake_import(void*, int, const char* source, char* path, size_t size, char*, size_t) {
    g_fake->calls.push_back(std::string("import ") + source);
    snprintf(path, size, "%s", g_fake->import_path);
    return 0;
}

// Gives the table a non-null context. Its value is not read by any of the callbacks.
const int kContext = 1;

// The braces zero everything that is not set here. The caller has to keep the returned table in a
// variable, because Model takes its address.
RecompLauncherCHostCards table(int slots, bool with_switch, bool with_default) {
    RecompLauncherCHostCards t{};
    t.context = &kContext;
    t.slot_count = slots;
    t.select = fake_select;
    t.create = fake_create;
    t.has_switch = with_switch;
    t.inspect = fake_inspect;
    t.prepare_default = with_default ? fake_default : nullptr;
    t.import = fake_import;
    return t;
}

TEST(HostCards, SelectCreateImportAndTheirRefusals) {
    FakeCards fake;
    g_fake = &fake;
    RecompLauncherCHostCards t = table(2, false, false);
    Model cube("NINTENDO GAMECUBE", &t);
    LauncherModel* m = cube.m;
    EXPECT_EQ(launcher_model_host_card_slot_count(m), 2);

    // The host's numbers are tidied on the way in: present 7 becomes 1, and 80 blocks used are cut
    // to the capacity of 59.
    fake.info = {7, 59, 80, "full"};
    EXPECT_EQ(launcher_model_select_card_path(m, 0, "a.raw", 0), 1);
    EXPECT_STREQ(m->settings.card_path[0], "a.raw");
    EXPECT_EQ(m->host_card_inspected[0], 1);
    EXPECT_EQ(m->host_card_info[0].present, 1);
    EXPECT_EQ(m->host_card_info[0].used, 59);
    // A negative capacity becomes 0, and the used count of 3 is then cut to 0 as well.
    fake.info = {1, -5, 3, "x"};
    launcher_model_refresh_host_cards(m);
    EXPECT_EQ(m->host_card_info[0].capacity, 0);
    EXPECT_EQ(m->host_card_info[0].used, 0);

    EXPECT_EQ(launcher_model_import_card_path(m, 1, "from.raw"), 1);
    // The slot takes the path the host wrote during the import, not the source file the user
    // picked.
    EXPECT_STREQ(m->settings.card_path[1], "imported.raw");
    fake.calls.clear();
    launcher_model_new_memcard(m, 1, "new.raw");
    // A new card is created first and then selected like any other, so the host can still turn it
    // down at the second step.
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"create 1 new.raw", "select 1 new.raw"}));

    // Kept in a named string because the refusal table holds just a pointer to its text.
    const std::string long_path(512, 'x');
    // Each row scripts the host's answer and gives the path and mode to try, where mode 1 asks for
    // a new card. The host's own text wins, and a general one stands in when it is empty.
    struct Refusal {
        int select_result;
        const char* host_message;
        const char* path;
        int mode;
        const char* message;
    } refusals[] = {
        {1, "", "b.raw", 0, "The host rejected this memory card."},
        {1, "Card is locked.", "b.raw", 0, "Card is locked."},
        {0, "", "", 1, "Creating memory cards is unavailable."},
        {0, "", long_path.c_str(), 0, "The memory-card path is too long."},
    };
    for (const Refusal& r : refusals) {
        fake.select_result = r.select_result;
        fake.select_message = r.host_message;
        EXPECT_EQ(launcher_model_select_card_path(m, 0, r.path, r.mode), 0) << r.message;
        EXPECT_STREQ(m->host_card_message[0], r.message);
        // Whatever the reason for the refusal, the slot keeps the card it had.
        EXPECT_STREQ(m->settings.card_path[0], "a.raw") << r.message;
    }
    // The host accepts again, which leaves the missing create callback as the sole cause of the
    // next refusal. Clearing it after the model was built works because the model reads the table
    // through its pointer.
    fake.select_result = 0;
    t.create = nullptr;
    EXPECT_EQ(launcher_model_select_card_path(m, 0, "c.raw", 1), 0);
    EXPECT_STREQ(m->host_card_message[0], "Creating memory cards is unavailable.");

    // While a game is open, even a path the host would accept is refused, and no slot is reported
    // as blocking.
    Model over("NINTENDO GAMECUBE", &t, nullptr, 0, true);
    EXPECT_EQ(launcher_model_select_card_path(over.m, 0, "a.raw", 0), 0);
    EXPECT_STREQ(over.m->host_card_message[0], "Close the game before changing memory cards.");
    EXPECT_EQ(launcher_model_host_card_blocking_slot(over.m), -1);

    // A table with three slots is not trimmed to two but treated as having none.
    RecompLauncherCHostCards three = table(3, false, false);
    Model bad("NINTENDO GAMECUBE", &three);
    EXPECT_EQ(launcher_model_host_card_slot_count(bad.m), 0);
    EXPECT_EQ(launcher_model_select_card_path(bad.m, 0, "a.raw", 0), 0);
    EXPECT_STREQ(bad.m->host_card_message[0], "Host memory-card paths are unavailable.");
    // With one slot, index 1 is out of range for the table, yet the refusal text is still stored
    // under that index.
    RecompLauncherCHostCards one = table(1, false, false);
    Model single("NINTENDO GAMECUBE", &one);
    EXPECT_EQ(launcher_model_select_card_path(single.m, 1, "a.raw", 0), 0);
    EXPECT_STREQ(single.m->host_card_message[1], "Host memory-card paths are unavailable.");
}

TEST(HostCards, DefaultCardsSwitchesAndTheBlockingSlot) {
    FakeCards fake;
    g_fake = &fake;
    fake.default_result = 1; // fails without a message
    RecompLauncherCHostCards t = table(2, true, true);
    Model cube("NINTENDO GAMECUBE", &t);
    LauncherModel* m = cube.m;
    m->settings.card_enabled[0] = 1;
    m->settings.card_enabled[1] = 1;
    // Both paths are empty, so the refresh asks the host for default cards. The failure text goes
    // to the slot's message and to its card info, and the first slot that is on and has a problem
    // is the blocking one.
    launcher_model_refresh_host_cards(m);
    EXPECT_STREQ(m->host_card_message[0], "The default memory card could not be prepared.");
    EXPECT_STREQ(m->host_card_info[0].message, "The default memory card could not be prepared.");
    EXPECT_EQ(m->host_card_inspected[0], 1);
    EXPECT_EQ(launcher_model_host_card_blocking_slot(m), 0);

    // Slot 0 off, slot 1 absent: slot 1 blocks.
    m->settings.card_enabled[0] = 0;
    fake.default_result = 0;
    // The host prepares the default card but then reports it as not present, which is enough for
    // an enabled slot to block.
    fake.info = {0, 59, 0, "no card"};
    launcher_model_refresh_host_cards(m);
    EXPECT_STREQ(m->settings.card_path[1], "default.raw");
    EXPECT_EQ(launcher_model_host_card_blocking_slot(m), 1);
    EXPECT_EQ(launcher_model_host_card_enabled(m, 0), 0);
    EXPECT_EQ(launcher_model_host_card_enabled(m, 1), 1);

    // Turning slot 0 on with an empty path prepares its default card.
    fake.info = {1, 59, 2, ""};
    fake.calls.clear();
    launcher_model_toggle_host_card(m, 0);
    EXPECT_EQ(m->settings.card_enabled[0], 1);
    // The default card is prepared first, because its path is what the select call is then given.
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"default 0", "select 0 default.raw"}));
    EXPECT_STREQ(m->settings.card_path[0], "default.raw");
    launcher_model_refresh_host_cards(m);
    // Both slots are on and both cards are present, so nothing blocks any more.
    EXPECT_EQ(launcher_model_host_card_blocking_slot(m), -1);
    launcher_model_toggle_host_card(m, 0);
    EXPECT_EQ(m->settings.card_enabled[0], 0);
}

TEST(HostCards, RestoreDefaults) {
    FakeCards fake;
    g_fake = &fake;
    RecompLauncherCHostCards t = table(2, true, false);
    Model cube("NINTENDO GAMECUBE", &t);
    LauncherModel* m = cube.m;
    // Starts from the current settings and then puts values outside the allowed ranges into the
    // defaults, to show that a restore limits them as it copies.
    m->host_defaults = m->settings;
    m->host_defaults.Interval = 5;
    m->host_defaults.Depth = 75;
    m->host_defaults.RunAhead = 9;
    m->host_defaults.card_enabled[0] = -3;
    m->host_defaults.card_enabled[1] = 0;
    m->host_defaults.record_replay = 0;
    m->settings.record_replay = 1;
    m->restore_prompt_open = 1;
    launcher_model_restore_defaults(m); // no defaults from the host: nothing
    EXPECT_EQ(m->restore_prompt_open, 1);
    // The same call now goes through, so this flag alone held it back before.
    m->host_defaults_present = 1;
    launcher_model_restore_defaults(m);
    // 5 is raised to 15, 75 is lowered to 50 and 9 is lowered to 4.
    EXPECT_EQ(m->settings.Interval, 15);
    EXPECT_EQ(m->settings.Depth, 50);
    EXPECT_EQ(m->settings.RunAhead, 4);
    // The card switches are translated and not copied: -3 comes out as 0 and 0 comes out as 1.
    EXPECT_EQ(m->settings.card_enabled[0], 0);
    EXPECT_EQ(m->settings.card_enabled[1], 1);
    // Restoring skips this one: the default was 0, but the user's 1 stays.
    EXPECT_EQ(m->settings.record_replay, 1);
    EXPECT_EQ(m->restore_prompt_open, 0);
}

} // namespace
