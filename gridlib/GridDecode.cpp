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

// The fast loop stores a whole block of cells for every token, whatever its
// length, so that literals and runs of up to kBlockGroups groups take the
// same path with no branch between them: whether a token is a literal or a
// run follows no pattern the processor could predict.
constexpr size_t kBlock = 128;
constexpr size_t kBlockGroups = kBlock / 8;

// Stores kBlock bytes of `pattern` at `q`, 8 at a time; the compiler keeps
// the pattern in registers (pairs of it where vector registers exist).
inline void StoreBlock(uint8_t* q, uint64_t pattern) {
  for (size_t i = 0; i < kBlock; i += 8) std::memcpy(q + i, &pattern, 8);
}

// A block stored for a token shorter than a block reaches past the token's own
// cells, into cells that the tokens after it write again. That is sound only
// if those tokens certainly come, so the fast loop
// - stores no block past `count`: when decoding stops there, every cell below
//   it has been written by its own token;
// - stops while the data still holds its last kTailBytes bytes, and runs only
//   when no run token with count 0 starts among them. Those bytes hold at
//   least kBlockGroups whole tokens, each of at least 8 cells, so should the
//   data end before `count`, the tokens decoded after the fast loop still
//   cover every block it stored.
constexpr size_t kTailBytes = 2 * kBlockGroups + 2;

// False when a run with count 0 may start in the last kTailBytes bytes. Looks
// at byte pairs, not tokens, so a 255-group run just before a run of zeros
// also says false: that costs only speed.
bool TailTokensGiveCells(const uint8_t* end) {
  for (const uint8_t* q = end - kTailBytes; q + 1 < end; ++q)
    if (IsRunMarker(q[0]) && q[1] == 0) return false;
  return true;
}

}  // namespace

size_t DecodeCells(const uint8_t* data, size_t size, int32_t count, uint8_t* out) {
  const size_t need = count > 0 ? static_cast<size_t>(count) : 0;
  const uint8_t* p = data;
  const uint8_t* const end = data + size;
  uint8_t* o = out;
  if (need >= kBlock && size >= kTailBytes + 2 && TailTokensGiveCells(end)) {
    // A token starting at or before lastToken ends before the tail bytes; a
    // block starting at or before lastBlock ends within `count`.
    const uint8_t* const lastToken = end - kTailBytes - 2;
    uint8_t* const lastBlock = out + need - kBlock;
    unsigned b = p[0];
    while (p <= lastToken && o <= lastBlock) {
      // Kind, length and the next token's first byte chosen with masks, not
      // branches; p[1] and p[2] are both read, which lastToken allows.
      const size_t run = IsRunMarker(b);
      const size_t runMask = 0 - run;
      const unsigned c1 = p[1], c2 = p[2];
      const size_t groups = (c1 & runMask) | (1 & ~runMask);
      const unsigned next = (c2 & runMask) | (c1 & ~runMask);
      const uint64_t pattern = Pattern(b);
      StoreBlock(o, pattern);
      if (groups > kBlockGroups) {
        // Longer runs go on block by block; the last block ends with the run.
        uint8_t* const runEnd = o + groups * 8;
        for (uint8_t* q = o + kBlock; static_cast<size_t>(runEnd - q) > kBlock; q += kBlock)
          StoreBlock(q, pattern);
        StoreBlock(runEnd - kBlock, pattern);
      }
      o += groups * 8;
      p += 1 + run;
      b = next;
    }
    if (static_cast<size_t>(o - out) >= need) return static_cast<size_t>(o - out);
  }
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
