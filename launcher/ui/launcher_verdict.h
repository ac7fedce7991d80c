// The disc verdict block (verdict line, checklist and note) and the disc
// selector of the Home game panel and the setup wizard's media step.
#pragma once
#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_theme.h"

// The fixed red of failed verdicts and refusals.
extern const RezColor kVerdictRed;

enum VerdictTone { kToneMuted, kToneGood, kToneWarn, kToneRed };
enum VerdictIcon { kIconNone, kIconOk, kIconWarn, kIconBad };

struct VerdictRow {
    const char* key;
    char value[64];
    bool marked;
    bool ok;
    bool red; // a cross in the fixed red rather than warn
};

struct Verdict {
    const char* text;
    VerdictTone tone;
    VerdictIcon icon;
    bool chosen;  // a disc is chosen
    bool mark_ok; // the drawn mark in place of a missing icon
    int row_count;
    VerdictRow rows[8];
};

// What the block shows for the model's disc check; no drawing.
Verdict verdict_of(const LauncherModel* model);

void draw_disc_selector(LauncherModel* model, const LauncherTheme& theme, float width, bool framed);
void draw_verdict_block(LauncherModel* model, const LauncherTheme& theme, float width, bool show_selector,
                        bool reveal);
