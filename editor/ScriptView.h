// The advanced editor's script view as lines and coloured runs, apart from
// the rich edit that shows them, so the layout rules are testable natively.
//
// A laid-out view line is a five-column label field (the label's digits
// left-aligned, or five blanks for a line without a label or with label 0)
// and the trimmed body; the label field is drawn in LabelColor, the body in
// CommentColor when it is blank or a comment, else in StatementColor. A line
// whose label does not read as a number is not laid out: it stays as it is,
// in StatementColor, with no label field.
// Lines that begin with "触發器" are trigger lines: they live in the trigger
// memo, not in the view, and a file written by the editor holds them first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

// Windows colour values, 0x00BBGGRR.
inline constexpr uint32_t ColorOf(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) |
         (static_cast<uint32_t>(b) << 16);
}
inline constexpr uint32_t LabelColor = ColorOf(192, 128, 32);
inline constexpr uint32_t StatementColor = ColorOf(0, 0, 0);
inline constexpr uint32_t CommentColor = ColorOf(0, 128, 192);

// The label field of a line labelled `label`: its digits padded with blanks
// to five columns, or five blanks for a label of 0 or less. A label of five
// or more digits keeps one blank after it, so the line still reads as
// labelled when the field is followed directly by the body.
// The label is 64 bits wide: the label after the highest one may lie beyond
// the 32-bit range.
std::string LabelColumn(int64_t label);

struct ViewLine {
  std::string Label;  // the label field, drawn in LabelColor
  std::string Body;   // the trimmed statement, comment or nothing
  uint32_t BodyColor = StatementColor;
};

// How a re-show lays out one line of the script.
ViewLine LayOutLine(std::string_view line);

// True for a line that begins with the bytes of "触發器" (not trimmed first,
// so a trigger line behind blanks or a label is an ordinary line).
bool IsTriggerLine(std::string_view line);

// A script split the way the editor loads it: trigger lines to the trigger
// memo, every other line to the view, both in order and unchanged.
struct SplitScript {
  std::vector<std::string> Triggers;
  std::vector<std::string> View;
};
SplitScript SplitTriggerLines(const std::vector<std::string>& lines);

// The script as the editor writes it and hands it back: the trigger memo's
// lines followed by the view's lines.
std::vector<std::string> JoinScript(const std::vector<std::string>& triggers,
                                    const std::vector<std::string>& view);

// What the editor hands back to the main window: the lines handed over when
// the trigger memo and the view still hold exactly what the hand-over put
// there, so an untouched script keeps its order; else the trigger lines
// followed by the view's lines.
std::vector<std::string> HandBackLines(const std::vector<std::string>& handedOver,
                                       const std::vector<std::string>& triggers,
                                       const std::vector<std::string>& view);

// Whether the script in the trigger memo and the view says something other
// than `kept` (what was handed over, opened or saved last). View lines are
// compared as a re-show lays them out, so a re-show alone (the check's)
// changes nothing, nor do blanks around a label or a statement; trigger
// lines are compared as they stand.
bool ScriptChanged(const SplitScript& kept, const std::vector<std::string>& triggers,
                   const std::vector<std::string>& view);

// The bytes of a script file: every line, the last included, ends with CR LF.
std::string ScriptFileText(const std::vector<std::string>& lines);

// The lines of a script file as the editor reads it: CR LF, CR or LF end a
// line; a line end at the very end opens no further line.
std::vector<std::string> ScriptFileLines(std::string_view bytes);

}  // namespace editor
