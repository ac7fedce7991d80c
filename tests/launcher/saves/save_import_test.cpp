// The save-import flow against a host with two save sources of the test's.
#include "launcher/model/launcher_saves.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "launcher/model/launcher_model_init.h"
#include "tests/support/launcher_hosts.h"

namespace {

struct Sources {
    int count = 2;
    RecompLauncherCSaveImportSource records[2];
    RecompLauncherCSaveImportSlot rows[3];
};
Sources* g_sources;

int rs_count(void*) { return g_sources->count; }
int rs_get(void*, int, RecompLauncherCRomSource*) { return 1; }
int rs_import(void*, int, const char*) { return 1; }
int sp_get(void*, int index, RecompLauncherCSaveImportSource* out) {
    *out = g_sources->records[index];
    return 1;
}
int sp_check(void*, int, const char*) { return 1; }
int sp_import(void*, int, int) { return 1; }

const RecompLauncherCRomSourceProvider kRomSources = {nullptr, rs_count, rs_get, rs_import, nullptr, nullptr};
const RecompLauncherCSaveImportProvider kSaves = {nullptr, sp_get, sp_check, sp_import, nullptr};

struct Flow {
    Sources sources;
    RecompLauncherCHost host;
    std::unique_ptr<LauncherModel> model{new LauncherModel()};
    std::unique_ptr<LauncherSettings> settings{new LauncherSettings()};
    LauncherModel* m = model.get();
    Flow() {
        g_sources = &sources;
        memset(&sources.records, 0, sizeof sources.records);
        memset(&sources.rows, 0, sizeof sources.rows);
        for (int i = 0; i < 3; ++i) {
            sources.rows[i].id = i + 1;
            sources.rows[i].usable = i != 1;
            snprintf(sources.rows[i].label, sizeof sources.rows[i].label, "Slot %d", i + 1);
        }
        RecompLauncherCSaveImportSource& plain = sources.records[0];
        plain.present = 1;
        plain.kind = 1;
        RecompLauncherCSaveImportSource& slotted = sources.records[1];
        slotted.present = 1;
        slotted.kind = 2;
        strcpy(slotted.path, "/saves/game2.sav");
        slotted.slot_count = 3;
        slotted.slots = sources.rows;
        launcher_test_host_snes(&host, "");
        host.rom_sources = &kRomSources;
        host.save_import_provider = &kSaves;
        launcher_model_init(m, settings.get(), &host, nullptr);
    }
};

TEST(SaveImportFlow, RecordsThatCountAsAbsent) {
    Flow f;
    RecompLauncherCSaveImportSource out;
    EXPECT_EQ(launcher_model_save_import_get(f.m, 1, &out), 1);
    EXPECT_EQ(launcher_model_save_import_get(f.m, 2, &out), 0);
    EXPECT_EQ(launcher_model_save_import_get(f.m, -1, &out), 0);
    struct Case {
        const char* name;
        void (*spoil)(Sources&);
    } cases[] = {
        {"not present", [](Sources& s) { s.records[1].present = 0; }},
        {"kind 4", [](Sources& s) { s.records[1].kind = 4; }},
        {"negative slot count", [](Sources& s) { s.records[1].slot_count = -1; }},
        {"repeated id", [](Sources& s) { s.rows[2].id = 1; }},
        {"id 0", [](Sources& s) { s.rows[0].id = 0; }},
        {"kind 2, empty path", [](Sources& s) { s.records[1].path[0] = '\0'; }},
        {"rows missing", [](Sources& s) { s.records[1].slots = nullptr; }},
        {"label unterminated", [](Sources& s) { memset(s.rows[0].label, 'x', sizeof s.rows[0].label); }},
        {"nine sources", [](Sources& s) { s.count = 9; }},
    };
    for (const Case& c : cases) {
        Flow g;
        c.spoil(g.sources);
        EXPECT_EQ(launcher_model_save_import_get(g.m, 1, &out), 0) << c.name;
    }
}

TEST(SaveImportFlow, PreviewSlotsConfirmationAndFinish) {
    Flow f;
    LauncherModel* m = f.m;
    std::string long_path(1024, 'p');
    EXPECT_EQ(launcher_model_save_import_preview(m, 0, long_path.c_str()), 0);
    EXPECT_STREQ(m->save_import_message, "The save path is too long.");
    EXPECT_EQ(m->save_import_state, 0);
    EXPECT_EQ(launcher_model_save_import_preview(m, 0, nullptr), 0);
    EXPECT_EQ(launcher_model_save_import_preview(m, 5, "a.sav"), 0);
    m->prepare_running = 1;
    EXPECT_EQ(launcher_model_save_import_preview(m, 0, "a.sav"), 0);
    m->prepare_running = 0;
    EXPECT_EQ(launcher_model_save_import_preview(m, 0, "a.sav"), 1);
    EXPECT_EQ(m->save_import_state, 1);
    EXPECT_EQ(m->save_import_has_file, 1);
    EXPECT_STREQ(m->save_import_message, "");
    EXPECT_EQ(launcher_model_save_import_preview(m, 0, "b.sav"), 0); // one at a time
    m->save_import_state = 0; // the frame loop took it up

    // Slots: only usable rows of the kind-2 source.
    EXPECT_EQ(launcher_model_save_import_select_file(m, 0, 1), 0);
    EXPECT_EQ(launcher_model_save_import_select_file(m, 1, 2), 0);
    EXPECT_EQ(launcher_model_save_import_select_file(m, 1, 9), 0);

    // A confirmation raised with no slot chosen cannot be confirmed.
    EXPECT_EQ(launcher_model_save_import_request_confirm(m, 1), 1);
    EXPECT_EQ(m->save_import_confirm_slot, 0);
    EXPECT_STREQ(m->save_import_path, "/saves/game2.sav");
    EXPECT_EQ(launcher_model_save_import_confirm(m, 1), 0);
    launcher_model_save_import_cancel(m);
    EXPECT_EQ(m->save_import_confirm, 0);

    EXPECT_EQ(launcher_model_save_import_request_confirm(m, 0), 0); // kind 1 has no slots
    EXPECT_EQ(launcher_model_save_import_request_confirm(m, 1), 1);
    EXPECT_EQ(launcher_model_save_import_select_file(m, 1, 3), 1);
    EXPECT_EQ(m->save_import_confirm_slot, 3);
    EXPECT_EQ(launcher_model_save_import_confirm(m, 1), 1);
    EXPECT_EQ(m->save_import_state, 2);
    EXPECT_EQ(m->save_import_confirm, 0);
    EXPECT_EQ(m->save_import_has_file, 1);

    // After the job: with exactly one usable row it becomes the choice and
    // the confirmation is asked again.
    m->save_import_state = 0;
    f.sources.rows[2].usable = 0;
    launcher_model_save_import_finished(m, 1, 1);
    EXPECT_EQ(m->save_import_slot[1], 1);
    EXPECT_EQ(m->save_import_confirm, 1);
    EXPECT_EQ(m->save_import_confirm_slot, 1);
    launcher_model_save_import_cancel(m);
    launcher_model_save_import_finished(m, 1, 0); // a failed job changes nothing
    EXPECT_EQ(m->save_import_confirm, 0);
}

} // namespace
