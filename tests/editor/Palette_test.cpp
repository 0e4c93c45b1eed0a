// The palette's tables against the script language, and the help file reader.
#include "editor/Palette.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "editor/Insertion.h"
#include "editor/TurnZub.h"

namespace editor {
namespace {

constexpr PalettePage kPages[] = {PalettePage::Walk, PalettePage::Dlg, PalettePage::If,
                                  PalettePage::Ctrl, PalettePage::Other};

std::string RowName(PalettePage page, int32_t row) {
  return "page " + std::to_string(static_cast<int>(page)) + " row " + std::to_string(row);
}

// Values a user typically picks in the quick parameters.
PlaceholderValues TypicalValues() {
  PlaceholderValues v;
  v.Map = "vmr_fld01";
  v.MapRem = "維爾摩拉平原(12號地圖)";
  v.Item = "紅色藥水";
  v.Npc = "道具商人";
  return v;
}

// Rows whose statement the user completes by hand: the checker refuses them as
// inserted, and accepts them once the value is typed where `at` stands.
struct Completion {
  PalettePage Page;
  int32_t Row;
  std::string_view At;     // text after which the value goes
  std::string_view Value;  // what the user types
};
constexpr Completion kCompletions[] = {
    {PalettePage::If, 5, ">=", "4"},          {PalettePage::If, 7, ">=", "3"},
    {PalettePage::Ctrl, 1, "[", "20"},        {PalettePage::Ctrl, 4, "=", "0"},
    {PalettePage::Ctrl, 9, "[", "1"},         {PalettePage::Ctrl, 10, "[", "1"},
    {PalettePage::Other, 18, "售价[", "100"}, {PalettePage::Other, 25, "[,", "1"},
};

const Completion* CompletionOf(PalettePage page, int32_t row) {
  for (const Completion& c : kCompletions) {
    if (c.Page == page && c.Row == row) return &c;
  }
  return nullptr;
}

TEST(PaletteTables, EveryCommandButOneHasExactlyOneRow) {
  std::map<int32_t, int> rowsOfKey;
  int rows = 0;
  for (PalettePage page : kPages) {
    const PaletteGridData& grid = PaletteGrid(page);
    ASSERT_EQ(grid.Templates.size(), grid.Texts.size());
    ASSERT_EQ(grid.HelpKeys.size(), grid.Texts.size());
    EXPECT_TRUE(grid.Texts[0].empty() && grid.Templates[0].empty());
    for (int32_t r = 1; r < grid.RowCount(); ++r) {
      EXPECT_FALSE(grid.Texts[r].empty()) << RowName(page, r);
      ++rowsOfKey[grid.HelpKeys[r]];
      ++rows;
    }
  }
  EXPECT_EQ(rows, 75);
  for (int32_t key = 0; key < CommandTemplateCount; ++key) {
    EXPECT_EQ(rowsOfKey[key], key == 2 ? 0 : 1) << CommandTemplates[key];
  }
  EXPECT_EQ(PaletteGrid(PalettePage::Walk).Header, "行走指令");
  EXPECT_EQ(PaletteGrid(PalettePage::Other).Texts[22], "瞬間移動到[地圖名] //法師用");
  EXPECT_EQ(PaletteGrid(PalettePage::Other).Texts[23], "把自己傳送到[地圖名] //法師用");
}

// Each row inserts, once its placeholders take a user's values, a statement
// that the checker reads as the row's own command; the rows that wait for a
// typed value are refused until it is there.
TEST(PaletteTables, EveryRowInsertsItsOwnCommand) {
  for (PalettePage page : kPages) {
    const PaletteGridData& grid = PaletteGrid(page);
    for (int32_t r = 1; r < grid.RowCount(); ++r) {
      std::string statement = ExpandPlaceholders(grid.Templates[r], TypicalValues());
      AppendedLine line = BuildAppendedLine(statement, 0, BranchState::Normal);
      std::string text = line.LabelColumn + line.Body;
      TScriptClause clause;
      bool accepted = ParseScriptLine(text, clause);
      if (const Completion* c = CompletionOf(page, r)) {
        EXPECT_FALSE(accepted) << RowName(page, r) << ": " << text;
        size_t at = text.find(c->At);
        ASSERT_NE(at, std::string::npos) << RowName(page, r);
        text.insert(at + c->At.size(), c->Value);
        accepted = ParseScriptLine(text, clause);
      }
      ASSERT_TRUE(accepted) << RowName(page, r) << ": " << text << ": " << GetParseError();
      EXPECT_EQ(clause.CommandNo, grid.HelpKeys[r] + 1) << RowName(page, r);
      EXPECT_EQ(clause.ClauseWord, page == PalettePage::If ? 1 : 0) << RowName(page, r);
      EXPECT_EQ(clause.LineLabel, 10) << RowName(page, r);
    }
  }
}

class HelpFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("palette_help_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    path_ = dir_ / "scrhelp.txt";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void Write(const std::string& bytes) {
    std::ofstream out(path_, std::ios::binary);
    out << bytes;
  }
  std::vector<std::string> Section(std::string_view key) {
    std::vector<std::string> lines;
    ReadHelpSection(path_, key, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
  }

  std::filesystem::path dir_;
  std::filesystem::path path_;
};

TEST_F(HelpFile, SectionRunsFromTheFirstMatchingHeaderToTheNext) {
  Write(
      "intro, in no section\r\n"
      "'在列表中選擇[{S}]\r\n"
      "list help\r\n"
      "'other text 自動戰斗 on the header\r\n"
      "  fight help, indented  \r\n"
      "\r\n"
      " 'not a header\r\n"
      "   \r\n"
      "'選擇[{S}]\r\n"
      "'empty section\r\n"
      "'收攤\r\n"
      "last\r\n"
      "help");
  using Lines = std::vector<std::string>;
  // An empty line is dropped; a line of blanks and one with a blank before its
  // quote are ordinary lines.
  EXPECT_EQ(Section("自動戰斗"), (Lines{"  fight help, indented  ", " 'not a header", "   "}));
  // The key may sit in a longer command's header that comes first.
  EXPECT_EQ(Section("選擇[{S}]"), Lines{"list help"});
  EXPECT_EQ(Section("empty section"), Lines{});
  EXPECT_EQ(Section("收攤"), (Lines{"last", "help"}));
  EXPECT_EQ(Section("下線"), Lines{});
  EXPECT_EQ(Section("intro"), Lines{});
}

TEST_F(HelpFile, AMissingFileRaisesTheOpenError) {
  std::filesystem::path missing = dir_ / "gone.txt";
  try {
    ReadHelpSection(missing, "飛", [](std::string_view) { FAIL() << "no line expected"; });
    FAIL() << "no error raised";
  } catch (const base::FileError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open file " + base::PathText(missing));
  }
}

}  // namespace
}  // namespace editor
