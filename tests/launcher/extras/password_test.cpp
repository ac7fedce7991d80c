// The password record in the game's save, and the password text file.
#include "launcher/model/launcher_extras.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

class Password : public ::testing::Test {
protected:
    void SetUp() override {
        m = std::make_unique<LauncherModel>();
        memset(m.get(), 0, sizeof(LauncherModel));
        save = dir.file("game.sav");
        m->password_save_path = save.c_str();
    }
    ScratchDir dir;
    std::string save;
    std::unique_ptr<LauncherModel> m;
};

TEST_F(Password, CommitWritesTheRecordAndReloadShowsIt) {
    m->password_offset = 100;
    launcher_model_password_commit(m.get(), "1234-5678-8765");
    EXPECT_STREQ(m->password_text, "1234-5678-8765");
    const std::string bytes = read_file(save);
    ASSERT_EQ(bytes.size(), 2048u);  // a missing save is created at its expected size
    EXPECT_EQ(bytes.substr(0, 100), std::string(100, '\0'));
    EXPECT_EQ(bytes.substr(100, 8), std::string("VQKPASS\0", 8));
    EXPECT_EQ(bytes[108], 1);
    const uint8_t digits[12] = {1, 2, 3, 4, 5, 6, 7, 8, 8, 7, 6, 5};
    EXPECT_EQ(bytes.substr(109, 12), std::string(reinterpret_cast<const char*>(digits), 12));
    EXPECT_EQ(bytes.substr(122), std::string(2048 - 122, '\0'));

    // Refused texts leave the file as it was.
    for (const char* bad : {"1234-5678-876", "1234-5678-87654", "1234-5678-8769", "0234-5678-8765",
                            "1234 5678 876x", ""}) {
        launcher_model_password_commit(m.get(), bad);
        EXPECT_EQ(read_file(save), bytes) << bad;
    }
    // Separators anywhere; the record is replaced in place.
    launcher_model_password_commit(m.get(), " 11\t11-22\r\n22 33 33- ");
    EXPECT_STREQ(m->password_text, "1111-2222-3333");
    EXPECT_EQ(read_file(save).size(), 2048u);

    // A flipped check byte, version or magic: no password.
    for (size_t at : {121u, 108u, 100u}) {
        std::string broken = read_file(save);
        broken[at] ^= 1;
        ScratchDir::write_path(save, broken);
        launcher_model_password_reload(m.get());
        EXPECT_STREQ(m->password_text, "") << at;
        launcher_model_password_commit(m.get(), "111122223333");
    }
}

TEST_F(Password, ShortSavesArePaddedFirst) {
    ScratchDir::write_path(save, "SAVE");
    m->password_save_size = 16;  // smaller than offset + 22: padded to that
    m->password_offset = 10;
    launcher_model_password_commit(m.get(), "888888888888");
    std::string bytes = read_file(save);
    ASSERT_EQ(bytes.size(), 32u);
    EXPECT_EQ(bytes.substr(0, 10), std::string("SAVE\0\0\0\0\0\0", 10));
    EXPECT_STREQ(m->password_text, "8888-8888-8888");
    // A record cut by the end of the file is no password.
    ScratchDir::write_path(save, bytes.substr(0, 31));
    launcher_model_password_reload(m.get());
    EXPECT_STREQ(m->password_text, "");
    // A negative offset counts as 0.
    m->password_offset = -5;
    launcher_model_password_commit(m.get(), "123412341234");
    EXPECT_EQ(read_file(save).substr(0, 7), "VQKPASS");
    // A folder in place of the save: nothing written, nothing shown.
    m->password_save_path = dir.path().c_str();
    launcher_model_password_commit(m.get(), "123412341234");
    EXPECT_STREQ(m->password_text, "");
}

TEST_F(Password, TextFile) {
    m->password_save_path = nullptr;
    const std::string text = dir.file("password.txt");
    m->password_text_path = text.c_str();
    struct Case {
        std::string content, shown;
    } cases[] = {
        {"", ""},
        {"SECRET\r\n", "SECRET"},
        {"first\nsecond\n", "first"},
        {std::string(10000, 'z') + "\n", std::string(127, 'z')},
    };
    for (const Case& c : cases) {
        ScratchDir::write_path(text, c.content);
        launcher_model_password_reload(m.get());
        EXPECT_EQ(m->password_text, c.shown);
    }
    launcher_model_password_commit(m.get(), "anything at all");
    EXPECT_EQ(read_file(text), "anything at all\n");
    EXPECT_STREQ(m->password_text, "anything at all");
    remove(text.c_str());
    launcher_model_password_reload(m.get());
    EXPECT_STREQ(m->password_text, "");
}

}  // namespace
