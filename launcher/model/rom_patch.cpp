// IPS, IPS32 and BPS patches applied in memory.
#include "launcher/model/rom_patch.h"

#include "launcher/model/recompui_hash.h"

#include <cstdlib>
#include <cstring>

namespace {

// Starting capacity in bytes for an IPS image built from an empty source, lowered to the limit if
// that is smaller.
constexpr size_t kFirstRoom = 4096;

// The size is tested first, so memcmp never reads past a short patch.
bool starts_with(const uint8_t* p, size_t size, const char* magic) {
  size_t n = strlen(magic);
  return size >= n && memcmp(p, magic, n) == 0;
}

bool arguments_ok(const uint8_t* source, size_t source_size, const uint8_t* patch,
                  uint8_t** out, size_t* out_size) {
  return (source_size == 0 || source != nullptr) && patch != nullptr && out != nullptr &&
         out_size != nullptr;
}

uint32_t load_le32(const uint8_t* p) {
  // Each byte is widened before its shift, which keeps a high p[3] out of the sign bit of an int.
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// A BPS number read at *pos, never at or past `end`: at most 10 bytes, and
// any overflow of the 64-bit arithmetic makes it invalid.
bool read_number(const uint8_t* p, size_t end, size_t* pos, uint64_t* out) {
  // Each byte carries seven bits, lowest group first, and a set high bit marks the last byte.
  // Adding shift after every continuing byte gives each value a single encoding: 0x80 is 0, and
  // 0x00 0x80 is 128. On failure *pos may have advanced but *out is untouched.
  uint64_t value = 0, shift = 1;
  for (int i = 0; i < 10; i++) {
    if (*pos >= end) return false;
    uint8_t b = p[(*pos)++];
    uint64_t part;
    if (__builtin_mul_overflow(uint64_t{b & 0x7Fu}, shift, &part) ||
        __builtin_add_overflow(value, part, &value))
      return false;
    if (b & 0x80) {
      *out = value;
      return true;
    }
    if (__builtin_mul_overflow(shift, uint64_t{128}, &shift) ||
        __builtin_add_overflow(value, shift, &value))
      return false;
  }
  return false;
}

}  // namespace

// Looks at the magic alone, so a result other than ROM_PATCH_NONE does not mean that the patch
// will apply.
extern "C" int ips_detect_format(const uint8_t* patch, size_t patch_size) {
  if (patch == nullptr || patch_size < 4) return ROM_PATCH_NONE;
  if (patch_size > 4 && starts_with(patch, patch_size, "PATCH")) return ROM_PATCH_IPS;
  if (patch_size > 4 && starts_with(patch, patch_size, "IPS32")) return ROM_PATCH_IPS32;
  if (starts_with(patch, patch_size, "BPS1")) return ROM_PATCH_BPS;
  return ROM_PATCH_NONE;
}

extern "C" int ips_apply_limited(const uint8_t* source, size_t source_size, const uint8_t* patch,
                                 size_t patch_size, uint8_t** out, size_t* out_size,
                                 size_t limit) {
  if (!arguments_ok(source, source_size, patch, out, out_size) || patch_size <= 4) return 0;
  const bool wide = starts_with(patch, patch_size, "IPS32");
  if (!wide && !starts_with(patch, patch_size, "PATCH")) return 0;
  const char* marker = wide ? "EEOF" : "EOF";
  const size_t marker_size = wide ? 4 : 3;
  const size_t offset_size = wide ? 4 : 3;
  // The smallest patch is the 5-byte magic and the end marker: 8 bytes for IPS, 9 for IPS32.
  if (patch_size < 5 + marker_size || source_size > limit) return 0;

  size_t room = source_size != 0 ? source_size : (kFirstRoom < limit ? kFirstRoom : limit);
  uint8_t* image = static_cast<uint8_t*>(malloc(room != 0 ? room : 1));
  if (image == nullptr) return 0;
  if (source_size != 0) memcpy(image, source, source_size);
  // size is the image's length and room its capacity. size never shrinks and never exceeds room.
  size_t size = source_size;

  size_t pos = 5;
  for (;;) {
    // Cannot wrap: every advance of pos below is preceded by a check of the bytes left.
    const size_t left = patch_size - pos;
    // Tested before the offset is read, so an IPS offset of 0x454F46, which spells "EOF", ends the
    // patch. Bytes after the marker are not read.
    if (left >= marker_size && memcmp(patch + pos, marker, marker_size) == 0) break;
    if (left < offset_size) break;  // a patch may end after its last record
    uint64_t offset = 0;
    for (size_t i = 0; i < offset_size; i++) offset = (offset << 8) | patch[pos + i];
    pos += offset_size;
    // From here on a cut record is an error, unlike leftover bytes too few for an offset.
    if (patch_size - pos < 2) goto fail;
    size_t length = (size_t{patch[pos]} << 8) | patch[pos + 1];
    pos += 2;
    const uint8_t* data = nullptr;
    uint8_t fill = 0;
    if (length > 0) {
      if (patch_size - pos < length) goto fail;
      data = patch + pos;
      pos += length;
    } else {
      // Length 0 marks a run: a 16-bit count and one fill byte. The bytes 00 00 00 10 FF after the
      // offset write sixteen 0xFF.
      if (patch_size - pos < 3) goto fail;
      length = (size_t{patch[pos]} << 8) | patch[pos + 1];
      fill = patch[pos + 2];
      pos += 3;
    }
    // Summed in 64 bits, so a 32-bit offset plus the length cannot wrap. The limit is checked
    // before any growth.
    const uint64_t end = offset + length;
    if (end > limit) goto fail;
    if (end > room) {
      // Doubles until the record fits, capped at limit; end is at most limit, so the loop stops.
      // With room 4096, end 9500 and limit 10000 it goes to 8192, then 10000.
      size_t grown = room != 0 ? room : kFirstRoom;
      while (grown < end) grown = grown > limit / 2 ? limit : grown * 2;
      uint8_t* bigger = static_cast<uint8_t*>(realloc(image, grown));
      // A failed realloc leaves the old block valid, and fail frees it.
      if (bigger == nullptr) goto fail;
      image = bigger;
      room = grown;
    }
    // Fresh memory is indeterminate, so a gap before the record must be zeroed. With size 100 and
    // ten bytes at 150, bytes 100 to 159 are cleared and 150 to 159 then written.
    if (end > size) {
      memset(image + size, 0, static_cast<size_t>(end) - size);
      size = static_cast<size_t>(end);
    }
    if (data != nullptr) {
      memcpy(image + offset, data, length);
    } else {
      memset(image + offset, fill, length);
    }
  }
  *out = image;
  *out_size = size;
  return 1;
fail:
  free(image);
  return 0;
}

extern "C" int bps_apply_limited(const uint8_t* source, size_t source_size, const uint8_t* patch,
                                 size_t patch_size, uint8_t** out, size_t* out_size,
                                 size_t limit) {
  // 19 bytes are the 4-byte magic, three numbers of at least one byte and the 12-byte footer.
  if (!arguments_ok(source, source_size, patch, out, out_size) || patch_size < 19 ||
      !starts_with(patch, patch_size, "BPS1"))
    return 0;
  const size_t footer = patch_size - 12;
  // The footer holds the CRCs of source, target and patch, in that order; the patch's own CRC
  // covers everything before it. Both checks precede any parsing.
  if (load_le32(patch + patch_size - 4) != recompui_crc32_compute(patch, patch_size - 4) ||
      load_le32(patch + footer) != recompui_crc32_compute(source, source_size))
    return 0;
  size_t pos = 4;
  uint64_t declared_source, target_size, metadata;
  if (!read_number(patch, footer, &pos, &declared_source) ||
      !read_number(patch, footer, &pos, &target_size) ||
      !read_number(patch, footer, &pos, &metadata))
    return 0;
  // read_number leaves pos at or below footer, so the subtraction cannot wrap, and the metadata
  // skipped next stays before the footer.
  if (declared_source != source_size || metadata > footer - pos || target_size > limit) return 0;
  pos += static_cast<size_t>(metadata);

  const size_t target = static_cast<size_t>(target_size);
  uint8_t* output = static_cast<uint8_t*>(malloc(target != 0 ? target : 1));
  if (output == nullptr) return 0;
  size_t written = 0;
  // Source and target copies each keep their own running offset, which lasts from one action to
  // the next.
  uint64_t source_offset = 0, target_offset = 0;
  while (written < target) {
    uint64_t action;
    if (!read_number(patch, footer, &pos, &action)) goto fail;
    // The low two bits choose the action and the rest is the length less one: 13 means action 1
    // with 4 bytes. A length of at least 1 makes every pass progress.
    const uint64_t length = (action >> 2) + 1;
    // Compared with the space left rather than by a sum, so a huge length cannot wrap; it also
    // makes the cast to size_t lossless.
    if (length > target - written) goto fail;
    const size_t n = static_cast<size_t>(length);
    switch (action & 3) {
      case 0:  // source read: the source's bytes at the output position
        if (written > source_size || n > source_size - written) goto fail;
        memcpy(output + written, source + written, n);
        break;
      case 1:  // target read: bytes that follow in the patch
        if (n > footer - pos) goto fail;
        memcpy(output + written, patch + pos, n);
        pos += n;
        break;
      case 2:
      case 3: {  // source or target copy from a moved offset
        uint64_t move;
        if (!read_number(patch, footer, &pos, &move)) goto fail;
        const bool from_target = (action & 3) == 3;
        uint64_t& offset = from_target ? target_offset : source_offset;
        // The low bit is the sign and the rest the distance: 4 moves forward by 2, 5 moves back by
        // 2.
        const uint64_t delta = move >> 1;
        if (move & 1) {
          if (delta > offset) goto fail;
          offset -= delta;
        } else if (__builtin_add_overflow(offset, delta, &offset)) {
          goto fail;
        }
        if (from_target) {
          // Byte by byte: an overlapping copy repeats what it just wrote.
          if (offset >= written) goto fail;
          // offset is below written, so each byte read has already been produced, even when n
          // reaches past written.
          const uint8_t* from = output + offset;
          uint8_t* to = output + written;
          for (size_t i = 0; i < n; i++) to[i] = from[i];
        } else {
          if (offset > source_size || n > source_size - offset) goto fail;
          memcpy(output + written, source + offset, n);
        }
        // offset is a reference, so this moves the chosen running offset to the end of the copy,
        // where the next move starts.
        offset += n;
        break;
      }
    }
    written += n;
  }
  // The actions must end exactly at the footer, and the output must match the target CRC, before
  // the image is handed over.
  if (pos != footer || load_le32(patch + footer + 4) != recompui_crc32_compute(output, target))
    goto fail;
  *out = output;
  *out_size = target;
  return 1;
fail:
  free(output);
  return 0;
}

extern "C" int rom_patch_apply_limited(const uint8_t* source, size_t source_size,
                                       const uint8_t* patch, size_t patch_size, uint8_t** out,
                                       size_t* out_size, size_t limit) {
  if (ips_detect_format(patch, patch_size) == ROM_PATCH_BPS)
    return bps_apply_limited(source, source_size, patch, patch_size, out, out_size, limit);
  // An unknown format lands here too and is refused by the magic check in ips_apply_limited.
  return ips_apply_limited(source, source_size, patch, patch_size, out, out_size, limit);
}

extern "C" int ips_apply(const uint8_t* source, size_t source_size, const uint8_t* patch,
                         size_t patch_size, uint8_t** out, size_t* out_size) {
  return ips_apply_limited(source, source_size, patch, patch_size, out, out_size,
                           kRomPatchOutputLimit);
}

extern "C" int bps_apply(const uint8_t* source, size_t source_size, const uint8_t* patch,
                         size_t patch_size, uint8_t** out, size_t* out_size) {
  return bps_apply_limited(source, source_size, patch, patch_size, out, out_size,
                           kRomPatchOutputLimit);
}

extern "C" int rom_patch_apply(const uint8_t* source, size_t source_size, const uint8_t* patch,
                               size_t patch_size, uint8_t** out, size_t* out_size) {
  return rom_patch_apply_limited(source, source_size, patch, patch_size, out, out_size,
                                 kRomPatchOutputLimit);
}
