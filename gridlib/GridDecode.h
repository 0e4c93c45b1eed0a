// The grid run coding decoder, free of Windows so that it is built and tested
// on every target. The library's exports (map.h) put their bounds and module
// state around it.
//
// A grid is a run of tokens, each standing for whole groups of 8 cells:
//   0x00 n   n x 8 cells of 0     (n = 0 stands for no cell)
//   0xFF n   n x 8 cells of 1
//   b        any other byte: 8 cells, bit 7 first, 1 where the bit is set
// Cells come out as one byte each, 0 or 1.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gridlib {

// Decodes tokens from `data` into `out`, one forward pass, until `count`
// cells have been written or the data runs out. The test follows each token,
// so at least one token is decoded even when `count` is 0 or negative, and a
// token is always decoded whole: the number written is `count` rounded up to
// the end of the token that reaches it.
//
// `size` bounds the reading: decoding stops at the last whole token inside
// data[0, size) (a run marker without its count byte is not decoded), and
// then nothing is written past the cells of the tokens decoded. The caller's
// buffer must hold every cell written, which is never more than
// max(count, 0) + 2040.
//
// Returns the number of cells written.
size_t DecodeCells(const uint8_t* data, size_t size, int32_t count, uint8_t* out);

}  // namespace gridlib
