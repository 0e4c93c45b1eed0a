#include "gridlib/GridDecode.h"

#include <cstring>

namespace gridlib {
namespace {

// The 8 cells of every byte value, bit 7 first. Entry 0x00 is eight 0 cells
// and entry 0xFF eight 1 cells, so a run marker finds its fill pattern in the
// same table as a literal.
struct PatternTable {
  uint8_t cells[256][8];
  constexpr PatternTable() : cells() {
    for (int b = 0; b < 256; ++b)
      for (int k = 0; k < 8; ++k) cells[b][k] = static_cast<uint8_t>((b >> (7 - k)) & 1);
  }
};
alignas(64) constexpr PatternTable kPatterns;

inline bool IsRunMarker(unsigned byte) {
  return byte == 0x00 || byte == 0xFF;
}

inline uint64_t Pattern(unsigned byte) {
  uint64_t v;
  std::memcpy(&v, kPatterns.cells[byte], 8);
  return v;
}

// Fills `groups` groups of 8 cells with `pattern`. Most runs are a few groups
// long, where inline 16-byte stores (the last one overlapping) beat a call to
// memset; nothing outside the run is touched.
inline void FillGroups(uint8_t* out, size_t groups, uint64_t pattern) {
  if (groups <= 1) {
    if (groups == 1) std::memcpy(out, &pattern, 8);
    return;
  }
  const uint64_t pair[2] = {pattern, pattern};
  uint8_t* const last = out + groups * 8 - 16;
  for (uint8_t* q = out; q < last; q += 16) std::memcpy(q, pair, 16);
  std::memcpy(last, pair, 16);
}

}  // namespace

size_t DecodeCells(const uint8_t* data, size_t size, int32_t count, uint8_t* out) {
  const size_t need = count > 0 ? static_cast<size_t>(count) : 0;
  const uint8_t* p = data;
  const uint8_t* const end = data + size;
  uint8_t* o = out;
  // While two bytes remain, the token at p is whole whatever its kind.
  while (end - p >= 2) {
    const unsigned b = p[0];
    const uint64_t pattern = Pattern(b);
    if (!IsRunMarker(b)) {
      std::memcpy(o, &pattern, 8);
      o += 8;
      p += 1;
    } else {
      const size_t groups = p[1];
      FillGroups(o, groups, pattern);
      o += groups * 8;
      p += 2;
    }
    if (static_cast<size_t>(o - out) >= need) return static_cast<size_t>(o - out);
  }
  // One byte left at most: a literal is whole, a run marker has lost its count.
  if (p < end && !IsRunMarker(*p)) {
    const uint64_t pattern = Pattern(*p);
    std::memcpy(o, &pattern, 8);
    o += 8;
  }
  return static_cast<size_t>(o - out);
}

}  // namespace gridlib
