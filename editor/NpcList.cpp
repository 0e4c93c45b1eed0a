#include "editor/NpcList.h"

#include <optional>

#include "base/TextLines.h"

namespace editor {

namespace {

// The editor reads the list once at start; afterwards the table is only read.
std::vector<NpcRecord> g_npcTable;
std::filesystem::path g_npcsIniPath;

// The low 16 bits of a converted coordinate: -1 is 65535, 70000 is 4464.
uint16_t Low16(int32_t value) {
  return static_cast<uint16_t>(static_cast<uint32_t>(value));
}

}  // namespace

const std::vector<NpcRecord>& NpcTable() {
  return g_npcTable;
}

int32_t NpcCount() {
  return static_cast<int32_t>(g_npcTable.size());
}

const std::filesystem::path& NpcsIniPath() {
  return g_npcsIniPath;
}

void SetNpcsIniPath(const std::filesystem::path& path) {
  g_npcsIniPath = path;
}

std::filesystem::path NpcsIniPathFor(const std::filesystem::path& exeDir) {
  return exeDir / "Setting" / "Default" / "npcs.ini";
}

void ClearNpcTable() {
  g_npcTable.clear();
}

bool ParseNpcLine(std::string_view line) {
  // Only the blank byte separates fields. No Big5 trail byte is 0x20, so a
  // byte scan never splits a character here.
  NpcRecord record;
  size_t fieldStart = 0;
  int blanks = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != ' ') continue;
    std::string_view field = line.substr(fieldStart, i - fieldStart);
    fieldStart = i + 1;
    ++blanks;
    if (blanks == 2) {
      record.MapId = field;  // never converted; may be empty
      continue;
    }
    std::optional<int32_t> value = base::ParseInt(field);
    if (!value) return false;
    if (blanks == 1) {
      record.Number = *value;
    } else if (blanks == 3) {
      record.X = Low16(*value);
    } else {
      record.Y = Low16(*value);
      // The name is the whole rest, inner blanks included; it is trimmed
      // before the cut, so a cut name may end in a blank.
      record.Name = base::TrimView(line.substr(fieldStart));
      g_npcTable.push_back(record);
      return true;
    }
  }
  return false;
}

bool LoadNpcTable(const std::filesystem::path& path) {
  ClearNpcTable();
  if (!base::FileExists(path)) return false;
  // Errors of the reader are not caught: they reach the caller, and the
  // records accepted before a failed read stay.
  base::ReadTextLines(path, [](std::string_view line) {
    if (!line.empty()) ParseNpcLine(line);
  });
  return true;
}

}  // namespace editor
