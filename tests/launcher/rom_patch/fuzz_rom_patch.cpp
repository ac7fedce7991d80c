// Fuzzing the patch engine. Input: a 2-byte little-endian source length, the
// source, then the patch. A BPS patch gets its source and patch CRC-32
// fields rewritten to match, so that its actions are reached.
#include "launcher/model/recompui_hash.h"
#include "launcher/model/rom_patch.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kLimit = 16u << 20;

void store_le32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; i++) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t load_le32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  size_t source_size = data[0] | (size_t{data[1]} << 8);
  data += 2;
  size -= 2;
  if (source_size > size) source_size = size;
  // Copies in buffers of their own size, so a read past either is caught.
  std::vector<uint8_t> source(data, data + source_size);
  std::vector<uint8_t> patch(data + source_size, data + size);
  const bool bps = ips_detect_format(patch.data(), patch.size()) == ROM_PATCH_BPS;
  if (bps && patch.size() >= 19) {
    store_le32(&patch[patch.size() - 12], recompui_crc32_compute(source.data(), source.size()));
    store_le32(&patch[patch.size() - 4], recompui_crc32_compute(patch.data(), patch.size() - 4));
  }
  uint8_t sentinel = 0;
  uint8_t* out = &sentinel;
  size_t out_size = 0xA5A5;
  int ok = rom_patch_apply_limited(source.empty() ? nullptr : source.data(), source.size(),
                                   patch.data(), patch.size(), &out, &out_size, kLimit);
  if (!ok) {
    if (out != &sentinel || out_size != 0xA5A5) abort();  // outputs touched on failure
    return 0;
  }
  if (out_size > kLimit) abort();
  if (bps && recompui_crc32_compute(out, out_size) != load_le32(&patch[patch.size() - 8])) abort();
  // Touch every byte, so that an uninitialised or short buffer shows.
  volatile uint8_t sum = 0;
  for (size_t i = 0; i < out_size; i++) sum = static_cast<uint8_t>(sum + out[i]);
  free(out);
  return 0;
}
