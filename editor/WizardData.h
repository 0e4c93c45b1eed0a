// Game data of the main window's wizard that no other table holds: the rows
// of the city box and of the item box. Constants, ready before any form.
#pragma once

#include <array>
#include <string_view>

#include "editor/FormText.h"

namespace editor {

// Row i names the return city of CityMapIds entry i, as the map table names
// that map.
extern const std::array<std::string_view, CityCount> CityBoxNames;

// The items a player buys, sells, stores or takes out most often. The item
// box offers them in this order, then one empty row.
inline constexpr int ItemNameCount = 25;
extern const std::array<std::string_view, ItemNameCount> ItemNames;

}  // namespace editor
