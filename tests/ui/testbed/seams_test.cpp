// The test bed's own pieces: the settings dump covers the whole record, and
// the frame log with and without a GUI context.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "launcher/model/launcher_platform.h"
#include "launcher/ui/ui_items.h"
#include "tests/ui/frame_log.h"
#include "tests/ui/imgui_headless.h"
#include "tests/ui/settings_dump.h"

namespace {

// Checks the two text outputs that other interface tests compare: the dump of the settings record
// and the one-line JSON log of a frame. The dump is tested both for completeness, by laying its
// member spans over the record, and for the form of its lines. The frame log is tested with no
// ImGui context, where context data turns into nulls and empty lists, and with a live one that has
// a window, a popup and a named item.
TEST(UiTestbed, SettingsDumpCoversEveryMember) {
    const SettingsMemberSpan* spans = nullptr;
    int n = settings_member_spans(&spans);
    ASSERT_GT(n, 0);
    std::vector<SettingsMemberSpan> sorted(spans, spans + n);
    // The walk below needs the spans in memory order, which the table itself need not follow.
    std::sort(sorted.begin(), sorted.end(),
              [](const SettingsMemberSpan& a, const SettingsMemberSpan& b) { return a.offset < b.offset; });
    // This is the end of the last member visited. The subtraction below is unsigned, so
    // overlapping members wrap round to a huge gap and fail as well.
    size_t end = 0;
    for (const SettingsMemberSpan& s : sorted) {
        // Only alignment padding may lie between two members.
        EXPECT_LT(s.offset - end, alignof(LauncherSettings)) << "a member the dump misses before " << s.name;
        end = s.offset + s.size;
    }
    EXPECT_LT(sizeof(LauncherSettings) - end, alignof(LauncherSettings)) << "a member the dump misses at the end";
}

TEST(UiTestbed, SettingsDumpLines) {
    // Being static, the record starts out zeroed, so the members not set here have known values
    // and Shader is dumped as an empty text.
    static LauncherSettings s;
    s.SkipLauncher = 1;
    s.SourceP[2] = 2;
    s.key_binds[1][3] = 26;
    s.mouse_sensitivity = 1.5f;
    snprintf(s.tpak_rom_path[1], sizeof s.tpak_rom_path[1], "/t/cart.gb");
    snprintf(s.GuidP[0], sizeof s.GuidP[0], "line\nbreak");
    char* text = nullptr;
    size_t size = 0;
    // The text and its size are only valid once the stream has been flushed or closed, so fclose
    // comes before they are read. The buffer then belongs to the caller and is freed after the
    // copy.
    FILE* out = open_memstream(&text, &size);
    settings_dump(out, &s);
    fclose(out);
    std::string dump(text, size);
    free(text);
    // The newlines on both sides make each search match a whole line, so a longer name or value
    // can't pass. The break inside GuidP[0] must appear as \x0a, or it would split the line in
    // two.
    for (const char* line : {"\nSkipLauncher=1\n", "\nSourceP[2]=2\n", "\nkey_binds[1][3]=26\n",
                             "\nmouse_sensitivity=1.5\n", "\ntpak_rom_path[1]=/t/cart.gb\n", "\nGuidP[0]=line\\x0abreak\n",
                             "\nShader=\n"})
        EXPECT_NE(dump.find(line), std::string::npos) << line;
}

TEST(UiTestbed, FrameLogWithoutAContext) {
    ImGui::SetCurrentContext(nullptr);
    LauncherPlatform p{};
    p.logical_width = 1100;
    p.logical_height = 880;
    std::string line = frame_log_line(3, nullptr, &p);
    // Searching backwards from position 0 can only match at the start, so this compares the
    // beginning of the line.
    EXPECT_EQ(line.rfind("{\"frame\":3,\"view\":null,\"exit_request\":null,\"launch_state\":null,\"SkipLauncher\":null,"
                         "\"popups\":[],\"windows\":[],\"items\":[],\"fields\":{",
                         0),
              0u)
        << line;
    EXPECT_NE(line.find("\"window\":{\"logical_width\":1100,\"logical_height\":880"), std::string::npos) << line;
}

TEST(UiTestbed, FrameLogListsPopupsWindowsAndItems) {
    ImguiHeadless gui;
    gui.frames(2, [] {
        ImGui::SetNextWindowPos(ImVec2(5, 6));
        ImGui::SetNextWindowSize(ImVec2(300, 200));
        ImGui::Begin("home \"page\"", nullptr, ImGuiWindowFlags_NoSavedSettings);
        if (ImGui::Button("Open")) {
        }
        ui_note_item("home.open");
        // OpenPopup and BeginPopupModal are called at the same level of the same window, since
        // ImGui derives the popup's ID from there. EndPopup may only follow a begin that returned
        // true.
        ImGui::OpenPopup("Confirm###confirm");
        if (ImGui::BeginPopupModal("Confirm###confirm")) ImGui::EndPopup();
        ImGui::End();
    });
    std::string line = frame_log_line(2, nullptr, nullptr);
    EXPECT_NE(line.find("\"popups\":[\"Confirm###confirm\"]"), std::string::npos) << line;
    // The quotes in the window title must be escaped, or the line would no longer be valid JSON.
    EXPECT_NE(line.find("{\"name\":\"home \\\"page\\\"\",\"x\":5,\"y\":6,\"w\":300,\"h\":200}"), std::string::npos)
        << line;
    EXPECT_NE(line.find("\"items\":[{\"name\":\"home.open\""), std::string::npos) << line;
}

} // namespace
