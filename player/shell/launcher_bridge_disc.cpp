// The build data of the title's disc comes with the generated guest code.
// A guest generated without a disc, or a hand-written test guest, has none:
// these weak zeros then stand in, and no disc matches. They live in a file
// of their own so that no reader sees the zeros as constants.
#include <cstdint>

extern const uint8_t cdi_compiled_disc_sha256[32] __attribute__((weak)) = {};
extern const uint32_t cdi_compiled_disc_sectors __attribute__((weak)) = 0;
