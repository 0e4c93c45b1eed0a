// Windows only: the unit map in an image without the grid resource.
#include <gtest/gtest.h>

#include <vector>

#include "gridlib/map.h"

namespace {

TEST(GridMapWithoutResource, InitDataReturnsZeroAndNothingDecodes) {
  EXPECT_EQ(gridlib::OpenGridResource(), nullptr);
  EXPECT_EQ(gridlib::InitData(), nullptr);
  EXPECT_EQ(gridlib::GridStream, nullptr);
  std::vector<uint8_t> buffer(64, 0x5A);
  EXPECT_EQ(gridlib::DecodeAt(0, 64, buffer.data()), nullptr);
  EXPECT_EQ(buffer, std::vector<uint8_t>(64, 0x5A));
  gridlib::FreeData();  // harmless without a stream
}

}  // namespace
