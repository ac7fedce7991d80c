/* Cover art: a picture for the chosen disc fetched with the system's curl
   from the host's URL template, checked, and moved into place; once on the
   calling thread or as the one background job the game panel polls. */
#ifndef LAUNCHER_MODEL_LAUNCHER_COVER_H
#define LAUNCHER_MODEL_LAUNCHER_COVER_H

#include <stdbool.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Fetch states (also what the job reports once finished). */
enum {
    LAUNCHER_COVER_RUNNING = 1,
    LAUNCHER_COVER_SAVED = 2,
    LAUNCHER_COVER_NOT_FOUND = 3,
    LAUNCHER_COVER_FAILED = 4,
    LAUNCHER_COVER_NOT_PICTURE = 5,
    LAUNCHER_COVER_NO_SERIAL = 6,
    LAUNCHER_COVER_NO_TOOL = 7,
    LAUNCHER_COVER_NOT_SAVED = 8,
    LAUNCHER_COVER_NO_SOURCE = 9
};

/* Results of one download. */
enum {
    LAUNCHER_COVER_FETCH_OK = 0,
    LAUNCHER_COVER_FETCH_404 = 1,
    LAUNCHER_COVER_FETCH_ERROR = 2,
    LAUNCHER_COVER_FETCH_NO_TOOL = 3
};

/* One download of url into out_path; runs on the job's thread and must not
   touch the launcher's state. */
typedef int (*LauncherCoverFetchFn)(void* user, const char* url, const char* out_path);

/* How the download tool is run: its path and the wait before it is killed
   and the wait after the kill, in milliseconds. */
typedef struct LauncherCoverTool {
    const char* path;
    int wait_ms;
    int kill_wait_ms;
} LauncherCoverTool;

/* The fixed tool: /usr/bin/curl, 30 s, then 5 s after the kill. */
extern const LauncherCoverTool launcher_cover_default_tool;

bool launcher_cover_serial(const char* text, char out[11]);
bool launcher_cover_template_ok(const char* url_template);
bool launcher_cover_fetch_offered(const char* url_template, bool suppressed);
bool launcher_cover_url(const char* url_template, const char* serial, char* buffer, size_t size);
bool launcher_cover_tool_available(void);
/* A regular executable file at path. */
bool launcher_cover_tool_at(const char* path);
/* One download with the fixed tool; user is not read. */
int launcher_cover_fetch_curl(void* user, const char* url, const char* out_path);
/* One download with the given tool and limits. */
int launcher_cover_fetch_with_tool(const LauncherCoverTool* tool, const char* url, const char* out_path);
bool launcher_cover_check_file(const char* path, int* width, int* height);
int launcher_cover_fetch_sync(const char* url_template, const char* const* serials, int count, const char* target_path,
                              LauncherCoverFetchFn fetch, void* user, char out_serial[16]);
bool launcher_cover_job_start(const char* url_template, const char* const* serials, int count,
                              const char* target_path, LauncherCoverFetchFn fetch, void* user);
/* 0 idle, 1 running, else the finished state (found serial copied). */
int launcher_cover_job_poll(char* out_serial);
bool launcher_cover_job_take_finished(void);
const char* launcher_cover_state_text(int state);

#ifdef __cplusplus
}
#endif

#endif
