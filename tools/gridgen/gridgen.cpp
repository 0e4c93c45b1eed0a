// gridgen: makes the obstacle grids that tilebank.dll carries in its resource.
//
//   gridgen <output folder>
//
// writes into the output folder
//   BIN2.bin           the encoded grids back to back (the resource "BIN2")
//   tilebank_maps.txt  the table of grids: map id, byte offset, cell count, columns
//   grid_cells.bin     the source cells of every grid, one bit per cell (bit 7
//                      first), in table order; the tests compare the decoder
//                      against it
//
// The grids depend on nothing but this file: a fixed pseudo-random sequence
// per map and integer arithmetic only, so every build on every machine ships
// the same bytes. It runs on the build host, whatever the target. Built with
// GRIDGEN_EDITOR_MAP_IDS (and editor/FormText.cpp), the table names the grids
// by the editor's map ids, in the editor's order; otherwise by made-up ids of
// the same form.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#ifdef GRIDGEN_EDITOR_MAP_IDS
#include "editor/FormText.h"
#endif

namespace {

constexpr int kMapCount = 409;
#ifdef GRIDGEN_EDITOR_MAP_IDS
static_assert(editor::MapCount == kMapCount);
#endif

// splitmix64: fixed, portable, and good enough to draw shapes.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [lo, hi].
  int Range(int lo, int hi) {
    return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1));
  }
  bool Chance(int percent) { return Range(0, 99) < percent; }

 private:
  uint64_t state_;
};

// A stateless hash of a cell, for edge noise that does not depend on drawing order.
uint32_t CellHash(uint32_t seed, int x, int y) {
  uint64_t h =
      seed * 0x9E3779B97F4A7C15ull ^ (static_cast<uint64_t>(x) << 32) ^ static_cast<uint32_t>(y);
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return static_cast<uint32_t>(h);
}

struct Grid {
  int cols = 0;
  int rows = 0;
  std::vector<uint8_t> cells;  // row by row, 0 open, 1 obstacle
  void Set(int x, int y, uint8_t v) {
    if (x >= 0 && y >= 0 && x < cols && y < rows) cells[static_cast<size_t>(y) * cols + x] = v;
  }
};

// Filled ellipse whose edge is ragged: a cell near the rim is in or out by a
// per-cell hash, as the rocks, lakes and woods of a real map are.
void Blob(Grid& g, Random& rnd, uint32_t seed, uint8_t value) {
  const int cx = rnd.Range(0, g.cols - 1);
  const int cy = rnd.Range(0, g.rows - 1);
  const int rx = rnd.Range(2, 32);
  const int ry = rnd.Range(2, 32);
  const int64_t rr = static_cast<int64_t>(rx) * rx * ry * ry;
  const int ragged = rnd.Range(2, 16);  // width of the noisy rim, percent of the radius
  const bool rough = rnd.Chance(25);
  for (int y = cy - ry - ry / 2; y <= cy + ry + ry / 2; ++y) {
    for (int x = cx - rx - rx / 2; x <= cx + rx + rx / 2; ++x) {
      const int64_t dx = x - cx, dy = y - cy;
      const int64_t d = dx * dx * ry * ry + dy * dy * rx * rx;
      // Most rims wander from row to row; a rough one also frays cell by cell.
      const uint32_t h = rough ? CellHash(seed, x, y) : CellHash(seed, 0, y / 2);
      const int64_t jitter = rr * ragged / 100 * static_cast<int64_t>(h % 2001 - 1000) / 1000;
      if (d <= rr + jitter) g.Set(x, y, value);
    }
  }
}

// A straight wall, horizontal or vertical, with the odd gap for a door.
void Wall(Grid& g, Random& rnd, uint8_t value) {
  const bool across = rnd.Chance(80);
  const int thick = rnd.Range(1, 5);
  const int len = rnd.Range(16, across ? g.cols : g.rows / 2);
  const int x0 = rnd.Range(0, g.cols - 1);
  const int y0 = rnd.Range(0, g.rows - 1);
  const int door = rnd.Range(0, len);
  const int doorWidth = rnd.Chance(60) ? rnd.Range(2, 8) : 0;
  for (int i = 0; i < len; ++i) {
    if (i >= door && i < door + doorWidth) continue;
    for (int t = 0; t < thick; ++t) {
      if (across) {
        g.Set(x0 + i, y0 + t, value);
      } else {
        g.Set(x0 + t, y0 + i, value);
      }
    }
  }
}

// The map's edge: a frame whose depth wanders along each side.
void Border(Grid& g, Random& rnd) {
  for (int side = 0; side < 4; ++side) {
    const int length = (side < 2) ? g.cols : g.rows;
    int depth = rnd.Range(1, 14);
    for (int i = 0; i < length; ++i) {
      if (rnd.Chance(12)) depth += rnd.Range(-1, 1);
      if (depth < 1) depth = 1;
      if (depth > 24) depth = 24;
      for (int d = 0; d < depth; ++d) {
        switch (side) {
          case 0:
            g.Set(i, d, 1);
            break;
          case 1:
            g.Set(i, g.rows - 1 - d, 1);
            break;
          case 2:
            g.Set(d, i, 1);
            break;
          default:
            g.Set(g.cols - 1 - d, i, 1);
            break;
        }
      }
    }
  }
}

// Rooms and corridors carved out of solid rock.
void Dungeon(Grid& g, Random& rnd) {
  std::fill(g.cells.begin(), g.cells.end(), uint8_t{1});
  const int rooms = rnd.Range(6, 30);
  int px = g.cols / 2, py = g.rows / 2;
  for (int r = 0; r < rooms; ++r) {
    const int w = rnd.Range(6, 40), h = rnd.Range(6, 30);
    const int x = rnd.Range(2, g.cols - 3), y = rnd.Range(2, g.rows - 3);
    for (int yy = y; yy < y + h && yy < g.rows - 2; ++yy)
      for (int xx = x; xx < x + w && xx < g.cols - 2; ++xx) g.Set(xx, yy, 0);
    // A corridor from the previous room, first across then down.
    const int cw = rnd.Range(2, 4);
    for (int xx = std::min(px, x); xx <= std::max(px, x); ++xx)
      for (int t = 0; t < cw; ++t) g.Set(xx, py + t, 0);
    for (int yy = std::min(py, y); yy <= std::max(py, y); ++yy)
      for (int t = 0; t < cw; ++t) g.Set(x + t, yy, 0);
    px = x;
    py = y;
  }
}

// Scattered single obstacles (trees, stones) over a band of the map.
void Scatter(Grid& g, Random& rnd, uint32_t seed) {
  const int x0 = rnd.Range(0, g.cols - 1), y0 = rnd.Range(0, g.rows - 1);
  const int w = rnd.Range(8, 64), h = rnd.Range(8, 64);
  const int density = rnd.Range(1, 12);  // percent of the cells
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x)
      if (static_cast<int>(CellHash(seed + 7, x, y) % 100) < density) g.Set(x, y, 1);
}

Grid MakeGrid(int index) {
  Random rnd(0x5EED0000u + static_cast<uint64_t>(index) * 7919u);
  const uint32_t seed = static_cast<uint32_t>(rnd.Next());
  Grid g;
  // Widths are a multiple of 4 and heights even, so every grid has a whole
  // number of 8-cell groups.
  g.cols = rnd.Range(28, 96) * 4;
  g.rows = rnd.Range(50, 190) * 2;
  g.cells.assign(static_cast<size_t>(g.cols) * g.rows, 0);

  const int kind = rnd.Range(0, 99);
  if (kind < 20) {
    Dungeon(g, rnd);
    for (int i = rnd.Range(2, 10); i > 0; --i) Blob(g, rnd, seed + i, 1);
  } else {
    const bool sea = kind >= 90;  // open water: few obstacles
    const int blobs = sea ? rnd.Range(2, 10) : rnd.Range(12, 64);
    for (int i = 0; i < blobs; ++i) Blob(g, rnd, seed + i, 1);
    // Clearings inside the obstacles.
    for (int i = rnd.Range(0, blobs / 3); i > 0; --i) Blob(g, rnd, seed + 100 + i, 0);
    const int walls = sea ? 0 : rnd.Range(2, 24);
    for (int i = 0; i < walls; ++i) Wall(g, rnd, 1);
    for (int i = sea ? 0 : rnd.Range(0, 4); i > 0; --i) Scatter(g, rnd, seed + 200 + i);
  }
  Border(g, rnd);
  return g;
}

// The id of map `index`: the editor's, or a plausible one made up of a region
// and a number (4 to 12 characters).
std::string MapId(int index, Random& rnd) {
#ifdef GRIDGEN_EDITOR_MAP_IDS
  (void)rnd;
  return std::string(editor::MapIds[index]);
#else
  static const char* const kRegions[] = {"city", "fld", "dun",  "cave", "isle", "tower",
                                         "ruin", "sea", "port", "mine", "wood", "fort"};
  const char* region = kRegions[rnd.Range(0, 11)];
  char text[24];
  std::snprintf(text, sizeof text, "%s%s%03d", region, rnd.Chance(30) ? "_" : "-", index + 1);
  return text;
#endif
}

// The shipping form of the grid run coding: groups of 8 cells; a group of
// equal cells joins a run of its value of up to 255 groups; any other group
// is one literal byte (never 0x00 or 0xFF).
void Encode(const std::vector<uint8_t>& cells, std::vector<uint8_t>& out) {
  const size_t groups = cells.size() / 8;
  size_t i = 0;
  while (i < groups) {
    uint8_t b = 0;
    for (int k = 0; k < 8; ++k) b = static_cast<uint8_t>(b << 1 | cells[i * 8 + k]);
    if (b != 0x00 && b != 0xFF) {
      out.push_back(b);
      ++i;
      continue;
    }
    size_t n = 1;
    while (n < 255 && i + n < groups) {
      uint8_t c = 0;
      for (int k = 0; k < 8; ++k) c = static_cast<uint8_t>(c << 1 | cells[(i + n) * 8 + k]);
      if (c != b) break;
      ++n;
    }
    out.push_back(b);
    out.push_back(static_cast<uint8_t>(n));
    i += n;
  }
}

bool WriteFile(const std::string& path, const void* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gridgen <output folder>\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::vector<uint8_t> encoded;
  std::vector<uint8_t> packed;
  std::string table = "# map_id offset cells columns\n";
  Random idRandom(0x1D5);
  for (int i = 0; i < kMapCount; ++i) {
    const Grid g = MakeGrid(i);
    const size_t offset = encoded.size();
    Encode(g.cells, encoded);
    for (size_t c = 0; c < g.cells.size(); c += 8) {
      uint8_t b = 0;
      for (int k = 0; k < 8; ++k) b = static_cast<uint8_t>(b << 1 | g.cells[c + k]);
      packed.push_back(b);
    }
    char line[96];
    std::snprintf(line, sizeof line, "%s %zu %zu %d\n", MapId(i, idRandom).c_str(), offset,
                  g.cells.size(), g.cols);
    table += line;
  }
  if (!WriteFile(dir + "/BIN2.bin", encoded.data(), encoded.size()) ||
      !WriteFile(dir + "/tilebank_maps.txt", table.data(), table.size()) ||
      !WriteFile(dir + "/grid_cells.bin", packed.data(), packed.size())) {
    std::fprintf(stderr, "gridgen: cannot write into %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
