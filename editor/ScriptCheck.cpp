/*
 * Checks a whole script in two passes. The first parses every view line, marking its label in a
 * bitset and noting each jump; the second parses the trigger lines and collects their targets.
 * Lookups happen only after every line has parsed, so a parse error anywhere is reported before
 * any missing label.
 */
#include "editor/ScriptCheck.h"

#include <bitset>
#include <cstdint>
#include <memory>

#include "editor/TurnZub.h"

namespace editor {

namespace {

// A clause with this CommandNo is a jump; its Num1 holds the target label.
constexpr int kJumpCommand = 22;  // "跳轉到第[{N}]行"

struct Jump {
  uint16_t Target;
  int ViewLine;
};

}  // namespace

std::optional<ScriptCheckError> CheckScriptLines(const std::vector<std::string>& view,
                                                 const std::vector<std::string>& triggers) {
  // Which of the 65,536 labels some view line carries: every lookup is then
  // one bit, however long the script.
  auto labels = std::make_unique<std::bitset<65536>>();
  std::vector<Jump> jumps;
  TScriptClause clause;
  for (size_t i = 0; i < view.size(); ++i) {
    if (!ParseScriptLine(view[i], clause)) {
      return ScriptCheckError{false, static_cast<int>(i), GetParseError()};
    }
    labels->set(clause.LineLabel);
    if (clause.CommandNo == kJumpCommand) {
      // The target keeps only its low 16 bits, so a target of 65546 is looked up as label 10.
      jumps.push_back({static_cast<uint16_t>(clause.Num1), static_cast<int>(i)});
    }
  }
  std::vector<uint16_t> targets;
  targets.reserve(triggers.size());
  for (size_t j = 0; j < triggers.size(); ++j) {
    if (!ParseScriptLine(triggers[j], clause)) {
      // ViewLine is not used for trigger errors. The message names the trigger line, counting from
      // 1.
      return ScriptCheckError{true, 0,
                              "触發器第" + std::to_string(j + 1) + "行：" + GetParseError()};
    }
    targets.push_back(clause.TriggerLabel);
  }
  // Jumps are checked in view order before any trigger target, so the earliest broken jump in the
  // view is the one reported.
  for (const Jump& jump : jumps) {
    if (!labels->test(jump.Target)) {
      return ScriptCheckError{false, jump.ViewLine,
                              "跳轉標號" + std::to_string(jump.Target) + "找不到"};
    }
  }
  for (uint16_t target : targets) {
    if (!labels->test(target)) {
      return ScriptCheckError{true, 0, "触發器中的跳轉標號" + std::to_string(target) + "找不到"};
    }
  }
  return std::nullopt;
}

}  // namespace editor
