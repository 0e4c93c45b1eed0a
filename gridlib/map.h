// tilebank's unit `map`: the grid data resource, the module state and the
// exports.
//
// The library carries the obstacle grids of the game's maps in its own image,
// as the resource "BIN2" of type "BIN" (language 2052) in the grid run coding
// (GridDecode.h), and decodes one grid at a time into a buffer of one byte per
// cell that the caller provides. The caller calls `inidata` once, `num1` for
// each grid it needs and `freedata` at the end. The table of grids (map id,
// byte offset, cell count, columns) ships beside the library as
// tilebank_maps.txt.
//
// Where the calling contract leaves room, the library behaves so:
// - `num1` before any `inidata` decodes nothing and returns 0.
// - `num1` with an offset at or past the end of the grid data decodes nothing
//   and still returns GridBase + offset (32-bit address arithmetic).
// - When the grid data ends before `count` cells are reached, decoding stops
//   after the last whole token inside the resource (a run marker without its
//   count byte is left alone): nothing is read outside the resource and
//   nothing written past the cells of the tokens decoded. `num1` returns
//   GridBase + offset as always.
// - A library built without the resource makes `inidata` return 0; `num1`
//   then decodes nothing and returns 0.
// GridBase and the size of the grid data are kept together, so the bounds
// above still hold after `freedata`.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gridlib {

// A read-only stream over one module resource. It does not own the bytes:
// they belong to the loaded image and stay readable while it is loaded.
class ResourceStream {
 public:
  ResourceStream(const uint8_t* memory, uint32_t size) : memory_(memory), size_(size) {}
  const uint8_t* Memory() const { return memory_; }
  uint32_t Size() const { return size_; }

 private:
  const uint8_t* memory_;
  uint32_t size_;
};

// Module state, one for the whole process. All of it is zero when the image
// is loaded: no code of the unit runs at load or unload.
extern ResourceStream* GridStream;  // the open stream over "BIN2", or none
extern const uint8_t* GridBase;     // first byte of "BIN2" in the image; 0 until `inidata`
extern uint32_t GridSize;           // bytes of "BIN2"; set and kept with GridBase

// A stream over the resource "BIN2" of type "BIN", language 2052, of the
// image that holds this code; nullptr when the image has none.
ResourceStream* OpenGridResource();

// Decodes the grid whose first token is at `source` into `buffer` (see
// gridlib::DecodeCells for how many cells that writes) and returns `source`.
// A source outside the grid data decodes nothing.
const uint8_t* DecodeGrid(const uint8_t* source, int32_t count, uint8_t* buffer);

// The exports' work, for C++ callers and for the 64-bit build, where the
// register convention does not exist.
const uint8_t* InitData();                                                 // `inidata`
void FreeData();                                                           // `freedata`
const uint8_t* DecodeAt(uint32_t offset, int32_t count, uint8_t* buffer);  // `num1`

}  // namespace gridlib

#if defined(__i386__)
// The register convention: the first three arguments in EAX, EDX and ECX, a
// further one on the stack removed by the callee, the result in EAX. Exported
// by ordinal through tilebank.def.
#define TILEBANK_REGISTER __attribute__((regparm(3), stdcall))
extern "C" {
// EAX offset, EDX count, ECX buffer; the stack argument is ignored.
TILEBANK_REGISTER const uint8_t* num1(uint32_t offset, int32_t count, uint8_t* buffer,
                                      uint32_t unused);
TILEBANK_REGISTER void freedata();
TILEBANK_REGISTER const uint8_t* inidata();
}
#endif
