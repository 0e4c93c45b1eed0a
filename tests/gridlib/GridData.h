// The generated grid data as the tests see it: the table of grids, the encoded
// resource bytes and the generator's source cells, read from the files that
// tools/gridgen wrote and the build copied next to the test program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gridtest {

struct GridEntry {
  std::string id;
  uint32_t offset = 0;  // byte offset of the grid's first token in BIN2.bin
  uint32_t cells = 0;
  uint32_t columns = 0;
  size_t firstCell = 0;  // index of the grid's first cell in grid_cells.bin
};

class GridData {
 public:
  // Reads the three files from the working folder; Loaded() says whether all were there.
  GridData();
  bool Loaded() const { return loaded_; }
  const std::vector<GridEntry>& Grids() const { return grids_; }
  const std::vector<uint8_t>& Encoded() const { return encoded_; }
  size_t TotalCells() const { return totalCells_; }
  // The source cells of one grid, one byte (0 or 1) each.
  std::vector<uint8_t> SourceCells(const GridEntry& grid) const;

 private:
  bool loaded_ = false;
  std::vector<GridEntry> grids_;
  std::vector<uint8_t> encoded_;
  std::vector<uint8_t> packedCells_;
  size_t totalCells_ = 0;
};

// Shared by every test of a program: the files are read once.
const GridData& Data();

}  // namespace gridtest
