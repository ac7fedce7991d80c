/*
 * Passes the command line to cdi_player_main, whose result becomes the exit status.
 */
#include "player/core/startup.h"

int main(int argc, char** argv) { return cdi_player_main(argc, argv); }
