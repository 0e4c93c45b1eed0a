/*
 * Line tools over a copy of the view's lines. IsToolStatementLine decides for both numbering and
 * comment removal what counts as a statement. Numbering first finds the anchor, then labels every
 * unlabelled statement after it.
 */
#include "editor/LineTools.h"

#include "base/Big5Text.h"
#include "editor/ScriptView.h"
#include "editor/TurnZub.h"

namespace editor {

namespace {

std::string_view LeftTrimmed(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && static_cast<unsigned char>(text[start]) <= 0x20) ++start;
  return text.substr(start);
}

}  // namespace

bool IsToolStatementLine(std::string_view line) {
  std::string body = StripLineNo(line);
  std::string_view trimmed = base::TrimView(body);
  // The marker is trimmed as well, so blanks around it never decide the test.
  return !trimmed.empty() && !base::StartsWith(trimmed, base::TrimView(CommentMarker));
}

std::optional<std::vector<std::string>> NumberUnlabelledLines(std::span<const std::string> lines) {
  std::optional<size_t> anchor;
  int32_t anchorLabel = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    int32_t label = GetLineNo(lines[i]);
    if (label < 0) continue;
    // Strict greater-than keeps the earliest of equal labels. The !anchor test lets a first line
    // labelled 0 become the anchor.
    if (!anchor || label > anchorLabel) {
      anchor = i;
      anchorLabel = label;
    }
  }
  if (!anchor) return std::nullopt;

  std::vector<std::string> numbered(lines.begin(), lines.end());
  int64_t tens = anchorLabel / 10;
  for (size_t i = *anchor; i < numbered.size(); ++i) {
    std::string& line = numbered[i];
    // A bad label is negative, so it is skipped like a real label.
    if (GetLineNo(line) != 0 || !IsToolStatementLine(line)) continue;
    std::string_view rest = line;
    // A written label 0 gives way to the new label; left in front of the
    // statement it would make the line one that the checker refuses.
    if (!rest.empty() && rest[0] >= '0' && rest[0] <= '9') rest.remove_prefix(rest.find(' '));
    // With anchor label 35, tens starts at 3, so the lines get 40, 50 and so on.
    line = LabelColumn(++tens * 10) + std::string(rest);
  }
  return numbered;
}

std::vector<std::string> RemoveCommentLines(std::span<const std::string> lines) {
  std::vector<std::string> kept;
  for (const std::string& line : lines) {
    if (IsToolStatementLine(line)) kept.push_back(line);
  }
  return kept;
}

std::vector<std::string> RemoveLineLabels(std::span<const std::string> lines) {
  std::vector<std::string> stripped;
  stripped.reserve(lines.size());
  for (const std::string& line : lines) {
    std::string rest = StripLineNo(line);
    stripped.emplace_back(LeftTrimmed(rest));
  }
  return stripped;
}

}  // namespace editor
