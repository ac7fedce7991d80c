// Transfer Pak cards: one port's card and the Home panel "tpak" that lays
// out the cards of every Transfer Pak port.
#pragma once
#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_theme.h"
#include "launcher/ui/launcher_paks_view.h"

void draw_pak_card(LauncherModel* model, const LauncherTheme& theme, int port, float width);
void panel_tpak_draw(LauncherModel* model, const LauncherTheme& theme);

// The card heading: "PLAYER 2 - TRANSFER PAK" for port 1, 64 bytes.
void pak_card_heading(int port, int kind, char out[64]);
// Columns and card width for `cards` cards in `avail` pixels, gap `gap`.
int pak_card_columns(float avail, float gap, int cards, float* card_width);
