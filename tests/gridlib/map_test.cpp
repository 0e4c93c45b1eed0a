// Windows only: the unit map through its C++ interface, linked with the grid
// resource into this program (the 64-bit build has no register convention).
#include "gridlib/map.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "GridData.h"

namespace {

constexpr uint8_t kCanary = 0x5A;

// Each test starts as a freshly loaded library: no stream, no GridBase.
class GridMap : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gridtest::Data().Loaded()) << "grid data files missing next to the test";
    ResetModuleState();
  }
  void TearDown() override { ResetModuleState(); }
  static void ResetModuleState() {
    gridlib::FreeData();
    gridlib::GridBase = nullptr;
    gridlib::GridSize = 0;
  }
  const gridtest::GridData& data_ = gridtest::Data();
};

TEST_F(GridMap, InitDataOpensTheResourceOnce) {
  const uint8_t* base = gridlib::InitData();
  ASSERT_NE(base, nullptr);
  const gridlib::ResourceStream* stream = gridlib::GridStream;
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(gridlib::InitData(), base);
  EXPECT_EQ(gridlib::GridStream, stream);  // no second stream
  // The resource is the generated data, byte for byte, inside this image.
  ASSERT_EQ(gridlib::GridSize, data_.Encoded().size());
  EXPECT_EQ(std::memcmp(base, data_.Encoded().data(), gridlib::GridSize), 0);
  HMODULE self = GetModuleHandleW(nullptr);
  EXPECT_NE(FindResourceExW(self, L"BIN", L"BIN2", 2052), nullptr);
}

TEST_F(GridMap, DecodeBeforeInitDataDoesNothing) {
  std::vector<uint8_t> buffer(64, kCanary);
  EXPECT_EQ(gridlib::DecodeAt(0, 64, buffer.data()), nullptr);
  EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](uint8_t c) { return c == kCanary; }));
}

TEST_F(GridMap, DecodeAtReturnsBasePlusOffset) {
  const uint8_t* base = gridlib::InitData();
  const auto& g = data_.Grids()[1];
  std::vector<uint8_t> buffer(g.cells + 2048, kCanary);
  EXPECT_EQ(gridlib::DecodeAt(0, 8, buffer.data()), base);
  EXPECT_EQ(gridlib::DecodeAt(g.offset, static_cast<int32_t>(g.cells), buffer.data()),
            base + g.offset);
  EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + g.cells, data_.SourceCells(g).begin()));
  EXPECT_EQ(buffer[g.cells], kCanary);
}

TEST_F(GridMap, DecodingGoesOnAfterFreeData) {
  const uint8_t* base = gridlib::InitData();
  gridlib::FreeData();
  EXPECT_EQ(gridlib::GridStream, nullptr);
  gridlib::FreeData();  // a second time does nothing
  const auto& g = data_.Grids().back();
  std::vector<uint8_t> buffer(g.cells, kCanary);
  EXPECT_EQ(gridlib::DecodeAt(g.offset, static_cast<int32_t>(g.cells), buffer.data()),
            base + g.offset);
  EXPECT_EQ(buffer, data_.SourceCells(g));
  EXPECT_EQ(gridlib::InitData(), base);  // reopened: the same bytes of the image
}

TEST_F(GridMap, NeverReadsOrWritesPastTheData) {
  const uint8_t* base = gridlib::InitData();
  const uint32_t size = gridlib::GridSize;
  std::vector<uint8_t> buffer(4096, kCanary);
  // Offsets at and past the end decode nothing and still give base + offset.
  for (uint32_t offset : {size, size + 1, size + 100000, 0xFFFFFFF0u}) {
    const uint8_t* expected =
        reinterpret_cast<const uint8_t*>(reinterpret_cast<uintptr_t>(base) + offset);
    EXPECT_EQ(gridlib::DecodeAt(offset, 1000, buffer.data()), expected) << "offset " << offset;
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](uint8_t c) { return c == kCanary; }))
        << "offset " << offset;
  }
  // The last grid asked for more cells than it has: decoding stops at the
  // end of the data, and only the cells decoded are written.
  const auto& g = data_.Grids().back();
  buffer.assign(g.cells + 100000, kCanary);
  gridlib::DecodeAt(g.offset, static_cast<int32_t>(g.cells) + 90000, buffer.data());
  EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + g.cells, data_.SourceCells(g).begin()));
  EXPECT_TRUE(
      std::all_of(buffer.begin() + g.cells, buffer.end(), [](uint8_t c) { return c == kCanary; }));
}

TEST_F(GridMap, EveryGridDecodes) {
  const uint8_t* base = gridlib::InitData();
  std::vector<uint8_t> buffer;
  for (const auto& g : data_.Grids()) {
    buffer.assign(g.cells + 8, kCanary);
    ASSERT_EQ(gridlib::DecodeAt(g.offset, static_cast<int32_t>(g.cells), buffer.data()),
              base + g.offset);
    const std::vector<uint8_t> source = data_.SourceCells(g);
    ASSERT_TRUE(std::equal(source.begin(), source.end(), buffer.begin())) << g.id;
    ASSERT_EQ(buffer[g.cells], kCanary) << g.id;
  }
}

}  // namespace
