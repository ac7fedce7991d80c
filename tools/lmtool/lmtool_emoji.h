// lmtool emoji: the emoji scanner, renderer and flag sheet from the command
// line. argv[0] is the first word after "emoji".
#pragma once

int lmtool_emoji(int argc, char** argv);
