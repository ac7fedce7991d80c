// The INI writer's status form where the file cannot take the new text.
#include "launcher/bindings/launcher_ini.h"
#include "tests/launcher/binds_files/binds_test_util.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace {

TEST(KvStatus, ZeroWhenTheFileDoesNotHoldTheText) {
    ScratchDir scratch;
    const std::string& dir = scratch.path();
    std::string path = dir + "/config.ini";
    EXPECT_EQ(1, launcher_ini_kv_write_status(path.c_str(), "KeyMap", "Reset", "Ctrl+R"));
    EXPECT_EQ("[KeyMap]\nReset = Ctrl+R\n", read_file(path));

    std::string folder = dir + "/folder.ini";
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    EXPECT_EQ(0, launcher_ini_kv_write_status(folder.c_str(), "KeyMap", "Reset", "x"));
    struct stat st;
    ASSERT_EQ(0, lstat(folder.c_str(), &st));
    EXPECT_TRUE(S_ISDIR(st.st_mode));

    // A big file under a small size limit: the old bytes stay, no temporary.
    std::string big = "[KeyMap]\n# " + std::string(4096, 'c') + "\n";
    std::ofstream(path, std::ios::binary) << big;
    EXPECT_EQ(0, run_size_limited(1024, [&] {
        return launcher_ini_kv_write_status(path.c_str(), "KeyMap", "Pause", "P");
    }));
    EXPECT_EQ(big, read_file(path));
    EXPECT_EQ(2u, folder_entries(dir).size());
}

} // namespace
