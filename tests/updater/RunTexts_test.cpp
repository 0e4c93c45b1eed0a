/*
 * Checks the updater's user-facing texts: the progress lines for file and byte counts, the closing
 * line, kilobyte figures in general format with a chosen decimal separator, and the failure and
 * unsupported texts looked up by transaction number. BytesText takes its separator from the
 * locale, which the tests replace through OverrideLocaleDecimalSeparator and reset with '\0'.
 */
#include "updater/RunTexts.h"

#include <gtest/gtest.h>

#include "updater/UpdateList.h"

namespace {

using updater::KilobytesText;

TEST(RunTextsTest, ProgressTextsStartWithTwelveBlanks) {
  EXPECT_EQ(updater::FileText(3, 2, "Script\\a.zub新的"),
            "            共3個文件!正在下載第2個文件更新到Script\\a.zub新的");
  // 12640 bytes / 1024 = 12.34375 kilobytes, printed with no trailing zeros.
  EXPECT_EQ(updater::BytesText(12640, 12640), "            已下載12640字節,共計:12.34375k");
  EXPECT_EQ(updater::BytesText(0, 0), "            已下載0字節,共計:0k");
  EXPECT_EQ(updater::EndText(), "            文件更新完畢！");
}

TEST(RunTextsTest, KilobytesInGeneralFormat) {
  struct Case {
    int64_t bytes;
    char separator;
    const char* want;
  } cases[] = {
      {0, '.', "0"},
      {1024, '.', "1"},
      {12640, '.', "12.34375"},
      {12640, ',', "12,34375"},
      {1, '.', "0.0009765625"},
      {1000, '.', "0.9765625"},
      // Ten significant digits, rounded: 2,000,000,001 / 1024 = 1953125.0009765625.
      {2000000001, '.', "1953125.001"},
      {2147483647, '.', "2097151.999"},
  };
  for (const Case& c : cases) {
    // The byte count is streamed so that a failing case names its input.
    EXPECT_EQ(KilobytesText(c.bytes, c.separator), c.want) << c.bytes << " bytes";
  }
}

TEST(RunTextsTest, BytesTextUsesTheLocaleSeparator) {
  updater::OverrideLocaleDecimalSeparator(',');
  // 1536 / 1024 = 1.5, so the comma override shows as "1,5k".
  EXPECT_EQ(updater::BytesText(5, 1536), "            已下載5字節,共計:1,5k");
  updater::OverrideLocaleDecimalSeparator('\0');
}

TEST(RunTextsTest, TransactionTables) {
  EXPECT_EQ(updater::FailureText(9), "連接失敗！");
  EXPECT_EQ(updater::UnsupportedText(9), "Upload unsupported");
  EXPECT_EQ(updater::FailureText(8), "下載失敗！");
  EXPECT_EQ(updater::UnsupportedText(8), "Download unsupported");
  EXPECT_EQ(updater::FailureText(0), "ChangeDir failure");
  EXPECT_EQ(updater::UnsupportedText(14), "DoCommand unsupported");
  // Indices 15 and -1 give no text from either table.
  EXPECT_FALSE(updater::FailureText(15));
  EXPECT_FALSE(updater::UnsupportedText(15));
  EXPECT_FALSE(updater::FailureText(-1));
}

}  // namespace
