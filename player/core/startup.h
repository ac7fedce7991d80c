// The player's process entry: command line, start-up, the main loop and
// shutdown. Returns the process exit code.
#pragma once

int cdi_player_main(int argc, char** argv);
