// Decoding speed of the grid run coding against memset.
//
//   gridbench [repetitions]
//
// Decodes every shipped grid (BIN2.bin and tilebank_maps.txt, copied next to
// the program) into one buffer that holds all their cells, each grid at its own
// place, and in the same run memsets the same places grid by grid: the same
// output bytes, written the plainest way. The best of several repetitions of
// each is reported, then the same again with one grid-sized buffer reused for
// every grid (output that stays in the cache).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <time.h>
#endif

#include "gridlib/GridDecode.h"

namespace {

double Seconds() {
#ifdef _WIN32
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
#else
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
#endif
}

struct Grid {
  uint32_t offset;
  uint32_t cells;
  size_t place;  // where its cells go in the shared buffer
};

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

// Keeps the compiler from dropping writes nobody reads.
void Touch(const uint8_t* p) {
  asm volatile("" : : "r"(p) : "memory");
}

struct Timing {
  double decode;
  double fill;
};

// Best of `repetitions` for decoding and for memset; `reuse` puts every grid
// at the start of the buffer instead of at its own place.
Timing Measure(const std::vector<uint8_t>& data, const std::vector<Grid>& grids,
               std::vector<uint8_t>& buffer, bool reuse, int repetitions, size_t& checksum) {
  Timing best{1e30, 1e30};
  for (int r = 0; r < repetitions; ++r) {
    const double t0 = Seconds();
    for (const Grid& g : grids) {
      uint8_t* out = buffer.data() + (reuse ? 0 : g.place);
      checksum += gridlib::DecodeCells(data.data() + g.offset, data.size() - g.offset,
                                       static_cast<int32_t>(g.cells), out);
      Touch(out);
    }
    const double t1 = Seconds();
    for (const Grid& g : grids) {
      uint8_t* out = buffer.data() + (reuse ? 0 : g.place);
      std::memset(out, r & 1, g.cells);
      Touch(out);
    }
    const double t2 = Seconds();
    if (t1 - t0 < best.decode) best.decode = t1 - t0;
    if (t2 - t1 < best.fill) best.fill = t2 - t1;
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::atoi(argv[1]) : 20;
  std::vector<uint8_t> data, table;
  if (!ReadFile("BIN2.bin", data) || !ReadFile("tilebank_maps.txt", table)) {
    std::fprintf(stderr, "gridbench: BIN2.bin or tilebank_maps.txt missing here\n");
    return 1;
  }
  table.push_back(0);
  std::vector<Grid> grids;
  size_t totalCells = 0;
  for (const char* line = reinterpret_cast<const char*>(table.data()); *line;) {
    char id[64];
    unsigned long offset, cells, columns;
    if (*line != '#' && std::sscanf(line, "%63s %lu %lu %lu", id, &offset, &cells, &columns) == 4) {
      grids.push_back({static_cast<uint32_t>(offset), static_cast<uint32_t>(cells), totalCells});
      totalCells += cells;
    }
    while (*line && *line != '\n') ++line;
    if (*line) ++line;
  }

  // Room for every cell, plus the most a last token can add; touched once
  // before timing so that page faults do not count.
  std::vector<uint8_t> buffer(totalCells + 2048, 0);
  size_t checksum = 0;
  std::printf("%zu grids, %zu cells, %zu encoded bytes, best of %d\n", grids.size(), totalCells,
              data.size(), repetitions);
  for (bool reuse : {false, true}) {
    const Timing t = Measure(data, grids, buffer, reuse, repetitions, checksum);
    std::printf("%s\n", reuse ? "one grid-sized buffer reused (output in cache):"
                              : "one buffer for all grids (primary figure):");
    std::printf("  decode %8.3f ms   memset %8.3f ms   ratio %.2f\n", t.decode * 1e3, t.fill * 1e3,
                t.decode / t.fill);
    std::printf("  %.1f million cells/s, %.1f MB/s of encoded input\n",
                static_cast<double>(totalCells) / t.decode / 1e6,
                static_cast<double>(data.size()) / t.decode / 1e6);
  }
  return checksum == 2 * static_cast<size_t>(repetitions) * totalCells ? 0 : 3;
}
