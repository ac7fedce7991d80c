/*
 * Drives the launcher model's custom content import against a scripted host. The host is a table
 * of C callbacks that answer from one global, which each test fills in before it calls the model.
 * The model learns the host's progress by polling, so most tests set a state, poll, and then look
 * at the model's status, message and detail rows. The states used are 0 for idle, 1 for importing,
 * 2 for finished and 4 for waiting on the user's answers to the import details. Each test starts
 * with a reset host and a new model.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "launcher/model/launcher_content.h"
#include "launcher/model/launcher_launch.h"
#include "launcher/model/launcher_model_init.h"
#include "launcher/model/launcher_names.h"

namespace {

// A scripted host: the status it reports, its types, its details and what
// each call answers.
struct Host {
    RecompLauncherCCustomContentStatus status{};
    bool status_ok = true;
    std::vector<RecompLauncherCCustomContentType> types;
    std::vector<RecompLauncherCCustomContentDetail> details;
    int detail_count_override = -2;  // -2: the size of `details`
    bool import_ok = true, submit_ok = true, cancel_ok = true;
    std::string error;
    std::string produced;
    int imports = 0;
    std::string last_import_source, last_folder;
    // Starts at -1 because submitting zero rows is a valid case and must differ from no submission
    // at all.
    int submitted = -1;
};
// Lambdas turn into C function pointers only when they capture nothing, so the script has to live
// in a global.
Host g;

RecompLauncherCCustomContent provider() {
    RecompLauncherCCustomContent c;
    // Callbacks that are not assigned below stay null.
    memset(&c, 0, sizeof c);
    c.type_count = [](void*) { return (int)g.types.size(); };
    c.type_get = [](void*, int i, RecompLauncherCCustomContentType* t) {
        if (i < 0 || i >= (int)g.types.size()) return 0;
        *t = g.types[i];
        return 1;
    };
    c.entry_count = [](void*) { return 0; };
    c.entry_get = [](void*, int, RecompLauncherCCustomContentEntry* e) {
        // The byte 'E' is 0x45, so text fields have no terminator and a 32-bit field reads as
        // 0x45454545. The getter test relies on both.
        memset(e, 'E', sizeof *e);  // unterminated texts
        return 1;
    };
    c.import = [](void*, const char*, const char* source, const char*, const char*) {
        ++g.imports;
        // A std::string cannot be assigned from a null pointer, so the model has to pass an empty
        // text when there is no source.
        g.last_import_source = source;
        return g.import_ok ? 1 : 0;
    };
    c.status = [](void*, RecompLauncherCCustomContentStatus* s) {
        if (!g.status_ok) return 0;
        *s = g.status;
        return 1;
    };
    c.open_folder = [](void*, const char* type) {
        g.last_folder = type;
        return 1;
    };
    // The pointer refers to the text inside g.error and is good until a test changes that string.
    c.last_error = [](void*) { return g.error.c_str(); };
    // The marker is -2 because -1 is itself tried as a count the host might return.
    c.detail_count = [](void*) { return g.detail_count_override != -2 ? g.detail_count_override : (int)g.details.size(); };
    c.detail_get = [](void*, int i, RecompLauncherCCustomContentDetail* d) {
        if (i < 0 || i >= (int)g.details.size()) return 0;
        *d = g.details[i];
        return 1;
    };
    // Agrees to everything, so a refusal seen by a test must come from the model's own checks.
    c.option_get = [](void*, const char*, int, RecompLauncherCCustomContentOption*) { return 1; };
    c.submit = [](void*, const RecompLauncherCCustomContentSubmit*, int n) {
        g.submitted = n;
        return g.submit_ok ? 1 : 0;
    };
    c.cancel = [](void*) { return g.cancel_ok ? 1 : 0; };
    c.produced_image = [](void*, char* path, size_t size) {
        snprintf(path, size, "%s", g.produced.c_str());
        return 1;
    };
    return c;
}

// A type with host_picks set can be imported without a source path, because the host does the
// choosing.
RecompLauncherCCustomContentType type(const char* id, int sourceless) {
    RecompLauncherCCustomContentType t{};
    safe_copy(t.id, sizeof t.id, id);
    t.host_picks = sourceless;
    return t;
}

// The defaults make a row the model accepts. Tests pass a bad kind, an empty key or a missing
// choice count to break one rule at a time.
RecompLauncherCCustomContentDetail detail(const char* key, int kind = 0, int choices = 0) {
    RecompLauncherCCustomContentDetail d{};
    safe_copy(d.key, sizeof d.key, key);
    safe_copy(d.value, sizeof d.value, "v");
    d.kind = kind;
    d.choice_count = choices;
    return d;
}

class Content : public ::testing::Test {
protected:
    // The table is a member because the model is given its address and uses it until the test
    // ends. The provider is attached after launcher_model_init, which is run here without settings
    // or host.
    void SetUp() override {
        g = Host{};
        g.types = {type("music", 0), type("picked", 1)};
        table_ = provider();
        m_ = std::make_unique<LauncherModel>();
        launcher_model_init(m_.get(), nullptr, nullptr, nullptr);
        m_->custom_content_provider = &table_;
    }
    // Releases what the model holds before the unique_ptr deletes the model itself.
    void TearDown() override { launcher_model_release(m_.get()); }
    // Changing the host's state has no effect on the model until the next poll, so the two steps
    // are kept together.
    void report(int state) {
        g.status.state = state;
        launcher_model_custom_content_poll(m_.get());
    }
    RecompLauncherCCustomContent table_;
    std::unique_ptr<LauncherModel> m_;
};

TEST_F(Content, ImportRules) {
    struct Case {
        const char* name;
        int state;
        const char* type;
        const char* source;
        bool imports;
        const char* message;
    } cases[] = {
        {"busy importing", 1, "music", "/a.ogg", false, "Wait for the current import to finish."},
        {"under review", 4, "music", "/a.ogg", false, "Complete or cancel the content review first."},
        {"null type", 0, nullptr, "/a.ogg", false, "Choose a supported file or folder to import."},
        {"known type, no source", 0, "music", "", false, "Choose a supported file or folder to import."},
        {"sourceless type", 0, "picked", "", true, ""},
        {"unknown type with a source", 0, "other", "/x", true, ""},
        {"unknown type, no source", 0, "other", nullptr, false, "Choose a supported file or folder to import."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g.imports = 0;
        // There is no poll here. The import has to ask the host for its state itself, or the first
        // case would not be seen as busy.
        g.status.state = c.state;
        // Cleared so that a text left by the previous case cannot pass for this one's.
        m_->content_message[0] = '\0';
        EXPECT_EQ(launcher_model_custom_content_import(m_.get(), c.type, c.source, nullptr), c.imports ? 1 : 0);
        // A refusal must be decided in the model, before the host's import callback is reached.
        EXPECT_EQ(g.imports, c.imports ? 1 : 0);
        EXPECT_STREQ(m_->content_message, c.message);
        if (c.imports) {
            // The model moves to importing as soon as the host accepts, although the host's own
            // status still says 0. This closes the gap until the next poll.
            EXPECT_EQ(m_->content_status.state, 1);
            EXPECT_STREQ(m_->content_status.title, "Importing custom content...");
            EXPECT_EQ(g.last_import_source, c.source ? c.source : "");
        }
    }
}

// The host's error text is shown when there is one. An empty text falls back to a general message,
// so a failed import does not go unexplained.
TEST_F(Content, ImportFailureTexts) {
    g.import_ok = false;
    g.error = "disk full";
    EXPECT_FALSE(launcher_model_custom_content_import(m_.get(), "music", "/a", nullptr));
    EXPECT_STREQ(m_->content_message, "disk full");
    g.error.clear();
    EXPECT_FALSE(launcher_model_custom_content_import(m_.get(), "music", "/a", nullptr));
    EXPECT_STREQ(m_->content_message, "The importer could not start.");
}

// Loading is all or nothing: one bad row or count leaves review_loaded at 0. The count is tested
// apart from the rows, since the host reports the two through different callbacks.
TEST_F(Content, ReviewLoading) {
    struct Case {
        const char* name;
        int count;
        std::vector<RecompLauncherCCustomContentDetail> rows;
        bool loaded;
        const char* message;
    } cases[] = {
        {"none", 0, {}, true, ""},
        {"duplicate key", -2, {detail("a"), detail("a")}, false,
         "Some import details could not be loaded. Cancel and try again."},
        {"empty key", -2, {detail("")}, false, "Some import details could not be loaded. Cancel and try again."},
        {"kind 3", -2, {detail("a", 3)}, false, "Some import details could not be loaded. Cancel and try again."},
        {"choice without choices", -2, {detail("a", 1, 0)}, false,
         "Some import details could not be loaded. Cancel and try again."},
        {"negative count", -1, {}, false, "Some import details could not be loaded. Cancel and try again."},
        {"257", 257, {}, false, "Too many import details to review. Cancel and try again."},
        {"choice", -2, {detail("a", 1, 2), detail("b", 2)}, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows load when the state changes to 4. Without this step back to 0, a later case would
        // still be in state 4 and would keep the rows of the one before.
        report(0);
        m_->content_message[0] = '\0';
        g.details = c.rows;
        g.detail_count_override = c.count;
        report(4);
        EXPECT_EQ(m_->review_loaded, c.loaded ? 1 : 0);
        EXPECT_STREQ(m_->content_message, c.message);
        if (c.loaded) {
            EXPECT_EQ(m_->review_count, (int)c.rows.size());
            for (size_t i = 0; i < c.rows.size(); ++i) EXPECT_STREQ(m_->submit_rows[i].key, c.rows[i].key);
        }
    }
    // 256 rows load.
    report(0);
    g.detail_count_override = -2;
    g.details.clear();
    // 256 is the largest count accepted, one below the refused 257. The index serves as the key
    // because duplicate keys would fail the load.
    for (int i = 0; i < 256; ++i) g.details.push_back(detail(std::to_string(i).c_str()));
    report(4);
    EXPECT_TRUE(m_->review_loaded);
    EXPECT_EQ(m_->review_count, 256);
    // Same state again keeps them; a change drops them.
    report(4);
    EXPECT_TRUE(m_->review_loaded);
    report(1);
    EXPECT_FALSE(m_->review_loaded);
    EXPECT_EQ(m_->review_rows, nullptr);
}

// Each answer starts from its detail's default text and default path, not
// from the hint; the detail's texts end inside their arrays.
TEST_F(Content, AnswersStartFromTheDefaults) {
    RecompLauncherCCustomContentDetail d = detail("cover", 2);
    safe_copy(d.text, sizeof d.text, "Pick the cover art.");
    safe_copy(d.default_path, sizeof d.default_path, "/covers/front.png");
    // Fills both arrays to the last byte with no terminator. The model has to put one in the final
    // position, which leaves sizeof - 1 characters.
    memset(d.patterns, 'p', sizeof d.patterns);
    memset(d.filter_label, 'f', sizeof d.filter_label);
    g.details = {d};
    report(4);
    ASSERT_TRUE(m_->review_loaded);
    EXPECT_STREQ(m_->submit_rows[0].value, "v");
    EXPECT_STREQ(m_->submit_rows[0].text, "/covers/front.png");
    EXPECT_EQ(strlen(m_->review_rows[0].patterns), sizeof d.patterns - 1);
    EXPECT_EQ(strlen(m_->review_rows[0].filter_label), sizeof d.filter_label - 1);
}

TEST_F(Content, SubmitAndCancel) {
    report(4);  // zero details
    ASSERT_TRUE(m_->review_loaded);
    EXPECT_TRUE(launcher_model_custom_content_review_submit(m_.get()));
    // Zero rows still reach the host as a submission, which differs from the initial -1.
    EXPECT_EQ(g.submitted, 0);
    EXPECT_STREQ(m_->content_status.title, "Importing...");
    EXPECT_EQ(m_->content_status.state, 1);

    g.details = {detail("a")};
    // The submission moved the model to state 1, so the host's 4 is a change again and the new row
    // gets loaded.
    report(4);
    g.submit_ok = false;
    EXPECT_FALSE(launcher_model_custom_content_review_submit(m_.get()));
    EXPECT_STREQ(m_->content_message, "Check the details below and try again.");
    EXPECT_TRUE(m_->review_loaded) << "details kept for another try";
    g.cancel_ok = false;
    EXPECT_FALSE(launcher_model_custom_content_review_cancel(m_.get()));
    EXPECT_STREQ(m_->content_message, "This import could not be cancelled. Please try again.");
    g.cancel_ok = true;
    // The model returns to idle by itself once the host agrees, even though the scripted status
    // still says 4.
    EXPECT_TRUE(launcher_model_custom_content_review_cancel(m_.get()));
    EXPECT_EQ(m_->content_status.state, 0);
    EXPECT_FALSE(m_->review_loaded);
}

TEST_F(Content, StatusEdges) {
    g.status.progress = 250;
    report(1);
    // Progress above the range is cut to 100, and anything below it becomes -1 and not 0.
    EXPECT_EQ(m_->content_status.progress, 100);
    g.status.progress = -1000;
    report(1);
    EXPECT_EQ(m_->content_status.progress, -1);
    g.status.state = 9;
    launcher_model_custom_content_poll(m_.get());
    EXPECT_STREQ(m_->content_message, "The importer returned an unknown status.");
    EXPECT_EQ(m_->content_status.state, 1) << "the bad status is not copied";
    g.status_ok = false;
    launcher_model_custom_content_poll(m_.get());
    EXPECT_STREQ(m_->content_message, "Could not read import status.");
    // A status that cannot be read does not count as finished. The last known state of 1 stands,
    // so the model remains busy and launching is held back.
    EXPECT_TRUE(launcher_model_custom_content_busy(m_.get()));
    EXPECT_FALSE(launcher_model_can_launch(m_.get()));
}

TEST_F(Content, ProducedImageIsSelectedThroughTheLock) {
    g.produced = "/made/game.cue";
    // The lock is on before the import finishes, yet the produced image must still be selected. It
    // also has to be in place afterwards.
    m_->image_locked = 1;
    report(1);
    // Moving from importing to finished is the step at which the model asks the host for the image
    // it made.
    report(2);
    EXPECT_STREQ(m_->image_path, "/made/game.cue");
    EXPECT_EQ(m_->image_locked, 1);
}

TEST_F(Content, GettersAndFolder) {
    RecompLauncherCCustomContentEntry e;
    ASSERT_TRUE(launcher_model_custom_content_entry_get(m_.get(), 0, &e));
    EXPECT_EQ(strlen(e.id), sizeof e.id - 1);
    EXPECT_EQ(strlen(e.warning), sizeof e.warning - 1);
    EXPECT_EQ(strlen(e.warning_details), sizeof e.warning_details - 1);
    EXPECT_EQ(e.removable, (int32_t)0x45454545) << "the flags are the host's";
    RecompLauncherCCustomContentOption o;
    // The host would answer 1, so this refusal of a null type is the model's.
    EXPECT_FALSE(launcher_model_custom_content_option_get(m_.get(), nullptr, 0, &o));
    RecompLauncherCMusicChoice music;
    // Filled with a nonzero byte first, so the cleared id below can only be the work of the failed
    // call.
    memset(&music, 'x', sizeof music);
    EXPECT_FALSE(launcher_model_music_choice_get(m_.get(), 0, &music));
    EXPECT_EQ(music.id[0], '\0') << "zeroed even on failure";
    // A null type is accepted here and reaches the host as an empty text.
    EXPECT_TRUE(launcher_model_custom_content_open_folder(m_.get(), nullptr));
    EXPECT_EQ(g.last_folder, "");
    EXPECT_FALSE(launcher_model_custom_content_available(nullptr));
    EXPECT_TRUE(launcher_model_custom_content_available(m_.get()));
    EXPECT_TRUE(launcher_model_custom_content_review_available(m_.get()));
}

}  // namespace
