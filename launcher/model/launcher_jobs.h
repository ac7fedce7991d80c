// Prepare jobs: one host pipeline call at a time (disc prepare, rebuild,
// toolchain, FMV optimisation and timing, BIOS prepare, mod resource import,
// DLC import) on a detached worker thread, polled once per frame.
#pragma once
#include "launcher/model/launcher_model.h"

#ifdef __cplusplus
extern "C" {
#endif

void launcher_model_start_prepare_disc(LauncherModel* model, const char* path);
void launcher_model_start_rebuild(LauncherModel* model);
void launcher_model_request_pgo_optimize(LauncherModel* model);
void launcher_model_pgo_confirm_cancel(LauncherModel* model);
void launcher_model_pgo_confirm_accept(LauncherModel* model);
void launcher_model_request_fmv_timing_optimize(LauncherModel* model);
void launcher_model_fmv_timing_confirm_cancel(LauncherModel* model);
void launcher_model_fmv_timing_confirm_accept(LauncherModel* model);
void launcher_model_begin_bios_prepare(LauncherModel* model);
void launcher_model_start_ensure_toolchain(LauncherModel* model);
void launcher_model_setup_start_bios_regen(LauncherModel* model);
void launcher_model_bios_play_generate(LauncherModel* model);
// The BIOS regeneration chain from its fourth step (BIOS prepare, toolchain,
// disc prepare, else back to the setup's media step); the BIOS confirmation
// runs it too.
void lm_bios_regen_chain(LauncherModel* model);
void launcher_model_import_mod_resource(LauncherModel* model, const char* mod_id, const char* feature_id,
                                        const char* resource_id, const char* source_path);
void launcher_model_import_dlc(LauncherModel* model, const char* path);
/* Progress from the host, on the worker thread; `job` is the context the
   callback was handed. Returns 1. */
int prep_progress_cb(void* job, float fraction, const char* text);

/* 1 while a worker thread of any model is alive. */
int lm_prep_worker_alive(void);
/* Tests: make the next thread creation fail as if the system refused it. */
void lm_prep_fail_next_thread(int fail);

#ifdef __cplusplus
}
#endif
