// Custom content: the relay between the Custom Content page and the host's
// content provider (types, entries, imports, the review of an import, the
// content folder) and the host's music choices. Main thread only.
#pragma once
#include "launcher/model/launcher_model.h"

#ifdef __cplusplus
extern "C" {
#endif

int launcher_model_custom_content_available(const LauncherModel* model);
int launcher_model_custom_content_busy(const LauncherModel* model);
int launcher_model_custom_content_review_available(const LauncherModel* model);
int launcher_model_custom_content_type_get(const LauncherModel* model, int index,
                                           RecompLauncherCCustomContentType* out);
int launcher_model_custom_content_entry_get(const LauncherModel* model, int index,
                                            RecompLauncherCCustomContentEntry* out);
int launcher_model_custom_content_option_get(const LauncherModel* model, const char* type_id, int index,
                                             RecompLauncherCCustomContentOption* out);
int launcher_model_music_choice_get(const LauncherModel* model, int index, RecompLauncherCMusicChoice* out);
int launcher_model_custom_content_import(LauncherModel* model, const char* type_id, const char* source,
                                         const char* option);
void launcher_model_custom_content_poll(LauncherModel* model);
int launcher_model_custom_content_review_submit(LauncherModel* model);
int launcher_model_custom_content_review_cancel(LauncherModel* model);
int launcher_model_custom_content_open_folder(LauncherModel* model, const char* type_id);
/* The provider removes the entry; on failure its last error, or "Could not
 * remove this pack.", becomes the page message. Non-zero when removed. */
int launcher_model_custom_content_remove(LauncherModel* model, const RecompLauncherCCustomContentEntry* entry);

#ifdef __cplusplus
}
#endif
