// Numbering, comment removal and label removal on script lines.
#include "editor/LineTools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/TurnZub.h"

namespace editor {
namespace {

using Lines = std::vector<std::string>;

// The highest valid label is the anchor; with a tie, the first line holding it counts. Only
// unlabelled statement lines after the anchor get labels, at the next multiples of ten. With no
// label at all, numbering starts at 10 on the first statement. A new label is padded to five
// characters, or followed by one blank when it has five digits. The line's own leading blanks are
// kept after it.
TEST(NumberUnlabelledLines, AnchorRules) {
  struct Case {
    std::string_view Name;
    Lines Before, After;
  };
  const Case cases[] = {
      {"no label at all: comments and empty lines are not counted",
       {"自動戰斗", "*  note", "", "   ", "自動揀物"},
       {"10   自動戰斗", "*  note", "", "   ", "20   自動揀物"}},
      {"labels 10, 50, 20: numbering goes on after 50 only",
       {"10 a", "b", "50 c", "d", "20 e", "f"},
       {"10 a", "b", "50 c", "60   d", "20 e", "70   f"}},
      {"two equal highest labels: the first is the anchor",
       {"a", "40 b", "c", "40 d", "e"},
       {"a", "40 b", "50   c", "40 d", "60   e"}},
      {"highest label 25", {"25 a", "b", "  c"}, {"25 a", "30   b", "40     c"}},
      {"labelled comments and label-only lines stay",
       {"10 a", "20 *note", "*x", "30 ", "b"},
       {"10 a", "20 *note", "*x", "30 ", "40   b"}},
      {"bad labels are skipped and kept",
       {"1x a", "b", "10 c", "2y d", "e"},
       {"1x a", "b", "10 c", "2y d", "20   e"}},
      // The new label takes the place of a written 0, so the line stays one
      // the checker accepts.
      {"label 0 is replaced", {"10 a", "0 自動戰斗"}, {"10 a", "20    自動戰斗"}},
      // A label of five digits keeps a blank after it.
      {"five digits", {"9990 a", "b", "     c"}, {"9990 a", "10000 b", "10010      c"}},
  };
  for (const Case& c : cases) {
    std::optional<Lines> numbered = NumberUnlabelledLines(c.Before);
    ASSERT_TRUE(numbered) << c.Name;
    EXPECT_EQ(*numbered, c.After) << c.Name;
  }
  // An empty view, and one made only of bad labels, give no result at all, not the lines
  // unchanged.
  EXPECT_FALSE(NumberUnlabelledLines(Lines{}));
  EXPECT_FALSE(NumberUnlabelledLines(Lines{"1x a", "2y b"}));
}

// 9980 is followed by 9990 and 10000, so the five-digit label with its single blank must still
// parse. Every label the checker reads back must be above zero.
TEST(NumberUnlabelledLines, NumberedLinesPassTheChecker) {
  Lines numbered = *NumberUnlabelledLines(Lines{"9980 自動戰斗", "0 自動揀物", "     停止戰斗"});
  for (const std::string& line : numbered) {
    TScriptClause clause;
    EXPECT_TRUE(ParseScriptLine(line, clause)) << line << ": " << GetParseError();
    EXPECT_GT(clause.LineLabel, 0) << line;
  }
}

// Dropped are empty and blank-only lines, comments with or without a label, and label-only lines.
// Lines with a bad label and lines without any label stay, in their order.
TEST(RemoveCommentLines, KeepsStatementsOnly) {
  Lines kept = RemoveCommentLines(Lines{"10   自動戰斗", "", "   ", "*  note", "20   *  note",
                                        "30   ", "1x 自動揀物",
                                        "触發器:如果HP<=0%,那么跳轉到腳本第[10]行", "  飛  "});
  EXPECT_EQ(kept, (Lines{"10   自動戰斗", "1x 自動揀物", "触發器:如果HP<=0%,那么跳轉到腳本第[10]行",
                         "  飛  "}));
  // A view of comments and empty lines only becomes empty.
  EXPECT_TRUE(RemoveCommentLines(Lines{"*  a", "", "10 *b"}).empty());
}

// A line without any blank is left whole. A line that starts with a blank counts as unlabelled,
// and only its leading blanks go.
TEST(RemoveLineLabels, DropsEverythingUpToTheFirstBlank) {
  struct Case {
    std::string_view Before, After;
  };
  const Case cases[] = {
      {"10   自動戰斗", "自動戰斗"},
      {"10   自動戰斗  ", "自動戰斗"},
      {"1x 自動戰斗", "自動戰斗"},     // no valid label, removed all the same
      {"10自動戰斗", "10自動戰斗"},    // no blank: the line stays whole
      {"  自動戰斗  ", "自動戰斗  "},  // no label: only the start is trimmed
      {"     *  note", "*  note"},
      {"20 *  note", "*  note"},
      {"", ""},
  };
  for (const Case& c : cases) {
    // Each case runs as a one-line view; an empty line must still come back as one line.
    Lines after = RemoveLineLabels(Lines{std::string(c.Before)});
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0], c.After) << c.Before;
  }
}

}  // namespace
}  // namespace editor
