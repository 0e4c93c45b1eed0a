// The Big5 <-> UTF-16 conversion on its own, on every target: every byte
// sequence comes back unchanged (the memo test in tests/ui does the same
// through a real control under Wine).
#include "base/Big5Wide.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

TEST(Big5Wide, EveryTwoByteSequenceAndEveryByteComesBackUnchanged) {
  std::string all;
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      all += static_cast<char>(first);
      all += static_cast<char>(second);
      all += ' ';  // no Big5 trail byte: each pair is read on its own
    }
  }
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  all += '\x81';  // a lone lead byte at the very end
  std::string back = base::Utf16ToBig5(base::Big5ToUtf16(all));
  EXPECT_TRUE(back == all) << "lengths " << back.size() << " and " << all.size();
}

TEST(Big5Wide, CharactersDecodeAndUndecodableBytesAreReserved) {
  EXPECT_EQ(base::Big5ToUtf16("a注意"), u"a\u6ce8\u610f");
  EXPECT_EQ(base::Big5ToUtf16("\x81"), std::u16string({base::kReservedHigh, u'\xDF81'}));
  EXPECT_EQ(base::Utf16ToBig5(u"\u6ce8\U0001F600\u00e9"), "注??");
}

// One Backspace or Delete in an edit control takes one UTF-16 unit, half of
// a byte's reserved code point: what is left of it is dropped, not "?". A
// lone half of any other pair still stands for a character Big5 lacks.
TEST(Big5Wide, ALoneHalfOfAReservedCodePointIsDropped) {
  const char16_t high = base::kReservedHigh, low = base::kReservedLowBase + 0x81;
  struct Case {
    std::u16string text;
    std::string big5;
  } cases[] = {
      {{u'a', high}, "a"},         {{high, u'b'}, "b"},
      {{u'a', low, u'b'}, "ab"},   {{low, high}, ""},
      {{high, high, low}, "\x81"}, {{u'\x6ce8', high, u'\x610f'}, "注意"},
      {{u'a', u'\xD83D'}, "a?"},   {{u'\xDE00', u'b'}, "?b"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(base::Utf16ToBig5(cases[i].text), cases[i].big5) << "case " << i;
  }
}

#ifndef _WIN32
// Product paths on a POSIX file system: UTF-8, "/" between folders, and a
// byte that is no character kept as it is.
TEST(Big5Wide, PathsBecomeUtf8WithSlashes) {
  EXPECT_EQ(base::Big5Path("Script\\那么\\a\x81.zub").native(),
            "Script/\xE9\x82\xA3\xE4\xB9\x88/a\x81.zub");
}
#endif

}  // namespace
