/*
 * Checks the map, city and text tables from FormText.h and the FindMapIndex lookup. Each test
 * reads the tables directly and compares sizes, distinct counts and byte ranges against fixed
 * expectations. The small helpers above the tests turn ids into per-byte checks or occurrence
 * counts. There is no shared state and no order between tests.
 */
#include "editor/FormText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace editor {
namespace {

// Only ASCII letters, digits, hyphen and underscore pass, so any byte of 0x80 or above fails an id
// when applied byte by byte.
bool IsIdChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

// Printable ASCII, or a Big5 lead byte followed by a trail byte.
bool IsBig5Text(std::string_view text) {
  // Walks bytes in place; for example "A\xA4\x40" passes, since 'A' is printable and 0xA4 opens a
  // pair whose trail 0x40 lies in 0x40 to 0x7E.
  for (size_t i = 0; i < text.size(); ++i) {
    auto b = static_cast<unsigned char>(text[i]);
    if (b >= 0x20 && b <= 0x7E) continue;
    // The end check rejects a lead byte left as the last byte and keeps the text[++i] read inside
    // the view.
    if (b < 0x81 || b > 0xFE || i + 1 == text.size()) return false;
    auto t = static_cast<unsigned char>(text[++i]);
    if (!((t >= 0x40 && t <= 0x7E) || (t >= 0xA1 && t <= 0xFE))) return false;
  }
  return true;
}

// A linear std::count, used both as a presence test (greater than zero) and to check an exact
// number of repeats.
int CountOf(std::string_view id, const auto& table) {
  return static_cast<int>(std::count(table.begin(), table.end(), id));
}

bool IsMapId(std::string_view id) {
  return CountOf(id, MapIds) > 0;
}

TEST(FormTextTables, MapIdsAreDistinctAsciiIdsOfFourToTwelveCharacters) {
  // The set reaches MapCount only when no id repeats.
  std::set<std::string_view> distinct(MapIds.begin(), MapIds.end());
  EXPECT_EQ(distinct.size(), static_cast<size_t>(MapCount));
  // Starting at 99, above any allowed length, lets the first id lower the minimum.
  size_t shortest = 99, longest = 0;
  for (std::string_view id : MapIds) {
    EXPECT_TRUE(std::all_of(id.begin(), id.end(), IsIdChar)) << id;
    EXPECT_GE(id.size(), 4u) << id;
    EXPECT_LE(id.size(), 12u) << id;
    shortest = std::min(shortest, id.size());
    longest = std::max(longest, id.size());
  }
  // These checks prove that both bounds are actually reached, not merely respected.
  EXPECT_EQ(shortest, 4u);
  EXPECT_EQ(longest, 12u);
}

TEST(FormTextTables, MapNamesAreBig5OfSixTo29BytesWith150DistinctAnd20Long) {
  std::set<std::string_view> distinct;
  std::set<std::string_view> longNames;
  int longEntries = 0;
  for (std::string_view name : MapNames) {
    EXPECT_TRUE(IsBig5Text(name)) << name;
    EXPECT_GE(name.size(), 6u) << name;
    EXPECT_LE(name.size(), 29u) << name;
    distinct.insert(name);
    // Long names are counted once per entry and once per distinct name; equal totals mean no long
    // name is repeated.
    if (name.size() > 24) {
      ++longEntries;
      longNames.insert(name);
    }
  }
  EXPECT_EQ(distinct.size(), 150u);
  // Each long name belongs to one map, so twenty entries and twenty names.
  EXPECT_EQ(longEntries, 20);
  EXPECT_EQ(longNames.size(), 20u);
  auto [shortest, longest] = std::minmax_element(
      MapNames.begin(), MapNames.end(), [](auto a, auto b) { return a.size() < b.size(); });
  EXPECT_EQ(shortest->size(), 6u);
  EXPECT_EQ(longest->size(), 29u);
}

TEST(FormTextTables, SomeDisplayNamesAreSharedBySeveralMaps) {
  std::map<std::string_view, int> uses;
  for (std::string_view name : MapNames) ++uses[name];
  // At least one name maps to more than one id, so a display name cannot pick a map; lookups go by
  // id.
  EXPECT_TRUE(std::any_of(uses.begin(), uses.end(), [](auto& u) { return u.second > 1; }));
}

TEST(FormTextTables, WorldMapHas95EntriesOf93MapsWithOneMapOnEntries78To80) {
  std::set<std::string_view> distinct(WorldMapIds.begin(), WorldMapIds.end());
  EXPECT_EQ(distinct.size(), 93u);
  // Three equal entries count once in the set; the per-entry count below shows that every other
  // entry is unique.
  EXPECT_EQ(WorldMapIds[78], WorldMapIds[79]);
  EXPECT_EQ(WorldMapIds[79], WorldMapIds[80]);
  for (int k = 0; k < WorldMapCount; ++k) {
    std::string_view id = WorldMapIds[k];
    EXPECT_TRUE(IsMapId(id)) << k << " " << id;
    EXPECT_LE(id.size(), 10u) << id;
    // Strictly below ShortIdCapacity, so an id exactly that long fails.
    EXPECT_LT(id.size(), ShortIdCapacity) << id;
    EXPECT_EQ(CountOf(id, WorldMapIds), (k >= 78 && k <= 80) ? 3 : 1) << k << " " << id;
  }
}

TEST(FormTextTables, WorldMapDisplayNamesFitTheHoverCaption) {
  // The picker keeps a hovered map's name in a 24-byte field, uncut.
  for (std::string_view id : WorldMapIds) {
    // FindMapIndex returns -1 on a miss, and the assert stops before that value can index
    // MapNames.
    int32_t i = FindMapIndex(id);
    ASSERT_GE(i, 0) << id;
    EXPECT_LE(MapNames[i].size(), 24u) << id;
  }
}

TEST(FormTextTables, CitiesAreMapsOfThePictureWithTheirOwnIndoorPrefix) {
  std::set<std::string_view> distinctCities(CityMapIds.begin(), CityMapIds.end());
  std::set<std::string_view> distinctPrefixes(CityInteriorPrefixes.begin(),
                                              CityInteriorPrefixes.end());
  EXPECT_EQ(distinctCities.size(), static_cast<size_t>(CityCount));
  // One distinct prefix per city, so no two cities share indoor maps.
  EXPECT_EQ(distinctPrefixes.size(), static_cast<size_t>(CityCount));
  for (int c = 0; c < CityCount; ++c) {
    std::string_view city = CityMapIds[c], prefix = CityInteriorPrefixes[c];
    EXPECT_GE(city.size(), 5u) << city;
    EXPECT_LE(city.size(), 9u) << city;
    EXPECT_GE(prefix.size(), 6u) << prefix;
    EXPECT_LE(prefix.size(), 9u) << prefix;
    EXPECT_TRUE(IsMapId(city)) << city;
    EXPECT_GT(CountOf(city, WorldMapIds), 0) << city;
    // The wizard's NPC box reads the city's map exactly and its indoor maps by
    // prefix: no record may be counted by both passes.
    EXPECT_FALSE(city.starts_with(prefix)) << city;
    // A prefix that matches no id would give its city no indoor maps.
    EXPECT_TRUE(std::any_of(MapIds.begin(), MapIds.end(),
                            [&](std::string_view id) { return id.starts_with(prefix); }))
        << prefix << " has no indoor map";
  }
  // The picture's first area and its leftmost one are cities.
  EXPECT_GT(CountOf(WorldMapIds[0], CityMapIds), 0);
  EXPECT_GT(CountOf(WorldMapIds[81], CityMapIds), 0);
}

TEST(FormTextTables, AnIndoorMapBelongsToOneCityOnly) {
  for (std::string_view id : MapIds) {
    int owners = 0;
    // Adding the bool counts the matching prefixes; an id matched by two nested prefixes gives 2
    // and fails.
    for (std::string_view prefix : CityInteriorPrefixes) owners += id.starts_with(prefix);
    EXPECT_LE(owners, 1) << id;
    if (owners == 1) {
      // A map claimed by a city prefix must not also be a city or a world map entry.
      EXPECT_EQ(CountOf(id, CityMapIds), 0) << id;
      EXPECT_EQ(CountOf(id, WorldMapIds), 0) << id;
    }
  }
}

TEST(FormTextTables, NoticeTextsAreTheirBig5Bytes) {
  EXPECT_EQ(UiTexts[NoticeTitleText], std::string_view("\x20\x20\xa8\xfe\xa8\xfe\xa1\x41\xaa\x60"
                                                       "\xb7\x4e\xa1\x49"));
  EXPECT_EQ(UiTexts[NoticeCloseText], std::string_view("\xc3\xf6\xb3\xac"));
}

TEST(FindMapIndex, FindsEveryIdAtItsOwnIndex) {
  EXPECT_EQ(FindMapIndex(MapIds.front()), 0);
  EXPECT_EQ(FindMapIndex(MapIds.back()), MapCount - 1);
  // Every index is checked, not only the two ends.
  for (int32_t i = 0; i < MapCount; ++i) EXPECT_EQ(FindMapIndex(MapIds[i]), i) << MapIds[i];
  for (std::string_view city : CityMapIds) EXPECT_NE(FindMapIndex(city), -1) << city;
}

TEST(FindMapIndex, MatchesWholeIdsByteForByteOnly) {
  std::string id(MapIds[0]);  // lower case letters
  std::string upper = id;
  std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
  ASSERT_NE(upper, id);
  // Each miss differs from a real id by case, a surrounding space, one byte fewer or more, being a
  // display name, or a trailing zero byte. All of them must give -1.
  const std::string misses[] = {
      "",
      upper,
      id + " ",
      " " + id,
      id.substr(0, id.size() - 1),
      id + "x",
      std::string(MapNames[0]),
      std::string(id.c_str(), id.size() + 1),  // with its terminating zero byte
  };
  // The brackets make an empty or space-padded miss readable in the failure output.
  for (const std::string& miss : misses) EXPECT_EQ(FindMapIndex(miss), -1) << "[" << miss << "]";
}

}  // namespace
}  // namespace editor
