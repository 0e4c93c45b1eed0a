#include "gridlib/GridDecode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "GridData.h"

namespace {

constexpr uint8_t kCanary = 0x5A;

// Decodes into a buffer with room to spare, filled with a canary, and returns
// the cells written as text ("0110...") plus anything past them that changed.
struct Decoded {
  size_t written = 0;
  std::string cells;
  bool restUntouched = true;
};

Decoded Decode(const std::vector<uint8_t>& data, int32_t count) {
  std::vector<uint8_t> buffer(4096 + (count > 0 ? count : 0), kCanary);
  Decoded d;
  d.written = gridlib::DecodeCells(data.data(), data.size(), count, buffer.data());
  for (size_t i = 0; i < d.written && i < buffer.size(); ++i) d.cells += char('0' + buffer[i]);
  for (size_t i = d.written; i < buffer.size(); ++i) d.restUntouched &= buffer[i] == kCanary;
  return d;
}

std::string Ones(size_t n) {
  return std::string(n, '1');
}
std::string Zeros(size_t n) {
  return std::string(n, '0');
}

// `times` copies of `bytes` after `head`.
std::vector<uint8_t> Repeat(std::vector<uint8_t> head, const std::vector<uint8_t>& bytes,
                            int times) {
  for (int i = 0; i < times; ++i) head.insert(head.end(), bytes.begin(), bytes.end());
  return head;
}
std::string Repeat(const std::string& cells, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += cells;
  return s;
}

struct Case {
  const char* what;
  std::vector<uint8_t> data;
  int32_t count;
  std::string cells;
};

TEST(GridDecode, TokensCountsAndEnds) {
  const Case cases[] = {
      {"run then literal, whole grid", {0xFF, 0x18, 0xFE}, 200, Ones(192) + "11111110"},
      {"count inside the literal: the literal is whole",
       {0xFF, 0x18, 0xFE},
       193,
       Ones(192) + "11111110"},
      {"count reached by the run", {0xFF, 0x18, 0xFE}, 192, Ones(192)},
      {"count reached inside a run: the run is whole", {0x00, 0x10, 0xFF, 0x01}, 5, Zeros(128)},
      {"count 0 decodes one literal", {0xA5, 0xFF, 0x02}, 0, "10100101"},
      {"count 0 decodes one run", {0x00, 0x03, 0xA5}, 0, Zeros(24)},
      {"negative count decodes one token", {0x81, 0x81}, -7, "10000001"},
      {"count 0 on an empty run decodes that token only", {0x00, 0x00, 0x81}, 0, ""},
      {"an empty run adds nothing and decoding goes on",
       {0x00, 0x00, 0xFF, 0x01, 0x00, 0x00, 0x3C},
       16,
       Ones(8) + "00111100"},
      {"longest run", {0xFF, 0xFF, 0x01}, 2048, Ones(2040) + "00000001"},
      {"count 1 past the longest run",
       {0x00, 0xFF, 0xFF, 0xFF, 0x02},
       2041,
       Zeros(2040) + Ones(2040)},
      {"data ends before count: last whole token", {0xFF, 0x02, 0x81}, 100, Ones(16) + "10000001"},
      {"a run marker without its count is not decoded", {0x81, 0xFF}, 100, "10000001"},
      {"a lone run marker", {0x00}, 0, ""},
      {"no data", {}, 8, ""},
      // Long grids, as the shipped ones: tokens far from both ends of the
      // data and of the count take another path than those near them.
      {"many literals, data ends before count", Repeat({}, {0x81}, 100), 100000,
       Repeat("10000001", 100)},
      {"many literals, count ends inside the last ones", Repeat({}, {0x81}, 100), 8 * 60 + 3,
       Repeat("10000001", 61)},
      {"literals then empty runs to the end of the data",
       Repeat(Repeat({}, {0x3C}, 60), {0x00, 0x00}, 30), 100000, Repeat("00111100", 60)},
      {"literals then empty runs, data cut after a marker",
       Repeat(Repeat(Repeat({}, {0x3C}, 60), {0xFF, 0x00}, 30), {0x18, 0xFF}, 1), 100000,
       Repeat("00111100", 60) + "00011000"},
      {"count ends inside a long run after many literals",
       Repeat(Repeat({}, {0x7E}, 50), {0xFF, 0xFF}, 2), 8 * 50 + 1,
       Repeat("01111110", 50) + Ones(2040)},
      {"a long run is the last token, data ends before count",
       Repeat(Repeat({}, {0x7E}, 50), {0x00, 0xC8}, 1), 100000,
       Repeat("01111110", 50) + Zeros(1600)},
  };
  for (const Case& c : cases) {
    const Decoded d = Decode(c.data, c.count);
    EXPECT_EQ(d.written, c.cells.size()) << c.what;
    EXPECT_EQ(d.cells, c.cells) << c.what;
    EXPECT_TRUE(d.restUntouched) << c.what;
  }
}

TEST(GridDecode, EveryLiteralByteGivesItsBitsHighFirst) {
  for (int b = 0x01; b <= 0xFE; ++b) {
    std::string bits;
    for (int k = 7; k >= 0; --k) bits += char('0' + ((b >> k) & 1));
    const Decoded d = Decode({static_cast<uint8_t>(b)}, 8);
    EXPECT_EQ(d.cells, bits) << "byte " << b;
  }
}

TEST(GridDecode, RunsOfEveryLengthFillExactly) {
  for (int n = 0; n <= 255; ++n) {
    for (uint8_t marker : {uint8_t{0x00}, uint8_t{0xFF}}) {
      // A literal after the run shows where the run ended.
      const Decoded d = Decode({marker, static_cast<uint8_t>(n), 0x55}, 8 * n + 8);
      const std::string run = marker ? Ones(8 * n) : Zeros(8 * n);
      EXPECT_EQ(d.cells, run + "01010101") << "n " << n;
      EXPECT_TRUE(d.restUntouched);
    }
  }
}

// Streams of every kind of token, cut anywhere and decoded with any count,
// against the plain token-by-token reading of the coding.
TEST(GridDecode, RandomStreamsMatchAPlainDecoder) {
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t bound) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % bound;
  };
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> data;
    const int tokens = static_cast<int>(next(120));
    // Some streams have no empty run, some have them here and there.
    const uint32_t emptyRuns = next(3) == 0 ? 0 : next(8);
    for (int t = 0; t < tokens; ++t) {
      const uint32_t kind = next(10);
      if (kind < 6) {
        data.push_back(static_cast<uint8_t>(1 + next(254)));
      } else {
        data.push_back(next(2) ? 0xFF : 0x00);
        const uint32_t length = next(20);
        data.push_back(static_cast<uint8_t>(length < emptyRuns ? 0
                                            : length < 16      ? 1 + next(4)
                                            : length < 19      ? 5 + next(30)
                                                               : 1 + next(255)));
      }
    }
    // The end of the data is where decoding must stop exactly: some streams
    // end in empty runs followed by a few of the shortest runs.
    if (next(2)) {
      data = Repeat(data, {static_cast<uint8_t>(next(2) ? 0xFF : 0x00), 0x00}, 1 + next(4));
      data = Repeat(data, {static_cast<uint8_t>(next(2) ? 0xFF : 0x00), 0x01}, next(40));
    }
    data.resize(data.size() - (data.empty() ? 0 : next(2)));  // may cut a run in two
    const int32_t count = static_cast<int32_t>(next(4) == 0 ? 100000 : next(3000)) - 8;

    std::string expected;
    size_t p = 0;
    do {
      if (p >= data.size()) break;
      const uint8_t b = data[p];
      if (b == 0x00 || b == 0xFF) {
        if (p + 1 >= data.size()) break;
        expected += std::string(8 * data[p + 1], b ? '1' : '0');
        p += 2;
      } else {
        for (int k = 7; k >= 0; --k) expected += char('0' + ((b >> k) & 1));
        p += 1;
      }
    } while (static_cast<int64_t>(expected.size()) < count);

    const Decoded d = Decode(data, count);
    ASSERT_EQ(d.written, expected.size()) << "round " << round;
    ASSERT_EQ(d.cells, expected) << "round " << round;
    ASSERT_TRUE(d.restUntouched) << "round " << round;
  }
}

// The grids that ship in the library: every one decodes to the generator's
// cells, in exactly its own bytes and cells.
class ShippedGrids : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gridtest::Data().Loaded()) FAIL() << "grid data files missing next to the test";
  }
  const gridtest::GridData& data_ = gridtest::Data();
};

TEST_F(ShippedGrids, TableDescribesTheData) {
  const auto& grids = data_.Grids();
  ASSERT_EQ(grids.size(), 409u);
  std::set<std::string> ids;
  for (size_t i = 0; i < grids.size(); ++i) {
    const auto& g = grids[i];
    EXPECT_GE(g.id.size(), 4u);
    EXPECT_LE(g.id.size(), 12u);
    EXPECT_EQ(g.id.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                     "0123456789-_"),
              std::string::npos)
        << g.id;
    ids.insert(g.id);
    // In order from the start of the data; that the bytes between two offsets
    // are exactly one grid is checked token by token below.
    if (i == 0) {
      EXPECT_EQ(g.offset, 0u);
    } else {
      EXPECT_GT(g.offset, grids[i - 1].offset) << g.id;
    }
    EXPECT_LT(g.offset, data_.Encoded().size()) << g.id;
    EXPECT_EQ(g.cells % 8, 0u) << g.id;
    ASSERT_GT(g.columns, 0u);
    EXPECT_EQ(g.cells % g.columns, 0u) << g.id;
  }
  EXPECT_EQ(ids.size(), grids.size());
  // Of the order of the shipped resource: about 1.5 MB for about 25 million cells.
  EXPECT_GT(data_.Encoded().size(), 1000000u);
  EXPECT_LT(data_.Encoded().size(), 2000000u);
  EXPECT_GT(data_.TotalCells(), 20000000u);
  EXPECT_LT(data_.TotalCells(), 30000000u);
}

TEST_F(ShippedGrids, EncodingFollowsTheShippingRules) {
  const auto& bytes = data_.Encoded();
  const auto& grids = data_.Grids();
  for (size_t i = 0; i < grids.size(); ++i) {
    const size_t begin = grids[i].offset;
    const size_t end = i + 1 < grids.size() ? grids[i + 1].offset : bytes.size();
    size_t cells = 0;
    int lastRun = -1;  // marker of the previous token when it was a run, else -1
    int lastGroups = 0;
    size_t p = begin;
    while (p < end) {
      const uint8_t b = bytes[p];
      if (b == 0x00 || b == 0xFF) {
        ASSERT_LT(p + 1, end) << grids[i].id << ": run token spans two grids";
        const int n = bytes[p + 1];
        EXPECT_NE(n, 0) << grids[i].id << " at " << p;
        if (lastRun == b) {
          EXPECT_EQ(lastGroups, 255) << grids[i].id << " at " << p;
        }
        lastRun = b;
        lastGroups = n;
        cells += 8 * n;
        p += 2;
      } else {
        lastRun = -1;
        cells += 8;
        p += 1;
      }
    }
    EXPECT_EQ(cells, grids[i].cells) << grids[i].id;
  }
}

TEST_F(ShippedGrids, EveryGridDecodesToItsSourceCells) {
  const auto& bytes = data_.Encoded();
  std::vector<uint8_t> buffer;
  for (const auto& g : data_.Grids()) {
    // As the library reads: bounded by the end of all the data, not the grid.
    buffer.assign(g.cells + 2048, kCanary);
    const size_t written = gridlib::DecodeCells(bytes.data() + g.offset, bytes.size() - g.offset,
                                                static_cast<int32_t>(g.cells), buffer.data());
    ASSERT_EQ(written, g.cells) << g.id;
    const std::vector<uint8_t> source = data_.SourceCells(g);
    ASSERT_TRUE(std::equal(source.begin(), source.end(), buffer.begin())) << g.id;
    ASSERT_EQ(buffer[g.cells], kCanary) << g.id;
  }
}

}  // namespace
