// Headless capture of fields and audio.
#pragma once

int cdi_capture_parse_arg(int argc, char** argv, int* index);
int cdi_capture_requested();
void cdi_capture_begin();
