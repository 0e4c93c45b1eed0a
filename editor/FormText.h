// The editor's built-in game tables: every map of the game with its display
// name, the map of each area of the world-map picture, the return cities with
// the id prefix that their indoor maps share, and the two texts of the notice
// popup. They are constants of the program, ready before the first form is
// created; nothing writes them and nothing is read from a file.
//
// Indexes count from 0 in table order, and the order is part of the data: the
// world-map entries are parallel to the map picker's areas, the cities to the
// rows of the main window's city box. Every text is Big5.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace editor {

// MapIds and MapNames are parallel: entry i of MapNames is the display name of
// the map whose id is entry i of MapIds. Ids are ASCII (letters, digits, "-"
// and "_"), 4 to 12 characters, all distinct. Several maps share a display
// name (Big5, 6 to 29 bytes).
inline constexpr int32_t MapCount = 409;
extern const std::array<std::string_view, MapCount> MapIds;
extern const std::array<std::string_view, MapCount> MapNames;

// Records keep the ids of the next three tables as short strings of this
// capacity; no entry reaches it.
inline constexpr size_t ShortIdCapacity = 16;

// The map of each area of the world-map picture, in the order of the picker's
// areas. Entries 78, 79 and 80 are three areas of one map; every other map of
// the picture has one area. Every entry is a map of MapIds.
inline constexpr int32_t WorldMapCount = 95;
extern const std::array<std::string_view, WorldMapCount> WorldMapIds;

// The return cities in the order of the main window's city box, and for each
// the prefix of its indoor maps' ids. A prefix cannot be derived from its
// city's id, and no city's id begins with its own prefix.
inline constexpr int32_t CityCount = 8;
extern const std::array<std::string_view, CityCount> CityMapIds;
extern const std::array<std::string_view, CityCount> CityInteriorPrefixes;

// The notice popup's title (with its two leading blanks) and the caption of
// its close button.
inline constexpr size_t NoticeTitleText = 0;
inline constexpr size_t NoticeCloseText = 1;
extern const std::array<std::string_view, 2> UiTexts;

// The index of the first MapIds entry equal to `mapId` byte for byte (case
// counts, nothing is trimmed), or -1 when there is none; an empty id is never
// found.
int32_t FindMapIndex(std::string_view mapId);

}  // namespace editor
