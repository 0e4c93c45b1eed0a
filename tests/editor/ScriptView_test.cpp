/*
 * Checks the editor's script view against the script text. LayOutLine splits a line into a
 * five-column label and a coloured body. SplitTriggerLines moves trigger lines into a separate
 * memo, and JoinScript and HandBackLines put them back together. ScriptChanged decides whether an
 * edit altered what the script says. ScriptFileText and ScriptFileLines convert between lines and
 * CRLF file text.
 */
#include "editor/ScriptView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace editor {
namespace {

// A valid label is read as decimal or 0x hex and padded to five columns, so "0x14 飛" gives "20
// ". A missing label or label 0 leaves five blanks. A malformed label gives an empty label and
// leaves the whole line untouched as the body.
TEST(ScriptViewLayout, LinesAsARe_ShowLaysThemOut) {
  struct Case {
    std::string line, label, body;
    uint32_t color;
  };
  const std::vector<Case> cases = {
      {"10 自動戰斗", "10   ", "自動戰斗", StatementColor},
      {"10    自動戰斗   ", "10   ", "自動戰斗", StatementColor},
      {"   * 注釋", "     ", "* 注釋", CommentColor},
      {"", "     ", "", CommentColor},
      {"  \t ", "     ", "", CommentColor},
      {"0 自動戰斗", "     ", "自動戰斗", StatementColor},  // label 0 is no label
      // A label that is no number: the line stays exactly as it is.
      {"10x 自動戰斗", "", "10x 自動戰斗", StatementColor},
      {"10a 自動戰斗  ", "", "10a 自動戰斗  ", StatementColor},
      {"10自動戰斗", "", "10自動戰斗", StatementColor},  // no blank after the digits
      {"99999999999 飛", "", "99999999999 飛", StatementColor},
      {"自動戰斗", "     ", "自動戰斗", StatementColor},
      {"1234 飛", "1234 ", "飛", StatementColor},
      {"0x14 飛", "20   ", "飛", StatementColor},
      {"10 * 注釋", "10   ", "* 注釋", CommentColor},
      {"触發器:如果HP<=10%,那么跳轉到腳本第[20]行", "     ",
       "触發器:如果HP<=10%,那么跳轉到腳本第[20]行", StatementColor},
      // Five digits and more keep a blank after the label.
      {"10000 飛", "10000 ", "飛", StatementColor},
      {"123456 飛", "123456 ", "飛", StatementColor},
  };
  // Each failure message quotes the input line, so a failing case can be found in the table.
  for (const Case& c : cases) {
    ViewLine v = LayOutLine(c.line);
    EXPECT_EQ(v.Label, c.label) << "line [" << c.line << "]";
    EXPECT_EQ(v.Body, c.body) << "line [" << c.line << "]";
    EXPECT_EQ(v.BodyColor, c.color) << "line [" << c.line << "]";
  }
}

TEST(ScriptViewLayout, ALabelOfFiveDigitsStillReadsAsLabelled) {
  ViewLine v = LayOutLine("10000 自動戰斗");
  // What the view then holds reads back as the same label and statement.
  EXPECT_EQ(LayOutLine(v.Label + v.Body).Label, "10000 ");
  EXPECT_EQ(LayOutLine(v.Label + v.Body).Body, "自動戰斗");
  // LabelColumn pads to five characters, and a label of zero or below becomes an all-blank column.
  EXPECT_EQ(LabelColumn(9990), "9990 ");
  EXPECT_EQ(LabelColumn(0), "     ");
  EXPECT_EQ(LabelColumn(-1), "     ");
}

TEST(ScriptViewLayout, ColoursAreTheEditorsOwn) {
  EXPECT_EQ(LabelColor, 0x002080C0u);
  EXPECT_EQ(StatementColor, 0u);
  EXPECT_EQ(CommentColor, 0x00C08000u);
}

// Only a line whose very first bytes are the trigger marker goes to Triggers. A leading blank or a
// line label keeps the line in the view.
TEST(ScriptViewSplit, TriggerLinesGoToTheMemoOnlyWhenTheyStartTheLine) {
  const std::vector<std::string> script = {
      "触發器:如果HP<=10%,那么跳轉到腳本第[20]行",
      "10 自動戰斗",
      " 触發器:如果SP<=10%,那么跳轉到腳本第[10]行",
      "20 触發器:如果SP<=10%,那么跳轉到腳本第[10]行",
      "",
      "触發器",
      "30 飛",
  };
  SplitScript s = SplitTriggerLines(script);
  // A bare "触發器" counts as a trigger line, while an empty line stays in the view.
  EXPECT_EQ(s.Triggers, (std::vector<std::string>{script[0], script[5]}));
  EXPECT_EQ(s.View,
            (std::vector<std::string>{script[1], script[2], script[3], script[4], script[6]}));
  // Rejoining puts all trigger lines first, in their order, followed by the view lines.
  EXPECT_EQ(JoinScript(s.Triggers, s.View),
            (std::vector<std::string>{script[0], script[5], script[1], script[2], script[3],
                                      script[4], script[6]}));
}

// When the triggers and view still match the split, the trigger line returns to its original
// position (second here). Any difference yields triggers first, then the view.
TEST(ScriptViewSplit, HandBackKeepsAnUntouchedScriptAsItCame) {
  const std::vector<std::string> script = {"10 自動戰斗", "触發器:x", "20 飛"};
  const std::vector<std::string> triggers = {"触發器:x"};
  const std::vector<std::string> view = {"10 自動戰斗", "20 飛"};
  struct Case {
    const char* Name;
    std::vector<std::string> Triggers, View, Back;
  };
  const Case cases[] = {
      {"untouched", triggers, view, script},
      {"a view line changed",
       triggers,
       {"10   自動戰斗", "20 飛"},
       {"触發器:x", "10   自動戰斗", "20 飛"}},
      {"a trigger line added",
       {"触發器:x", "触發器:y"},
       view,
       {"触發器:x", "触發器:y", "10 自動戰斗", "20 飛"}},
      {"the trigger line moved into the view",
       {},
       {"触發器:x", "10 自動戰斗", "20 飛"},
       {"触發器:x", "10 自動戰斗", "20 飛"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HandBackLines(script, c.Triggers, c.View), c.Back) << c.Name;
  }
}

// What counts as a change of the script since it was handed over, opened or
// saved: what it says, not how the view lays it out.
TEST(ScriptViewSplit, AChangeIsWhatTheScriptSaysNotItsLayout) {
  const SplitScript kept = {{"触發器:x"}, {"10 自動戰斗", "* 注釋", "", "1x 飛"}};
  struct Case {
    const char* Name;
    std::vector<std::string> Triggers, View;
    bool Changed;
  };
  // Label padding and trailing blanks added by the layout do not count as changes. A malformed
  // label's line is shown as it stands, so re-spacing it does count.
  const Case cases[] = {
      {"as kept", kept.Triggers, kept.View, false},
      {"re-shown", kept.Triggers, {"10   自動戰斗", "     * 注釋", "     ", "1x 飛"}, false},
      {"blanks after a statement", kept.Triggers, {"10 自動戰斗  ", "* 注釋", "", "1x 飛"}, false},
      {"a statement changed", kept.Triggers, {"10 自動戰斗", "* 注釋", "", "1x 下線"}, true},
      {"a label changed", kept.Triggers, {"20 自動戰斗", "* 注釋", "", "1x 飛"}, true},
      {"a label added", kept.Triggers, {"10 自動戰斗", "* 注釋", "", "20 1x 飛"}, true},
      {"a bad label re-spaced", kept.Triggers, {"10 自動戰斗", "* 注釋", "", "1x  飛"}, true},
      {"a line added", kept.Triggers, {"10 自動戰斗", "* 注釋", "", "1x 飛", ""}, true},
      {"a line removed", kept.Triggers, {"10 自動戰斗", "* 注釋", "1x 飛"}, true},
      {"a trigger line changed", {"触發器:y"}, kept.View, true},
      {"a trigger line moved into the view",
       {},
       {"触發器:x", "10 自動戰斗", "* 注釋", "", "1x 飛"},
       true},
  };
  // The kept split is compared against each edited pair of trigger and view lines.
  for (const Case& c : cases) {
    EXPECT_EQ(ScriptChanged(kept, c.Triggers, c.View), c.Changed) << c.Name;
  }
}

TEST(ScriptViewSplit, FileTextEndsEveryLineWithCrLf) {
  EXPECT_EQ(ScriptFileText({}), "");
  // A single empty line still writes its CRLF terminator.
  EXPECT_EQ(ScriptFileText({""}), "\r\n");
  EXPECT_EQ(ScriptFileText({"a", "", "10   飛"}), "a\r\n\r\n10   飛\r\n");
}

TEST(ScriptViewSplit, FileLinesEndAtCrLfCrOrLf) {
  EXPECT_EQ(ScriptFileLines(""), std::vector<std::string>{});
  // CR, LF and CRLF each end a line, and a final line with no terminator is still kept.
  EXPECT_EQ(ScriptFileLines("a\r\nb\rc\nd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(ScriptFileLines("a\r\n"), std::vector<std::string>{"a"});
  // A terminator at the very end adds no empty line. "\n\r" is two terminators, so it leaves an
  // empty line between them.
  EXPECT_EQ(ScriptFileLines("\r\n\n"), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(ScriptFileLines("a\n\rb"), (std::vector<std::string>{"a", "", "b"}));
  // A round trip keeps every line.
  const std::vector<std::string> lines = {"触發器:x", "", "10   自動戰斗"};
  // The text ends every line with a terminator and reading drops only the last one, so the lines
  // come back unchanged.
  EXPECT_EQ(ScriptFileLines(ScriptFileText(lines)), lines);
}

}  // namespace
}  // namespace editor
