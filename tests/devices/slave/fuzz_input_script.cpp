// libFuzzer target of the --input-script text: the player's parser takes
// the bytes up to the first NUL; an accepted script is then played out over
// its fields.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "player/devices/slave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!cdi_input_schedule_configure(text.c_str())) return 0;
    for (uint64_t field = 0; field < 4096; field += 97) cdi_input_schedule_advance(field);
    cdi_input_schedule_advance(UINT64_MAX);
    return 0;
}
