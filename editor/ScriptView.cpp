/*
 * Lays script lines out as a label field and body, splits trigger lines from view lines and joins
 * them back, compares scripts in laid-out form, and converts between lines and file bytes.
 * ScriptChanged compares lines through LayOutLine, so a change to the layout rules also changes
 * what counts as an edit.
 */
#include "editor/ScriptView.h"

#include "base/Big5Text.h"
#include "editor/TurnZub.h"

namespace editor {

// For example, label 7 gives "7" plus four blanks, label 12345 gives "12345" plus one blank (six
// columns), and labels 0 or -3 give five blanks.
std::string LabelColumn(int64_t label) {
  if (label <= 0) return std::string(5, ' ');
  std::string column = std::to_string(label);
  column.resize(column.size() < 5 ? 5 : column.size() + 1, ' ');
  return column;
}

ViewLine LayOutLine(std::string_view line) {
  ViewLine out;
  int32_t label = GetLineNo(line);
  if (label < 0) {
    // What stands before the first blank is no number: laid out, it would be
    // dropped, and the next save would write the line without it. Shown as
    // it is, the check still points the user at it.
    out.Body = line;
    return out;
  }
  out.Label = LabelColumn(label);
  out.Body = base::Trim(StripLineNo(line));
  // The colour is chosen on the trimmed body, so a line whose comment follows leading blanks still
  // colours as a comment.
  out.BodyColor = IsBlankOrComment(out.Body) ? CommentColor : StatementColor;
  return out;
}

bool IsTriggerLine(std::string_view line) {
  return base::StartsWith(line, "触發器");
}

SplitScript SplitTriggerLines(const std::vector<std::string>& lines) {
  SplitScript split;
  for (const std::string& line : lines) {
    (IsTriggerLine(line) ? split.Triggers : split.View).push_back(line);
  }
  return split;
}

std::vector<std::string> JoinScript(const std::vector<std::string>& triggers,
                                    const std::vector<std::string>& view) {
  std::vector<std::string> lines = triggers;
  lines.insert(lines.end(), view.begin(), view.end());
  return lines;
}

std::vector<std::string> HandBackLines(const std::vector<std::string>& handedOver,
                                       const std::vector<std::string>& triggers,
                                       const std::vector<std::string>& view) {
  SplitScript loaded = SplitTriggerLines(handedOver);
  // A fresh split equal to both memos means nothing was edited, so the original interleaving
  // returns unchanged; a trigger line that stood mid-file stays there instead of moving to the
  // front.
  if (loaded.Triggers == triggers && loaded.View == view) return handedOver;
  return JoinScript(triggers, view);
}

bool ScriptChanged(const SplitScript& kept, const std::vector<std::string>& triggers,
                   const std::vector<std::string>& view) {
  // Trigger lines must match byte for byte, while view lines only need the same layout. A
  // different view length is a change without laying out any line.
  if (kept.Triggers != triggers || kept.View.size() != view.size()) return true;
  for (size_t i = 0; i < view.size(); ++i) {
    ViewLine was = LayOutLine(kept.View[i]), now = LayOutLine(view[i]);
    if (was.Label != now.Label || was.Body != now.Body) return true;
  }
  return false;
}

std::string ScriptFileText(const std::vector<std::string>& lines) {
  size_t size = 0;
  // Two bytes per line for CR LF, so the text is reserved once.
  for (const std::string& line : lines) size += line.size() + 2;
  std::string text;
  text.reserve(size);
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

std::vector<std::string> ScriptFileLines(std::string_view bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(bytes.substr(start));
      break;
    }
    lines.emplace_back(bytes.substr(start, end - start));
    // CR LF counts as one line end, but LF CR counts as two. So "a\r\n\r\nb" gives "a", "", "b",
    // while "a\n\rb" gives "a", "", "b" as well.
    start = end + (bytes.substr(end, 2) == "\r\n" ? 2 : 1);
  }
  return lines;
}

}  // namespace editor
