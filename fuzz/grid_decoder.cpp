// The grid decoder on any tokens and count, into a heap buffer of exactly
// the cells it must write: a write past them is caught, and the cells must
// be those a plain reading of the coding gives.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz/FuzzFile.h"
#include "gridlib/GridDecode.h"

namespace {

// The coding read the plain way: tokens while the count is not reached (at
// least one), each whole, stopping where the data runs out.
std::vector<uint8_t> Reference(const uint8_t* data, size_t size, int32_t count) {
  std::vector<uint8_t> cells;
  size_t at = 0;
  do {
    if (at >= size) break;
    uint8_t token = data[at];
    if (token == 0x00 || token == 0xFF) {
      if (at + 1 >= size) break;
      cells.insert(cells.end(), size_t{data[at + 1]} * 8, token == 0xFF ? 1 : 0);
      at += 2;
    } else {
      for (int bit = 7; bit >= 0; --bit) cells.push_back((token >> bit) & 1);
      at += 1;
    }
  } while (static_cast<int64_t>(cells.size()) < count);
  return cells;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The count: from -8 to 65527, so most inputs reach it or run out.
  const int32_t count = static_cast<int32_t>((data[0] | (data[1] << 8))) - 8;
  data += 2;
  size -= 2;
  const std::vector<uint8_t> want = Reference(data, size, count);
  // Exactly the cells expected, on the heap where ASan watches both ends.
  std::unique_ptr<uint8_t[]> out(new uint8_t[want.size()]);
  const size_t written = gridlib::DecodeCells(data, size, count, out.get());
  fuzz::Check(written == want.size(), "a different number of cells written");
  fuzz::Check(written == 0 || std::memcmp(out.get(), want.data(), written) == 0, "different cells");
  return 0;
}
