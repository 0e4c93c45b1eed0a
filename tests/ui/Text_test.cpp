// Windows only: Big5 at the Win32 boundary, line ends, and the file calls.
#include "ui/Text.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "ui/Errors.h"
#include "ui/Files.h"

namespace {

TEST(Text, Big5RoundTripsThroughUtf16) {
  // "那么" ends in the trail byte 0x5C, which must not pass for a backslash.
  const std::string samples[] = {"", "abc", "注意", "那么", "語句錯誤\r\n自動戰斗", "Velmora腳本"};
  for (const std::string& s : samples) {
    EXPECT_EQ(ui::Narrow(ui::Widen(s)), s);
  }
  EXPECT_EQ(ui::Widen("注意"), L"\u6ce8\u610f");
  EXPECT_EQ(ui::Widen("那么"), L"\u90a3\u4e48");
}

TEST(Text, AdjustLineBreaksMakesEveryLineEndCrLf) {
  struct Case {
    std::string in, want;
  } cases[] = {
      {"", ""},
      {"a", "a"},
      {"a\r\nb", "a\r\nb"},
      {"a\nb\n", "a\r\nb\r\n"},
      {"a\rb\r", "a\r\nb\r\n"},
      {"a\n\r\nb", "a\r\n\r\nb"},
      {"a\r\rb", "a\r\n\r\nb"},
      {"\n", "\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(ui::AdjustLineBreaks(c.in), c.want) << c.in;
}

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = ui::ProgramFolder() + "ui_files_測試";
    ui::CreateDir(dir_);
  }
  void TearDown() override {
    for (const std::string& f : created_) DeleteFileW(ui::Widen(f).c_str());
    RemoveDirectoryW(ui::Widen(dir_).c_str());
  }
  std::string File(const std::string& name) {
    created_.push_back(dir_ + "\\" + name);
    return created_.back();
  }
  std::string dir_;
  std::vector<std::string> created_;
};

TEST_F(FilesTest, WritesAndReadsExactBytesUnderABig5Name) {
  std::string bytes = "回到[a] 城\r\n\r\n*  註\r\nx\ny\r\x1a\xff";
  std::string name = File("那么.zub");
  ui::WriteFileBytes(name, bytes);
  EXPECT_TRUE(ui::FileExists(name));
  EXPECT_FALSE(ui::FileExists(dir_));
  EXPECT_TRUE(ui::DirectoryExists(dir_));
  EXPECT_EQ(ui::ReadFileBytes(name), bytes);
  // Replacing a longer file leaves nothing of it behind.
  ui::WriteFileBytes(name, "x");
  EXPECT_EQ(ui::ReadFileBytes(name), "x");
}

TEST_F(FilesTest, FailuresRaiseTheLibraryTexts) {
  std::string missing = dir_ + "\\無\\a.zub";
  try {
    ui::WriteFileBytes(missing, "x");
    FAIL() << "no error";
  } catch (const ui::EFCreateError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create file " + missing);
  }
  try {
    ui::ReadFileBytes(missing);
    FAIL() << "no error";
  } catch (const ui::EFOpenError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open file " + missing);
  }
  EXPECT_FALSE(ui::FileExists(missing));
}

// A save that cannot take the old file's place leaves that file whole and no
// half-written file beside it.
TEST_F(FilesTest, AFailedReplaceKeepsTheOldFile) {
  std::string name = File("舊.zub");
  std::string leftover = File("舊.zub.~zubsave");
  ui::WriteFileBytes(name, "old script\r\n");

  HANDLE held = CreateFileW(ui::Widen(name).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_THROW(ui::WriteFileBytes(name, "new"), ui::EFCreateError);
  CloseHandle(held);
  EXPECT_EQ(ui::ReadFileBytes(name), "old script\r\n");
  EXPECT_FALSE(ui::FileExists(leftover));

  SetFileAttributesW(ui::Widen(name).c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_THROW(ui::WriteFileBytes(name, "new"), ui::EFCreateError);
  SetFileAttributesW(ui::Widen(name).c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(ui::ReadFileBytes(name), "old script\r\n");
  EXPECT_FALSE(ui::FileExists(leftover));
}

TEST(Files, ProgramFolderEndsInABackslash) {
  std::string dir = ui::ProgramFolder();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '\\');
  EXPECT_TRUE(ui::DirectoryExists(dir));
}

}  // namespace
