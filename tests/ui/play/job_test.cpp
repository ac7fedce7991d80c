// The mod commit job, the preparation's request and queue, the save import
// job, and the two helpers of the mod pages, on a recording fake provider.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "launcher/ui/launcher_mod_job.h"
#include "tests/support/alloc_count.h"
#include "tests/ui/play/fake_mods.h"

namespace {

// Runs the mod commit job, the preparation that queues it, the save import callbacks and the
// commit of the mod pages against fakes whose answers each case sets. The usual path is queue,
// which fills the job and marks it running, then start, which calls the provider on the job's own
// thread, then a wait for the done flag before the results are read. No frame loop runs here, so a
// test has to join or release a started job itself, and may clear running by hand where no thread
// was started. Texts are checked for whole characters by stepping from lead byte to lead byte.
bool whole_utf8(const char* s) {
    size_t n = strlen(s);
    size_t i = 0;
    while (i < n) {
        unsigned char c = (unsigned char)s[i];
        // The top bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes, and 0xE2 >>
        // 4 is 14, so three. Whatever is left counts as four, a stray continuation byte included.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        // A character that claims more bytes than remain was cut. "ab" with two bytes of a
        // three-byte character has n = 4, and at i = 2 the sum 2 + 3 = 5 exceeds it. The
        // continuation bytes themselves are not looked at.
        if (i + len > n) return false;
        i += len;
    }
    return true;
}

// Runs a queued job on its thread to the end.
void run_job(LauncherModCommitJob& job) {
    // A failed ASSERT leaves this helper alone, and the calling test goes on with its own checks.
    ASSERT_TRUE(job.start());
    ASSERT_TRUE(wait_done(job));
    // The join comes before the caller reads the results, and a std::thread that is still joinable
    // when destroyed would end the process.
    job.thread.join();
    job.running = false;
}

// Calls the static report function directly with the job as its context. No thread runs, so the
// fields can be read without the progress lock.
TEST(ModJob, ReportStoresProgressAndStatus) {
    LauncherModCommitJob job;
    struct Case {
        float in;
        float stored;
    } cases[] = {{1.5f, -1.0f}, {-0.1f, -1.0f}, {NAN, -1.0f}, {0.25f, 0.25f}, {0.0f, 0.0f}, {1.0f, 1.0f}};
    // Both ends of 0 to 1 are kept, and anything outside is stored as -1. NaN has to become -1
    // too: stored as it is, it would compare unequal even to itself.
    for (const Case& c : cases) {
        EXPECT_EQ(LauncherModCommitJob::report(&job, c.in, "s"), 1);
        EXPECT_EQ(job.progress, c.stored) << c.in;
    }
    LauncherModCommitJob::report(&job, 0.5f, nullptr);
    EXPECT_STREQ(job.status, "");

    // 2,000 bytes of two-byte characters after one ASCII byte: the cut
    // falls inside a character, which is dropped whole.
    std::string wide = "a";
    while (wide.size() < 2000) wide += "\xC3\xA9";
    LauncherModCommitJob::report(&job, 0.5f, wide.c_str());
    EXPECT_EQ(strlen(job.status), 1023u);
    EXPECT_TRUE(whole_utf8(job.status));
    std::string three = "ab";
    while (three.size() < 2000) three += "\xE2\x82\xAC";
    LauncherModCommitJob::report(&job, 0.5f, three.c_str());
    // Two ASCII bytes and 340 three-byte characters make 1022 bytes, and one more character would
    // make 1025. Dropping a cut character can therefore leave the text up to two bytes short of
    // 1023.
    EXPECT_LE(strlen(job.status), 1023u);
    EXPECT_GE(strlen(job.status), 1021u);
    EXPECT_TRUE(whole_utf8(job.status));

    // After a cancel the report answers 0, which is how the provider's callback learns of it, and
    // stores nothing: the 0.5 of the previous call stays. A null context gets the same answer.
    job.cancel_requested = true;
    EXPECT_EQ(LauncherModCommitJob::report(&job, 0.75f, "later"), 0);
    EXPECT_EQ(job.progress, 0.5f);
    EXPECT_STRNE(job.status, "later");
    EXPECT_EQ(LauncherModCommitJob::report(nullptr, 0.5f, "x"), 0);
}

TEST(ModJob, TextsCutOnWholeCharacters) {
    // Room for four bytes and the terminator. "ab" plus three bytes and "abc" plus two both need
    // five, so the last character goes as a whole, while "a", a two-byte character and "z" fill
    // the four exactly.
    char small[5];
    mod_copy_text(small, sizeof small, "ab\xE2\x82\xAC");
    EXPECT_STREQ(small, "ab");
    mod_copy_text(small, sizeof small, "abc\xC3\xA9");
    EXPECT_STREQ(small, "abc");
    mod_copy_text(small, sizeof small, "a\xC3\xA9z");
    EXPECT_STREQ(small, "a\xC3\xA9z");
    mod_copy_text(small, sizeof small, nullptr);
    EXPECT_STREQ(small, "");
}

// Thread body outcomes: which callback ran, on which thread, and the text.
TEST(ModJob, ThreadBodyResultsAndTexts) {
    // A result of 0 takes the text of last_error, and a missing callback or an empty text falls
    // back to the general sentence. A standard exception gives its own text unless that is empty,
    // and a thrown int, which has no text, gets a sentence of its own.
    struct Case {
        const char* name;
        const char* slots;
        int commit_result;
        const char* error_text;
        FakeMods::Throw throws;
        bool ok;
        const char* error;
        const char* called;
    } cases[] = {
        {"plain", "cl", 1, nullptr, FakeMods::kNone, true, "", "commit"},
        {"progress wins", "clw", 1, nullptr, FakeMods::kNone, true, "", "commit_with_progress"},
        {"zero, empty error", "cl", 0, "", FakeMods::kNone, false, "The mod operation failed.", "commit"},
        {"zero, no error callback", "c", 0, nullptr, FakeMods::kNone, false, "The mod operation failed.", "commit"},
        {"zero with text", "cl", 0, "disk full", FakeMods::kNone, false, "disk full", "commit"},
        {"empty std exception", "cl", 1, nullptr, FakeMods::kStdEmpty, false, "The mod operation failed.", "commit"},
        {"std exception", "cl", 1, nullptr, FakeMods::kStdBoom, false, "boom", "commit"},
        {"int thrown", "cl", 1, nullptr, FakeMods::kInt, false, "The mod operation raised an exception.", "commit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeMods f(c.slots);
        f.commit_result = c.commit_result;
        f.error_text = c.error_text;
        f.commit_throws = c.throws;
        LauncherModPreparation l;
        // Queue does not run anything yet: it answers 2 and sets running and start_requested, and
        // the thread comes with the start in run_job.
        ASSERT_EQ(l.queue(&f.p, "/g/disc.cue", true), 2);
        EXPECT_TRUE(l.job.running);
        EXPECT_TRUE(l.job.start_requested);
        run_job(l.job);
        EXPECT_EQ(l.job.ok, c.ok);
        EXPECT_STREQ(l.job.error, c.error);
        EXPECT_EQ(f.count(c.called), 1);
        // thread_of answers an empty id for a call that never came, and that differs from this
        // thread too. The count above is what proves that the call was made.
        EXPECT_NE(f.thread_of(c.called), std::this_thread::get_id());
        // With a progress variant present the plain commit must not run as well, or the work would
        // be done twice.
        if (strcmp(c.called, "commit") != 0) {
            EXPECT_EQ(f.count("commit"), 0);
        }
    }
}

TEST(ModJob, CancelStopsAProgressJobAndReleaseJoins) {
    FakeMods f("clw");
    // The fake keeps reporting until an answer is 0 or its release flag is set. This test never
    // sets the flag, so the cancel alone can end the callback.
    f.hold = true;
    LauncherModPreparation l;
    ASSERT_EQ(l.queue(&f.p, "/g/d.cue", true), 2);
    ASSERT_TRUE(l.job.start());
    while (!f.entered) std::this_thread::yield();
    {
        // The callback is still reporting from the job's thread, so both fields are read under the
        // lock. The fake sets entered after its first report, so the values are already there.
        std::lock_guard<std::mutex> g(l.job.progress_lock);
        EXPECT_EQ(l.job.progress, 0.5f);
        EXPECT_STREQ(l.job.status, "half");
    }
    // Release cancels a job with a progress variant before it joins.
    l.job.release();
    EXPECT_FALSE(l.job.thread.joinable());
    EXPECT_FALSE(l.job.running);
    EXPECT_TRUE(l.job.done);
    EXPECT_FALSE(l.job.ok);
    // The fake saw the 0 from the report and returned 0 in turn, which is why ok is false. The
    // join in release makes this plain read possible without the fake's lock.
    EXPECT_EQ(f.report_answer, 0);
    l.job.release(); // nothing joined twice
}

TEST(ModJob, ThreadThatCannotStartFailsTheJob) {
    if (!alloc_count_available()) GTEST_SKIP() << "no allocation counter in this tree";
    FakeMods f("cl");
    LauncherModPreparation l;
    ASSERT_EQ(l.queue(&f.p, "/g/d.cue", true), 2);
    // Armed around start alone. The answer is kept in a variable so that the checks, which may
    // allocate too, run after the hook has been turned off.
    alloc_fail_at(1);
    const bool started = l.job.start();
    alloc_fail_at(0);
    EXPECT_FALSE(started);
    // No thread ever ran, yet done is set with ok false, so code that waits for done sees a
    // finished, failed job instead of waiting forever.
    EXPECT_TRUE(l.job.done);
    EXPECT_FALSE(l.job.ok);
    EXPECT_STRNE(l.job.error, "");
    EXPECT_FALSE(l.job.thread.joinable());
    EXPECT_EQ(f.count("commit"), 0);
}

// Request answers 1 for ready, 2 for a queued job and 3 for a failure. It follows the prepare
// callback, where 1 means ready, 0 means work is needed and other numbers are errors. A two-phase
// provider that is ready also commits within the call, but just when a launch was asked for.
TEST(ModPreparation, RequestAnswers) {
    struct Case {
        const char* name;
        const char* slots;
        int prepare;
        bool launch;
        int commit;
        const char* error_text;
        FakeMods::Throw prepare_throws;
        FakeMods::Throw commit_throws;
        int answer;
        const char* message;
        int commits;
        bool queued;
        // Set in the rows where prepare throws. An unexpected answer or a failing commit also ends
        // in 3 but leaves this false.
        bool failed;
    } cases[] = {
        {"ready, one-phase", "clpb", 1, true, 1, nullptr, FakeMods::kNone, FakeMods::kNone, 1, "", 0, false, false},
        {"ready, two-phase, no launch", "clp2", 1, false, 1, nullptr, FakeMods::kNone, FakeMods::kNone, 1, "", 0,
         false, false},
        {"ready, two-phase launch commits", "clp2", 1, true, 1, nullptr, FakeMods::kNone, FakeMods::kNone, 1, "", 1,
         false, false},
        {"ready, two-phase commit fails", "clp2", 1, true, 0, "no room", FakeMods::kNone, FakeMods::kNone, 3,
         "no room", 1, false, false},
        {"ready, two-phase commit throws", "clp2", 1, true, 1, nullptr, FakeMods::kNone, FakeMods::kInt, 3,
         "The mod commit callback raised an exception.", 1, false, false},
        {"work needed", "clpb", 0, true, 1, nullptr, FakeMods::kNone, FakeMods::kNone, 2, "", 0, true, false},
        {"other answer", "clpb", 7, true, 1, nullptr, FakeMods::kNone, FakeMods::kNone, 3,
         "The mod operation failed.", 0, false, false},
        {"other answer with text", "clpb", -1, true, 1, "bad pack", FakeMods::kNone, FakeMods::kNone, 3, "bad pack",
         0, false, false},
        {"prepare throws boom", "clpb", 1, true, 1, nullptr, FakeMods::kStdBoom, FakeMods::kNone, 3, "boom", 0, false,
         true},
        {"prepare throws int", "clpb", 1, true, 1, nullptr, FakeMods::kInt, FakeMods::kNone, 3,
         "The mod preparation callback raised an exception.", 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeMods f(c.slots);
        f.prepare_results = {c.prepare};
        f.commit_result = c.commit;
        f.error_text = c.error_text;
        f.prepare_throws = c.prepare_throws;
        f.commit_throws = c.commit_throws;
        LauncherModPreparation l;
        // Leftover text, so that the rows expecting an empty message show that request clears it.
        strcpy(l.message, "old");
        EXPECT_EQ(l.request(&f.p, "/g/d.cue", c.launch), c.answer);
        EXPECT_STREQ(l.message, c.message);
        EXPECT_EQ(f.count("commit"), c.commits);
        EXPECT_EQ(l.job.running, c.queued);
        EXPECT_EQ(l.failed, c.failed);
        if (c.queued) {
            EXPECT_EQ(l.launch, c.launch);
        }
    }
}

TEST(ModPreparation, QueueFillsTheJobAndRefuses) {
    // Both progress variants are present. The one of prepare wins and makes the job two-phase,
    // while the plain commit stays as the job's callback.
    FakeMods f("clp2w");
    LauncherModPreparation l;
    EXPECT_EQ(l.queue(&f.p, nullptr, true), 2);
    EXPECT_TRUE(l.two_phase);
    EXPECT_EQ(l.job.path, "");
    EXPECT_EQ(l.retry_path, "");
    // The user pointer, path and prepare callback are kept beside the job, because a two-phase run
    // asks prepare again after the job has ended.
    EXPECT_EQ(l.retry_user, &f);
    EXPECT_EQ(l.retry_prepare, f.p.prepare);
    EXPECT_EQ(l.job.progress_callback, f.p.prepare_with_progress);
    EXPECT_EQ(l.job.callback, f.p.commit);
    {
        std::lock_guard<std::mutex> g(l.job.progress_lock);
        // No report has come yet, and -1 is also what a report out of range stores.
        EXPECT_EQ(l.job.progress, -1.0f);
    }

    // prepare answering 0 while the job runs: refused, the job untouched.
    f.prepare_results = {0};
    // A marker in place of the real path: if the refused request refilled the job, it would be
    // overwritten. The launch flag stays true for the same reason, although the request passed
    // false.
    l.job.path = "running";
    EXPECT_EQ(l.request(&f.p, "/g/other.cue", false), 3);
    EXPECT_EQ(l.job.path, "running");
    EXPECT_TRUE(l.launch);
    EXPECT_EQ(l.retry_path, "");
    EXPECT_TRUE(l.job.start_requested);
    EXPECT_STREQ(l.message, "The mod operation failed.");
    l.job.running = false;

    // A progress variant without a plain commit is not enough for queue, which answers 3 as it
    // does for a null provider.
    FakeMods plain("lpw");
    LauncherModPreparation none;
    EXPECT_EQ(none.queue(&plain.p, "/g/d.cue", true), 3);
    EXPECT_FALSE(none.job.running);
    EXPECT_EQ(none.queue(nullptr, "/g/d.cue", true), 3);

    // One-phase: the commit's own progress variant, no second-phase copy.
    FakeMods one("clw");
    LauncherModPreparation o;
    EXPECT_EQ(o.queue(&one.p, "/g/d.cue", false), 2);
    EXPECT_FALSE(o.two_phase);
    EXPECT_EQ(o.job.progress_callback, one.p.commit_with_progress);
    EXPECT_EQ(o.retry_commit, nullptr);
    o.job.running = false;
}

TEST(ModPreparation, RevisionAndObserve) {
    FakeMods f("clpr");
    LauncherModPreparation l;
    uint64_t r = 0;
    EXPECT_TRUE(l.read_revision(&f.p, &r));
    EXPECT_EQ(r, 7u);
    // Set by hand to show that observe clears an earlier failure when it meets a new combination
    // of provider, path and revision.
    l.failed = true;
    EXPECT_TRUE(l.observe(&f.p, "/g/d.cue", r));
    EXPECT_TRUE(l.observed);
    EXPECT_FALSE(l.failed);
    EXPECT_EQ(l.observed_path, "/g/d.cue");
    EXPECT_EQ(l.observed_provider, &f.p);
    EXPECT_EQ(l.observed_revision, 7u);

    struct Case {
        FakeMods::Throw t;
        const char* message;
    } cases[] = {{FakeMods::kStdBoom, "boom"},
                 {FakeMods::kStdEmpty, "The mod operation failed."},
                 {FakeMods::kInt, "The mod preparation callback raised an exception."}};
    for (const Case& c : cases) {
        f.revision_throws = c.t;
        // A new preparation for each row, so that failed starts out clear. The int row expects the
        // preparation sentence although the revision callback threw.
        LauncherModPreparation p;
        EXPECT_FALSE(p.read_revision(&f.p, &r));
        EXPECT_TRUE(p.failed);
        EXPECT_STREQ(p.message, c.message);
    }
}

// The save callbacks the job runs: check or import, and the error text.
struct FakeSave {
    int answer = 1;
    const char* error = nullptr;
    std::vector<std::string> calls;
    // Filled by position, with the fake itself as the user pointer. A copied fake would still
    // point at the first one, so it must stay where it was built.
    RecompLauncherCSaveImportProvider p{this, nullptr, check, import, last_error};
    static int check(void* u, int source, const char* path) {
        static_cast<FakeSave*>(u)->calls.push_back("check " + std::to_string(source) + " " + path);
        return static_cast<FakeSave*>(u)->answer;
    }
    static int import(void* u, int source, int slot) {
        static_cast<FakeSave*>(u)->calls.push_back("import " + std::to_string(source) + " " + std::to_string(slot));
        return static_cast<FakeSave*>(u)->answer;
    }
    static const char* last_error(void* u) { return static_cast<FakeSave*>(u)->error; }
};

TEST(SaveImport, RunAndError) {
    FakeSave f;
    SaveImportState s;
    s.provider = &f.p;
    s.source = 1;
    s.slot = 3;
    // The import flag chooses the callback: check gets the path, import gets the slot and no path.
    // Error reads last_error whatever the run answered, and treats null and empty text alike.
    EXPECT_EQ(SaveImportState::run(&s, "/s/a.sav"), 1);
    s.import = true;
    EXPECT_EQ(SaveImportState::run(&s, "/s/a.sav"), 1);
    EXPECT_EQ(f.calls, (std::vector<std::string>{"check 1 /s/a.sav", "import 1 3"}));
    EXPECT_STREQ(SaveImportState::error(&s), "The save operation failed.");
    f.error = "";
    EXPECT_STREQ(SaveImportState::error(&s), "The save operation failed.");
    f.error = "wrong region";
    EXPECT_STREQ(SaveImportState::error(&s), "wrong region");
    s.provider = nullptr;
    EXPECT_EQ(SaveImportState::run(&s, "/s/a.sav"), 0);
}

// A zeroed model with just an image path, so a test sets the fields it needs. The owner is
// declared before m because m is initialised from it.
struct ZeroModel {
    std::unique_ptr<LauncherModel> owner{new LauncherModel()};
    LauncherModel* m = owner.get();
    ZeroModel() {
        memset(m, 0, sizeof *m);
        strcpy(m->image_path, "/g/d.cue");
    }
};

TEST(ModPages, NoteErrorAndCommitLaunch) {
    ZeroModel z;
    LauncherModel* m = z.m;
    // True means that the launch may go on. Without a provider or a model there is nothing to
    // commit.
    EXPECT_TRUE(mod_commit_launch(m)); // no provider
    EXPECT_TRUE(mod_commit_launch(nullptr));

    FakeMods f("cl");
    m->mod_provider = &f.p;
    EXPECT_TRUE(mod_commit_launch(m));
    EXPECT_EQ(f.count("commit"), 1);

    struct Case {
        int result;
        const char* error;
        FakeMods::Throw t;
        const char* message;
    } cases[] = {{0, nullptr, FakeMods::kNone, "The mod operation failed."},
                 {0, "", FakeMods::kNone, "The mod operation failed."},
                 {0, "locked", FakeMods::kNone, "locked"},
                 {1, nullptr, FakeMods::kStdBoom, "boom"},
                 {1, nullptr, FakeMods::kInt, "The mod commit callback raised an exception."}};
    for (const Case& c : cases) {
        f.commit_result = c.result;
        f.error_text = c.error;
        f.commit_throws = c.t;
        // Cleared before each row, or the text of the row before could satisfy the check.
        m->mod_message[0] = '\0';
        EXPECT_FALSE(mod_commit_launch(m)) << c.message;
        EXPECT_STREQ(m->mod_message, c.message);
    }
    // A 300-byte error is cut to the 255 bytes of the message line.
    f.commit_throws = FakeMods::kNone;
    std::string longer(300, 'x');
    // The fake keeps this bare pointer, so the string has to outlive the calls that read it.
    f.error_text = longer.c_str();
    mod_note_error(m);
    EXPECT_EQ(strlen(m->mod_message), 255u);

    // The BIOS check after a good commit.
    f.commit_result = 1;
    // Both BIOS callbacks return 1 and differ in ok, which the first leaves untouched. The verdict
    // therefore rests on ok, and the refusal text comes from the struct they fill.
    m->bios_used = 1;
    m->verify_bios = [](const char*, RecompLauncherCBiosCheck* out) {
        snprintf(out->message, sizeof out->message, "%s", "This BIOS is not usable.");
        return 1;
    };
    strcpy(m->settings.bios_path, "/b/bios.rom");
    EXPECT_FALSE(mod_commit_launch(m));
    EXPECT_STREQ(m->mod_message, "This BIOS is not usable.");
    m->verify_bios = [](const char*, RecompLauncherCBiosCheck* out) {
        out->ok = 1;
        return 1;
    };
    EXPECT_TRUE(mod_commit_launch(m));
}

} // namespace
