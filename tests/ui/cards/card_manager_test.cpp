// The card manager's operations on the fake card service; picks are run the
// way the frame loop runs them, through a recording fake dialog.
#include "launcher/ui/card_manager.h"
#include "launcher/ui/launcher_picks.h"
#include "tests/support/fake_card_service.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

namespace cm = card_manager_ui;
using fake_cards::fake;
using fake_cards::Save;

// The fake dialog: the kind it was asked for, and the answer it gives.
int g_dialog_calls = 0;
std::string g_dialog_title;
std::string g_dialog_name;
std::string g_answer; // empty: cancel
unsigned long g_code = 0;

int fake_dialog(cardpicker::Dialog& d) {
    ++g_dialog_calls;
    g_dialog_title = d.title;
    g_dialog_name = d.name;
    if (g_answer.empty()) return 0;
    std::memset(d.name, 0, d.name_size);
    std::memcpy(d.name, g_answer.data(), g_answer.size());
    return 1;
}
unsigned long fake_error() { return g_code; }

class CardManager : public ::testing::Test {
protected:
    void SetUp() override {
        cm::shutdown();
        fake_cards::reset();
        g_dialog_calls = 0;
        g_answer.clear();
        g_code = 0;
        model_ = std::make_unique<LauncherModel>();
        std::memset(model_.get(), 0, sizeof(LauncherModel));
        model_->card_service = fake_cards::service();
        fake().files["/c/one.mcd"] = {Save{"BESLES-1", "One"}, Save{"BESLES-2", "Two", 2}, Save{"BESLES-3", "Three"}};
        fake().files["/c/two.mcd"] = {Save{"BASLUS-9", "Nine"}};
        fake().files["/c/empty.mcd"] = {};
    }
    void TearDown() override { cm::shutdown(); }

    void paths(const char* a, const char* b) {
        strcpy(model_->settings.card_path[0], a);
        strcpy(model_->settings.card_path[1], b);
    }
    void start_both() {
        paths("/c/one.mcd", "/c/two.mcd");
        cm::start(model_.get());
        ASSERT_TRUE(cm::open);
        fake().log.clear();
    }
    // The frame loop's pick step with the fake dialog answering `answer`.
    void answer_pick(const std::string& answer) {
        g_answer = answer;
        cm::run_pick(fake_dialog, fake_error);
    }
    const fake_cards::Call& last() { return fake().log.back(); }
    std::unique_ptr<LauncherModel> model_;
};

TEST_F(CardManager, CommandRequestAndFailures) {
    start_both();
    const uint64_t rev = cm::cards[0].revision;
    cm::cards[0].selected = 1;
    cm::command(RECOMP_CARD_OP_EXPORT, 0, 1, 0, "/out/x.mcs", false, cm::kCurrentRevision);
    const RecompLauncherCCardRequest& r = last().request;
    EXPECT_EQ(r.op, RECOMP_CARD_OP_EXPORT);
    EXPECT_EQ(r.slot, 0);
    EXPECT_EQ(r.index, 1u);
    EXPECT_EQ(r.revision, rev);
    EXPECT_EQ(r.confirmed, 0);
    EXPECT_EQ(last().path, "/out/x.mcs");

    cm::command(RECOMP_CARD_OP_SAVE, 1, 0, 0, {}, true, 42);
    EXPECT_EQ(last().request.revision, 42u);
    EXPECT_EQ(last().request.confirmed, 1);
    EXPECT_EQ(last().path, "");

    // A failure throws the service's text and rebuilds nothing.
    const int card_calls = fake().card_calls;
    fake().drafts[0].saves.clear();
    fake().failures.push_back({-1, "x"});
    try {
        cm::command(RECOMP_CARD_OP_DELETE, 0, 0, 0, {}, true, cm::kCurrentRevision);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "x");
    }
    EXPECT_EQ(fake().card_calls, card_calls);
    EXPECT_EQ(cm::cards[0].card.saves.size(), 3u);

    // An error left without a NUL is read up to 1,023 bytes.
    fake().failures.push_back({-1, "", true});
    try {
        cm::command(RECOMP_CARD_OP_OPEN, 0, 0, 0, {}, false, cm::kCurrentRevision);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), std::string(1023, 'e'));
    }

    // An empty error text leaves an empty notice through the operations.
    fake().failures.push_back({RECOMP_CARD_OP_SAVE, ""});
    cm::notice = "before";
    EXPECT_FALSE(cm::save_now(0, {}));
    EXPECT_EQ(cm::notice, "");

    // A path that is not UTF-8 fails before the service is called.
    const size_t calls = fake().log.size();
    EXPECT_THROW(cm::command(RECOMP_CARD_OP_OPEN, 0, 0, 0, "/c/\xFF.mcd", false, cm::kCurrentRevision),
                 std::filesystem::filesystem_error);
    EXPECT_EQ(fake().log.size(), calls);

    cm::shutdown();
    EXPECT_EQ(fake().destroyed, 1);
    try {
        cm::command(RECOMP_CARD_OP_OPEN, 0, 0, 0, {}, false, cm::kCurrentRevision);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No card service");
    }
}

TEST_F(CardManager, Start) {
    // A null handle: the notice, the window stays closed.
    fake().create_fails = true;
    cm::start(model_.get());
    EXPECT_EQ(cm::notice, "Cannot create card service");
    EXPECT_FALSE(cm::open);

    // Tables that are not offered.
    RecompLauncherCCardService bad = *fake_cards::service();
    bad.version = 2;
    model_->card_service = &bad;
    cm::start(model_.get());
    EXPECT_FALSE(cm::open);
    EXPECT_FALSE(cm::usable(&bad));
    bad.version = 1;
    EXPECT_TRUE(cm::usable(&bad));
    bad.run = nullptr;
    EXPECT_FALSE(cm::usable(&bad));

    // The first card fails to open: its pane says why, the second opens.
    model_->card_service = fake_cards::service();
    fake().create_fails = false;
    paths("/c/missing.mcd", "/c/two.mcd");
    cm::start(model_.get());
    EXPECT_TRUE(cm::open);
    EXPECT_EQ(cm::notice, "Cannot open /c/missing.mcd");
    EXPECT_EQ(cm::cards[0].unavailable, "Cannot open /c/missing.mcd");
    EXPECT_EQ(cm::cards[0].path, "/c/missing.mcd");
    EXPECT_TRUE(cm::cards[1].loaded);
    EXPECT_EQ(cm::cards[1].card.saves.size(), 1u);
    EXPECT_EQ(cm::cards[0].selected, -1);
    ASSERT_EQ(fake_cards::ops(), (std::vector<int>{RECOMP_CARD_OP_OPEN, RECOMP_CARD_OP_OPEN}));
    EXPECT_EQ(fake().log[0].request.revision, 0u);
    EXPECT_EQ(fake().log[1].request.slot, 1);

    // The second card fails: nothing is rebuilt after it, the manager's own
    // record of the failure shows.
    paths("/c/one.mcd", "/c/gone.mcd");
    cm::start(model_.get());
    EXPECT_TRUE(cm::cards[0].loaded);
    EXPECT_EQ(cm::cards[1].unavailable, "Cannot open /c/gone.mcd");
    EXPECT_EQ(cm::cards[1].path, "/c/gone.mcd");
    EXPECT_EQ(cm::notice, "Cannot open /c/gone.mcd");

    // Starting again ends the old handle first.
    const int destroyed = fake().destroyed;
    start_both();
    EXPECT_EQ(fake().destroyed, destroyed + 1);
    EXPECT_TRUE(cm::notice.empty());
    EXPECT_TRUE(cm::cards[0].unavailable.empty());
}

TEST_F(CardManager, CloseAndQuitGuard) {
    struct Case {
        bool dirty0, dirty1;
        int action;
    } cases[] = {{true, true, 3}, {false, true, 3}, {false, false, 3}, {true, true, 4}, {false, false, 4}};
    for (const Case& c : cases) {
        start_both();
        fake().drafts[0].dirty = c.dirty0;
        fake().drafts[1].dirty = c.dirty1;
        cm::command(RECOMP_CARD_OP_EXPORT, 0, 0, 0, "/o.mcs", false, cm::kCurrentRevision); // a rebuild
        cm::guard = cm::HeldOperation{c.action, 0, {}, nullptr, false};
        cm::continue_guard();
        if (c.dirty0) {
            EXPECT_EQ(cm::guard.slot, 0);
            EXPECT_TRUE(cm::open);
            // "Discard Changes" for card 1, then the guard moves on to card 2.
            cm::command(RECOMP_CARD_OP_DISCARD, 0, 0, 0, {}, true, cm::kCurrentRevision);
            cm::continue_guard();
        }
        if (c.dirty1) {
            EXPECT_EQ(cm::guard.slot, 1);
            EXPECT_EQ(cm::guard.action, c.action);
            EXPECT_TRUE(cm::open);
            EXPECT_TRUE(cm::save_now(1, {}));
            cm::continue_guard();
        }
        EXPECT_EQ(cm::guard.action, 0);
        EXPECT_FALSE(cm::open);
        EXPECT_EQ(cm::exit_ready, c.action == 4);
    }

    // The frame loop's quit with a dirty card is held and opens the window.
    cm::shutdown();
    EXPECT_FALSE(cm::hold_quit());
    start_both();
    cm::open = false;
    fake().drafts[1].dirty = true;
    cm::command(RECOMP_CARD_OP_EXPORT, 0, 0, 0, "/o.mcs", false, cm::kCurrentRevision);
    EXPECT_TRUE(cm::hold_quit());
    EXPECT_TRUE(cm::open);
    EXPECT_EQ(cm::guard.action, 4);
    EXPECT_EQ(cm::guard.slot, 1);
    EXPECT_FALSE(cm::exit_ready);
}

TEST_F(CardManager, RefreshAndOpen) {
    start_both();
    cm::cards[0].selected = 2;
    cm::refresh(0);
    EXPECT_EQ(fake_cards::ops(), std::vector<int>{RECOMP_CARD_OP_OPEN});
    EXPECT_EQ(last().path, "/c/one.mcd");
    EXPECT_EQ(cm::cards[0].selected, -1);
    EXPECT_EQ(cm::guard.action, 0);

    // A dirty card waits for the prompt.
    fake().drafts[0].dirty = true;
    cm::command(RECOMP_CARD_OP_EXPORT, 0, 0, 0, "/o.mcs", false, cm::kCurrentRevision);
    fake().log.clear();
    cm::cards[0].selected = 1;
    cm::refresh(0);
    EXPECT_TRUE(fake().log.empty());
    EXPECT_EQ(cm::guard.action, 2);
    EXPECT_EQ(cm::cards[0].selected, 1);

    // Open on slot 1 starts at its card; a failed open keeps the guard.
    cm::guard = cm::HeldOperation{};
    cm::request_open(1, nullptr);
    answer_pick("/c/missing.mcd");
    EXPECT_EQ(g_dialog_title, "Open Card");
    EXPECT_EQ(g_dialog_name, "/c/two.mcd");
    EXPECT_EQ(cm::notice, "Cannot open /c/missing.mcd");
    EXPECT_EQ(cm::guard.action, 1);
    EXPECT_EQ(cm::cards[1].path, "/c/two.mcd"); // still loaded: its view stays
    EXPECT_TRUE(cm::cards[1].unavailable.empty());
    // The retry through the guard opens another file.
    cm::guard.path = "/c/empty.mcd";
    cm::continue_guard();
    EXPECT_EQ(cm::guard.action, 0);
    EXPECT_EQ(cm::cards[1].path, "/c/empty.mcd");
}

TEST_F(CardManager, CopySelected) {
    start_both();
    cm::copy_selected(0); // no selection: nothing
    cm::cards[0].selected = 3;
    cm::copy_selected(0);
    EXPECT_TRUE(fake().log.empty());

    cm::cards[0].selected = 1;
    cm::copy_selected(0);
    ASSERT_EQ(fake_cards::ops(), std::vector<int>{RECOMP_CARD_OP_COPY});
    EXPECT_EQ(last().request.index, 1u);
    EXPECT_EQ(last().request.target, 1);
    EXPECT_EQ(last().request.revision, cm::cards[0].revision);
    EXPECT_EQ(cm::notice, "Save copied to the other card draft. Use Save Card to write it.");
    EXPECT_EQ(cm::cards[1].card.saves.size(), 2u);
    EXPECT_TRUE(cm::cards[1].dirty);

    // To an unloaded card: the open pick first; cancelling it copies nothing.
    paths("/c/one.mcd", "/c/missing.mcd");
    cm::start(model_.get());
    fake().log.clear();
    cm::notice.clear();
    cm::cards[0].selected = 2;
    cm::copy_selected(0);
    EXPECT_TRUE(cm::picker.pending);
    answer_pick("");
    EXPECT_FALSE(cm::picker.pending);
    EXPECT_TRUE(fake().log.empty());
    EXPECT_TRUE(cm::notice.empty());
    EXPECT_EQ(cm::guard.action, 0);

    // Answered: the open, then the copy with the index and revision of the
    // request.
    const uint64_t rev = cm::cards[0].revision;
    cm::copy_selected(0);
    answer_pick("/c/empty.mcd");
    ASSERT_EQ(fake_cards::ops(), (std::vector<int>{RECOMP_CARD_OP_OPEN, RECOMP_CARD_OP_COPY}));
    EXPECT_EQ(fake().log[0].request.slot, 1);
    EXPECT_EQ(fake().log[1].request.index, 2u);
    EXPECT_EQ(fake().log[1].request.revision, rev);
    EXPECT_EQ(cm::cards[1].card.saves.size(), 1u);
    EXPECT_EQ(cm::notice, "Save copied to the other card draft. Use Save Card to write it.");
}

TEST_F(CardManager, SaveExportImportAndBackups) {
    start_both();
    // Save without a target: the prompt, then op 6 confirmed.
    cm::request_save(0, false);
    EXPECT_TRUE(cm::save_prompt.show);
    EXPECT_EQ(cm::save_prompt.revision, cm::cards[0].revision);
    EXPECT_TRUE(cm::save_prompt.save_as_path.empty());
    EXPECT_TRUE(cm::save_now(0, cm::save_prompt.save_as_path));
    EXPECT_EQ(last().request.op, RECOMP_CARD_OP_SAVE);
    EXPECT_EQ(last().request.confirmed, 1);
    EXPECT_EQ(cm::notice, "Memory Card 1 saved. Backups verified.");

    // Save As: the pick, the prompt with the chosen target, op 7 confirmed.
    cm::save_prompt = cm::SavePrompt{};
    cm::request_save(1, true);
    answer_pick("/c/copy.mcd");
    EXPECT_EQ(g_dialog_title, "Save Card As");
    EXPECT_TRUE(cm::save_prompt.show);
    EXPECT_EQ(cm::save_prompt.slot, 1);
    EXPECT_EQ(cm::save_prompt.save_as_path, "/c/copy.mcd");
    EXPECT_TRUE(cm::save_now(1, cm::save_prompt.save_as_path));
    EXPECT_EQ(last().request.op, RECOMP_CARD_OP_SAVE_AS);
    EXPECT_EQ(last().request.confirmed, 1);
    EXPECT_EQ(last().path, "/c/copy.mcd");
    EXPECT_EQ(cm::notice, "Memory Card 2 saved. Backups verified.");

    // Export: suggested beside the card, sent with the request's revision
    // even when the draft changed before the dialog answered.
    cm::cards[0].selected = 1;
    const uint64_t rev = cm::cards[0].revision;
    cm::request_export(0);
    EXPECT_EQ(cm::picker.request.path, "/c/BESLES-2.mcs");
    fake().drafts[0].revision += 5; // a change the fake will refuse as stale
    answer_pick("/out/two.mcs");
    EXPECT_EQ(g_dialog_title, "Export PS1 save");
    EXPECT_EQ(last().request.op, RECOMP_CARD_OP_EXPORT);
    EXPECT_EQ(last().request.index, 1u);
    EXPECT_EQ(last().request.revision, rev);
    EXPECT_EQ(cm::notice, "stale revision"); // the frame loop's catch
    fake().drafts[0].revision = rev;
    cm::request_export(0);
    answer_pick("/out/two.mcs");
    EXPECT_EQ(cm::notice, "MCS exported. No card changed and no backup created.");

    // Import starts in the card's folder and sends op 4 with the current revision.
    cm::request_import(1);
    EXPECT_EQ(cm::picker.request.path, "/c");
    answer_pick("/in/save.mcs");
    EXPECT_EQ(g_dialog_title, "Import PS1 save");
    EXPECT_EQ(last().request.op, RECOMP_CARD_OP_IMPORT);
    EXPECT_EQ(last().request.slot, 1);
    EXPECT_EQ(last().path, "/in/save.mcs");
    EXPECT_EQ(cm::notice, "Save imported into the draft. Use Save Card to write changes.");

    // Backup rows: ops 8 and 9 on slot 0; a cancel changes nothing.
    cm::notice = "kept";
    fake().log.clear();
    cm::backup_folder_done(0, nullptr);
    EXPECT_TRUE(fake().log.empty());
    cm::backup_folder_done(0, "/b/one");
    cm::backup_folder_done(1, "/b/two");
    EXPECT_EQ(fake_cards::ops(), (std::vector<int>{RECOMP_CARD_OP_SET_PRIMARY_BACKUP,
                                                   RECOMP_CARD_OP_SET_SECONDARY_BACKUP}));
    EXPECT_EQ(fake().log[1].request.slot, 0);
    EXPECT_EQ(fake().backup[0], "/b/one");
    EXPECT_EQ(fake().backup[1], "/b/two");
    EXPECT_EQ(cm::notice, "kept");
    fake().failures.push_back({RECOMP_CARD_OP_SET_PRIMARY_BACKUP, "Not a local volume"});
    cm::backup_folder_done(0, "/b/net");
    EXPECT_EQ(cm::notice, "Not a local volume");
    EXPECT_EQ(fake().backup[0], "/b/one");
}

TEST_F(CardManager, SaveAsAndContinue) {
    start_both();
    fake().drafts[0].dirty = true;
    cm::command(RECOMP_CARD_OP_EXPORT, 0, 0, 0, "/o.mcs", false, cm::kCurrentRevision);
    cm::guard = cm::HeldOperation{3, 0, {}, nullptr, false};
    cm::continue_guard();
    ASSERT_TRUE(cm::open);
    fake().failures.push_back({RECOMP_CARD_OP_SAVE_AS, "Target exists"});
    cm::save_as_and_continue(0, "/c/one.mcd");
    EXPECT_EQ(cm::notice, "Target exists");
    EXPECT_TRUE(cm::open);
    cm::save_as_and_continue(0, "/c/new.mcd");
    EXPECT_EQ(cm::notice, "Memory Card 1 saved. Backups verified.");
    EXPECT_FALSE(cm::open);
}

TEST_F(CardManager, PendingPicks) {
    start_both();
    // A second pick while one is pending.
    cm::request_import(0);
    cm::request_export(1); // no selection: not asked
    cm::cards[1].selected = 0;
    cm::request_export(1);
    EXPECT_EQ(cm::notice, "A file selection is already pending");
    EXPECT_EQ(cm::picker.request.kind, cardpicker::Kind::ImportSave);

    // A completion that throws ends as its text in the notice.
    cm::picker = cm::PendingPick{};
    cm::pick(cardpicker::Kind::OpenCard, "/c", [](const std::filesystem::path&) {
        throw std::runtime_error("completion failed");
    });
    EXPECT_NO_THROW(answer_pick("/c/one.mcd"));
    EXPECT_EQ(cm::notice, "completion failed");
    EXPECT_FALSE(cm::picker.pending);

    // A failed dialog: its text, the completion not called.
    bool called = false;
    cm::pick(cardpicker::Kind::OpenCard, "/c", [&](const std::filesystem::path&) { called = true; });
    g_code = 2;
    answer_pick("");
    EXPECT_FALSE(called);
    EXPECT_EQ(cm::notice, "The desktop file dialog failed (code 2). No card was changed.");
    // A dialog that could not run: the built-in browser takes the pick as a
    // save of the kind's title and first file type.
    cm::notice.clear();
    std::filesystem::path got;
    cm::pick(cardpicker::Kind::SaveCard, "/c", [&](const std::filesystem::path& p) { got = p; });
    g_code = 1;
    answer_pick("");
    EXPECT_TRUE(cm::notice.empty());
    ASSERT_TRUE(g_picker.open);
    EXPECT_EQ(g_picker.kind, 1);
    EXPECT_STREQ(g_picker.title, cardpicker::dialog_for(cardpicker::Kind::SaveCard).title);
    EXPECT_EQ(g_picker.patterns, (std::vector<std::string>{"*.mcd", "*.mcr", "*.mc", "*.srm"}));
    EXPECT_EQ(g_picker.filter_text, "PS1 memory cards (.mcd, .mcr, .mc, .srm)");
    builtin_picker_finish("/c/new.mcd");
    EXPECT_EQ(got, "/c/new.mcd");
    // A cancel in the browser reaches no completion; a failing one lands in
    // the notice.
    cm::pick(cardpicker::Kind::OpenCard, "/c", [&](const std::filesystem::path&) { called = true; });
    answer_pick("");
    builtin_picker_finish(nullptr);
    EXPECT_FALSE(called);
    cm::pick(cardpicker::Kind::OpenCard, "/c", [](const std::filesystem::path&) {
        throw std::runtime_error("late failure");
    });
    answer_pick("");
    EXPECT_NO_THROW(builtin_picker_finish("/c/one.mcd"));
    EXPECT_EQ(cm::notice, "late failure");
    g_code = 0;

    // Nothing pending: the dialog is not shown.
    g_dialog_calls = 0;
    answer_pick("/x");
    EXPECT_EQ(g_dialog_calls, 0);
}

} // namespace
