/*
 * Builds what the advanced editor appends. A template's placeholders are replaced one after
 * another, and the new label is the next multiple of 10. The branch word comes from the then/else
 * state, which a condition starts and a jump ends. PlanRefresh allows a rebuild of the last line
 * only while it matches the line written last byte for byte and every earlier label reads as a
 * number.
 */
#include "editor/Insertion.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/Big5Text.h"
#include "editor/ScriptView.h"
#include "editor/TurnZub.h"

namespace editor {

namespace {

constexpr std::string_view kCondition = "如果";
constexpr std::string_view kJump = "跳轉";
constexpr std::string_view kThenWord = "那么";
constexpr std::string_view kElseWord = "否則";

// In the order ExpandPlaceholders replaces them.
constexpr std::array<std::string_view, 6> kPlaceholders = {"%map%", "%maprem%", "%x%",
                                                           "%y%",   "%item%",   "%npc%"};

// A function-local static: one string for the whole program, made on first use, so every editor
// shares it.
std::string& LastTemplateStore() {
  static std::string tmpl;
  return tmpl;
}

}  // namespace

const std::string& LastTemplate() {
  return LastTemplateStore();
}
void SetLastTemplate(std::string_view tmpl) {
  LastTemplateStore() = tmpl;
}

std::string ReplaceAll(std::string_view source, std::string_view find,
                       std::string_view replacement) {
  if (find.empty()) return std::string(source);
  std::string result;
  size_t from = 0;
  // The search resumes after the match in the source, never in the output. For example, "aaa" with
  // "aa" replaced by "b" gives "ba".
  for (size_t at; (at = base::FindBytes(source, find, from)) != std::string_view::npos;
       from = at + find.size()) {
    result.append(source.substr(from, at - from));
    result.append(replacement);
  }
  result.append(source.substr(from));
  return result;
}

std::string ExpandPlaceholders(std::string_view tmpl, const PlaceholderValues& values) {
  const std::array<const std::string*, kPlaceholders.size()> steps = {
      &values.Map, &values.MapRem, &values.X, &values.Y, &values.Item, &values.Npc};
  std::string result(tmpl);
  // With Map = "A%x%" and X = "5", the first step gives "A%x%" and the third gives "A5".
  for (size_t i = 0; i < steps.size(); ++i) {
    result = ReplaceAll(result, kPlaceholders[i], *steps[i]);
  }
  return result;
}

LineLabelScan ScanLineLabels(std::span<const std::string> lines) {
  LineLabelScan scan;
  for (size_t i = 0; i < lines.size(); ++i) {
    int32_t label = GetLineNo(lines[i]);
    if (label < 0) {
      scan.BadLine = i;
      return scan;
    }
    // MaxLabel starts at 0, so it stays 0 unless some label is above 0.
    scan.MaxLabel = std::max(scan.MaxLabel, label);
  }
  return scan;
}

int64_t NextLineLabel(int32_t maxLabel) {
  // Computed in 64 bits so that a maxLabel near the int32 limit cannot overflow. For example, 35
  // gives 40, 40 gives 50 and 0 gives 10.
  return (int64_t{maxLabel} / 10 + 1) * 10;
}

AppendedLine BuildAppendedLine(std::string_view statement, int32_t maxLabel, BranchState state) {
  AppendedLine line;
  line.LabelColumn = LabelColumn(NextLineLabel(maxLabel));
  if (base::StartsWith(statement, kCondition)) {
    line.Body = statement;
  } else {
    if (state == BranchState::Then) line.Body = kThenWord;
    if (state == BranchState::Else) line.Body = kElseWord;
    line.Body += statement;
  }
  // Tested on the body as written, branch word included.
  line.Comment = IsBlankOrComment(line.Body);
  return line;
}

BranchState StateAfterAppend(std::string_view statement, BranchState state) {
  // No step here enters the else state, so an Else state stays until a condition or a jump changes
  // it.
  if (base::StartsWith(statement, kCondition)) return BranchState::Then;
  if (base::StartsWith(statement, kJump)) return BranchState::Normal;
  return state;
}

RefreshPlan PlanRefresh(std::span<const std::string> lines, std::string_view lastTemplate,
                        const std::optional<WrittenLine>& lastWritten,
                        const PlaceholderValues& values) {
  RefreshPlan plan;
  if (lines.empty() || lastTemplate.empty()) return plan;
  // The comparison covers the whole line, label included, so any edit to it stops the rebuild.
  if (!lastWritten || lines.back() != lastWritten->Text) return plan;
  auto holds = [&](std::string_view placeholder) {
    return base::FindBytes(lastTemplate, placeholder) != std::string_view::npos;
  };
  if (std::none_of(kPlaceholders.begin(), kPlaceholders.end(), holds)) return plan;
  // The last line is left out because it is the one being replaced. lines is not empty here, so
  // size() - 1 cannot wrap.
  LineLabelScan scan = ScanLineLabels(lines.first(lines.size() - 1));
  if (scan.BadLine) {
    plan.What = RefreshPlan::ReportBadLabel;
    plan.BadLine = *scan.BadLine;
    return plan;
  }
  plan.What = RefreshPlan::Replace;
  plan.Statement = ExpandPlaceholders(lastTemplate, values);
  // The rebuilt line takes the state it was first written in, not the editor's current state.
  plan.Branch = lastWritten->Branch;
  return plan;
}

}  // namespace editor
