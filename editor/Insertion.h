// Statement insertion in the advanced editor: the placeholders of the palette's
// insertion templates and their values, the next line label, the branch word
// that the then/else state puts in front of an appended statement, and the
// rebuild of the last inserted statement when a quick parameter changes.
//
// The script view is handed in as its lines (each without its line break).
// Every text is Big5 and handled as bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace editor {

// The template of the last palette insertion, or of the last line that an
// AND/OR item joined a condition to. Empty at program start and never cleared:
// an editor opened later starts with what an earlier one left.
const std::string& LastTemplate();
void SetLastTemplate(std::string_view tmpl);

// The NPC names the quick parameters offer: NPCs of the sample NPC list that
// every player meets, so "找到最近的" finds one in any city.
inline constexpr std::array<std::string_view, 5> QuickNpcNames = {
    "道具商人", "武器商人", "Morvane 倉庫", "傳送師", "鐵匠",
};

// Every occurrence of `find` in `source`, left to right and without overlap,
// replaced by `replacement`; the replacement is never searched again. An empty
// `find` leaves the source unchanged.
std::string ReplaceAll(std::string_view source, std::string_view find,
                       std::string_view replacement);

// The values that the placeholders of an insertion template take. A
// default-constructed set holds the defaults (empty texts, "0" for x and y).
struct PlaceholderValues {
  std::string Map;      // %map%
  std::string MapRem;   // %maprem%
  std::string X = "0";  // %x%
  std::string Y = "0";  // %y%
  std::string Item;     // %item%
  std::string Npc;      // %npc%
};

// The template with its placeholders replaced in the order %map%, %maprem%,
// %x%, %y%, %item%, %npc%. Each step works on the result of the one before,
// so a placeholder that an earlier value brought in is replaced as well.
std::string ExpandPlaceholders(std::string_view tmpl, const PlaceholderValues& values);

// The message for a line whose label does not read as a number.
inline constexpr std::string_view BadLineLabelMessage = "行標號有誤";

// The highest line label among `lines`, 0 when none carries one. When a line
// has a label that is no number, `BadLine` names the first such line and the
// lines after it are not looked at.
struct LineLabelScan {
  int32_t MaxLabel = 0;
  std::optional<size_t> BadLine;
};
LineLabelScan ScanLineLabels(std::span<const std::string> lines);

// The label of a statement appended after the highest label `maxLabel`: the
// smallest multiple of 10 above it.
int64_t NextLineLabel(int32_t maxLabel);

// The then/else state of the editor: which branch word the statements it
// appends get.
enum class BranchState {
  Normal,  // no branch word
  Then,    // "那么"
  Else,    // "否則"
};

// The line that appending `statement` writes.
struct AppendedLine {
  std::string LabelColumn;
  std::string Body;      // the statement, with the branch word in front where one belongs
  bool Comment = false;  // the body is blank or a comment (drawn in the comment colour)
};
// A condition ("如果" first) is appended as it stands and starts the then
// state; a jump ("跳轉" first) gets the branch word of the current state and
// ends it; every other statement gets the branch word of the current state.
AppendedLine BuildAppendedLine(std::string_view statement, int32_t maxLabel, BranchState state);
// The state after appending `statement` in `state`.
BranchState StateAfterAppend(std::string_view statement, BranchState state);

// The view's last line as the editor's own last insertion, rebuild or
// condition join wrote it, and the state whose branch word it was written
// with (normal for a join: its template holds the line's own branch word).
struct WrittenLine {
  std::string Text;
  BranchState Branch = BranchState::Normal;
};

// What a change of a quick parameter does to the script view.
struct RefreshPlan {
  enum Action {
    Nothing,         // the view stays as it is
    ReportBadLabel,  // BadLine has a label that is no number; the view keeps its lines
    Replace,         // delete the last line and append Statement with Branch's word
  } What = Nothing;
  size_t BadLine = 0;
  std::string Statement;
  BranchState Branch = BranchState::Normal;
};
// `lastWritten` is the line the editor wrote last (nothing when this editor
// has written none, or the view was loaded since). The last line is rebuilt
// only while it is still exactly that line: a line the user typed after it,
// or one that came with the script, is never replaced. It keeps the branch
// word it was written with, so a jump written in the then state stays
// conditional. A template without placeholder is never rebuilt: nothing in
// it would change but the label or the branch word.
RefreshPlan PlanRefresh(std::span<const std::string> lines, std::string_view lastTemplate,
                        const std::optional<WrittenLine>& lastWritten,
                        const PlaceholderValues& values);

}  // namespace editor
