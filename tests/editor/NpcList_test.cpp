#include "editor/NpcList.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "tests/common/UnopenableFile.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

namespace fs = std::filesystem;

struct Npc {
  int32_t number;
  std::string mapId;
  uint16_t x;
  uint16_t y;
  std::string name;
  friend bool operator==(const Npc&, const Npc&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Npc& n) {
    return out << n.number << " [" << n.mapId << "] " << n.x << " " << n.y << " [" << n.name << "]";
  }
};

Npc Seen(const editor::NpcRecord& r) {
  return {r.Number, r.MapId.Str(), r.X, r.Y, r.Name.Str()};
}

std::vector<Npc> Table() {
  std::vector<Npc> out;
  for (int32_t i = 0; i < editor::NpcCount(); ++i) out.push_back(Seen(editor::NpcTable()[i]));
  return out;
}

// The first `n` bytes of a Big5 text: a cut that may end inside a character.
std::string Head(std::string_view text, size_t n) {
  return std::string(text.substr(0, n));
}

class NpcListTest : public ::testing::Test {
 protected:
  void SetUp() override { editor::ClearNpcTable(); }
  void TearDown() override { editor::ClearNpcTable(); }
};

struct LineCase {
  std::string line;
  std::optional<Npc> want;  // nothing: the line is rejected
};

TEST_F(NpcListTest, ParseNpcLineTableOfCases) {
  const std::string name20 = "ABCDEFGHIJKLMNOPQRST";
  const LineCase cases[] = {
      {"1 M001 10 20 老人", Npc{1, "M001", 10, 20, "老人"}},
      {"7 城內01 300 400 武器店 老闆", Npc{7, "城內01", 300, 400, "武器店 老闆"}},
      {"1 M001 10 20 Old  Man Smith", Npc{1, "M001", 10, 20, "Old  Man Smith"}},
      // y followed by its blank but no name: accepted with an empty name
      {"1 M001 10 20 ", Npc{1, "M001", 10, 20, ""}},
      {"1 M001 10 20", std::nullopt},  // three blanks only
      {"1 M001 10", std::nullopt},
      {"", std::nullopt},
      {"    ", std::nullopt},             // blanks only: the number is empty
      {" 1 M001 10 20 X", std::nullopt},  // a leading blank empties the number
      // blanks, tabs and control bytes around the name go before the cut
      {"1 M001 10 20 \t 張三 \t\x01", Npc{1, "M001", 10, 20, "張三"}},
      {"1 M001 10 20  X", Npc{1, "M001", 10, 20, "X"}},
      {"1 M001 10 20 " + name20, Npc{1, "M001", 10, 20, "ABCDEFGHIJKLMNOP"}},
      {"1 M001 10 20    " + name20, Npc{1, "M001", 10, 20, "ABCDEFGHIJKLMNOP"}},
      // a 16-byte cut that splits a double-byte character keeps its lead byte
      {"1 M001 10 20 ABCDEFGHIJKLMNO張", Npc{1, "M001", 10, 20, Head("ABCDEFGHIJKLMNO張", 16)}},
      {"1 M001 10 20 一二三四五六七八九", Npc{1, "M001", 10, 20, Head("一二三四五六七八九", 16)}},
      // trimmed before the cut, so the cut name may end in a blank
      {"1 M001 10 20 ABCDEFGHIJKLMNO PQR", Npc{1, "M001", 10, 20, "ABCDEFGHIJKLMNO "}},
      // map ids: bytes as they stand, never converted, first 16 bytes
      {"1 " + name20 + " 10 20 X", Npc{1, "ABCDEFGHIJKLMNOP", 10, 20, "X"}},
      {"1 ABCDEFGHIJKLMNO張 10 20 X", Npc{1, Head("ABCDEFGHIJKLMNO張", 16), 10, 20, "X"}},
      {"1 0x10 10 20 X", Npc{1, "0x10", 10, 20, "X"}},
      {"1 M\t1 10 20 X", Npc{1, "M\t1", 10, 20, "X"}},
      // two blanks after the number: empty map id, the fields shift by one
      {"1  M001 10 20 X", std::nullopt},
      {"1  5 10 20 X", Npc{1, "", 5, 10, "20 X"}},
      {"1 M001  10 20 X", std::nullopt},  // empty x
      {"1 M001 10  20 X", std::nullopt},  // empty y
      // only the blank byte separates: a tab stays inside its field
      {"1\tM001 10 20 X", std::nullopt},
      {"1 M001 10\t20 30 X", std::nullopt},
      // the integer syntax for number, x and y
      {"-1 M 0 0 X", Npc{-1, "M", 0, 0, "X"}},
      {"+5 M 0 0 X", Npc{5, "M", 0, 0, "X"}},
      {"$FFFFFFFF M 0 0 X", Npc{-1, "M", 0, 0, "X"}},
      {"2147483647 M 0 0 X", Npc{2147483647, "M", 0, 0, "X"}},
      {"-2147483648 M 0 0 X", Npc{INT32_MIN, "M", 0, 0, "X"}},
      {"12345678901 M 0 0 X", std::nullopt},  // eleven digits
      {"2147483648 M 0 0 X", std::nullopt},
      {"1a M 0 0 X", std::nullopt},
      {"- M 0 0 X", std::nullopt},
      {"1 M -1 -2 X", Npc{1, "M", 65535, 65534, "X"}},
      {"1 M 70000 65536 X", Npc{1, "M", 4464, 0, "X"}},
      {"1 M $FFFF 0x10 X", Npc{1, "M", 65535, 16, "X"}},
      {"1 M xa X1F X", Npc{1, "M", 10, 31, "X"}},
      {"1 M 0X1a $ffffffff X", Npc{1, "M", 26, 65535, "X"}},
      {"1 M -$1 0 X", std::nullopt},  // no sign before hexadecimal
      {"1 M 10 $ X", std::nullopt},
      {"1 M 10 1.5 X", std::nullopt},
      {"1 M 10 $100000000 X", std::nullopt},
  };
  for (const LineCase& c : cases) {
    editor::ClearNpcTable();
    editor::ParseNpcLine("0 keep 1 2 kept");
    const Npc kept{0, "keep", 1, 2, "kept"};
    bool accepted = editor::ParseNpcLine(c.line);
    EXPECT_EQ(accepted, c.want.has_value()) << "line: [" << c.line << "]";
    std::vector<Npc> want{kept};
    if (c.want) want.push_back(*c.want);
    EXPECT_EQ(Table(), want) << "line: [" << c.line << "]";
  }
}

class NpcFileTest : public NpcListTest {
 protected:
  void SetUp() override {
    NpcListTest::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::current_path() / (std::string("npclist_") + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
    NpcListTest::TearDown();
  }
  fs::path Write(const std::string& name, std::string_view bytes) {
    fs::path path = dir_ / name;
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  // Something accepted before, so that a reload shows it empties the table.
  void Preload() {
    ASSERT_TRUE(editor::ParseNpcLine("9 old 9 9 old"));
    ASSERT_EQ(editor::NpcCount(), 1);
  }

  fs::path dir_;
};

TEST_F(NpcFileTest, LoadsAcceptedLinesInFileOrder) {
  Preload();
  fs::path path = Write("npcs.ini",
                        "1 map01 10 20 老人\r\n"
                        "\r\n"
                        "not a record\r\n"
                        "2 nowhere99 5 6 老人\r\n"  // unknown map id and a duplicate name stay
                        "1 map01 1\r0 20 \r\n"      // a lone CR is dropped from the line
                        "   \r\n"
                        "3 map02 -1 70000 武器店 老闆\r\n"
                        "4 map03 7 8 last");  // no line break at the end
  EXPECT_TRUE(editor::LoadNpcTable(path));
  EXPECT_EQ(Table(), (std::vector<Npc>{{1, "map01", 10, 20, "老人"},
                                       {2, "nowhere99", 5, 6, "老人"},
                                       {1, "map01", 10, 20, ""},
                                       {3, "map02", 65535, 4464, "武器店 老闆"},
                                       {4, "map03", 7, 8, "last"}}));
  EXPECT_EQ(editor::NpcCount(), 5);
  EXPECT_EQ(editor::NpcTable().size(), 5u);
}

TEST_F(NpcFileTest, LfOnlyReadsLikeCrLf) {
  const std::string lines[] = {"1 a 1 1 甲", "", "bad", "2 b 2 2 乙 丙", "3 c 3 3 丁"};
  std::string crlf, lf;
  for (const std::string& line : lines) {
    crlf += line + "\r\n";
    lf += line + "\n";
  }
  ASSERT_TRUE(editor::LoadNpcTable(Write("crlf.ini", crlf)));
  std::vector<Npc> fromCrLf = Table();
  ASSERT_TRUE(editor::LoadNpcTable(Write("lf.ini", lf)));
  EXPECT_EQ(Table(), fromCrLf);
  EXPECT_EQ(fromCrLf.size(), 3u);
}

TEST_F(NpcFileTest, CtrlZEndsTheList) {
  EXPECT_TRUE(editor::LoadNpcTable(Write("z.ini",
                                         "1 a 1 1 one\r\n2 b 2 2 tw\x1A"
                                         "o\r\n3 c 3 3 three\r\n")));
  EXPECT_EQ(Table(), (std::vector<Npc>{{1, "a", 1, 1, "one"}, {2, "b", 2, 2, "tw"}}));
}

TEST_F(NpcFileTest, EmptyFileOrRejectedLinesOnlyLoadEmpty) {
  for (std::string_view bytes : {std::string_view(""), std::string_view("\r\n\r\n"),
                                 std::string_view("x\r\n1 2 3\r\n 1 a 1 1 n\r\n\x1A"),
                                 std::string_view("\x1A"
                                                  "1 a 1 1 n\r\n")}) {
    Preload();
    EXPECT_TRUE(editor::LoadNpcTable(Write("npcs.ini", bytes)));
    EXPECT_EQ(editor::NpcCount(), 0);
  }
}

TEST_F(NpcFileTest, VeryLongLineIsCutAndTheNextLineStillCounts) {
  std::string hugeName(200000, 'n');
  std::string hugeMap(100000, 'm');
  EXPECT_TRUE(
      editor::LoadNpcTable(Write("long.ini", "1 " + hugeMap + " 1 2 " + hugeName +
                                                 "\r\n2 m 3 4 short\r\n" + hugeName + "\r\n")));
  EXPECT_EQ(Table(), (std::vector<Npc>{{1, std::string(16, 'm'), 1, 2, std::string(16, 'n')},
                                       {2, "m", 3, 4, "short"}}));
}

TEST_F(NpcFileTest, MissingFileOrFolderGivesFalseAndAnEmptyTable) {
  Preload();
  EXPECT_FALSE(editor::LoadNpcTable(dir_ / "npcs.ini"));
  EXPECT_EQ(editor::NpcCount(), 0);
  Preload();
  fs::create_directory(dir_ / "folder.ini");
  EXPECT_FALSE(editor::LoadNpcTable(dir_ / "folder.ini"));
  EXPECT_EQ(editor::NpcCount(), 0);
}

TEST_F(NpcFileTest, FoundBelowTheProgramFolder) {
  Write("Setting/Default/npcs.ini", "1 a 2 3 b\r\n");
  editor::SetNpcsIniPath(editor::NpcsIniPathFor(dir_));
  EXPECT_EQ(editor::NpcsIniPath(), dir_ / "Setting" / "Default" / "npcs.ini");
  EXPECT_TRUE(editor::LoadNpcTable(editor::NpcsIniPath()));
  EXPECT_EQ(Table(), (std::vector<Npc>{{1, "a", 2, 3, "b"}}));
  editor::SetNpcsIniPath({});
}

void ExpectCannotOpen(const fs::path& path) {
  try {
    editor::LoadNpcTable(path);
    ADD_FAILURE() << "no error for " << path;
  } catch (const base::FileError& error) {
    EXPECT_EQ(std::string(error.what()), "Cannot open file " + path.string());
  }
  EXPECT_EQ(editor::NpcCount(), 0);
}

#ifdef _WIN32
TEST_F(NpcFileTest, FileHeldWithoutSharingRaisesTheOpenError) {
  fs::path path = Write("npcs.ini", "1 a 1 1 n\r\n");
  HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  Preload();
  ExpectCannotOpen(path);
  CloseHandle(held);
  EXPECT_TRUE(editor::LoadNpcTable(path));
  EXPECT_EQ(editor::NpcCount(), 1);
}
#else
TEST_F(NpcFileTest, FileThatCannotBeOpenedRaisesTheOpenError) {
  // A socket exists as a file but cannot be opened, even by root.
  fs::path path = dir_ / "npcs.ini";
  UnopenableFile socket_file(path);
  Preload();
  ExpectCannotOpen(path);
}
#endif

}  // namespace
