// The demo host's --cards DIR: the fake card service over two PlayStation
// card files in DIR ("card1.mcd", "card2.mcd"), read at start and written
// on save, and a card reader for the Home block strips.
#pragma once
#include "launcher/model/launcher_model.h"

// False when DIR's card files cannot be read.
bool card_files_setup(const char* dir, RecompLauncherCHost* host, LauncherSettings* settings);
