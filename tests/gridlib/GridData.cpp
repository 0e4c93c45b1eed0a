/*
 * Loads the test grid data from three files in the working folder: a text table, the encoded bytes
 * and bit-packed source cells. The constructor parses the table line by line and gives each entry
 * a firstCell equal to the running cell total. It marks the data loaded only when at least one
 * grid was read and the packed file holds exactly one bit per counted cell. SourceCells unpacks
 * one grid's bits, and Data shares a single instance.
 */
#include "GridData.h"

#include <cstdio>

namespace gridtest {
namespace {

bool ReadFile(const char* name, std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(name, "rb");
  if (!f) return false;
  uint8_t chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
    bytes.insert(bytes.end(), chunk, chunk + n);
  std::fclose(f);
  return true;
}

}  // namespace

GridData::GridData() {
  std::vector<uint8_t> table;
  if (!ReadFile("tilebank_maps.txt", table) || !ReadFile("BIN2.bin", encoded_) ||
      !ReadFile("grid_cells.bin", packedCells_)) {
    return;
  }
  // The added NUL ends the pointer walk below and gives sscanf a terminated string.
  table.push_back(0);
  const char* line = reinterpret_cast<const char*>(table.data());
  while (*line) {
    // Lines starting with '#', and lines that do not scan as four fields, add no grid and leave
    // totalCells_ unchanged.
    if (*line != '#') {
      char id[64];
      unsigned long offset, cells, columns;
      if (std::sscanf(line, "%63s %lu %lu %lu", id, &offset, &cells, &columns) == 4) {
        GridEntry e;
        e.id = id;
        e.offset = static_cast<uint32_t>(offset);
        e.cells = static_cast<uint32_t>(cells);
        e.columns = static_cast<uint32_t>(columns);
        e.firstCell = totalCells_;
        totalCells_ += e.cells;
        grids_.push_back(e);
      }
    }
    while (*line && *line != '\n') ++line;
    if (*line) ++line;
  }
  loaded_ = !grids_.empty() && packedCells_.size() * 8 == totalCells_;
}

std::vector<uint8_t> GridData::SourceCells(const GridEntry& grid) const {
  std::vector<uint8_t> cells(grid.cells);
  for (size_t i = 0; i < grid.cells; ++i) {
    const size_t c = grid.firstCell + i;
    // Bits are packed high bit first: cell 10 lives in byte 1, shifted right by 5.
    cells[i] = (packedCells_[c / 8] >> (7 - c % 8)) & 1;
  }
  return cells;
}

const GridData& Data() {
  // A function-local static, so the files are read on the first call only.
  static const GridData data;
  return data;
}

}  // namespace gridtest
