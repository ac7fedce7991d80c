// A launchable model on the test hosts plus the run's two job records, as
// the frame loop sets them up; the records are released at the end.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "launcher/model/launcher_model_init.h"
#include "launcher/model/launcher_platform.h"
#include "launcher/ui/launcher_job_steps.h"
#include "tests/support/launcher_hosts.h"
#include "tests/ui/play/fake_mods.h"

class PlayFixture : public ::testing::Test {
public:
    // A cartridge host with a chosen, verified image and the given provider.
    void make(const RecompLauncherCModProvider* mods, bool with_jobs = true) {
        launcher_test_host_snes(&host, "");
        host.mod_provider = mods;
        tweak_host(host);
        launcher_model_init(m, settings.get(), &host, nullptr);
        strcpy(m->image_path, "/g/game.sfc");
        strcpy(m->image_size_text, "4 MB");
        m->image_loaded = 1;
        m->image_chosen = 1;
        m->image_status = 1;
        if (with_jobs) {
            jobs.launch = &launch;
            jobs.save = &save;
            ui_jobs_begin(jobs);
        }
    }
    virtual void tweak_host(RecompLauncherCHost&) {}
    void TearDown() override { ui_jobs_shutdown(jobs); }

    // The thread start after a frame, then frames until the launch job is
    // done and completed; the completion's answer.
    int finish_launch_job() {
        ui_jobs_auto_prepare_with(m, &platform, jobs, true);
        EXPECT_TRUE(wait_done(launch.job));
        return ui_jobs_complete(m, &platform, jobs);
    }

    RecompLauncherCHost host;
    std::unique_ptr<LauncherModel> model{new LauncherModel()};
    std::unique_ptr<LauncherSettings> settings{new LauncherSettings()};
    LauncherModel* m = model.get();
    LauncherPlatform platform{};
    LauncherModPreparation launch;
    SaveImportState save;
    UiRunJobs jobs;
};
