/*
 * Runs CheckScriptLines over a table of cases, each pairing the editor's view lines and trigger
 * lines with the expected verdict. Verdict folds the checker's result into one comparable string.
 * The cases fix the order of the checker's passes: a view syntax error wins over a trigger syntax
 * error, which wins over an unresolved view jump, which wins over an unresolved trigger jump.
 */
#include "editor/ScriptCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace editor {
namespace {

// "ok", or where the first error is shown and its message.
std::string Verdict(const std::vector<std::string>& view,
                    const std::vector<std::string>& triggers) {
  // An empty result means every pass succeeded; otherwise it holds only the first error found.
  auto error = CheckScriptLines(view, triggers);
  if (!error) return "ok";
  if (error->InTriggers) return "trigger: " + error->Message;
  return "line " + std::to_string(error->ViewLine) + ": " + error->Message;
}

// Valid trigger jumping to label 20; it resolves only when some view line carries label 20.
const std::string kTrig20 = "触發器:如果HP<=10%,那么跳轉到腳本第[20]行";

TEST(CheckScript, FirstErrorOfTheFourPasses) {
  struct Case {
    const char* name;
    std::vector<std::string> view, triggers;
    std::string verdict;
  };
  // Labels and targets are taken modulo 65536, so 65546 matches 10 and -10 becomes 65526. An empty
  // line, a comment or an unlabelled statement counts as label 0. Duplicate labels are not an
  // error.
  const std::vector<Case> cases = {
      {"valid script", {"10 自動戰斗", "20 跳轉到第[10]行"}, {kTrig20}, "ok"},
      {"empty view, no triggers", {}, {}, "ok"},
      {"empty view with a trigger", {}, {kTrig20}, "trigger: 触發器中的跳轉標號20找不到"},
      {"bad statement", {"10 自動戰斗", "20 亂寫"}, {}, "line 1: 無此命令,檢查語法"},
      {"bad label", {"10自動戰斗"}, {}, "line 0: 行號有誤"},
      {"view error before trigger error",
       {"10 自動戰斗", "亂寫"},
       {"触發器:如果HP<=10%,那么跳轉到腳本第[]行"},
       "line 1: 無此命令,檢查語法"},
      {"trigger syntax error counts from 1",
       {"10 自動戰斗"},
       {kTrig20, "触發器:如果HP<=10%,那么跳轉到腳本第[]行"},
       "trigger: 触發器第2行：触發器的跳轉標號錯誤"},
      {"trigger syntax before unresolved jump",
       {"10 跳轉到第[99]行"},
       {"触發器:如果HP<=10%"},
       "trigger: 触發器第1行：触發器的語句不能識別"},
      {"unresolved jump", {"10 自動戰斗", "20 跳轉到第[30]行"}, {}, "line 1: 跳轉標號30找不到"},
      {"unresolved jump before unresolved trigger",
       {"10 跳轉到第[30]行"},
       {kTrig20},
       "line 0: 跳轉標號30找不到"},
      {"jump forward", {"10 跳轉到第[20]行", "20 飛"}, {}, "ok"},
      {"jump with a branch word", {"10 如果HP<=1%", "20 那么跳轉到第[10]行"}, {}, "ok"},
      {"jump as last clause", {"10 如果HP<=1%并且跳轉到第[40]行"}, {}, "line 0: 跳轉標號40找不到"},
      {"jump to label 0 found by an empty line", {"", "10 跳轉到第[0]行"}, {}, "ok"},
      {"jump to label 0 found by a comment", {"* c", "10 跳轉到第[0]行"}, {}, "ok"},
      {"jump to label 0 unresolved", {"10 跳轉到第[0]行"}, {}, "line 0: 跳轉標號0找不到"},
      {"trigger to label 0 found by an unlabelled statement",
       {"飛"},
       {"触發器:如果HP<=10%,那么跳轉到腳本第[0]行"},
       "ok"},
      {"blank trigger line is label 0", {"10 飛"}, {""}, "trigger: 触發器中的跳轉標號0找不到"},
      {"plain statement in the trigger memo", {"10 飛", "飛"}, {"自動戰斗"}, "ok"},
      {"duplicate labels", {"10 飛", "10 自動戰斗", "20 跳轉到第[10]行"}, {}, "ok"},
      {"target 65536 above a label", {"10 飛", "20 跳轉到第[65546]行"}, {}, "ok"},
      {"target -10 is 65526", {"10 跳轉到第[-10]行"}, {}, "line 0: 跳轉標號65526找不到"},
      {"label 65536+10 is 10", {"65546 飛", "20 跳轉到第[10]行"}, {}, "ok"},
      {"trigger target 65536+20",
       {"20 飛"},
       {"触發器:如果HP<=10%,那么跳轉到腳本第[65556]行"},
       "ok"},
      {"trigger line in the view is not resolved",
       {"10 飛", "触發器:如果HP<=10%,那么跳轉到腳本第[99]行"},
       {},
       "ok"},
      {"inserted jump needs a number", {"10 跳轉到第[]行"}, {}, "line 0: 參數類型錯誤"},
  };
  for (const Case& c : cases) {
    // The case name identifies which row failed.
    EXPECT_EQ(Verdict(c.view, c.triggers), c.verdict) << c.name;
  }
}

}  // namespace
}  // namespace editor
