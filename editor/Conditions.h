// Conditions and triggers of the advanced editor: a trigger line built from a
// condition of the palette, and a further condition joined with "并且" or
// "或者" into the last trigger line or onto the script's last line. The
// condition templates are those of the palette's condition grid; each begins
// with "如果". Nothing here checks what it builds: the whole-script check does.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace editor {

// Joining words, each a blank, the clause word and a blank.
inline constexpr std::string_view AndJoinWord = " 并且 ";
inline constexpr std::string_view OrJoinWord = " 或者 ";

// A new trigger line for the condition template: "触發器:", the condition
// with the placeholders' defaults, the trigger marker and "]行". The target
// label is left for the user to type between the brackets.
std::string BuildTriggerLine(std::string_view conditionTemplate);

// The trigger line with the condition, joined by `joinWord`, put just before
// the first trigger marker: after the conditions already there. Nothing when
// the line holds no marker.
std::optional<std::string> JoinIntoTriggerLine(std::string_view triggerLine,
                                               std::string_view conditionTemplate,
                                               std::string_view joinWord);

// A condition joined onto the script view's last line.
struct JoinedStatement {
  std::string Line;          // the last line followed by the joined condition
  std::string LastTemplate;  // the whole statement with the new condition's placeholders kept
};
// Nothing when `lastLine` holds no "如果" anywhere. The joined condition gets
// the placeholders' defaults in the line; the template keeps them, so a quick
// parameter chosen later fills them when the line is rebuilt.
std::optional<JoinedStatement> JoinOntoStatement(std::string_view lastLine,
                                                 std::string_view conditionTemplate,
                                                 std::string_view joinWord);

}  // namespace editor
