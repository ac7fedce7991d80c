// kSettings against the settings record and the host record.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "launcher/model/launcher_settings.h"
#include "tests/support/launcher_hosts.h"

extern "C" int launcher_header_alone_c(void);
int launcher_header_alone_cpp();

TEST(SettingsTable, HeaderCompilesAloneInBothLanguages) {
    EXPECT_EQ(launcher_header_alone_c(), (int)sizeof(LauncherSettings));
    EXPECT_EQ(launcher_header_alone_cpp(), (int)sizeof(LauncherModel));
}

TEST(SettingsTable, BindingRowsArePlayerMajorKeyThenPad) {
    for (int p = 0; p < 8; ++p) {
        for (int k = 0; k < 24; ++k) {
            const LauncherSettingDef& key = kSettings[(p * 24 + k) * 2];
            const LauncherSettingDef& pad = kSettings[(p * 24 + k) * 2 + 1];
            std::string section = "BindingsP" + std::to_string(p + 1);
            EXPECT_EQ(section, key.section);
            EXPECT_EQ(section, pad.section);
            EXPECT_EQ("Key" + std::to_string(k), key.key);
            EXPECT_EQ("Pad" + std::to_string(k), pad.key);
            EXPECT_EQ(offsetof(LauncherSettings, key_binds) + (p * 24 + k) * 4, key.field);
            EXPECT_EQ(offsetof(LauncherSettings, pad_binds) + (p * 24 + k) * 4, pad.field);
            EXPECT_EQ(517, key.max);
            EXPECT_EQ(INT32_MAX, pad.max);
            EXPECT_EQ((int32_t)offsetof(RecompLauncherCHost, host_binding_arrays), key.host_rule);
        }
    }
}

TEST(SettingsTable, EveryRowLiesInsideTheRecordWithItsSize) {
    std::set<std::string> names;
    for (int i = 0; i < LAUNCHER_SETTINGS_ROWS; ++i) {
        const LauncherSettingDef& r = kSettings[i];
        ASSERT_NE(r.section, nullptr) << i;
        EXPECT_LE(r.field + r.size, sizeof(LauncherSettings)) << r.key;
        if (r.type == LAUNCHER_SETTING_TEXT) EXPECT_GT(r.size, 1u) << r.key;
        else EXPECT_EQ(4u, r.size) << r.key;
        EXPECT_TRUE(names.insert(std::string(r.section) + "/" + r.key).second) << r.section << "/" << r.key;
    }
}

TEST(SettingsTable, LastRowsFollowThePlayerOrder) {
    const char* expected[] = {"SourceP1", "SourceP2", "Deadzone",   "DeadzoneP2", "GuidP1", "GuidP2",
                              "SourceP3", "DeadzoneP3", "GuidP3",   "SourceP4"};
    for (int i = 0; i < 10; ++i) EXPECT_STREQ(expected[i], kSettings[410 + i].key) << i;
    EXPECT_STREQ("GuidP8", kSettings[433].key);
    EXPECT_STREQ("IdentityP1", kSettings[434].key);
    EXPECT_STREQ("NameP1", kSettings[435].key);
    EXPECT_STREQ("NameP8", kSettings[449].key);
    EXPECT_EQ(offsetof(LauncherSettings, DeadzoneP), kSettings[412].field);
}

// A row with a switch rule is read only while that switch is set.
TEST(SettingsTable, SwitchRulesFollowTheirSwitch) {
    RecompLauncherCHost wii;
    launcher_test_host_wii(&wii, "");
    for (int i = 0; i < LAUNCHER_SETTINGS_ROWS; ++i) {
        const LauncherSettingDef& r = kSettings[i];
        if (r.host_rule < 0 || r.type == LAUNCHER_SETTING_VIEW_MODE ||
            r.type == LAUNCHER_SETTING_INTERNAL_RESOLUTION)
            continue;
        RecompLauncherCHost h = wii;
        int32_t on = 1, off = 0;
        memcpy((char*)&h + r.host_rule, &on, 4);
        EXPECT_TRUE(launcher_settings_row_applies(&r, &h)) << r.section << "/" << r.key;
        memcpy((char*)&h + r.host_rule, &off, 4);
        EXPECT_FALSE(launcher_settings_row_applies(&r, &h)) << r.section << "/" << r.key;
    }
}
