// The advanced editor's command palette: five grids of commands, each row with
// the text the grid shows, the statement a double-click inserts and the number
// of the command template whose help a click shows; the usage note of each
// palette page; and the reader of the command help file.
//
// The tables are indexed by grid row: row 0 is the grid's fixed header and
// holds no command, rows 1 onward are the commands. Every text is Big5.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace editor {

// Header cell of column 0 of the walk grid; the other grids' headers are empty.
inline constexpr std::string_view WalkGridHeader = "行走指令";

// Row counts of the grids, the header row included.
inline constexpr int32_t WalkGridRowCount = 4;
inline constexpr int32_t DlgGridRowCount = 25;
inline constexpr int32_t ifGridRowCount = 13;
inline constexpr int32_t ctrlGridRowCount = 12;
inline constexpr int32_t OtherGridRowCount = 26;

// The palette text of each row (what the grid shows; an example, not what is
// inserted).
extern const std::array<std::string_view, WalkGridRowCount> WalkGridTexts;
extern const std::array<std::string_view, DlgGridRowCount> DlgGridTexts;
extern const std::array<std::string_view, ifGridRowCount> ifGridTexts;
extern const std::array<std::string_view, ctrlGridRowCount> ctrlGridTexts;
extern const std::array<std::string_view, OtherGridRowCount> OtherGridTexts;

// The insertion template of each row, with the quick-parameter placeholders
// %map%, %maprem%, %x%, %y%, %item% and %npc% where the statement takes them.
extern const std::array<std::string_view, WalkGridRowCount> WalkGridTemplates;
extern const std::array<std::string_view, DlgGridRowCount> DlgGridTemplates;
extern const std::array<std::string_view, ifGridRowCount> ifGridTemplates;
extern const std::array<std::string_view, ctrlGridRowCount> ctrlGridTemplates;
extern const std::array<std::string_view, OtherGridRowCount> OtherGridTemplates;

// The help key of each row: the index into CommandTemplates of the command the
// row inserts (for a condition, the command after its leading "如果"). Row 0
// holds -1.
extern const std::array<int32_t, WalkGridRowCount> WalkGridHelpKeys;
extern const std::array<int32_t, DlgGridRowCount> DlgGridHelpKeys;
extern const std::array<int32_t, ifGridRowCount> ifGridHelpKeys;
extern const std::array<int32_t, ctrlGridRowCount> ctrlGridHelpKeys;
extern const std::array<int32_t, OtherGridRowCount> OtherGridHelpKeys;

// One grid's three tables side by side, so the five grids can be handled by
// one piece of code.
struct PaletteGridData {
  std::string_view Header;
  std::span<const std::string_view> Texts;
  std::span<const std::string_view> Templates;
  std::span<const int32_t> HelpKeys;

  int32_t RowCount() const { return static_cast<int32_t>(Texts.size()); }
};

// The five grids in the order of their pages: walk, dialogue, conditions,
// control, other.
enum class PalettePage { Walk, Dlg, If, Ctrl, Other };
inline constexpr int32_t PalettePageCount = 5;
const PaletteGridData& PaletteGrid(PalettePage page);

// The usage note shown when a page becomes active, one entry per memo line
// (an empty entry is an empty line). The "other" page has none: changing to it
// keeps the memo's text.
std::span<const std::string_view> PageHelpLines(PalettePage page);

// The text of command template `helpKey`: the key that finds its help section.
std::string_view HelpKeyText(int32_t helpKey);

// Reads the help file at `path` from its start and passes on the lines of the
// section of `key`: the lines after the first header line (a line whose first
// byte is "'") that holds `key` anywhere, byte for byte, up to the next header
// line or the end of the file. Lines of length zero are skipped everywhere;
// the other lines are passed on unchanged. Nothing is passed on when no header
// holds the key. Raises base::FileError as base::ReadTextLines does; the
// lines passed on before a failure stay passed on.
void ReadHelpSection(const std::filesystem::path& path, std::string_view key,
                     const std::function<void(std::string_view line)>& onLine);

}  // namespace editor
