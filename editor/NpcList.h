// The NPC list: Setting\Default\npcs.ini below the program folder, one NPC per
// line ("number mapid x y name"), read once at start into a table that the
// wizard's NPC box and the NPC pick dialog read afterwards.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "base/Big5Text.h"

namespace editor {

struct NpcRecord {
  int32_t Number = 0;           // the line's first field; nothing else reads it
  base::ShortString<16> MapId;  // bytes as in the file, first 16
  uint16_t X = 0;               // low 16 bits of the converted x field
  uint16_t Y = 0;               // low 16 bits of the converted y field
  base::ShortString<16> Name;   // trimmed, then its first 16 bytes
};

// The records in file order. Records 0 to NpcCount() - 1 are valid.
const std::vector<NpcRecord>& NpcTable();
int32_t NpcCount();

// The full path of the list file; start-up sets it before loading and the
// NPC pick dialog tests it for existence at each click.
const std::filesystem::path& NpcsIniPath();
void SetNpcsIniPath(const std::filesystem::path& path);
// The list's place below a program folder: <exeDir>/Setting/Default/npcs.ini.
std::filesystem::path NpcsIniPathFor(const std::filesystem::path& exeDir);

// Empties the table and loads the file at `path`. False when no file exists
// there (the table stays empty); true when it was read to its end, however
// few lines it accepted. A file that exists but cannot be opened or read
// raises base::FileError; records accepted before a read failure stay.
bool LoadNpcTable(const std::filesystem::path& path);

// Empties the table (NpcCount() becomes 0), as a fresh start would have it.
void ClearNpcTable();

// Parses one non-empty line. On success appends one record and returns true;
// otherwise returns false and leaves the table as it was.
bool ParseNpcLine(std::string_view line);

}  // namespace editor
