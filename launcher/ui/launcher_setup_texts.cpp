// The setup wizard's texts: platform wording, the media step's header, the
// BIOS block's texts, the continue button's reasons and the label cuts.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "launcher/model/launcher_bios.h"
#include "launcher/model/launcher_launch.h"
#include "launcher/ui/launcher_setup_wizard.h"
#include "launcher/ui/launcher_widgets.h"

namespace {

// Chooses the setup wizard's wording from a LauncherModel and returns it as values; nothing here
// draws or changes the model. setup_wording sorts the system name into a SetupWording, and
// setup_header joins that with the model's confirm and rebuild answers to pick one of three note
// builders. The other model functions give the BIOS block's texts, a step number and the reason
// continue is blocked. The builders format through fmt, and setup_title_of and setup_noun_of
// supply fallbacks, so those two strings never reach a format as null. The two cut functions at
// the end need no model and keep UTF-8 characters whole.
bool has(const char* hay, const char* needle) {
    return hay && setup_plat_contains_ci(hay, needle);
}

// A format may hold one or two %s and no other conversion. With one, b is passed but ignored, as
// printf does with surplus arguments. The result holds at most 767 bytes.
std::string fmt(const char* format, const char* a, const char* b = nullptr) {
    char buf[768];
    snprintf(buf, sizeof buf, format, a, b);
    return buf;
}

bool nonempty(const char* s) {
    return s && *s;
}

// The tests run from narrow to broad: once the first is passed, every later text may assume the
// console uses a BIOS, and the OpenBIOS case must precede the plain PlayStation one or it would
// never be reached.
std::string confirm_note(const LauncherModel* m, SetupWording w) {
    const char* title = setup_title_of(m);
    const char* noun = setup_noun_of(m);
    if (!m->bios_used)
        return fmt("This build is already ready. Confirm a playable %s below \xE2\x80\x94 the previous pick was "
                   "cleared from settings.",
                   noun);
    if (w == SETUP_PSX && launcher_model_bundled_bios_offered(m))
        return fmt("This build is already generated. Select a PlayStation BIOS (or keep OpenBIOS) and a "
                   "Redump-style .cue with sibling .bin tracks so %s can launch. Your previous disc/BIOS picks "
                   "were cleared from settings.",
                   title);
    if (w == SETUP_PSX)
        return fmt("This build is already generated. Select a PlayStation BIOS and a Redump-style .cue with "
                   "sibling .bin tracks so %s can launch. Your previous disc/BIOS picks were cleared from settings.",
                   title);
    return fmt("This build is already ready. Confirm a BIOS image and a playable %s below \xE2\x80\x94 previous "
               "picks were cleared from settings.",
               noun);
}

std::string setup_note(const LauncherModel* m, SetupWording w) {
    const char* title = setup_title_of(m);
    const char* noun = setup_noun_of(m);
    const bool bios = m->bios_used != 0;
    if (w == SETUP_PSX && bios) return fmt("%s needs a %s to launch. You must legally own the dumps.", title, noun);
    if (w == SETUP_GBA && bios)
        return fmt("%s needs a Game Boy Advance BIOS dump and a playable %s before you can launch. Pick both below "
                   "(you must legally own these dumps).",
                   title, noun);
    // Tested without looking at bios, so this wording asks for one file even when bios_used is
    // set. PlayStation or GBA wording without a BIOS falls through to the last text.
    if (w == SETUP_SNES)
        return fmt("%s needs a playable Super Nintendo %s before you can launch. Pick your file below (you must "
                   "legally own this dump).",
                   title, noun);
    if (bios)
        return fmt("%s needs a BIOS image and a playable %s before you can launch. Pick both below (you must "
                   "legally own these dumps).",
                   title, noun);
    return fmt("%s needs a playable %s before you can launch. Pick your file below (you must legally own this "
               "dump).",
               title, noun);
}

void bios_header(const LauncherModel* m, SetupHeader* h) {
    h->kind = 1;
    if (launcher_model_bios_prepare_available(m)) {
        h->title = launcher_model_bios_prepare_title(m);
        h->note = launcher_model_bios_prepare_note(m);
        return;
    }
    h->title = "Rebuild required for this BIOS";
    // Both formats hold exactly one %s, so the single title argument fits whichever one the
    // model's OpenBIOS answer selects.
    h->note = fmt(launcher_model_bundled_bios_offered(m)
                      ? "%s was built against a different BIOS. Keep your selection below and choose Generate & "
                        "rebuild to compile this one in (you need a disc image for that), or switch back to "
                        "OpenBIOS to play now."
                      : "%s was built against a different BIOS. Keep your selection below and choose Generate & "
                        "rebuild to compile this one in (you need a disc image for that).",
                  setup_title_of(m));
}

} // namespace

// The first match wins, and a null name matches nothing and gives SETUP_GENERAL. Part of a name is
// enough: "Sony PSX" gets the PlayStation wording.
SetupWording setup_wording(const char* name) {
    if (has(name, "PLAYSTATION") || has(name, "PSX") || has(name, "PS1")) return SETUP_PSX;
    if (has(name, "GAME BOY ADVANCE") || has(name, "GBA")) return SETUP_GBA;
    if (has(name, "SUPER NINTENDO") || has(name, "SNES")) return SETUP_SNES;
    return SETUP_GENERAL;
}

// A null model, a null title and an empty title all give the fallback. Otherwise the pointer leads
// to the model's own text, so use it before the title changes.
const char* setup_title_of(const LauncherModel* m) {
    return m && nonempty(m->title) ? m->title : "this game";
}

const char* setup_noun_of(const LauncherModel* m) {
    return m && nonempty(m->media_noun) ? m->media_noun : "ROM";
}

// A needed rebuild outranks confirming: confirm without regen gives kind 0, regen with or without
// confirm gives kind 1, and neither gives kind 2. The model must not be null.
SetupHeader setup_header(const LauncherModel* m) {
    SetupHeader h;
    const bool confirm = launcher_model_setup_media_confirm_only(m) != 0;
    const bool regen = launcher_model_setup_needs_bios_regen(m) != 0;
    const bool prepares = m->prepare_disc || m->prepare_disc_progress;
    const SetupWording w = setup_wording(m->system_name);
    h.regen = regen;
    if (confirm && !regen) {
        h.kind = 0;
        h.title = m->bios_used ? fmt("Confirm BIOS and %s", setup_noun_of(m)) : fmt("Confirm %s", setup_noun_of(m));
        h.note = confirm_note(m, w);
    } else if (regen) {
        // The kind and the row are decided apart: clearing regen below hides the regeneration row,
        // while the header keeps kind 1 and its BIOS texts.
        bios_header(m, &h);
        // The generate step below takes the BIOS with the disc.
        if (!confirm && prepares) h.regen = false;
    } else {
        h.kind = 2;
        h.title = "Setup required";
        h.note = setup_note(m, w);
    }
    return h;
}

// The pointers lead to string literals, so the result can be kept freely. own_bios changes the
// PlayStation texts only.
SetupBiosTexts setup_bios_texts(SetupWording w, bool own_bios) {
    switch (w) {
    case SETUP_PSX:
        if (own_bios)
            return {"1. PlayStation BIOS (optional)",
                    "Optional \xE2\x80\x94 OpenBIOS is used unless you browse for a retail dump (exactly 512 KB).",
                    "OpenBIOS", "Select PlayStation BIOS"};
        return {"1. PlayStation BIOS",
                "This build needs a PlayStation BIOS image (exactly 512 KB). Select your own dump.", "(none selected)",
                "Select PlayStation BIOS"};
    case SETUP_GBA:
        return {"1. GBA BIOS (required)",
                "Select your own gba_bios.bin dump (16 KB, dumped from a Game Boy Advance); the retail dump's SHA-1 "
                "begins with 300c20df. Setup packages do not ship a redistributable GBA BIOS.",
                "(none selected)", "Select GBA BIOS (gba_bios.bin)"};
    // Serves both SETUP_GENERAL and SETUP_SNES.
    default:
        return {"1. BIOS", "Browse for a BIOS image required by this console.", "(none selected)", "Select BIOS file"};
    }
}

// The BIOS block's headings begin with "1.", so the images block moves to 2 when that block is
// used.
int setup_images_step(const LauncherModel* m) {
    return m && m->bios_used ? 2 : 1;
}

// The order of the tests is the order in which the user is told things; only the first match is
// returned, so a later problem appears once the earlier one is solved.
std::string setup_continue_blocker(const LauncherModel* m) {
    const char* noun = setup_noun_of(m);
    if (!m->image_chosen || !m->image_path[0]) return fmt("Select a %s first", noun);
    if (m->prepare_running) return "Wait for the current job to finish";
    // Comes before the bios_ok test, so a BIOS that still needs a build names the action to take
    // and not just the general check.
    if (m->bios_used && m->bios_needs_build) {
        const bool prep = launcher_model_bios_prepare_available(m) != 0;
        if (launcher_model_bundled_bios_offered(m))
            return prep ? "Prepare this BIOS first, or switch to OpenBIOS"
                        : "Generate & rebuild with this BIOS first, or switch to OpenBIOS";
        return prep ? "Prepare this BIOS first" : "Generate & rebuild with this BIOS first";
    }
    if (m->bios_used && !m->bios_ok) return "BIOS check required";
    // Applies only when netplay is offered and the profile's verify_media is exactly 1; a null
    // profile skips the test.
    if (m->netplay_offered && m->profile && m->profile->verify_media == 1 && !m->disc_check.tracks_ok)
        return "Disc mount / track layout not accepted";
    return {};
}

// The result points into path and lives only as long as it does. "TRACK01.BIN" gives ".BIN", with
// its case kept.
const char* setup_track_extension(const char* path) {
    if (!path) return nullptr;
    const char* dot = strrchr(path, '.');
    // A separator after the last dot means the dot belongs to a folder: "/a.bin/track" finds
    // ".bin/track" and gives null.
    if (!dot || strchr(dot, '/') || strchr(dot, '\\')) return nullptr;
    return lps_streq_ci(dot, ".bin") || lps_streq_ci(dot, ".img") ? dot : nullptr;
}

void setup_copy_cut(char* out, size_t size, const char* text) {
    if (!out || size == 0) return;
    size_t n = text ? strlen(text) : 0;
    if (n > size - 1) {
        // With size 4 and the bytes 61 62 E2 82 AC, n starts at 3; text[3] is the continuation
        // byte 82, so n drops to 2, where E2 starts a character, and "ab" is kept.
        n = size - 1;
        while (n > 0 && ((unsigned char)text[n] & 0xC0) == 0x80) --n; // text[n] starts the first dropped character
    }
    if (n) memcpy(out, text, n);
    out[n] = '\0';
}

// Formatting goes to a separate buffer first, because vsnprintf cuts by bytes and setup_copy_cut
// by characters. It also lets out be one of the arguments, since out is written only after all of
// them are read.
void setup_format_cut(char* out, size_t size, const char* format, ...) {
    char buf[2048];
    va_list ap;
    va_start(ap, format);
    vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    setup_copy_cut(out, size, buf);
}
