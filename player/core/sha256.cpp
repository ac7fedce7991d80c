// placeholder: replaced by the SHA-256 implementation
#include "player/core/sha256.h"
#include <cstring>
void cdi_sha256(const void*, size_t, uint8_t out[32]) { memset(out, 0, 32); }
int cdi_sha256_file(const char*, uint8_t*) { return 0; }
