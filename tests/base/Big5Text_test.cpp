#include "base/Big5Text.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct IntCase {
  const char* text;
  std::optional<int32_t> want;
};

TEST(ParseInt, TableOfCases) {
  const IntCase cases[] = {
      {"0", 0},
      {"42", 42},
      {"  42", 42},            // leading blanks are allowed
      {"+7", 7},
      {"-7", -7},
      {"007", 7},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},  // overflow
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"$A", 10},
      {"$ff", 255},
      {"xFF", 255},
      {"X10", 16},
      {"0x1A", 26},
      {"0X1a", 26},
      {"$FFFFFFFF", -1},
      {"$80000000", INT32_MIN},
      {"$100000000", std::nullopt},  // more than 32 bits
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"-$10", std::nullopt},  // no sign before a hexadecimal number
      {"+0x10", std::nullopt},
      {"$G", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-", std::nullopt},  // a sign alone
      {"+", std::nullopt},
      {"\t5", std::nullopt},  // only 0x20 counts as a blank
      {"5 ", std::nullopt},   // nothing may follow the digits
      {"5x", std::nullopt},
      {"1 2", std::nullopt},
      {"- 5", std::nullopt},
      {"10x", std::nullopt},
  };
  for (const IntCase& c : cases) {
    EXPECT_EQ(base::ParseInt(c.text), c.want) << "text: [" << c.text << "]";
  }
  EXPECT_EQ(base::ParseInt(std::string_view("1\0", 2)), std::nullopt);
}

TEST(Trim, RemovesEveryControlByteAndBlankAtBothEnds) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""},
      {" \t\r\n", ""},
      {" a b ", "a b"},
      {"\x01x\x1f", "x"},
      {std::string_view("\0a\0", 3), "a"},
      {"\x7f", "\x7f"},              // DEL is above 0x20 and stays
      {"\xa4\x40 ", "\xa4\x40"},     // a Big5 character survives
      {"  \xa1\x20", "\xa1"},        // even when its trail byte is a blank
  };
  for (const auto& [in, want] : cases) {
    EXPECT_EQ(base::Trim(in), want);
  }
}

TEST(FindBytes, MatchesAcrossCharacterBoundaries) {
  // "那么" is a8 ba a4 5c; the bytes ba a4 straddle its two characters.
  const std::string text = "那么";
  EXPECT_EQ(base::FindBytes(text, "\xba\xa4"), 1u);
  EXPECT_EQ(base::FindBytes(text, "\\"), 3u);
  EXPECT_EQ(base::FindBytes(text, "zz"), std::string_view::npos);
  EXPECT_EQ(base::FindBytes("abcabc", "c", 3), 5u);
}

TEST(ShortString, KeepsTheFirstBytesAndMaySplitACharacter) {
  base::ShortString<4> s("\xa4\x40\xa4\x41\xa4\x42");
  EXPECT_EQ(s.length, 4);
  EXPECT_EQ(s.View(), "\xa4\x40\xa4\x41");
  base::ShortString<3> odd("\xa4\x40\xa4\x41");
  EXPECT_EQ(odd.View(), "\xa4\x40\xa4");
  base::ShortString<50> empty;
  EXPECT_TRUE(empty.Empty());
}

}  // namespace
