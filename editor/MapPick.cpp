// The map picker's rules, apart from its window.
#include "editor/MapPick.h"

#include <algorithm>

namespace editor {

int32_t HitTestWorldMap(int32_t x, int32_t y) {
  for (int32_t k = 0; k < WorldMapCount; ++k) {
    const WorldMapRect& r = WorldMapRects[k];
    int32_t left = r.Left, top = r.Top;
    if (left <= x && x < left + r.Width && top <= y && y <= top + r.Height) return k;
  }
  return -1;
}

std::vector<std::string> OtherMapsRows() {
  std::vector<std::string> rows;
  for (int32_t j = 0; j < MapCount; ++j) {
    // Compared as the short strings records keep ids in, length included.
    MapIdText id(MapIds[j]);
    auto same = [&](std::string_view other) { return MapIdText(other) == id; };
    if (std::any_of(WorldMapIds.begin(), WorldMapIds.end(), same)) continue;
    if (std::any_of(HiddenMapIds.begin(), HiddenMapIds.end(), same)) continue;
    std::string row(MapIds[j]);
    row += " (";
    row += MapNames[j];
    row += ")";
    rows.push_back(std::move(row));
  }
  return rows;
}

MapNameText CutMapName(std::string_view name) {
  constexpr size_t kCapacity = sizeof(MapNameText::bytes);
  size_t whole = 0;
  while (whole < name.size()) {
    size_t next = whole + (base::IsBig5LeadByte(static_cast<unsigned char>(name[whole])) ? 2 : 1);
    if (next > kCapacity) break;
    whole = next;
  }
  return MapNameText(name.substr(0, std::min(whole, name.size())));
}

OtherMapPick SplitOtherMapsRow(std::string_view row) {
  OtherMapPick pick;
  // Map ids hold no blank, so the first " (" is the one behind the id.
  size_t p = row.find(" (");
  if (p == std::string_view::npos) {
    pick.MapId.Assign(row);
    return pick;
  }
  pick.MapId.Assign(row.substr(0, p));
  pick.MapName = CutMapName(row.substr(p + 1));
  return pick;
}

}  // namespace editor
