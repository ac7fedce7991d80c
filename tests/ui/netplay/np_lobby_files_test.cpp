// The lobby's mods and files over the fake netplay record and its mod
// provider: file labels, the local missing files, "Mod files needed",
// "Lobby Mods" for host and guest, and the confirmation before downloads.
#include <imgui_internal.h>

#include <cstdio>
#include <string>
#include <vector>

#include "launcher/model/launcher_launch.h"
#include "launcher/model/launcher_rom_select.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/netplay/np_lobby.h"
#include "launcher/ui/netplay/np_lobby_mods.h"
#include "launcher/ui/ui_shared.h"
#include "tests/support/scratch_dir.h"
#include "tests/ui/netplay/np_fixture.h"

namespace {

// Resources of five features: two required ones with one label, a
// feature with only an optional resource, and one already installed.
const char kResources[] = "resource.0.package_id = a\nresource.0.feature_id = x\nresource.0.id = r0\n"
                          "resource.0.label = Disc A\nresource.0.required = 1\n"
                          "resource.1.package_id = b\nresource.1.feature_id = y\nresource.1.id = r1\n"
                          "resource.1.label = Disc B\nresource.1.required = 1\n"
                          "resource.2.package_id = c\nresource.2.feature_id = z\nresource.2.id = r2\n"
                          "resource.2.label = Same\nresource.2.required = 1\n"
                          "resource.3.package_id = c\nresource.3.feature_id = z\nresource.3.id = r3\n"
                          "resource.3.label = Same\nresource.3.required = 1\n"
                          "resource.4.package_id = d\nresource.4.feature_id = w\nresource.4.id = r4\n"
                          "resource.4.label = Optional\n"
                          "resource.5.package_id = a\nresource.5.feature_id = x\nresource.5.id = r5\n"
                          "resource.5.label = Done\nresource.5.required = 1\nresource.5.installed = 1\n";

// Fixture for the mods and files popups. Cases change the fake's values with state(), draw frames
// with room(), click with press(), and then check the text, the model and the calls. The popups'
// own state (s_lobby_files_open, s_lobby_files_seen, g_picker) lives in globals, so it has to be
// reset around each case or one case would leak into the next.
class NpFiles : public NpFixture {
public:
    void SetUp() override {
        // The base goes first, because m, fake, ui and theme belong to it and the steps below use
        // them.
        NpFixture::SetUp();
        init_model();
        lobby_mods_state_reset();
        g_th = &theme;
    }
    void TearDown() override {
        // A case that stops at a failed ASSERT can leave the picker open. Finishing it with null
        // is a cancel, and it must happen while the model still exists.
        if (g_picker.open) builtin_picker_finish(nullptr);
        lobby_mods_state_reset();
        // g_th points at a member of this fixture, which gtest destroys after each case, so the
        // pointer must not outlive it.
        g_th = nullptr;
    }
    LobbySnapshot snap() {
        LobbySnapshot s;
        np_lobby_snapshot(m, &fake.cb, &s);
        return s;
    }
    // The text `draw` puts out up to the end of its first popup. A popup's
    // end stops ImGui's log and empties its buffer, but not a log file.
    std::string popup_text(const std::function<void()>& draw) {
        const std::string path = dir.file("log.txt");
        // ImGui opens a log file for appending, so the text of an earlier call would be returned
        // again if the file stayed.
        std::remove(path.c_str());
        ImGui::LogToFile(-1, path.c_str());
        draw();
        // Still enabled here means that no popup ended inside draw. Finishing the log closes the
        // file, so the read below gets everything that was written.
        if (GImGui->LogEnabled) ImGui::LogFinish();
        std::string text;
        if (FILE* f = fopen(path.c_str(), "rb")) {
            char buf[4096];
            // Appending by the count read keeps zero bytes and copes with a last short block. A
            // file that cannot be opened gives an empty text.
            for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
            fclose(f);
        }
        return text;
    }
    // The room's two popups as the room frame draws them; the text drawn.
    std::string room() {
        std::string text;
        frame([&] {
            const LobbySnapshot s = snap();
            // Each popup gets a log of its own, since the end of the first one would stop a shared
            // log before the second is drawn. Both see the same snapshot, as they would in one
            // real frame.
            text = popup_text([&] { draw_lobby_mods_popup(m, theme, s); });
            text += popup_text([&] { draw_lobby_mod_files_popup(m, theme, s); });
        });
        // One press can take several frames, so the calls of each frame are added up here and can
        // be counted for the click as a whole.
        seen.insert(seen.end(), fake.calls.begin(), fake.calls.end());
        return text;
    }
    // A click on a named item of the last frame; the mouse then leaves, so
    // no tooltip shows.
    void press(const char* item) {
        // A failed ASSERT returns from press() alone; the case that called it runs on. The lambda
        // lets the click draw as many frames of the room as it needs.
        ASSERT_TRUE(ui.click_item(item, [&] { room(); })) << item;
        ui.mouse_move(-50.0f, -50.0f);
    }
    // Frames of the whole room page.
    void frames(int n) {
        // Unlike room(), this neither logs text nor adds to seen, so seen_calls() knows nothing of
        // calls made in these frames.
        for (int i = 0; i < n; ++i) frame([&] { draw_lobby(m, theme); });
    }
    int seen_calls(const std::string& prefix) const {
        int n = 0;
        // Each match adds 1. Ending the prefix with the parenthesis keeps names apart while
        // leaving the arguments open: "download_mod(" counts "download_mod(0)" but not
        // "download_all_mods()".
        for (const std::string& c : seen) n += c.compare(0, prefix.size(), prefix) == 0;
        return n;
    }
    static bool has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }
    // The confirmation's part of a room's text.
    static std::string confirm_part(const std::string& text) {
        // The "Lobby Mods" list names every mod as well, so a search for a mod in the whole text
        // would say nothing about the confirmation. Taking the last match gives the newest frame
        // when the texts of several are joined.
        const size_t at = text.rfind("Download mods from the host?");
        return at == std::string::npos ? "" : text.substr(at);
    }
    // Cases clear this themselves before they count a second round of calls.
    std::vector<std::string> seen; // every call since the case began
    ScratchDir dir;
};

// An item is package/feature, and items are separated by ";". Each one turns into the labels of
// its feature's required resources in index order, and repeated labels are dropped: "c/z;a/x;c/z"
// gives Same once, then Disc A and Done. Parts without a "/" give nothing. A feature with no
// required resource is shown by its id, which is why "a/x/extra" comes out as "x/extra".
TEST_F(NpFiles, Labels) {
    state(kResources);
    const struct {
        const char* items;
        const char* labels;
    } rows[] = {
        {"a/x;;b/y", "Disc A, Done, Disc B"}, // an installed file still names the feature's files
        {"a", ""},
        {";;", ""},
        {"c/z", "Same"},
        {"c/z;a/x;c/z", "Same, Disc A, Done"},
        {"e/v", "v"},           // no resource entries: the feature id
        {"d/w", "w"},           // only an optional file: the feature id
        {"a/x/extra;b/y", "x/extra, Disc B"}, // split at the first "/"
    };
    for (const auto& r : rows) EXPECT_EQ(lobby_files_labels(m, r.items), r.labels) << r.items;
    // Without resource_count the resources cannot be listed, so even features that have labels
    // fall back to their ids. A null model takes the same way out.
    fake.mods.resource_count = nullptr;
    EXPECT_EQ(lobby_files_labels(m, "a/x;b/y"), "x, y");
    EXPECT_EQ(lobby_files_labels(nullptr, "a/x"), "x");
}

// Each of the four host mods stands for one rule: Mod A has a missing and an installed file, Mod B
// is not installed here, Mod C has two files with one label, and Mod D names no feature at all.
TEST_F(NpFiles, MissingFiles) {
    state(std::string(kResources) +
          "hostmod.0.package_id = a\nhostmod.0.title = Mod A\nhostmod.0.installed_locally = 1\n"
          "hostmod.0.features_need_files = x\n"
          "hostmod.1.package_id = b\nhostmod.1.title = Mod B\nhostmod.1.features_need_files = y\n"
          "hostmod.2.package_id = c\nhostmod.2.title = Mod C\nhostmod.2.installed_locally = 1\n"
          "hostmod.2.features_need_files = ,z,,\n"
          "hostmod.3.package_id = d\nhostmod.3.title = Mod D\nhostmod.3.installed_locally = 1\n"
          "hostmod.3.features_need_files = ,,\n");
    // features_need_files is a comma list whose empty parts are skipped: ",z,," names z, and ",,"
    // names nothing, so Mod D adds no file.
    const std::vector<LobbyMissingFile> files = lobby_local_missing_files(m, &fake.cb);
    // This is an ASSERT because the lines below index both entries.
    ASSERT_EQ(files.size(), 2u); // b not installed here, r5 installed, r3 shares r2's label
    EXPECT_EQ(files[0].package_id, "a");
    EXPECT_EQ(files[0].feature_id, "x");
    EXPECT_EQ(files[0].title, "Mod A");
    EXPECT_STREQ(files[0].resource.id, "r0");
    EXPECT_STREQ(files[1].resource.id, "r2");
    EXPECT_EQ(files[1].title, "Mod C");
    char text[160];
    // The return value is the number of files and the buffer gets their labels joined by ", ". The
    // snapshot below must carry the same pair, since the room shows its text from there.
    EXPECT_EQ(lobby_missing_files_text(files, text, sizeof text), 2);
    EXPECT_STREQ(text, "Disc A, Same");
    const LobbySnapshot s = snap();
    EXPECT_EQ(s.missing_count, 2);
    EXPECT_STREQ(s.missing_text, "Disc A, Same");

    // Without host_mod_get the host's set cannot be read, and an unreadable set counts as nothing
    // missing rather than as an error. A null record is treated alike.
    launcher_test_netplay_remove(&fake, "host_mod_get");
    EXPECT_TRUE(lobby_local_missing_files(m, &fake.cb).empty());
    EXPECT_EQ(snap().missing_count, 0);
    EXPECT_TRUE(lobby_local_missing_files(m, nullptr).empty());
}

// s_lobby_files_seen holds the missing files as "package/resource;" entries. The popup opens when
// the current set has an entry that the seen set lacks, and the seen set then follows the current
// one. The case walks through the same set, a smaller one, a grown one, a pause and an empty one.
TEST_F(NpFiles, FilesPopupOpensOnlyWhenTheSetGrows) {
    state("hostmod.0.package_id = a\nhostmod.0.title = Mod A\nhostmod.0.installed_locally = 1\n"
          "hostmod.0.features_need_files = x\n"
          "resource.0.package_id = a\nresource.0.feature_id = x\nresource.0.id = r0\nresource.0.label = Disc A\n"
          "resource.0.required = 1\nresource.0.description = The first disc\n"
          "resource.1.package_id = a\nresource.1.feature_id = x\nresource.1.id = r1\nresource.1.label = Disc B\n"
          "resource.1.required = 1\nresource.1.path = /old/b.iso\nresource.1.status = Wrong disc\n");
    room();
    EXPECT_FALSE(s_lobby_files_open) << "not followed while the local copy is missing";
    EXPECT_EQ(s_lobby_files_seen, "");
    // A file of 65536 bytes with this name is enough for the model to report that it can launch,
    // which is the condition for following the set.
    launcher_model_set_rom(m, dir.write("game.sfc", std::string(1 << 16, 'x')).c_str());
    ASSERT_TRUE(launcher_model_can_launch(m));
    std::string text = room();
    // The texts of two frames are joined because the frame that opens a popup need not show its
    // contents yet.
    text += room();
    EXPECT_TRUE(s_lobby_files_open);
    EXPECT_EQ(s_lobby_files_seen, "a/r0;a/r1;");
    ASSERT_NE(ui.drawn_window("Mod files needed"), nullptr);
    EXPECT_TRUE(has(text, "The host enabled mods that use files from your own copy of other games.")) << text;
    EXPECT_TRUE(has(text, "Disc A") && has(text, "(Mod A)") && has(text, "The first disc")) << text;
    // r0 has neither a path nor a status, so it reads "Not selected" with "Select file". r1 has
    // both, so its status takes that place and the button says "Change file".
    EXPECT_TRUE(has(text, "Not selected") && has(text, "Select file")) << text;
    EXPECT_TRUE(has(text, "Wrong disc") && has(text, "Change file")) << text;

    // Later closes the popup but leaves the seen set alone. That is what keeps the next frame from
    // opening it again for the same two files.
    press("lobby_files.later");
    EXPECT_FALSE(s_lobby_files_open);
    room();
    EXPECT_EQ(ui.drawn_window("Mod files needed"), nullptr) << "the same set";
    // The seen set has to shrink along with the missing one. If "a/r1;" stayed in it, the file
    // going missing again below would not count as new and the popup would stay shut.
    fake.values["resource.1.installed"] = "1";
    room();
    EXPECT_FALSE(s_lobby_files_open) << "a smaller set";
    EXPECT_EQ(s_lobby_files_seen, "a/r0;");
    fake.values["resource.1.installed"] = "0";
    room();
    EXPECT_TRUE(s_lobby_files_open) << "one more file";
    room();
    EXPECT_NE(ui.drawn_window("Mod files needed"), nullptr);

    // While "Lobby Mods" is wanted the popup closes and the set is not
    // followed; a grown set opens it afterwards.
    m->lobby_mods_open = 1;
    m->mod_provider = nullptr; // no "Lobby Mods" popup of its own
    fake.values["resource.2.package_id"] = "a";
    fake.values["resource.2.feature_id"] = "x";
    fake.values["resource.2.id"] = "r2";
    fake.values["resource.2.label"] = "Disc C";
    fake.values["resource.2.required"] = "1";
    room();
    room();
    EXPECT_EQ(ui.drawn_window("Mod files needed"), nullptr);
    EXPECT_EQ(s_lobby_files_seen, "a/r0;a/r1;");
    // The three missing files are now compared with the two entries kept from before the pause, so
    // r2 is new and the popup opens. Had the set been followed during the pause, r2 would already
    // count as seen.
    m->lobby_mods_open = 0;
    m->mod_provider = &fake.mods;
    room();
    EXPECT_EQ(s_lobby_files_seen, "a/r0;a/r1;a/r2;");
    room();
    EXPECT_NE(ui.drawn_window("Mod files needed"), nullptr);

    // With every file installed the popup closes without a click, and the empty seen set makes any
    // later missing file a new one.
    fake.values["resource.0.installed"] = "1";
    fake.values["resource.1.installed"] = "1";
    fake.values["resource.2.installed"] = "1";
    room();
    room();
    EXPECT_FALSE(s_lobby_files_open) << "nothing missing";
    EXPECT_EQ(s_lobby_files_seen, "");
    EXPECT_EQ(ui.drawn_window("Mod files needed"), nullptr);

    // The host's wording, and a pick through the resource's own entry.
    fake.values["is_host"] = "1";
    fake.values["resource.0.installed"] = "0";
    text = room() + room();
    EXPECT_TRUE(has(text, "Mods enabled for this lobby use files from your own copy of other games.")) << text;
    // The number in the item's name is the row in the list of missing files, where r0 is now the
    // only entry.
    press("lobby_files.pick.0");
    ASSERT_TRUE(g_picker.open);
    EXPECT_STREQ(g_picker.title, "Disc A");
    // The pick ends outside a frame, so the resulting call is looked up in fake.calls through
    // called() and not through seen. Package, feature and resource id must all arrive with the
    // path, as the file belongs to that one resource.
    builtin_picker_finish("/new/a.iso");
    EXPECT_TRUE(called("set_resource_path(\"a\",\"x\",\"r0\",\"/new/a.iso\")"));
    EXPECT_EQ(fake.values["resource.0.path"], "/new/a.iso");
    // ImGui's push and pop calls must balance on each path through the popups, including the early
    // closes above.
    EXPECT_TRUE(ui.stacks_empty());
}

// One feature p/f with an option and a required resource that is not installed. It has no enabled
// value, so the case starts with the feature off.
const char kHostFeature[] = "is_host = 1\n"
                            "feature.0.package_id = p\nfeature.0.id = f\nfeature.0.name = Speed\n"
                            "feature.0.package_name = Pack\nfeature.0.version = 1.2\n"
                            "feature.0.notice_is_warning = 1\nfeature.0.notice = Careful\n"
                            "option.0.feature_id = f\noption.0.id = turbo\noption.0.label = Turbo\n"
                            "option.0.kind = 0\noption.0.value_text = false\n"
                            "resource.0.package_id = p\nresource.0.feature_id = f\nresource.0.id = rom\n"
                            "resource.0.label = Other ROM\nresource.0.required = 1\n";

// Follows one checkbox through its three outcomes, accepted, refused and nothing to show, and then
// closes the popup.
TEST_F(NpFiles, HostPicksTheLobbyMods) {
    state(kHostFeature);
    m->lobby_mods_open = 1;
    std::string text = room() + room();
    ASSERT_NE(ui.drawn_window("Lobby Mods"), nullptr);
    EXPECT_TRUE(has(text, "Everyone in this lobby runs the mods you pick here.")) << text;
    EXPECT_TRUE(has(text, "!") && has(text, "Speed") && has(text, "(Pack 1.2)")) << text;
    EXPECT_FALSE(has(text, "Turbo")) << "options only for an enabled feature";

    // Enabled: the host hears of the change, then the missing file's pick.
    press("lobby_mods.en.0");
    EXPECT_EQ(seen_calls("set_feature_enabled(\"p\",\"f\",1)"), 1);
    EXPECT_EQ(seen_calls("lobby_mods_changed()"), 1);
    ASSERT_TRUE(g_picker.open);
    EXPECT_STREQ(g_picker.title, "Other ROM");
    // Cancelling the picker does not undo the enabling: the Turbo option, which needs an enabled
    // feature, shows in the next frames.
    builtin_picker_finish(nullptr);
    text = room() + room();
    EXPECT_TRUE(has(text, "Turbo")) << text;

    // A refusal: the provider's error, nothing told to the host.
    state("set_feature_enabled = 0\nmod_error = Cannot turn that off");
    // The accepted click above already made a lobby_mods_changed() call, which would spoil the
    // count of 0 below.
    seen.clear();
    press("lobby_mods.en.0");
    EXPECT_EQ(seen_calls("set_feature_enabled(\"p\",\"f\",0)"), 1);
    EXPECT_EQ(seen_calls("lobby_mods_changed()"), 0);
    EXPECT_STREQ(m->mod_message, "Cannot turn that off");
    EXPECT_TRUE(has(room(), "Cannot turn that off"));

    // The empty texts: none installed, or only hidden ones.
    fake.values.clear();
    state("is_host = 1");
    EXPECT_TRUE(has(room(), "No mod features installed."));
    // The feature with the id psx.runtime.settings is left out of the list. A list holding nothing
    // else must read as empty and not as a blank space.
    state("feature.0.package_id = p\nfeature.0.id = psx.runtime.settings\nfeature.0.name = Runtime");
    text = room();
    EXPECT_TRUE(has(text, "No mod features installed.")) << text;
    EXPECT_FALSE(has(text, "Runtime")) << text;

    // The button clears lobby_mods_open, and the popup is gone from the next frame on.
    press("lobby_mods.close");
    EXPECT_FALSE(m->lobby_mods_open);
    room();
    EXPECT_EQ(ui.drawn_window("Lobby Mods"), nullptr);
    EXPECT_TRUE(ui.stacks_empty());
}

// A guest's view: member 1 is the local player and member 0 the host. Neither mod has
// installed_locally, so both count as missing. The doubled backslash leaves \x0a for the fake to
// turn into a line break, which makes host_runs two lines and so two "host runs:" entries.
const char kGuest[] = "can_download_mods = 1\n"
                      "member.0.name = Hosty\nmember.0.slot = 0\nmember.0.is_host = 1\nmember.0.ready = 1\n"
                      "member.1.name = Me\nmember.1.slot = 1\nmember.1.is_self = 1\n"
                      "hostmod.0.package_id = alpha\nhostmod.0.title = Alpha\nhostmod.0.version = 1.0\n"
                      "hostmod.0.host_runs = hooks.lua\\x0adata.bin\n"
                      "hostmod.1.package_id = beta\nhostmod.1.title = Beta\nhostmod.1.version = 2.0\n"
                      "hostmod.1.built_in = 1\n";

// One guest room goes through the states of a mod row: missing, downloading, failed, built for
// another image, downloads not offered, installed, and no mods at all.
TEST_F(NpFiles, GuestSeesTheHostsSet) {
    state(kGuest);
    // A record without can_download_mods counts as one that offers downloads; a present function
    // answering 0, further down, does not.
    launcher_test_netplay_remove(&fake, "can_download_mods");
    m->lobby_mods_open = 1;
    std::string text = room() + room();
    EXPECT_TRUE(has(text, "The host picks this lobby's mods. You will run this set when the match starts.")) << text;
    EXPECT_TRUE(has(text, "--") && has(text, "Alpha") && has(text, "1.0  \xE2\x80\x94 not installed")) << text;
    EXPECT_TRUE(has(text, "2.0  \xE2\x80\x94 not installed  [built-in]")) << text;
    EXPECT_TRUE(has(text, "host runs: hooks.lua") && has(text, "host runs: data.bin")) << text;
    EXPECT_TRUE(has(text, "2 mod(s) unavailable. The match cannot start until they are.")) << text;
    EXPECT_TRUE(has(text, "Download All fetches the 2 missing mod(s) one after another")) << text;
    EXPECT_TRUE(has(text, "only accept mods from a host you trust.")) << text;
    UiNamedItem it;
    EXPECT_TRUE(ui_item_find("lobby_mods.get.0", &it)) << "downloads offered without can_download_mods";
    EXPECT_TRUE(ui_item_find("lobby_mods.download_all", &it));
    EXPECT_FALSE(has(text, "One or more mods target a different dump"));

    // A running download shows its bar, a failed one says so.
    state("hostmod.0.progress = 40\nhostmod.1.progress = -2\nmod_transfer_error = Disk full");
    text = room();
    EXPECT_FALSE(ui_item_find("lobby_mods.get.0", &it)) << "the bar instead of the arrow";
    EXPECT_TRUE(ui_item_find("lobby_mods.get.1", &it));
    EXPECT_TRUE(has(text, "2.0  \xE2\x80\x94 download failed  [built-in]")) << text;
    EXPECT_TRUE(has(text, "Transfer failed: Disk full")) << text;

    // A status naming the image warns that downloads will not help; the
    // status shows through the display form.
    state("hostmod.1.progress = -1\nhostmod.1.local_status = built for another image\x01");
    text = room();
    EXPECT_TRUE(has(text, "One or more mods target a different dump of this game than yours.")) << text;
    EXPECT_TRUE(has(text, "built for another image\xEF\xBF\xBD")) << text;

    // Downloads not offered: the dimmed arrow and the note.
    state("can_download_mods = 0");
    // Puts back the function removed at the start of the case; without it the 0 set above would
    // not be asked for.
    fake.cb.can_download_mods = fake.base.can_download_mods;
    text = room();
    EXPECT_TRUE(has(text, "This build cannot download mods from the host yet.")) << text;
    EXPECT_FALSE(ui_item_find("lobby_mods.download_all", &it));

    // Everything installed.
    state("hostmod.0.installed_locally = 1\nhostmod.1.installed_locally = 1\nhostmod.0.progress = -1\n"
          "hostmod.1.local_status =");
    text = room();
    EXPECT_TRUE(has(text, "OK") && has(text, "You have every mod this lobby needs.")) << text;
    fake.values.clear();
    EXPECT_TRUE(has(room(), "The host has not enabled any mods \xE2\x80\x94 vanilla match."));
    EXPECT_TRUE(ui.stacks_empty());
}

// No click in "Lobby Mods" may start a download by itself. Cancel, Escape and Download are each
// tried for one mod, and then Download All, with the calls counted at every step.
TEST_F(NpFiles, DownloadsWaitForTheConfirmation) {
    state(kGuest);
    m->lobby_mods_open = 1;
    // Turns on keyboard navigation, so that NavId tells which button has the focus in the check on
    // Cancel.
    ImGui::GetIO().ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    room();
    room();
    press("lobby_mods.get.0");
    EXPECT_TRUE(lobby_download_confirm_open());
    std::string text = confirm_part(room() + room());
    ImGuiWindow* w = ui.drawn_window("Download mods from the host?");
    ASSERT_NE(w, nullptr);
    // The id is worked out in the popup's own window, so the check holds while Cancel is drawn
    // there under no extra id. With the focus on Cancel, a stray Enter does not start a download.
    EXPECT_EQ(GImGui->NavId, w->GetID("Cancel")) << "Cancel has the focus";
    EXPECT_TRUE(has(text, "From Hosty, the host of this lobby:")) << text;
    EXPECT_TRUE(has(text, "Alpha 1.0")) << text;
    EXPECT_FALSE(has(text, "Beta 2.0")) << text;
    EXPECT_TRUE(has(text, "Downloading runs the host's code on your machine")) << text;
    EXPECT_EQ(seen_calls("download_mod("), 0);

    press("download_confirm.cancel");
    EXPECT_FALSE(lobby_download_confirm_open());
    room();
    EXPECT_EQ(ui.drawn_window("Download mods from the host?"), nullptr);
    EXPECT_EQ(seen_calls("download_mod("), 0);

    // Escape cancels too.
    press("lobby_mods.get.0");
    ASSERT_TRUE(lobby_download_confirm_open());
    // The key is held for one frame and released for the next, so that later steps do not still
    // see Escape down.
    ui.key(ImGuiKey_Escape, true);
    room();
    ui.key(ImGuiKey_Escape, false);
    room();
    EXPECT_FALSE(lobby_download_confirm_open());
    EXPECT_EQ(seen_calls("download_mod("), 0);

    // Download: one call, then the fake's progress shows as a bar.
    press("lobby_mods.get.0");
    room();
    press("download_confirm.download");
    // The open prefix gives 1 and so does the full call below it; together they show that the
    // single download was for mod 0.
    EXPECT_EQ(seen_calls("download_mod("), 1);
    EXPECT_EQ(seen_calls("download_mod(0)"), 1);
    EXPECT_FALSE(lobby_download_confirm_open());
    EXPECT_STREQ(m->mod_message, "");
    room();
    UiNamedItem it;
    EXPECT_FALSE(ui_item_find("lobby_mods.get.0", &it)) << "downloading";
    // The fake moves a download on while frames are drawn. When it is done it sets
    // installed_locally, which turns the row into "OK".
    for (int i = 0; i < 3; ++i) room();
    EXPECT_EQ(fake.values["hostmod.0.installed_locally"], "1");
    EXPECT_TRUE(has(room(), "OK"));

    // Download All names every missing package and calls the host once.
    seen.clear();
    // Alpha goes back to missing, Beta still is, and Gamma is installed, so the question has to
    // name exactly the first two.
    state("hostmod.0.installed_locally = 0\nhostmod.2.package_id = gamma\nhostmod.2.title = Gamma\n"
          "hostmod.2.version = 3.0\nhostmod.2.installed_locally = 1\n");
    room();
    press("lobby_mods.download_all");
    text = confirm_part(room() + room());
    EXPECT_TRUE(has(text, "Alpha 1.0") && has(text, "Beta 2.0")) << text;
    EXPECT_FALSE(has(text, "Gamma 3.0")) << "installed: not fetched";
    EXPECT_EQ(seen_calls("download_all_mods("), 0);
    press("download_confirm.download");
    EXPECT_EQ(seen_calls("download_all_mods()"), 1);
    // Download All hands the whole set over in one call and must not also ask for the mods one by
    // one.
    EXPECT_EQ(seen_calls("download_mod("), 0);
    EXPECT_TRUE(ui.stacks_empty());
}

// Pairs each answer of the fake with the message it leads to. For one mod, -2 means that another
// download is running, while other refusals, negative or positive, share one text. Download All
// has a text of its own.
TEST_F(NpFiles, DownloadAnswers) {
    state(kGuest);
    m->lobby_mods_open = 1;
    const struct {
        const char* st;
        const char* item;
        const char* message;
    } rows[] = {
        {"hostmod.0.download = -2", "lobby_mods.get.0",
         "Already downloading \xE2\x80\x94 let it finish, then get Alpha."},
        {"hostmod.0.download = -1", "lobby_mods.get.0", "Could not start the download for Alpha."},
        {"hostmod.0.download = 3", "lobby_mods.get.0", "Could not start the download for Alpha."},
        {"download_all_mods = 1", "lobby_mods.download_all",
         "The download did not start. Leave and re-join to be offered these mods, or install them yourself."},
    };
    // The question has to be confirmed in every row, since the record is not asked for a download
    // before that. The message must then reach both the model and the text of the popup.
    for (const auto& r : rows) {
        state(r.st);
        room();
        room();
        press(r.item);
        room();
        press("download_confirm.download");
        EXPECT_STREQ(m->mod_message, r.message) << r.st;
        EXPECT_TRUE(has(room(), r.message)) << r.st;
    }
    // Without download_mod the button is still offered, and confirming gives the same text as a
    // refusal. Row 1 is used here, so the message must name Beta.
    launcher_test_netplay_remove(&fake, "download_mod");
    press("lobby_mods.get.1");
    room();
    press("download_confirm.download");
    EXPECT_STREQ(m->mod_message, "Could not start the download for Beta.");
}

} // namespace

namespace {

// The room page draws both popups: "Mod files needed" for a missing file,
// and "Lobby Mods" in its place while it is wanted.
TEST_F(NpFiles, TheRoomDrawsBothPopups) {
    // Alpha is installed but lacks the required file of its feature x, which is what "Mod files
    // needed" waits for. Later values win over those of kGuest, as they come after it in the text.
    state(std::string(kGuest) +
          "in_session = 1\nhostmod.0.installed_locally = 1\nhostmod.0.features_need_files = x\n"
          "resource.0.package_id = alpha\nresource.0.feature_id = x\nresource.0.id = r\nresource.0.label = Disc\n"
          "resource.0.required = 1\n");
    // Needed here too: without an image that can launch, the set of missing files is not followed
    // and the first popup would not open.
    launcher_model_set_rom(m, dir.write("game.sfc", std::string(1 << 16, 'x')).c_str());
    launcher_model_set_view(m, 7);
    // Several frames are drawn because a popup is asked for in one frame and shown in a later one.
    frames(3);
    EXPECT_NE(ui.drawn_window("Mod files needed"), nullptr);
    EXPECT_EQ(ui.drawn_window("Lobby Mods"), nullptr);
    // The flag alone swaps the popups: one closes and the other opens, and the two must not be on
    // screen together.
    m->lobby_mods_open = 1;
    frames(3);
    EXPECT_NE(ui.drawn_window("Lobby Mods"), nullptr);
    EXPECT_EQ(ui.drawn_window("Mod files needed"), nullptr);
    EXPECT_TRUE(ui.stacks_empty());
}

} // namespace
