// The sample product folder (data/Setting/Default) against the editor's own
// readers and tables: what a new user sees first must load as intended.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "editor/FormText.h"
#include "editor/NpcList.h"
#include "editor/Palette.h"
#include "editor/TurnZub.h"
#include "tests/common/SampleFolder.h"

namespace editor {
namespace {

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of a product text file, which must end every line with CR/LF.
std::vector<std::string> CrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "last line without CR/LF";
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    EXPECT_EQ(line.find_first_of("\r\n\x1a"), std::string::npos) << line;
    lines.push_back(line);
    start = end + 2;
  }
  return lines;
}

bool Contains(std::string_view text, std::string_view word) {
  return text.find(word) != std::string_view::npos;
}

class SampleNpcList : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = SampleFolder() / "npcs.ini";
    lines_ = CrLfLines(ReadBytes(path_));
    ASSERT_FALSE(lines_.empty());
  }
  void TearDown() override { ClearNpcTable(); }

  // The lines meant to be skipped: the heading, the notes and one NPC without
  // a position.
  static bool MeantToBeSkipped(const std::string& line) {
    return line == "編號 地圖 X Y 名字" || line.starts_with("#") || Contains(line, " ? ? ");
  }

  std::filesystem::path path_;
  std::vector<std::string> lines_;
};

TEST_F(SampleNpcList, IsBig5AndOnlyTheDeliberateLinesAreSkipped) {
  // A UTF-8 file would not hold the Big5 heading.
  EXPECT_EQ(lines_[0], "編號 地圖 X Y 名字");
  int meantSkipped = 0, meantAccepted = 0;
  ClearNpcTable();
  for (const std::string& line : lines_) {
    if (line.empty()) continue;
    bool skip = MeantToBeSkipped(line);
    (skip ? meantSkipped : meantAccepted) += 1;
    EXPECT_EQ(ParseNpcLine(line), !skip) << line;
  }
  EXPECT_GE(meantSkipped, 3);
  ASSERT_TRUE(LoadNpcTable(path_));
  EXPECT_EQ(NpcCount(), meantAccepted);
}

TEST_F(SampleNpcList, EveryCityHasStorageMerchantsAndARepeatedNameOnItsMaps) {
  ASSERT_TRUE(LoadNpcTable(path_));
  bool storageMerchant = false;
  for (const NpcRecord& npc : NpcTable()) {
    EXPECT_NE(FindMapIndex(npc.MapId.View()), -1) << npc.MapId.Str();
    EXPECT_LT(npc.Name.length, 16) << npc.Name.Str() << " would be cut";
    storageMerchant |= Contains(npc.Name.View(), "Morvane") && Contains(npc.Name.View(), "商人");
  }
  EXPECT_TRUE(storageMerchant);

  for (int c = 0; c < CityCount; ++c) {
    std::string_view city = CityMapIds[c], prefix = CityInteriorPrefixes[c];
    std::map<std::string, int> names;
    int onCity = 0, indoors = 0;
    for (const NpcRecord& npc : NpcTable()) {
      bool here = npc.MapId.View() == city;
      bool inside = npc.MapId.View().starts_with(prefix);
      if (!here && !inside) continue;
      (here ? onCity : indoors) += 1;
      ++names[npc.Name.Str()];
    }
    EXPECT_GT(onCity, 0) << city;
    EXPECT_GT(indoors, 0) << city;
    auto any = [&](auto pred) { return std::any_of(names.begin(), names.end(), pred); };
    EXPECT_TRUE(any([](auto& n) { return n.second > 1; })) << city << ": no repeated name";
    EXPECT_TRUE(any([](auto& n) { return Contains(n.first, "Morvane"); })) << city;
    EXPECT_TRUE(any([](auto& n) { return Contains(n.first, "商人"); })) << city;
  }
}

TEST(SampleHelpFile, EveryTemplateFindsItsOwnSection) {
  std::vector<std::string> lines = CrLfLines(ReadBytes(SampleFolder() / "scrhelp.txt"));
  int headers = 0;
  for (const std::string& line : lines) headers += line.starts_with("'");
  EXPECT_EQ(headers, CommandTemplateCount);

  // The reader takes the first header line that holds the template anywhere,
  // byte for byte, and the non-empty lines up to the next header.
  for (std::string_view tmpl : CommandTemplates) {
    size_t i = 0;
    while (i < lines.size() && !(lines[i].starts_with("'") && Contains(lines[i], tmpl))) ++i;
    ASSERT_LT(i, lines.size()) << tmpl;
    EXPECT_EQ(std::string_view(lines[i]).substr(1), tmpl) << "other text on the header line";
    int shown = 0;
    for (++i; i < lines.size() && !lines[i].starts_with("'"); ++i) shown += !lines[i].empty();
    EXPECT_GT(shown, 0) << tmpl;
  }
}

// A click on a palette row shows, through the help reader, the lines that the
// file holds under the header of exactly the row's own command.
TEST(SampleHelpFile, EveryPaletteRowShowsItsCommandsSection) {
  std::filesystem::path path = SampleFolder() / "scrhelp.txt";
  std::vector<std::string> lines = CrLfLines(ReadBytes(path));
  for (PalettePage page : {PalettePage::Walk, PalettePage::Dlg, PalettePage::If, PalettePage::Ctrl,
                           PalettePage::Other}) {
    const PaletteGridData& grid = PaletteGrid(page);
    for (int32_t r = 1; r < grid.RowCount(); ++r) {
      std::string header = "'" + std::string(HelpKeyText(grid.HelpKeys[r]));
      auto own = std::find(lines.begin(), lines.end(), header);
      ASSERT_NE(own, lines.end()) << header;
      std::vector<std::string> expected;
      for (++own; own != lines.end() && !own->starts_with("'"); ++own) {
        if (!own->empty()) expected.push_back(*own);
      }
      std::vector<std::string> shown;
      ReadHelpSection(path, HelpKeyText(grid.HelpKeys[r]),
                      [&](std::string_view line) { shown.emplace_back(line); });
      EXPECT_EQ(shown, expected) << grid.Texts[r];
      EXPECT_FALSE(shown.empty()) << grid.Texts[r];
    }
  }
}

}  // namespace
}  // namespace editor
