/*
 * Builds the text of conditions and triggers. BuildTriggerLine puts a condition template between
 * "触發器:" and TriggerMarker plus "]行". The two join functions first swap each "如果" in the template
 * for the joining word. They then put the condition before a trigger line's marker, or after the
 * end of a script line. Empty PlaceholderValues give defaults.
 */
#include "editor/Conditions.h"

#include "base/Big5Text.h"
#include "editor/Insertion.h"
#include "editor/TurnZub.h"

namespace editor {

namespace {

constexpr std::string_view kCondition = "如果";
constexpr std::string_view kTriggerStart = "触發器:";

}  // namespace

std::string BuildTriggerLine(std::string_view conditionTemplate) {
  std::string line(kTriggerStart);
  line += ExpandPlaceholders(conditionTemplate, PlaceholderValues{});
  line += TriggerMarker;
  line += "]行";
  return line;
}

std::optional<std::string> JoinIntoTriggerLine(std::string_view triggerLine,
                                               std::string_view conditionTemplate,
                                               std::string_view joinWord) {
  // The template "如果B" joined with " 并且 " gives " 并且 B" before the defaults are filled in.
  std::string condition =
      ExpandPlaceholders(ReplaceAll(conditionTemplate, kCondition, joinWord), PlaceholderValues{});
  size_t marker = base::FindBytes(triggerLine, TriggerMarker);
  if (marker == std::string_view::npos) return std::nullopt;
  // For example, "触發器:如果A", the marker and "]行" become "触發器:如果A 并且 B", the marker and "]行".
  std::string joined(triggerLine.substr(0, marker));
  joined += condition;
  joined += triggerLine.substr(marker);
  return joined;
}

std::optional<JoinedStatement> JoinOntoStatement(std::string_view lastLine,
                                                 std::string_view conditionTemplate,
                                                 std::string_view joinWord) {
  // The "如果" may stand anywhere in lastLine, not only at its start.
  if (base::FindBytes(lastLine, kCondition) == std::string_view::npos) return std::nullopt;
  std::string joined = ReplaceAll(conditionTemplate, kCondition, joinWord);
  JoinedStatement result;
  result.LastTemplate = StripLineNo(lastLine) + joined;
  result.Line = std::string(lastLine) + ExpandPlaceholders(joined, PlaceholderValues{});
  return result;
}

}  // namespace editor
