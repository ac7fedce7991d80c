// The player menu, the "Player Name" modal and the "Report Message" modal.
#include <cstring>
#include <fstream>
#include <sstream>

#include "launcher/model/recomp_moderation.h"
#include "launcher/ui/netplay/np_people.h"
#include "tests/support/scratch_dir.h"
#include "tests/ui/netplay/np_fixture.h"

namespace {

// The moderation list belongs to the process, not to a fixture object, so SetUp loads it from this
// test's own directory and TearDown loads it again from elsewhere. The tests draw either the
// player menu behind a button or the two modals, and check both the model and moderation.ini.
class NpPeople : public NpFixture {
public:
    void SetUp() override {
        NpFixture::SetUp();
        recomp_moderation_load(dir.path().c_str());
    }
    // Without this the entries of one test would still be in memory for whichever test runs next.
    void TearDown() override { recomp_moderation_load("."); }
    std::string ini() const {
        std::ifstream in(dir.file("moderation.ini"));
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // A name button with the menu after it; open asks for the popup this frame.
    std::function<void()> menu_body(const char* account, const char* message = nullptr) {
        return [=, this] {
            ImGui::Button("Ann");
            // The request is made at the same id level as the menu, or the names would give
            // different ids. It is dropped after one frame, so a click that closes the menu does
            // not see it reopened.
            if (open_menu) ImGui::OpenPopup("##player_menu");
            open_menu = false;
            np_player_menu(m, theme, account, "Ann", message);
        };
    }
    void open(const char* account, const char* message = nullptr) {
        // The first frame opens the popup and the second gives its items their final places for a
        // click.
        open_menu = true;
        frame(menu_body(account, message));
        frame(menu_body(account, message));
    }
    std::function<void()> modals() {
        return [&] {
            draw_netplay_player_modal(m, theme);
            draw_netplay_report_modal(m, theme);
        };
    }
    bool popup_open(const char* name) {
        bool open = false;
        frame([&] {
            modals()();
            open = ImGui::IsPopupOpen(name);
        });
        return open;
    }

    // The level of an id as the file keeps it: the section it is listed in.
    int raw_level(const std::string& id) const {
        std::stringstream ss(ini());
        std::string line;
        int section = 0;
        while (std::getline(ss, line)) {
            if (line == "[ignored]") section = 1;
            else if (line == "[blocked]") section = 2;
            else if (line.rfind(id + " =", 0) == 0) return section;
        }
        return 0;
    }
    // A modal sizes itself on its first frame; clicks go after the second.
    void settle() {
        frame(modals());
        frame(modals());
    }
    // Counts in log, which grows over the whole test, and not in the calls of the latest frame.
    int total(const std::string& line) {
        int n = 0;
        for (const auto& c : log)
            if (c == line) ++n;
        return n;
    }
    // Copies each frame's calls into log before the next frame replaces them; a call made in the
    // middle of a click would otherwise be lost.
    std::function<void()> logged(std::function<void()> body) {
        return [this, body] {
            body();
            log.insert(log.end(), fake.calls.begin(), fake.calls.end());
        };
    }

    ScratchDir dir;
    std::vector<std::string> log;
    bool open_menu = false;
};

TEST_F(NpPeople, MenuNeverOpensInLanMode) {
    init_model();
    m->netplay_mode = 1;
    open("acc1");
    UiNamedItem it;
    EXPECT_FALSE(ui_item_find("np_menu.ignore", &it));
}

// An empty account means there is nobody to ignore or report. The menu still opens, only without
// those items.
TEST_F(NpPeople, SignedOutPlayerGetsNoModerationActions) {
    init_model();
    m->netplay_mode = 2;
    open("", "msg1");
    UiNamedItem it;
    EXPECT_FALSE(ui_item_find("np_menu.ignore", &it));
    EXPECT_FALSE(ui_item_find("np_menu.report", &it));
    // Asked between frames, where the window that made the popup's id is no longer current. The
    // flag makes ImGui disregard the name and accept any open popup.
    EXPECT_TRUE(ImGui::IsPopupOpen("##player_menu", ImGuiPopupFlags_AnyPopupId));
}

// Ignore sets 1, block raises it to 2, and a second block on a blocked player takes the entry out,
// giving 0. The menu is opened again for each step because choosing an item closes it.
TEST_F(NpPeople, IgnoreBlockBlockGivesLevelsOneTwoZero) {
    init_model();
    m->netplay_mode = 2;
    const int want[] = {1, 2, 0};
    const char* items[] = {"np_menu.ignore", "np_menu.block", "np_menu.block"};
    for (int i = 0; i < 3; ++i) {
        open("acc1");
        click(items[i], menu_body("acc1"));
        EXPECT_EQ(want[i], raw_level("acc1")) << ini();
    }
}

// Each id would damage the file's "id = name" lines: an equals sign splits the id, a leading
// semicolon or hash reads as a comment, a bracket as a section, and a newline starts another line.
// They must be refused in memory too, so the count stays 0.
TEST_F(NpPeople, AnIdTheListRefusesStaysAtLevelZero) {
    init_model();
    m->netplay_mode = 2;
    for (const char* id : {"a=b", ";xy", "#x", "[s]", "c\nd"}) {
        open(id);
        click("np_menu.ignore", menu_body(id));
        EXPECT_EQ(0, recomp_moderation_level(id)) << id;
    }
    EXPECT_EQ(0, recomp_moderation_count());
}

// Ignore is the weaker level, so a click on it must not lower a blocked player from 2 to 1.
TEST_F(NpPeople, IgnoreOnABlockedPlayerIsDisabled) {
    init_model();
    m->netplay_mode = 2;
    recomp_moderation_set("acc1", "Ann", 2);
    open("acc1");
    click("np_menu.ignore", menu_body("acc1"));
    EXPECT_EQ(2, recomp_moderation_level("acc1"));
}

// Opening a report clears the reason and note of the previous one. The 60-character id is cut to
// 39 characters.
TEST_F(NpPeople, ReportItemFillsTheReportState) {
    init_model();
    m->netplay_mode = 2;
    m->report_reason = 4;
    strcpy(m->report_note, "old");
    std::string long_id(60, 'i');
    open("acc1", long_id.c_str());
    click("np_menu.report", menu_body("acc1", long_id.c_str()));
    EXPECT_EQ(1, m->report_open);
    EXPECT_EQ(39u, strlen(m->report_message_id));
    EXPECT_STREQ("Ann", m->report_name);
    EXPECT_EQ(0, m->report_reason);
    EXPECT_STREQ("", m->report_note);
}

// The lobby name changes only if it still equals the default built from the old player name.
// "Ann's Lobby" therefore becomes "Bea's Lobby", while "Friday Night" is left as typed.
TEST_F(NpPeople, RenameKeepsATypedLobbyNameAndReplacesTheDefault) {
    struct Case {
        const char* lobby;
        const char* want;
    } cases[] = {{"Friday Night", "Friday Night"}, {"Ann's Lobby", "Bea's Lobby"}};
    for (const Case& c : cases) {
        init_model();
        strcpy(m->settings.netplay_name, "Ann");
        strcpy(m->host_lobby_name, c.lobby);
        // Opening copies the current name into name_edit, so the new text has to be written after
        // this call.
        np_open_name_modal(m);
        EXPECT_STREQ("Ann", m->name_edit);
        strcpy(m->name_edit, "Bea");
        settle();
        click("np_name.save", logged(modals()));
        EXPECT_STREQ("Bea", m->settings.netplay_name);
        EXPECT_STREQ(c.want, m->host_lobby_name);
        EXPECT_EQ(0, m->name_modal_open);
        EXPECT_FALSE(popup_open("Player Name"));
    }
    // One call for each of the two cases, gathered in log across both clicks.
    EXPECT_EQ(2, total("set_player_name(\"Bea\")"));
}

// Netplay needs a name, so giving up without one leads back to view 0 and clears the mark that the
// question was asked.
TEST_F(NpPeople, CancelWithoutANameGoesHome) {
    init_model();
    m->settings.netplay_name[0] = '\0';
    m->name_modal_asked = 1;
    launcher_model_set_view(m, 8);
    np_open_name_modal(m);
    settle();
    click("np_name.cancel", modals());
    EXPECT_EQ(0u, m->view);
    EXPECT_EQ(0, m->name_modal_asked);
    EXPECT_EQ(0, m->name_modal_open);
}

// A refused name changes nothing but the error text, and the modal stays up for another try. While
// signed in, the accepted name still goes to set_player_name, but the one in the settings is left
// alone.
TEST_F(NpPeople, RefusedNameStaysOpenAndSignedInKeepsTheSettingsName) {
    state("text_rejected = 1\n");
    init_model();
    strcpy(m->settings.netplay_name, "Ann");
    np_open_name_modal(m);
    strcpy(m->name_edit, "Bad");
    settle();
    click("np_name.save", modals());
    EXPECT_STREQ("That name can't be used. Please pick another one.", m->name_modal_error);
    EXPECT_EQ(1, m->name_modal_open);
    EXPECT_TRUE(popup_open("Player Name"));
    EXPECT_STREQ("Ann", m->settings.netplay_name);

    launcher_test_netplay_set(&fake, "text_rejected", "0");
    launcher_test_netplay_set(&fake, "sign_in_state", "2");
    launcher_test_netplay_set(&fake, "sign_in_available", "1");
    launcher_test_netplay_set(&fake, "account_name", "Ann#1");
    // The modal is still open from the refusal, so only the text has to change before the next
    // save.
    strcpy(m->name_edit, "Cy");
    settle();
    click("np_name.save", logged(modals()));
    EXPECT_EQ(1, total("set_player_name(\"Cy\")"));
    EXPECT_STREQ("Ann", m->settings.netplay_name);
    EXPECT_EQ(0, m->name_modal_open);
}

// Drawing alone brings the reason from 7 back to 0, before anything is sent, so it cannot index
// past the list of reasons. A failed send keeps the modal and the note; a result of 0 closes it
// and reports through the status line.
TEST_F(NpPeople, ReportReasonOutOfRangeSendsHarassment) {
    state("report_message = 1\n");
    init_model();
    m->report_open = 1;
    m->report_reason = 7;
    strcpy(m->report_message_id, "m42");
    strcpy(m->report_name, "Ann");
    strcpy(m->report_note, "rude");
    settle();
    EXPECT_EQ(0, m->report_reason);
    std::string sent;
    // Catches the call in the frame where it happens, since later frames of the same click replace
    // the recorded calls.
    auto body = [&] {
        modals()();
        for (const auto& c : fake.calls)
            if (c.rfind("report_message(", 0) == 0) sent = c;
    };
    click("np_report.send", body);
    EXPECT_EQ("report_message([\"m42\"],1,\"harassment\",\"rude\")", sent);
    EXPECT_STREQ("Could not send the report. Are you still connected?", m->report_error);
    EXPECT_EQ(1, m->report_open);
    EXPECT_STREQ("rude", m->report_note);
    EXPECT_TRUE(popup_open("Report Message"));

    launcher_test_netplay_set(&fake, "report_message", "0");
    click("np_report.send", body);
    EXPECT_EQ(0, m->report_open);
    EXPECT_STREQ("Report sent to the moderation queue.", m->netplay_status);
    EXPECT_FALSE(popup_open("Report Message"));
}

} // namespace
