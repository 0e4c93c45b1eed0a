// Windows only: Big5 at the Win32 boundary (lossless through a real memo),
// line ends, and the file calls.
#include "ui/Text.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "base/Errors.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/Files.h"
#include "ui/Form.h"
#include "ui/Memo.h"
#include "ui/RichEdit.h"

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

// The reserved code point of a byte, as the control holds it.
std::wstring Reserved(unsigned char b) {
  return {wchar_t(0xDBFF), wchar_t(0xDF00 + b)};
}

// Where two byte strings first differ, for a message that stays short.
std::string FirstDifference(const std::string& got, const std::string& want) {
  size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  if (at == got.size() && at == want.size()) return "none";
  char text[96];
  snprintf(text, sizeof text, "at byte %zu of %zu (got %zu bytes)", at, want.size(), got.size());
  return text;
}

// Every two-byte sequence, each on its own between blanks (which no Big5
// pair holds), 64 to a CR/LF line; `keep` picks which.
template <class Keep>
std::string AllPairs(Keep keep) {
  std::string text;
  int onLine = 0;
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      if (!keep(first, second)) continue;
      text += static_cast<char>(first);
      text += static_cast<char>(second);
      text += ' ';
      if (++onLine == 64) {
        text += "\r\n";
        onLine = 0;
      }
    }
  }
  return text;
}

TEST(Text, BytesBig5CannotDecodeTravelAsReservedCodePoints) {
  struct Case {
    std::string big5;
    std::wstring wide;
  } cases[] = {
      {"\xA4\x51", L"\u5341"},
      // A second code of that same character: the bytes, not the character.
      {"\xA2\xCC", Reserved(0xA2) + Reserved(0xCC)},
      // A lone lead byte at the end, and one before a byte that is no trail.
      {"a\x81", L"a" + Reserved(0x81)},
      {"\xB0\x0A", Reserved(0xB0) + L"\n"},
      // A pair the code page lacks.
      {"\xA3\xFE~", Reserved(0xA3) + Reserved(0xFE) + L"~"},
      {std::string("x\0y", 3), L"x" + Reserved(0) + L"y"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ui::Widen(c.big5), c.wide) << base::PathText(c.big5);
    EXPECT_EQ(ui::Narrow(c.wide), c.big5) << base::PathText(c.big5);
  }
}

// What a user types or pastes that Big5 has no code for becomes one "?" per
// character, never a look-alike that would read as something else.
TEST(Text, CharactersBig5LacksBecomeAQuestionMark) {
  EXPECT_EQ(ui::Narrow(L"caf\u00e9 \U0001F600 \u4eec\u5341"), "caf? ? ?\xA4\x51");
  // Half of a surrogate pair, as a cut selection may leave it.
  EXPECT_EQ(ui::Narrow(std::wstring(L"a") + wchar_t(0xD83D) + L"b" + wchar_t(0xDE00)), "a?b?");
}

// A file name holds no reserved code point: a byte that is no character
// becomes "?", which no Windows file name may hold, so the call fails.
TEST(Text, PathsCarryNoReservedCodePoints) {
  EXPECT_EQ(base::Big5Path("Script\\那么\x81.zub").native(), L"Script\\\u90a3\u4e48?.zub");
  EXPECT_EQ(base::PathText(std::filesystem::path(L"\u90a3\u4e48\u00e9") / Reserved(0x81)),
            "那么?\\?");
  EXPECT_THROW(ui::ReadFileBytes(ui::ProgramFolder() / base::Big5Path("a\x81.zub")),
               base::EFOpenError);
}

// Big5 text through the real controls the forms use, and back.
class ControlRoundTrip : public ::testing::Test {
 protected:
  ui::Form form;
  ui::Memo memo{&form, {0, 0, 300, 200}, ui::ScrollBars::Both};
};

TEST_F(ControlRoundTrip, EveryTwoByteSequenceComesBackUnchanged) {
  const std::string all = AllPairs([](int, int) { return true; });
  ASSERT_EQ(all.size(), 65536u * 3 + 1024 * 2);
  EXPECT_EQ(ui::Narrow(ui::Widen(all)), all);
  memo.SetText(all);
  std::string got = memo.Text();
  EXPECT_TRUE(got == all) << FirstDifference(got, all);
}

// A rich edit keeps its own line ends, so only the CR/LF ones go in. The
// control takes some hundred bytes of memory for each character of this
// text; a 32-bit process under user-mode emulation has about 120 MB, so the
// sequences go in by a quarter of the lead bytes at a time, each quarter in
// a new window.
TEST_F(ControlRoundTrip, EveryTwoByteSequenceComesBackFromARichEdit) {
  ui::RichEdit rich(&form, {0, 0, 300, 200});
  for (int from = 0; from < 256; from += 64) {
    const std::string all = AllPairs([from](int first, int second) {
      return first >= from && first < from + 64 && first != '\r' && first != '\n' &&
             second != '\r' && second != '\n';
    });
    rich.SetText(all);
    std::string got = rich.Text();
    EXPECT_TRUE(got == all) << "plain, lead bytes from " << from << ": "
                            << FirstDifference(got, all);
    rich.SetRuns({{all.substr(0, all.size() / 2), ui::kWindowText},
                  {all.substr(all.size() / 2), ui::Rgb(200, 0, 0)}});
    got = rich.Text();
    EXPECT_TRUE(got == all) << "runs, lead bytes from " << from << ": "
                            << FirstDifference(got, all);
  }
}

// The one-line fields keep a name cut inside a character, a duplicate code
// and a NUL as they are.
TEST_F(ControlRoundTrip, OneLineFieldsKeepTheirBytes) {
  const std::string text("\xA4\x51\xA2\xCC \0 \xFF 名字\xA6", 14);
  ui::Edit edit(&form, {0, 0, 200, 20});
  ui::ComboBox combo(&form, {0, 30, 200, 20}, ui::ComboStyle::Editable);
  edit.SetText(text);
  combo.SetText(text);
  EXPECT_EQ(edit.Text(), text);
  EXPECT_EQ(combo.Text(), text);
}

TEST_F(ControlRoundTrip, EverySingleByteComesBackUnchangedAtTheEndAndBetweenBlanks) {
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    for (const std::string& text : {one, "x" + one, " " + one + " "}) {
      memo.SetText(text);
      EXPECT_EQ(memo.Text(), text) << "byte " << b;
    }
  }
}

// A byte that is no character is one reserved code point, two UTF-16 units,
// in the control; one Backspace or Delete takes one unit. The byte is gone
// then, with no "?" in its place.
TEST_F(ControlRoundTrip, OneKeyDeletesAByteThatIsNoCharacterWhole) {
  ui::Edit edit(&form, {0, 0, 200, 20});
  struct Case {
    WORD key;
    int caret;  // before the key, in the control's units
  } cases[] = {{VK_BACK, 4}, {VK_DELETE, 2}};
  for (HWND window : {memo.Handle(), edit.Handle()}) {
    for (const Case& c : cases) {
      SetWindowTextW(window, ui::Widen("ab\x81 c").c_str());
      SendMessageW(window, EM_SETSEL, c.caret, c.caret);
      SendMessageW(window, WM_KEYDOWN, c.key, 1);
      if (c.key == VK_BACK) SendMessageW(window, WM_CHAR, '\b', 1);
      SendMessageW(window, WM_KEYUP, c.key, 0xC0000001);
      EXPECT_EQ(ui::WindowTextWide(window).size(), 5u) << "key " << c.key;
      EXPECT_EQ(ui::WindowText(window), "ab c") << "key " << c.key;
    }
  }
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
    // Named with characters Big5 has (測試) and lacks (é, 载).
    dir_ = ui::ProgramFolder() / L"ui_files_\u6e2c\u8a66_Caf\u00e9_\u4e0b\u8f7d";
    ui::CreateDir(dir_);
  }
  void TearDown() override {
    for (const std::filesystem::path& f : created_) DeleteFileW(f.c_str());
    RemoveDirectoryW(dir_.c_str());
  }
  std::filesystem::path File(const std::string& name) {
    created_.push_back(dir_ / base::Big5Path(name));
    return created_.back();
  }
  std::filesystem::path dir_;
  std::vector<std::filesystem::path> created_;
};

TEST_F(FilesTest, WritesAndReadsExactBytesUnderABig5Name) {
  std::string bytes = "回到[a] 城\r\n\r\n*  註\r\nx\ny\r\x1a\xff";
  const std::filesystem::path name = File("那么.zub");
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
  const std::filesystem::path missing = dir_ / base::Big5Path("無\\a.zub");
  try {
    ui::WriteFileBytes(missing, "x");
    FAIL() << "no error";
  } catch (const base::EFCreateError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create file " + base::PathText(missing));
  }
  try {
    ui::ReadFileBytes(missing);
    FAIL() << "no error";
  } catch (const base::EFOpenError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open file " + base::PathText(missing));
  }
  EXPECT_FALSE(ui::FileExists(missing));
  // One tree with the portable file errors.
  EXPECT_THROW(ui::ReadFileBytes(missing), base::FileError);
}

// A save that cannot take the old file's place leaves that file whole and no
// half-written file beside it.
TEST_F(FilesTest, AFailedReplaceKeepsTheOldFile) {
  const std::filesystem::path name = File("舊.zub");
  const std::filesystem::path leftover = File("舊.zub.~zubsave");
  ui::WriteFileBytes(name, "old script\r\n");

  HANDLE held = CreateFileW(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_THROW(ui::WriteFileBytes(name, "new"), base::EFCreateError);
  CloseHandle(held);
  EXPECT_EQ(ui::ReadFileBytes(name), "old script\r\n");
  EXPECT_FALSE(ui::FileExists(leftover));

  SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_THROW(ui::WriteFileBytes(name, "new"), base::EFCreateError);
  SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(ui::ReadFileBytes(name), "old script\r\n");
  EXPECT_FALSE(ui::FileExists(leftover));
}

// The data of a finished file reaches the disk before its name takes the
// target's place: one that cannot be opened to flush it (held open by a
// reader that lets it be renamed, not written) stays where it is.
TEST_F(FilesTest, AFileThatCannotBeFlushedDoesNotTakeThePlace) {
  const std::filesystem::path target = File("目標.dat");
  const std::filesystem::path finished = File("目標.dat.~new");
  ui::WriteFileBytes(target, "old");
  ui::WriteFileBytes(finished, "new");

  HANDLE held = CreateFileW(finished.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(ui::MoveIntoPlace(finished, target));
  CloseHandle(held);
  EXPECT_EQ(ui::ReadFileBytes(target), "old");
  EXPECT_TRUE(ui::FileExists(finished));

  EXPECT_TRUE(ui::MoveIntoPlace(finished, target));
  EXPECT_EQ(ui::ReadFileBytes(target), "new");
  EXPECT_FALSE(ui::FileExists(finished));
}

TEST(Files, ProgramFolderEndsInABackslash) {
  const std::wstring dir = ui::ProgramFolder().native();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), L'\\');
  EXPECT_TRUE(ui::DirectoryExists(dir));
}

}  // namespace
