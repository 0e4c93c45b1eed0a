#include "base/TextLines.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "tests/common/UnopenableFile.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

struct SplitCase {
  std::string_view bytes;
  Lines want;
};

const SplitCase kSplitCases[] = {
    {"", {}},
    {"a", {"a"}},  // no line break at the end: still a line
    {"a\r\nb\r\n", {"a", "b"}},
    {"a\nb\n", {"a", "b"}},  // lone LF reads like CR/LF
    {"a\r\nb\nc", {"a", "b", "c"}},
    {"\n", {""}},
    {"\r\n\r\n", {"", ""}},
    {"\n\nx", {"", "", "x"}},
    {"a\rb\r\n", {"ab"}},  // a CR without LF is dropped, not a line end
    {"a\r", {"a"}},
    {"\r", {""}},
    {"a\r\r\nb", {"a", "b"}},
    {"a\n\r", {"a", ""}},
    {"\x1A", {}},  // Ctrl+Z ends the text
    {"\x1A\nb", {}},
    {"a\x1A"
     "b\nc",
     {"a"}},
    {"a\n\x1A\nb", {"a"}},
    {"a\r\x1A", {"a"}},
    {"a\r\n\x1A", {"a"}},
    {" a\tb \n", {" a\tb "}},  // no trimming: blanks and tabs stay
    {std::string_view("a\0b\n", 4), {std::string("a\0b", 3)}},
    {"\xA8\xBA\xA4\x5C\r\n\xB1\x69", {"\xA8\xBA\xA4\x5C", "\xB1\x69"}},  // Big5 bytes untouched
    {"\x80\xFF\x1B\n", {"\x80\xFF\x1B"}},
};

TEST(SplitTextLines, TableOfCases) {
  for (const SplitCase& c : kSplitCases) {
    EXPECT_EQ(base::SplitTextLines(c.bytes), c.want) << "bytes: [" << c.bytes << "]";
  }
}

// A CR at the end of one piece must wait for the next piece to know whether an
// LF follows; so must everything else that depends on the next byte.
TEST(TextLineSplitter, ByteByBytePiecesGiveTheSameLines) {
  for (const SplitCase& c : kSplitCases) {
    Lines got;
    base::TextLineSplitter splitter([&got](std::string_view line) { got.emplace_back(line); });
    for (char byte : c.bytes) splitter.Feed(std::string_view(&byte, 1));
    splitter.Finish();
    EXPECT_EQ(got, c.want) << "bytes: [" << c.bytes << "]";
  }
}

TEST(TextLineSplitter, IgnoresEverythingAfterCtrlZ) {
  Lines got;
  base::TextLineSplitter splitter([&got](std::string_view line) { got.emplace_back(line); });
  splitter.Feed("one\r\ntw");
  EXPECT_FALSE(splitter.Ended());
  splitter.Feed("o\x1Athree\r\n");
  EXPECT_TRUE(splitter.Ended());
  splitter.Feed("four\n");
  splitter.Finish();
  splitter.Finish();
  EXPECT_EQ(got, (Lines{"one", "two"}));
}

class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::current_path() / (std::string("textlines_") + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  fs::path Write(const std::string& name, std::string_view bytes) {
    fs::path path = dir_ / name;
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  fs::path dir_;
};

TEST_F(TextFileTest, ReadsLinesOfAFile) {
  fs::path path = Write("a.txt",
                        "first\r\n\xB1\x69\xA4\x54\nlone\rcr\r\n\r\nlast\x1A"
                        "after\r\n");
  EXPECT_EQ(base::ReadTextFileLines(path),
            (Lines{"first", "\xB1\x69\xA4\x54", "lonecr", "", "last"}));
  EXPECT_EQ(base::ReadTextFileLines(Write("empty.txt", "")), Lines{});
}

// Lines far longer than the reader's buffer, with a CR/LF and a lone CR
// straddling buffer boundaries.
TEST_F(TextFileTest, LinesOfAnyLengthAcrossReadBuffers) {
  const size_t kBuffer = 64 * 1024;
  std::string longLine(3 * kBuffer + 7, 'x');
  std::string first(kBuffer - 1,
                    'a');  // its CR is the buffer's last byte, the LF the next one's first
  std::string second(kBuffer - 2, 'b');
  std::string bytes = first + "\r\n" + second + "\r" + "c\n" + longLine + "\r\nend";
  ASSERT_EQ(first.size() + 1, kBuffer);
  Lines got = base::ReadTextFileLines(Write("long.txt", bytes));
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0], first);
  EXPECT_EQ(got[1], second + "c");
  EXPECT_EQ(got[2], longLine);
  EXPECT_EQ(got[3], "end");
}

TEST_F(TextFileTest, PassesLinesOnAsTheyAreRead) {
  fs::path path = Write("seen.txt", "1\n2\n3\n");
  Lines seen;
  EXPECT_THROW(base::ReadTextLines(path,
                                   [&seen](std::string_view line) {
                                     seen.emplace_back(line);
                                     if (line == "2") throw std::runtime_error("stop");
                                   }),
               std::runtime_error);
  EXPECT_EQ(seen, (Lines{"1", "2"}));
}

void ExpectFileError(const fs::path& path, std::string_view format) {
  try {
    base::ReadTextFileLines(path);
    ADD_FAILURE() << "no error for " << path;
  } catch (const base::FileError& error) {
    std::string want(format);
    want.replace(want.find("%s"), 2, path.string());
    EXPECT_EQ(std::string(error.what()), want);
    EXPECT_EQ(error.Path(), path);
  }
}

TEST_F(TextFileTest, MissingFileCannotBeOpened) {
  ExpectFileError(dir_ / "missing.txt", base::kCannotOpenFile);
  EXPECT_FALSE(base::FileExists(dir_ / "missing.txt"));
  EXPECT_FALSE(base::FileExists(fs::path()));
}

TEST_F(TextFileTest, AFolderIsNoFileAndCannotBeRead) {
  fs::create_directory(dir_ / "folder.txt");
  EXPECT_FALSE(base::FileExists(dir_ / "folder.txt"));
  EXPECT_TRUE(base::FileExists(Write("file.txt", "x")));
  // Windows refuses to open a folder; Linux opens it and refuses the read.
  EXPECT_THROW(base::ReadTextFileLines(dir_ / "folder.txt"), base::FileError);
}

#ifdef _WIN32
TEST_F(TextFileTest, FileHeldWithoutSharingCannotBeOpened) {
  fs::path path = Write("locked.txt", "1\n");
  HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(base::FileExists(path));
  ExpectFileError(path, base::kCannotOpenFile);
  CloseHandle(held);
  EXPECT_EQ(base::ReadTextFileLines(path), Lines{"1"});
}

// The message is Big5 like every text the error box shows, also for a folder
// with a Chinese name.
TEST_F(TextFileTest, MessageNamesTheFileInBig5) {
  fs::path path = dir_ / L"\u6e2c\u8a66" / "missing.txt";
  try {
    base::ReadTextFileLines(path);
    ADD_FAILURE() << "no error";
  } catch (const base::FileError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Cannot open file " + dir_.string() + "\\測試\\missing.txt");
  }
  EXPECT_EQ(base::PathText(L"a\u6e2cb\U0001F600c"), "a測b?c");
}
#else
TEST_F(TextFileTest, FileThatExistsButCannotBeOpened) {
  fs::path path = dir_ / "sock";
  UnopenableFile socket_file(path);
  EXPECT_TRUE(base::FileExists(path));
  ExpectFileError(path, base::kCannotOpenFile);
}

// /proc/self/mem opens, but reading at offset 0 fails.
TEST(TextFile, FailedReadIsReported) {
  ExpectFileError("/proc/self/mem", base::kCannotReadFile);
}
#endif

}  // namespace
