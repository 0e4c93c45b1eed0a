/*
 * Checks the world-map pick tables against each other and against the sample picture. It covers
 * the area rectangles and which of them a point falls in, the ids kept off the list, the rows of
 * the list of other maps, and how a row is split into an id and a name cut to whole Big5
 * characters. Most tests walk a whole table and name the failing entry 1-based, while the arrays
 * themselves are indexed from 0.
 */
#include "editor/MapPick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "tests/common/SampleFolder.h"
#include "tests/common/WholeBig5.h"

namespace editor {
namespace {

// Linear search by equality, so it works for any table whose entries compare with a string_view,
// whether they are string_views or std::strings.
bool In(std::string_view id, const auto& table) {
  return std::find(table.begin(), table.end(), id) != table.end();
}

TEST(WorldMapRects, KeepTheirBoundsAndTellingEntries) {
  for (int k = 0; k < WorldMapCount; ++k) {
    const WorldMapRect& r = WorldMapRects[k];
    // With the right edge excluded from an area, Left + Width = 640 still keeps the last hit
    // column at 639, inside the picture.
    EXPECT_LE(r.Left + r.Width, 640) << "entry " << k + 1;
    EXPECT_GE(r.Top, 2) << "entry " << k + 1;
    EXPECT_LE(r.Top + r.Height, 492) << "entry " << k + 1;
    EXPECT_TRUE(r.Width >= 29 && r.Width <= 42) << "entry " << k + 1;
    EXPECT_TRUE(r.Height >= 30 && r.Height <= 44) << "entry " << k + 1;
  }
  struct Telling {
    int entry, left, top, width, height;
  };
  for (auto t :
       {Telling{1, 386, 2, 40, 42}, Telling{2, 386, 44, 40, 40}, Telling{78, 599, 406, 41, 41},
        Telling{79, 104, 124, 42, 39}, Telling{80, 106, 84, 40, 39}, Telling{81, 105, 43, 40, 39},
        Telling{82, 0, 368, 40, 42}}) {
    const WorldMapRect& r = WorldMapRects[t.entry - 1];
    EXPECT_TRUE(r.Left == t.left && r.Top == t.top && r.Width == t.width && r.Height == t.height)
        << "entry " << t.entry;
  }
  // Entry 1 and entry 82 are the first and last areas of the picture.
  EXPECT_TRUE(In(WorldMapIds[0], CityMapIds));
  EXPECT_TRUE(In(WorldMapIds[81], CityMapIds));
}

// The cases show a point is inside when Left <= x < Left + Width and Top <= y <= Top + Height, and
// the lowest index wins. For entry 78 (599, 406, 41, 41) that gives x 599..639 and y 406..447.
// Entry 1 (386, 2, 40, 42) thus reaches y = 44, the top row of entry 2, so that row belongs to
// entry 1.
TEST(HitTestWorldMap, EdgesOverlapsAndGaps) {
  struct Case {
    int x, y, index;
    const char* what;
  };
  const Case cases[] = {
      {386, 2, 0, "top-left corner of entry 1"},
      {425, 2, 0, "last column of entry 1"},
      {386, 44, 0, "y = 44 lies in entries 1 and 2: the first wins"},
      {425, 44, 0, "y = 44, right end"},
      {386, 45, 1, "just below the shared row"},
      {386, 84, 1, "bottom edge of entry 2 is inside it"},
      {639, 406, 77, "entry 78 reaches x = 639"},
      {640, 406, -1, "right edge of entry 78 is outside"},
      {620, 447, 77, "bottom edge of entry 78"},
      {620, 448, -1, "below entry 78"},
      {0, 368, 81, "entry 82, the leftmost area"},
      {-1, 368, -1, "left of every area"},
      {0, 0, -1, "top-left corner, outside every area"},
      {645, 500, -1, "outside the picture's areas"},
      {120, 140, 78, "entry 79"},
      {120, 100, 79, "entry 80"},
      {120, 60, 80, "entry 81"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HitTestWorldMap(c.x, c.y), c.index) << c.what << " (" << c.x << ", " << c.y << ")";
  }
}

// With integer halves, entry 1 is probed at (406, 23). This fails if an earlier area covers a
// later area's centre, since the first match wins.
TEST(HitTestWorldMap, EveryAreaCanBeHoveredAtItsCentre) {
  for (int k = 0; k < WorldMapCount; ++k) {
    const WorldMapRect& r = WorldMapRects[k];
    EXPECT_EQ(HitTestWorldMap(r.Left + r.Width / 2, r.Top + r.Height / 2), k) << "entry " << k + 1;
  }
}

// The set collapses duplicates, so 63 is the number of different hidden ids. Each must be a known
// map that has no area on the picture, and fit in 11 bytes.
TEST(HiddenMapIds, AreMapsOffThePicture) {
  std::set<std::string_view> distinct(HiddenMapIds.begin(), HiddenMapIds.end());
  EXPECT_EQ(distinct.size(), 63u);
  for (auto id : HiddenMapIds) {
    EXPECT_TRUE(In(id, MapIds)) << id;
    EXPECT_FALSE(In(id, WorldMapIds)) << id;
    EXPECT_LE(id.size(), 11u) << id;
  }
}

// Strictly rising indexes mean the rows keep the order of MapIds with no id twice. Each row is "id
// (name)", and no row may name a city, an area of the picture or a hidden map.
TEST(OtherMapsRows, HoldTheMapsNeitherOnThePictureNorHidden) {
  std::vector<std::string> rows = OtherMapsRows();
  ASSERT_EQ(rows.size(), 253u);
  size_t longest = 0;
  int last = -1;
  for (const std::string& row : rows) {
    OtherMapPick pick = SplitOtherMapsRow(row);
    std::string_view id = pick.MapId.View();
    int index = FindMapIndex(id);
    ASSERT_GE(index, 0) << row;
    EXPECT_GT(index, last) << "rows follow MapIds: " << row;
    last = index;
    EXPECT_EQ(row, std::string(id) + " (" + std::string(MapNames[index]) + ")");
    EXPECT_FALSE(In(id, CityMapIds)) << row;
    EXPECT_FALSE(In(id, WorldMapIds)) << row;
    EXPECT_FALSE(In(id, HiddenMapIds)) << row;
    longest = std::max(longest, row.size());
  }
  EXPECT_EQ(longest, 40u);
}

// The id is what stands before the first " (", cut to 16 bytes. The name is the rest from "(" on,
// cut to the whole characters that fit in 24 bytes.
TEST(SplitOtherMapsRow, CutsTheIdAndTheParenthesisedName) {
  // A short name keeps both parentheses.
  OtherMapPick shortName = SplitOtherMapsRow("abbey_01 (廢棄修道院)");
  EXPECT_EQ(shortName.MapId.View(), "abbey_01");
  EXPECT_EQ(shortName.MapName.View(), "(廢棄修道院)");

  // A name of 23 bytes loses only the closing parenthesis.
  OtherMapPick justOver = SplitOtherMapsRow("blackdrg2 (黑龍巢穴外圍的熔岩地帶2)");
  // "(" plus 23 name bytes plus ")" makes 25, so the cut at 24 removes only the ")".
  EXPECT_EQ(justOver.MapName.View(), "(黑龍巢穴外圍的熔岩地帶2");
  EXPECT_EQ(justOver.MapName.View().size(), 24u);

  // A 24-byte cut would end on the lead byte of a double-byte character:
  // the character goes whole.
  OtherMapPick split = SplitOtherMapsRow("lostelf1 (被遺忘的精靈王國地下遺跡第1層)");
  EXPECT_EQ(split.MapId.View(), "lostelf1");
  // "(" plus 11 double-byte characters fills 23 bytes; 跡 would take bytes 24 and 25, so it goes
  // whole.
  EXPECT_EQ(split.MapName.View(), "(被遺忘的精靈王國地下遺");
  EXPECT_EQ(split.MapName.View().size(), 23u);

  // An id longer than 16 bytes is cut too; the first " (" separates.
  OtherMapPick longId = SplitOtherMapsRow("abcdefghijklmnopqrs (a (b))");
  // The 19-byte id keeps its first 16 bytes.
  EXPECT_EQ(longId.MapId.View(), "abcdefghijklmnop");
  EXPECT_EQ(longId.MapName.View(), "(a (b))");
}

// Every map of the table, as a list row would show it and as the picture's
// hover hands its name over: whole characters, as many as fit in 24 bytes.
TEST(CutMapName, EveryMapOfTheTableIsCutBetweenCharacters) {
  int cutShort = 0;
  for (int32_t j = 0; j < MapCount; ++j) {
    const std::string row = std::string(MapIds[j]) + " (" + std::string(MapNames[j]) + ")";
    const std::string full = row.substr(row.find(" (") + 1);
    // Each map is cut twice: as the parenthesised part of a list row and as the bare table name.
    for (std::string_view text : {std::string_view(full), std::string_view(MapNames[j])}) {
      const MapNameText kept = CutMapName(text);
      std::string_view cut = kept.View();
      EXPECT_TRUE(WholeBig5(cut)) << row;
      EXPECT_TRUE(text.starts_with(cut)) << row;
      // Only a character that would not fit whole is left out.
      EXPECT_GE(cut.size(), std::min<size_t>(text.size(), 23)) << row;
      if (cut.size() < std::min<size_t>(text.size(), 24)) ++cutShort;
    }
    // Splitting a row must cut the name exactly as CutMapName cuts the row's parenthesised part.
    EXPECT_EQ(SplitOtherMapsRow(row).MapName.View(), CutMapName(full).View()) << row;
  }
  EXPECT_GT(cutShort, 0) << "some names end in a character across the 24th byte";
  EXPECT_EQ(CutMapName("").View(), "");
  // Single-byte text is cut at exactly 24 bytes.
  EXPECT_EQ(CutMapName("abcdefghijklmnopqrstuvwxyz").View(), "abcdefghijklmnopqrstuvwx");
}

TEST(SplitOtherMapsRow, DropsTheClosingParenthesisOf23ListedMaps) {
  int cut = 0;
  for (const std::string& row : OtherMapsRows()) {
    if (SplitOtherMapsRow(row).MapName.View().back() != ')') ++cut;
  }
  // The count is fixed by the table: of the 253 rows, 23 lose their ")".
  EXPECT_EQ(cut, 23);
}

// Reads `size` bytes at `at` as a little-endian number by shifting in the highest byte first. For
// example, the bytes 8A 02 give 0x028A = 650.
uint32_t Le(const std::string& bytes, size_t at, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// Checks the BMP header fields at their fixed offsets. 650 × 506 is also the client size the
// picker is checked for.
TEST(WorldMapPicture, IsABitmapThatFillsThePickersClientArea) {
  std::ifstream in(SampleFolder() / "smmap.bmp", std::ios::binary);
  ASSERT_TRUE(in.good());
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 54u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  // The file-size field must equal the bytes actually read, so a truncated copy fails here.
  EXPECT_EQ(Le(bytes, 2, 4), bytes.size());
  EXPECT_EQ(Le(bytes, 18, 4), 650u);  // width
  EXPECT_EQ(Le(bytes, 22, 4), 506u);  // height, rows bottom-up
  EXPECT_EQ(Le(bytes, 28, 2), 8u);    // bits a pixel
  EXPECT_EQ(Le(bytes, 30, 4), 0u);    // not compressed
}

}  // namespace
}  // namespace editor
