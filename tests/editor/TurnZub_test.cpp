#include "editor/TurnZub.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kBadLineNo = "行號有誤";
const std::string kTriggerUnknown = "触發器的語句不能識別";
const std::string kTriggerNoBracket = "触發器的跳轉標號找不到 ] 標記";
const std::string kTriggerBadLabel = "触發器的跳轉標號錯誤";
const std::string kNoSuchCommand = "無此命令,檢查語法";
const std::string kMissingParameter = "缺少參數";
const std::string kParameterType = "參數類型錯誤";
const std::string kBadOperator = "比較符不對";

// Checks a line and returns its record; `ok` and `error` receive the verdict.
TScriptClause Check(std::string_view line, bool& ok) {
  TScriptClause clause;
  clause.CommandNo = 999;  // proves the checker starts from EmptyClause
  ok = ParseScriptLine(line, clause);
  return clause;
}

// The message a line is refused with, or "accepted".
std::string Verdict(std::string_view line) {
  TScriptClause clause;
  return ParseScriptLine(line, clause) ? std::string("accepted") : GetParseError();
}

// A clause for a template: every placeholder replaced by a valid sample.
std::string Instance(std::string_view tpl) {
  std::string out;
  for (size_t i = 0; i < tpl.size(); ++i) {
    if (tpl.substr(i, 3) == "{S}") {
      out += "ab";
      i += 2;
    } else if (tpl.substr(i, 3) == "{N}") {
      out += "7";
      i += 2;
    } else if (tpl.substr(i, 3) == "{P}") {
      out += ">=";
      i += 2;
    } else {
      out += tpl[i];
    }
  }
  return out;
}

TEST(TurnZubVocabulary, TablesAndMarkersHoldTheLanguage) {
  EXPECT_EQ(CommandTemplates.size(), 76u);
  EXPECT_EQ(CommandTemplates[0], "回到[{S}]");
  EXPECT_EQ(CommandTemplates[21], "跳轉到第[{N}]行");
  EXPECT_EQ(CommandTemplates[23], "HP{P}{N}%");
  EXPECT_EQ(CommandTemplates[64], "關閉程序");
  EXPECT_EQ(CommandTemplates[75], "使用技能[{S},{N},{S}]");
  ASSERT_EQ(ClausePrefixes.size(), 3u);
  EXPECT_EQ(ClausePrefixes[0].Word, "如果");
  EXPECT_EQ(ClausePrefixes[1].Word, "并且");
  EXPECT_EQ(ClausePrefixes[2].Word, "或者");
  for (const auto& p : ClausePrefixes) EXPECT_EQ(p.Kind, 'B');
  EXPECT_EQ(TriggerMarker.size(), 18u);
  EXPECT_EQ(CommentMarker, "*  ");
  TScriptClause empty;
  EXPECT_EQ(EmptyClause, empty);
  EXPECT_EQ(EmptyClause.Kind, 'U');
  EXPECT_EQ(EmptyClause.CommandNo, 0);
  EXPECT_TRUE(EmptyClause.Str1.Empty());
}

// Every template, written with sample parameters, is recognised as itself:
// this covers the longest-prefix choice, each template's literals and the
// fields its placeholders fill.
TEST(TurnZubTemplates, EveryTemplateIsRecognisedAsItself) {
  for (size_t i = 0; i < CommandTemplates.size(); ++i) {
    std::string tpl(CommandTemplates[i]);
    std::string line = "10 " + Instance(tpl);
    const std::string where = "template " + std::to_string(i);
    bool ok = false;
    TScriptClause c = Check(line, ok);
    ASSERT_TRUE(ok) << GetParseError() << ", " << where;
    EXPECT_EQ(c.CommandNo, i + 1) << where;
    EXPECT_EQ(c.LineLabel, 10) << where;
    EXPECT_EQ(c.Kind, 'U') << where;
    EXPECT_EQ(c.ClauseWord, 0) << where;

    // Expected fields from the template's own placeholders.
    int32_t nums[4] = {0, 0, 0, 0};
    std::string strs[2];
    int n = 0, s = 0;
    for (size_t k = 0; k + 2 < tpl.size(); ++k) {
      std::string_view ph = std::string_view(tpl).substr(k, 3);
      if (ph == "{N}") nums[n++] = 7;
      if (ph == "{P}") nums[n++] = 3;  // ">="
      if (ph == "{S}") strs[s++] = "ab";
    }
    EXPECT_EQ(c.Num1, nums[0]) << where;
    EXPECT_EQ(c.Num2, nums[1]) << where;
    EXPECT_EQ(c.Num3, nums[2]) << where;
    EXPECT_EQ(c.Num4, nums[3]) << where;
    EXPECT_EQ(c.Str1.Str(), strs[0]) << where;
    EXPECT_EQ(c.Str2.Str(), strs[1]) << where;
  }
}

TEST(TurnZubTemplates, LongestPrefixWinsAndTailsAreIgnored) {
  bool ok = false;
  TScriptClause c = Check("找到最近的X", ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(c.CommandNo, 2);
  EXPECT_EQ(c.Str1.Str(), "X");
  c = Check("找到NPC[X](1,2)", ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(c.CommandNo, 13);
  EXPECT_EQ(c.Str1.Str(), "X");
  EXPECT_EQ(c.Num1, 1);
  EXPECT_EQ(c.Num2, 2);
  c = Check("找到NPCX", ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(c.CommandNo, 3);
  EXPECT_EQ(c.Str1.Str(), "NPCX");
  c = Check("自動戰斗xyz", ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(c.CommandNo, 10);
  c = Check("回到[map] 某地圖的名字", ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(c.CommandNo, 1);
  EXPECT_EQ(c.Str1.Str(), "map");
}

// "關閉程序" holds the byte of "{" as the trail byte of 程: it is literal text,
// not the start of a placeholder.
TEST(TurnZubTemplates, TrailByteOfOpeningBraceIsNoPlaceholder) {
  bool ok = false;
  TScriptClause c = Check("關閉程序", ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(c.CommandNo, 65);
  std::string cut = std::string("關閉程序").substr(0, 5);  // ends in the lead byte of 程
  EXPECT_EQ(Verdict(cut), kNoSuchCommand);
  EXPECT_EQ(Verdict(cut + "x"), kNoSuchCommand);
}

TEST(TurnZubLines, BlankAndCommentLinesYieldTheEmptyRecord) {
  for (std::string_view line : {"", "   ", " \t \t", "\r\n", "*", "   * note", "*  注意", "\t*x"}) {
    bool ok = false;
    TScriptClause c = Check(line, ok);
    EXPECT_TRUE(ok) << line;
    EXPECT_EQ(c, EmptyClause) << line;
  }
}

struct LabelCase {
  const char* line;
  const char* verdict;  // "accepted" or the message
  uint16_t label;
};

TEST(TurnZubLines, LineLabels) {
  const std::string huge = std::to_string(65536 + 10) + " 自動戰斗";
  const LabelCase cases[] = {
      {"10 自動戰斗", "accepted", 10},
      {"自動戰斗", "accepted", 0},
      {"0x14 自動戰斗", "accepted", 20},
      {"0X14 自動戰斗", "accepted", 20},
      {"10\t 自動戰斗", "accepted", 10},  // the label is trimmed
      {"10   自動戰斗  ", "accepted", 10},
      {huge.c_str(), "accepted", 10},
      {"10自動戰斗", kBadLineNo.c_str(), 0},
      {"10000自動戰斗", kBadLineNo.c_str(), 0},
      {"10x 自動戰斗", kBadLineNo.c_str(), 0},
      {"10\t自動戰斗", kBadLineNo.c_str(), 0},  // a tab is no separator
      {"0xFFFFFFFF 自動戰斗", kBadLineNo.c_str(), 0},
      {"99999999999 自動戰斗", kBadLineNo.c_str(), 0},
      {"10 * note", kNoSuchCommand.c_str(), 0},
      {" 10 自動戰斗", kNoSuchCommand.c_str(), 0},
      {"0 自動戰斗", kNoSuchCommand.c_str(), 0},
      {"10 ", kNoSuchCommand.c_str(), 0},
      {"-5 自動戰斗", kNoSuchCommand.c_str(), 0},
  };
  for (const LabelCase& lc : cases) {
    bool ok = false;
    TScriptClause c = Check(lc.line, ok);
    std::string verdict = ok ? "accepted" : GetParseError();
    EXPECT_EQ(verdict, lc.verdict) << lc.line;
    if (ok) {
      EXPECT_EQ(c.LineLabel, lc.label) << lc.line;
      EXPECT_EQ(c.CommandNo, 10) << lc.line;
    }
  }
}

TEST(TurnZubLines, BranchWords) {
  struct Case {
    const char* line;
    uint8_t branch;
  } cases[] = {
      {"那么自動戰斗", 1}, {"否則自動戰斗", 2}, {"那么否則自動戰斗", 2}, {"那么 自動戰斗", 1},
      {"20 那么下線", 1},  {"自動戰斗", 0},     {"如果HP<10%", 0},
  };
  for (const Case& c : cases) {
    bool ok = false;
    TScriptClause r = Check(c.line, ok);
    EXPECT_TRUE(ok) << c.line << GetParseError();
    EXPECT_EQ(r.Branch, c.branch) << c.line;
  }
  // The branch word must stand right at the start of the statement.
  EXPECT_EQ(Verdict(" 那么x"), kNoSuchCommand);
  EXPECT_EQ(Verdict("否則那么自動戰斗"), kNoSuchCommand);
}

TEST(TurnZubConditions, OperatorsAndPercentages) {
  bool ok = false;
  TScriptClause c = Check("如果HP<=10%", ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(c.ClauseWord, 1);
  EXPECT_EQ(c.Kind, 'B');
  EXPECT_EQ(c.CommandNo, 24);
  EXPECT_EQ(c.Num1, 4);
  EXPECT_EQ(c.Num2, 10);
  EXPECT_EQ(c.ClauseIndex, 0);

  struct OpCase {
    const char* line;
    int32_t code;
  } ops[] = {{"SP=5%", 0}, {"SP>5%", 1}, {"SP<5%", 2}, {"SP>=5%", 3}, {"SP<=5%", 4}, {"SP<>5%", 5}};
  for (const OpCase& op : ops) {
    c = Check(op.line, ok);
    EXPECT_TRUE(ok) << op.line;
    EXPECT_EQ(c.Num1, op.code) << op.line;
    EXPECT_EQ(c.Num2, 5) << op.line;
  }

  for (const char* line : {"如果HP<= 10%", "如果HP<=$A%", "如果HP<=0xA%", "如果HP<=+10%"}) {
    c = Check(line, ok);
    EXPECT_TRUE(ok) << line;
    EXPECT_EQ(c.Num2, 10) << line;
  }
  c = Check("如果HP<-3%", ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(c.Num2, -3);

  struct Refusal {
    const char* line;
    const std::string& message;
  } refusals[] = {
      {"如果HP=>10%", kBadOperator},
      {"如果HP==10%", kBadOperator},
      {"如果HP!10%", kBadOperator},
      {"如果HP<=10", kMissingParameter},
      {"如果HP", kParameterType},
      {"如果HP<=10 %", kParameterType},
      {"如果HP<=%", kParameterType},
      {"如果HP<=1O%", kParameterType},
      {"如果HP<=99999999999%", kParameterType},
  };
  for (const Refusal& r : refusals) EXPECT_EQ(Verdict(r.line), r.message) << r.line;
}

// The only operator followed by a literal: the bytes where "[" belongs are
// skipped unread, the "[" only had to occur somewhere.
TEST(TurnZubConditions, MapNameOperatorSkipsTheBracketUnread) {
  bool ok = false;
  TScriptClause c = Check("當前地圖名<>[abc]", ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(c.CommandNo, 57);
  EXPECT_EQ(c.Num1, 5);
  EXPECT_EQ(c.Str1.Str(), "abc");
  c = Check("當前地圖名<>x[abc]", ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(c.Str1.Str(), "[abc");
  c = Check("當前地圖名=[abc]", ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(c.Num1, 0);
  EXPECT_EQ(c.Str1.Str(), "abc");
  EXPECT_EQ(Verdict("當前地圖名=abc"), kMissingParameter);
  EXPECT_EQ(Verdict("當前地圖名=["), kMissingParameter);  // nothing left for "]"
  EXPECT_EQ(Verdict("當前地圖名[abc]"), kBadOperator);
}

TEST(TurnZubParameters, TextsNumbersAndTheirLimits) {
  bool ok = false;
  TScriptClause c = Check("let k1 = 5", ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(c.CommandNo, 29);
  EXPECT_EQ(c.Str1.Str(), "k1 ");
  EXPECT_EQ(c.Num1, 5);
  EXPECT_EQ(Verdict("let k1="), kParameterType);
  EXPECT_EQ(Verdict("let k1"), kMissingParameter);

  std::string sixty(60, 'm');
  c = Check("回到[" + sixty + "]", ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(c.Str1.Str(), sixty.substr(0, 50));

  // A cut may split a double-byte character: 25 characters are 50 bytes, one
  // more blank in front leaves the lead byte of the 25th as byte 50.
  std::string chinese;
  for (int i = 0; i < 30; ++i) chinese += "字";
  c = Check("回到[ " + chinese + "]", ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(c.Str1.Str(), (" " + chinese).substr(0, 50));

  // Two texts, three numbers.
  c = Check("設置定點戰斗[地圖, 1,2]作戰半徑$10", ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(c.CommandNo, 47);
  EXPECT_EQ(c.Str1.Str(), "地圖");
  EXPECT_EQ(c.Num1, 1);
  EXPECT_EQ(c.Num2, 2);
  EXPECT_EQ(c.Num3, 16);
  c = Check("收到[甲]發來[你好]消息時", ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(c.Str1.Str(), "甲");
  EXPECT_EQ(c.Str2.Str(), "你好");
  c = Check("回到[]", ok);  // an empty text is a text
  EXPECT_TRUE(ok);
  EXPECT_TRUE(c.Str1.Empty());

  EXPECT_EQ(Verdict("跳轉到第[]行"), kParameterType);
  EXPECT_EQ(Verdict("跳轉到第[x]行"), kParameterType);
  EXPECT_EQ(Verdict("跳轉到第[10行"), kMissingParameter);
  EXPECT_EQ(Verdict("設置定點戰斗[地圖,1]作戰半徑5"), kMissingParameter);
  EXPECT_EQ(Verdict("設置定點戰斗[地圖,1,2]作戰半徑"), kParameterType);
}

// 包 is a5 5d: its trail byte is the byte of "]" and ends the text there.
TEST(TurnZubParameters, TrailByteOfClosingBracketEndsAText) {
  bool ok = false;
  TScriptClause c = Check("選擇[包子]", ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(c.CommandNo, 16);
  EXPECT_EQ(c.Str1.Str(), std::string("包").substr(0, 1));
}

TEST(TurnZubStatements, SeveralClauses) {
  bool ok = false;
  TScriptClause c = Check("如果HP<=10%并且SP<=20%", ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(c.ClauseWord, 2);
  EXPECT_EQ(c.Kind, 'B');
  EXPECT_EQ(c.CommandNo, 25);
  EXPECT_EQ(c.Num1, 4);
  EXPECT_EQ(c.Num2, 20);
  EXPECT_EQ(c.ClauseIndex, 1);

  c = Check("30 那么如果HP<=10%并且或者SP<=20%或者 負重>50%", ok);
  ASSERT_TRUE(ok) << GetParseError();
  EXPECT_EQ(c.ClauseWord, 3);
  EXPECT_EQ(c.CommandNo, 26);
  EXPECT_EQ(c.ClauseIndex, 2);
  EXPECT_EQ(c.LineLabel, 30);
  EXPECT_EQ(c.Branch, 1);

  // The record is not reset between clauses: Str1 of the first clause stays
  // when the last clause's template has no text.
  c = Check("如果物品[藥水]的數量<3個或者HP<50%", ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(c.CommandNo, 24);
  EXPECT_EQ(c.Str1.Str(), "藥水");
  EXPECT_EQ(c.Num2, 50);

  // A refused later clause leaves what the earlier ones stored.
  c = Check("如果物品[藥水]的數量<3個并且zzz", ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(GetParseError(), kNoSuchCommand);
  EXPECT_EQ(c.CommandNo, 27);
  EXPECT_EQ(c.ClauseWord, 2);  // set before the template choice failed

  for (const char* line :
       {"如果HP<=10%并且", "如果HP<=10%并且zzz", "如果如果HP<=10%", "并且", "zzz并且HP<1%"}) {
    EXPECT_EQ(Verdict(line), kNoSuchCommand) << line;
  }
  // The clause word inside the brackets splits the statement.
  EXPECT_EQ(Verdict("NPC當前的話中包含[如果]字眼"), kMissingParameter);
  // A lone clause word in front: the statement itself is checked.
  c = Check("如果 自動戰斗", ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(c.ClauseIndex, 0);
  EXPECT_EQ(c.ClauseWord, 1);
}

TEST(TurnZubStatements, SplitClauses) {
  using V = std::vector<std::string_view>;
  EXPECT_EQ(SplitClauses(""), V({""}));
  EXPECT_EQ(SplitClauses("A"), V({"A"}));
  EXPECT_EQ(SplitClauses("如果A"), V({"如果A"}));
  EXPECT_EQ(SplitClauses("A并且B"), V({"A", "并且B"}));
  EXPECT_EQ(SplitClauses("A并且或者B"), V({"A", "或者B"}));
  EXPECT_EQ(SplitClauses("A并且"), V({"A", "并且"}));
  EXPECT_EQ(SplitClauses("如果如果A"), V({"如果A"}));
  EXPECT_EQ(SplitClauses("如果A或者B并且C如果D"), V({"如果A", "或者B", "并且C", "如果D"}));
  // Found as bytes, also across two double-byte characters: a4 a6 is one
  // character and "p" another, yet a6 70 is the first half of 如果.
  std::string straddle = "\xa4\xa6p果";
  EXPECT_EQ(SplitClauses(straddle), V({"\xa4", "\xa6p果"}));
}

// The splitter remembers where each clause word occurs next; a plain reading
// of the rule (search every word afresh in what is left) must agree with it
// on texts crowded with clause words, halves of them and overlapping bytes.
std::vector<std::string_view> NaiveSplit(std::string_view statement) {
  std::vector<std::string_view> out;
  size_t pending = 0, rest = 0;
  for (;;) {
    size_t found = std::string_view::npos, size = 0;
    for (const auto& p : ClausePrefixes) {
      size_t at = statement.find(p.Word, rest);
      if (at < found) {
        found = at;
        size = p.Word.size();
      }
    }
    if (found == std::string_view::npos) {
      out.push_back(statement.substr(pending));
      return out;
    }
    if (found > rest) out.push_back(statement.substr(pending, found - pending));
    pending = found;
    rest = found + size;
  }
}

TEST(TurnZubStatements, SplitAgreesWithThePlainRuleOnRandomTexts) {
  const std::string pieces[] = {"如果", "并且", "或者", "如",   "果",   "并", "且", "或",
                                "者",   "\xa6", "\x70", "\xaa", "\x47", "A",  " ",  "HP<1%"};
  uint32_t seed = 12345;
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    int count = static_cast<int>(seed % 12);
    for (int i = 0; i < count; ++i) {
      seed = seed * 1103515245u + 12345u;
      text += pieces[(seed >> 16) % (sizeof(pieces) / sizeof(pieces[0]))];
    }
    seed = seed * 1103515245u + 12345u;
    ASSERT_EQ(SplitClauses(text), NaiveSplit(text)) << round;
    TScriptClause clause;
    if (!ParseScriptLine(text, clause)) {
      EXPECT_FALSE(GetParseError().empty());
    }
  }
}

TEST(TurnZubTriggers, TriggerLines) {
  bool ok = false;
  TScriptClause c = Check("触發器:如果HP<=10%,那么跳轉到腳本第[20]行", ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(c.TriggerLabel, 20);
  EXPECT_EQ(c.CommandNo, 24);
  EXPECT_EQ(c.Num1, 4);
  EXPECT_EQ(c.Num2, 10);
  c = Check("触發器:如果HP<=10%,那么跳轉到腳本第[ 20 ]行", ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(c.TriggerLabel, 20);
  c = Check("40 那么触發器:如果HP<1%并且SP<2%,那么跳轉到腳本第[$10]", ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(c.LineLabel, 40);
  EXPECT_EQ(c.Branch, 1);
  EXPECT_EQ(c.TriggerLabel, 16);
  EXPECT_EQ(c.CommandNo, 25);
  EXPECT_EQ(c.ClauseIndex, 1);
  c = Check("触發器:下線,那么跳轉到腳本第[65546]行 後面的不讀", ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(c.TriggerLabel, 10);

  EXPECT_EQ(Verdict("触發器:如果HP<=10%,那么跳轉到腳本第[]行"), kTriggerBadLabel);
  EXPECT_EQ(Verdict("触發器:如果HP<=10%,那么跳轉到腳本第[x]行"), kTriggerBadLabel);
  EXPECT_EQ(Verdict("触發器:如果HP<=10%,那么跳轉到腳本第[20行"), kTriggerNoBracket);
  EXPECT_EQ(Verdict("触發器:如果HP<=10%"), kTriggerUnknown);
  EXPECT_EQ(Verdict("触發器:,那么跳轉到腳本第[20]行"), kNoSuchCommand);
  EXPECT_EQ(Verdict("触發器:zzz,那么跳轉到腳本第[20]行"), kNoSuchCommand);
  // The label is read before the conditions are checked.
  EXPECT_EQ(Verdict("触發器:zzz,那么跳轉到腳本第[x]行"), kTriggerBadLabel);

  c = Check("10 自動戰斗", ok);
  EXPECT_EQ(c.TriggerLabel, 0);
}

TEST(TurnZubErrors, SuccessKeepsTheLastMessage) {
  EXPECT_EQ(Verdict("10自動戰斗"), kBadLineNo);
  TScriptClause c;
  EXPECT_TRUE(ParseScriptLine("10 自動戰斗", c));
  EXPECT_EQ(GetParseError(), kBadLineNo);
  EXPECT_EQ(Verdict("zzz"), kNoSuchCommand);
  EXPECT_EQ(GetParseError(), kNoSuchCommand);
}

TEST(TurnZubHelpers, LabelBlankAndCommentFunctions) {
  struct Case {
    const char* line;
    int32_t no;
    const char* stripped;
    bool blank_or_comment;
  } cases[] = {
      {"", 0, "", true},
      {"   ", 0, "   ", true},
      {"*x", 0, "*x", true},
      {" \t* note", 0, " \t* note", true},
      {"自動戰斗", 0, "自動戰斗", false},
      {" 10 自動戰斗", 0, " 10 自動戰斗", false},
      {"10 自動戰斗 ", 10, "自動戰斗", false},
      {"0x1A 自動戰斗", 26, "自動戰斗", false},
      {"0 自動戰斗", 0, "自動戰斗", false},
      {"10自動戰斗", -1, "10自動戰斗", false},
      {"10x 自動戰斗", -1, "自動戰斗", false},
      {"10", -1, "10", false},
      {"10 * note", 10, "* note", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetLineNo(c.line), c.no) << c.line;
    EXPECT_EQ(StripLineNo(c.line), c.stripped) << c.line;
    EXPECT_EQ(IsBlankOrComment(c.line), c.blank_or_comment) << c.line;
  }
}

// Lines from broken or foreign files: every one gets a verdict, none crashes,
// and long ones are checked in linear time.
TEST(TurnZubRobustness, AnyBytesAnyLength) {
  std::string with_nul("10 回到[a\0b]", sizeof("10 回到[a\0b]") - 1);
  bool ok = false;
  TScriptClause c = Check(with_nul, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(c.Str1.Str(), std::string("a\0b", 3));
  EXPECT_EQ(Verdict(std::string("\0\0\0", 3)), "accepted");  // NUL is a blank byte
  EXPECT_EQ(Verdict(std::string("\0 自動戰斗", 10)), "accepted");

  std::string every_byte;
  for (int i = 255; i >= 0; --i) every_byte += static_cast<char>(i);
  EXPECT_EQ(Verdict(every_byte), kNoSuchCommand);
  EXPECT_EQ(Verdict("\xff\xfe\x80\xa6"), kNoSuchCommand);
  EXPECT_EQ(Verdict("如果\xa6"), kNoSuchCommand);  // a lone lead byte at the end

  const size_t kMeg = 1 << 20;
  std::string digits(kMeg, '7');
  EXPECT_EQ(Verdict(digits), kBadLineNo);
  EXPECT_EQ(Verdict(std::string(kMeg, ' ')), "accepted");
  EXPECT_EQ(Verdict(std::string(kMeg, '\xa6')), kNoSuchCommand);

  std::string long_text = "10 回到[" + std::string(kMeg, 'x') + "]";
  c = Check(long_text, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(c.Str1.View().size(), 50u);
  EXPECT_EQ(Verdict("回到[" + std::string(kMeg, 'x')), kMissingParameter);

  // Many clauses, one clause word much further on than the others.
  std::string many;
  while (many.size() < kMeg) many += "如果自動戰斗并且下線";
  many += "或者飛";
  c = Check(many, ok);
  EXPECT_TRUE(ok) << GetParseError();
  EXPECT_EQ(c.CommandNo, 49);
  EXPECT_EQ(c.ClauseWord, 3);

  std::string words;
  while (words.size() < kMeg) words += "并且";
  EXPECT_EQ(Verdict(words), kNoSuchCommand);
  EXPECT_EQ(SplitClauses(words).size(), 1u);

  std::string trigger = "触發器:" + std::string(kMeg, ',') + std::string(TriggerMarker);
  EXPECT_EQ(Verdict(trigger), kTriggerNoBracket);
}

}  // namespace
