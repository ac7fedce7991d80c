// The frame loop's placeholders (see ui_pending.cpp for their rows).
#include "launcher/ui/ui_pending_steps.h"

#include <string.h>

#include "launcher/model/launcher_rom_select.h"
#include "launcher/model/launcher_saves.h"
#include "launcher/ui/launcher_bind_tables.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/ui_shared.h"

void ui_pending_lobby_files_labels(const char* items, char* out, size_t size) {
    if (!out || !size) return;
    out[0] = '\0';
    size_t used = 0;
    for (const char* p = items ? items : ""; *p;) {
        const char* end = strchr(p, ';');
        if (!end) end = p + strlen(p);
        const char* id = p;
        for (const char* q = p; q < end; ++q)
            if (*q == '/') id = q + 1;
        const size_t n = (size_t)(end - id);
        const size_t sep = used ? 2 : 0;
        if (n && used + sep + n + 1 <= size) {
            if (sep) memcpy(out + used, ", ", 2);
            memcpy(out + used + sep, id, n);
            used += sep + n;
            out[used] = '\0';
        }
        p = *end ? end + 1 : end;
    }
}
int ui_pending_lobby_local_missing_files(LauncherModel*, char* text, size_t size) {
    if (text && size) text[0] = '\0';
    return 0;
}
void ui_pending_draw_lobby_mods_popup(LauncherModel*, const LauncherTheme&, const LobbySnapshot&) {}
void ui_pending_draw_lobby_mod_files_popup(LauncherModel*, const LauncherTheme&, const LobbySnapshot&) {}
