// The map picker's game data and the rules it applies to them, apart from its
// window: which area of the world-map picture a point lies in, the rows of the
// list of maps the picture does not show, and what a picked row stands for.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Big5Text.h"
#include "editor/FormText.h"

namespace editor {

// One area of the world-map picture, in pixels of the picture (its top-left
// corner is that of the picker's client area). The bottom edge belongs to the
// area, the right edge does not.
struct WorldMapRect {
  uint16_t Left;
  uint16_t Top;
  uint16_t Width;
  uint16_t Height;
};

// Entry k is an area of the map in entry k of WorldMapIds. Areas touch or
// overlap their neighbours, so the table order decides where a point belongs.
extern const std::array<WorldMapRect, WorldMapCount> WorldMapRects;

// Maps the list of other maps never offers (training grounds, arenas, guild
// castles, event maps); all are in MapIds, none is on the picture.
inline constexpr int32_t HiddenMapCount = 63;
extern const std::array<std::string_view, HiddenMapCount> HiddenMapIds;

// The region that the picker's label at the western coast of the picture names.
extern const std::string_view WestRegionName;

// The picker hands its choice over in short strings of these capacities.
using MapIdText = base::ShortString<16>;
using MapNameText = base::ShortString<24>;

// The index (0 to 94) of the first area of WorldMapRects that holds the point,
// or -1 when none does.
int32_t HitTestWorldMap(int32_t x, int32_t y);

// The rows of the list of other maps, in MapIds order: every map that is
// neither on the picture nor hidden, as its id, " (", its display name, ")".
std::vector<std::string> OtherMapsRows();

// A display name as the picker hands it over: cut to the capacity at a
// character boundary, so a double-byte character that does not fit goes
// whole instead of leaving its lead byte behind.
MapNameText CutMapName(std::string_view name);

// What a row of that list stands for: the id before the first " (", and the
// rest of the row from its opening parenthesis on, each cut to its capacity
// (the name's cut may drop the closing parenthesis, and the character that
// would not fit whole).
struct OtherMapPick {
  MapIdText MapId;
  MapNameText MapName;
};
OtherMapPick SplitOtherMapsRow(std::string_view row);

}  // namespace editor
