// Triggers and joined conditions built from the condition grid's rows.
#include "editor/Conditions.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/Palette.h"
#include "editor/TurnZub.h"

namespace editor {
namespace {

std::string Verdict(std::string_view line) {
  TScriptClause clause;
  return ParseScriptLine(line, clause) ? "accepted" : GetParseError();
}

TEST(Triggers, BuiltFromEachConditionRow) {
  EXPECT_EQ(BuildTriggerLine(ifGridTemplates[1]), "触發器:如果HP<=0%,那么跳轉到腳本第[]行");
  EXPECT_EQ(BuildTriggerLine(ifGridTemplates[11]),
            "触發器:如果當前地圖名<>[],那么跳轉到腳本第[]行");

  // Refused until the user types the target label; rows 5 and 7 also wait for
  // the number after their operator.
  for (int32_t row = 1; row < ifGridRowCount; ++row) {
    std::string line = BuildTriggerLine(ifGridTemplates[row]);
    EXPECT_EQ(Verdict(line), "触發器的跳轉標號錯誤") << row;
    line.insert(line.rfind("]"), "20");
    std::string expected = row == 5 || row == 7 ? "參數類型錯誤" : "accepted";
    EXPECT_EQ(Verdict(line), expected) << row << ": " << line;
  }
}

TEST(Triggers, JoinsGoBeforeTheFirstMarker) {
  std::string line = BuildTriggerLine(ifGridTemplates[1]);
  line = JoinIntoTriggerLine(line, ifGridTemplates[2], AndJoinWord).value();
  EXPECT_EQ(line, "触發器:如果HP<=0% 并且 SP<=0%,那么跳轉到腳本第[]行");
  line = JoinIntoTriggerLine(line, ifGridTemplates[3], OrJoinWord).value();
  EXPECT_EQ(line, "触發器:如果HP<=0% 并且 SP<=0% 或者 負重>=50%,那么跳轉到腳本第[]行");
  line.insert(line.rfind("]"), "20");
  EXPECT_EQ(Verdict(line), "accepted");

  EXPECT_EQ(JoinIntoTriggerLine("a,那么跳轉到腳本第[1]行,那么跳轉到腳本第[2]行", ifGridTemplates[2],
                                AndJoinWord),
            "a 并且 SP<=0%,那么跳轉到腳本第[1]行,那么跳轉到腳本第[2]行");
  EXPECT_FALSE(JoinIntoTriggerLine("触發器:如果HP<=0%", ifGridTemplates[2], AndJoinWord));
  EXPECT_FALSE(JoinIntoTriggerLine("", ifGridTemplates[2], OrJoinWord));
}

TEST(JoinOntoStatement, ConditionJoinedToTheLastLine) {
  JoinedStatement joined =
      JoinOntoStatement("10   如果HP<=0%", ifGridTemplates[2], AndJoinWord).value();
  EXPECT_EQ(joined.Line, "10   如果HP<=0% 并且 SP<=0%");
  EXPECT_EQ(joined.LastTemplate, "如果HP<=0% 并且 SP<=0%");
  std::string body = StripLineNo(joined.Line);
  std::vector<std::string_view> clauses = SplitClauses(body);
  ASSERT_EQ(clauses.size(), 2u);
  EXPECT_EQ(clauses[1], "并且 SP<=0%");

  // The new condition's placeholders stay in the template for a later rebuild.
  joined = JoinOntoStatement("10   如果HP<=0%", ifGridTemplates[4], OrJoinWord).value();
  EXPECT_EQ(joined.Line, "10   如果HP<=0% 或者 物品[]的數量<=0個");
  EXPECT_EQ(joined.LastTemplate, "如果HP<=0% 或者 物品[%item%]的數量<=0個");

  // "如果" anywhere in the line will do, a text parameter included.
  joined = JoinOntoStatement("20   選擇[如果]", ifGridTemplates[1], AndJoinWord).value();
  EXPECT_EQ(joined.Line, "20   選擇[如果] 并且 HP<=0%");
  EXPECT_FALSE(JoinOntoStatement("20   自動戰斗", ifGridTemplates[1], AndJoinWord));
  EXPECT_FALSE(JoinOntoStatement("", ifGridTemplates[1], AndJoinWord));
}

}  // namespace
}  // namespace editor
