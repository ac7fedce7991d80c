// Capture options are recognised so that they make the run headless and
// unpaced; writing the PPM and WAV files arrives with the capture itself.
#include "player/shell/capture.h"
#include <cstring>

static int s_requested;

int cdi_capture_parse_arg(int argc, char** argv, int* index) {
    static const char* const kOptions[] = {"--capture-out", "--capture-wav", "--capture-from", "--capture-to"};
    const char* a = argv[*index];
    for (const char* o : kOptions) {
        if (strcmp(a, o) == 0 && *index + 1 < argc) {
            *index += 1;
            s_requested = 1;
            return 1;
        }
    }
    return 0;
}
int cdi_capture_requested() { return s_requested; }
void cdi_capture_begin() {}
