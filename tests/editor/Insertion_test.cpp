// Placeholders, labels, branch words and the rebuild of the last statement.
#include "editor/Insertion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/ScriptView.h"

namespace editor {
namespace {

using Lines = std::vector<std::string>;

TEST(ReplaceAll, ReplacesEachOccurrenceOnceLeftToRight) {
  struct Case {
    std::string_view Source, Find, Replacement, Expected;
  };
  const Case cases[] = {
      {"如果HP<=0%", "如果", " 并且 ", " 并且 HP<=0%"},
      {"a%x%b%x%", "%x%", "0", "a0b0"},
      {"none here", "%x%", "0", "none here"},
      {"abc", "", "z", "abc"},
      // The replacement holds the text to find: it is not searched again.
      {"a.a", "a", "aa", "aa.aa"},
      {"%map%%map%", "%map%", "[%map%]", "[%map%][%map%]"},
      // Occurrences do not overlap.
      {"aaa", "aa", "b", "ba"},
      // Found byte by byte: the trail byte of "功" (A5 5C) is a backslash.
      {"功", "\\", "/", "\xA5/"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReplaceAll(c.Source, c.Find, c.Replacement), c.Expected) << c.Source;
  }
}

TEST(ExpandPlaceholders, DefaultsAndValuesInTheirOrder) {
  EXPECT_EQ(ExpandPlaceholders("找到NPC[%npc%](%x%,%y%)", PlaceholderValues{}), "找到NPC[](0,0)");
  EXPECT_EQ(ExpandPlaceholders("走到地圖坐標[%map%,0,0]%maprem%", PlaceholderValues{}),
            "走到地圖坐標[,0,0]");

  PlaceholderValues v;
  v.Map = "vmr_fld01";
  v.MapRem = "平原%npc%(3號地圖)";  // a later placeholder inside an earlier value
  v.Item = "%item%";                // a value is not searched for its own placeholder
  v.Npc = "傳送師";
  EXPECT_EQ(ExpandPlaceholders("走到地圖[%map%]%maprem% %item% %MAP%", v),
            "走到地圖[vmr_fld01]平原傳送師(3號地圖) %item% %MAP%");
}

TEST(LineLabels, NextLabelIsTheNextMultipleOfTen) {
  struct Case {
    Lines View;
    int32_t Max;
    std::string Column;
  };
  const Case cases[] = {
      {{}, 0, "10   "},
      {{"*  comment", "自動戰斗", ""}, 0, "10   "},
      {{"10   a", "25   b", "20   c"}, 25, "30   "},
      {{"30   a"}, 30, "40   "},
      {{"0 a"}, 0, "10   "},
      {{"9990 a"}, 9990, "10000 "},
      {{"10000 a"}, 10000, "10010 "},
  };
  for (const Case& c : cases) {
    LineLabelScan scan = ScanLineLabels(c.View);
    EXPECT_FALSE(scan.BadLine) << c.Max;
    EXPECT_EQ(scan.MaxLabel, c.Max);
    EXPECT_EQ(LabelColumn(NextLineLabel(scan.MaxLabel)), c.Column) << c.Max;
  }
}

TEST(LineLabels, TheFirstBadLabelIsReported) {
  Lines view = {"10   a", "20   b", "3x c", "40   d", "5y e"};
  LineLabelScan scan = ScanLineLabels(view);
  ASSERT_TRUE(scan.BadLine);
  EXPECT_EQ(*scan.BadLine, 2u);
  // Digits glued to the statement are no label either.
  scan = ScanLineLabels(Lines{"10自動戰斗"});
  ASSERT_TRUE(scan.BadLine);
  EXPECT_EQ(*scan.BadLine, 0u);
}

// The then/else sequence: each step appends a statement in the state the step
// before left.
TEST(AppendedLine, BranchWordsAndStateChanges) {
  struct Step {
    std::string_view Statement;
    BranchState Before;
    std::string_view Body;
    BranchState After;
  };
  const Step steps[] = {
      {"如果HP<=0%", BranchState::Normal, "如果HP<=0%", BranchState::Then},
      {"自動揀物", BranchState::Then, "那么自動揀物", BranchState::Then},
      {"跳轉到第[]行", BranchState::Then, "那么跳轉到第[]行", BranchState::Normal},
      {"自動戰斗", BranchState::Normal, "自動戰斗", BranchState::Normal},
      {"自動戰斗", BranchState::Else, "否則自動戰斗", BranchState::Else},
      {"如果HP<=0%", BranchState::Else, "如果HP<=0%", BranchState::Then},
      {"跳轉到第[20]行", BranchState::Else, "否則跳轉到第[20]行", BranchState::Normal},
      {"跳轉到第[20]行", BranchState::Normal, "跳轉到第[20]行", BranchState::Normal},
  };
  for (const Step& s : steps) {
    AppendedLine line = BuildAppendedLine(s.Statement, 20, s.Before);
    EXPECT_EQ(line.LabelColumn, "30   ") << s.Statement;
    EXPECT_EQ(line.Body, s.Body);
    EXPECT_EQ(StateAfterAppend(s.Statement, s.Before), s.After) << s.Body;
    EXPECT_FALSE(line.Comment) << s.Body;
  }
  EXPECT_TRUE(BuildAppendedLine("*note", 0, BranchState::Normal).Comment);
  EXPECT_TRUE(BuildAppendedLine("", 0, BranchState::Normal).Comment);
}

TEST(Refresh, RebuildsOnlyTheLineThisEditorWrote) {
  PlaceholderValues v;
  v.Map = "vmr_fld01";
  v.MapRem = "平原(0號地圖)";
  const std::string tmpl = "走到地圖坐標[%map%,0,0]%maprem%";
  const WrittenLine written{"20   走到地圖坐標[,0,0]", BranchState::Normal};
  const Lines view = {"10   自動戰斗", written.Text};

  RefreshPlan plan = PlanRefresh(view, tmpl, written, v);
  EXPECT_EQ(plan.What, RefreshPlan::Replace);
  EXPECT_EQ(plan.Statement, "走到地圖坐標[vmr_fld01,0,0]平原(0號地圖)");

  struct Case {
    std::string_view Name;
    Lines View;
    std::string Template;
    std::optional<WrittenLine> Written;
  };
  const Case untouched[] = {
      {"empty view", {}, tmpl, written},
      {"nothing inserted this run", view, "", written},
      {"nothing written by this editor", view, tmpl, std::nullopt},
      {"a line typed after the insertion",
       {"10   自動戰斗", written.Text, "自動揀物"},
       tmpl,
       written},
      {"the written line edited", {"10   自動戰斗", written.Text + "x"}, tmpl, written},
      // Rebuilt, it would be the same statement, only under a new label or
      // branch word.
      {"a template without placeholder",
       {"10   如果HP<=0%", "20   那么跳轉到第[]行"},
       "跳轉到第[]行",
       WrittenLine{"20   那么跳轉到第[]行", BranchState::Then}},
      {"a template with only a look-alike of a placeholder",
       {"10   x%MAP%"},
       "x%MAP%",
       WrittenLine{"10   x%MAP%", BranchState::Normal}},
  };
  for (const Case& c : untouched) {
    EXPECT_EQ(PlanRefresh(c.View, c.Template, c.Written, v).What, RefreshPlan::Nothing) << c.Name;
  }

  // A bad label before the last line is reported; one in the last line itself
  // cannot be, since that line is the one written.
  plan = PlanRefresh(Lines{"10   a", "2x b", "30   c", written.Text}, tmpl, written, v);
  EXPECT_EQ(plan.What, RefreshPlan::ReportBadLabel);
  EXPECT_EQ(plan.BadLine, 1u);
}

// The rebuilt line gets the branch word its line was written with, whatever
// the state is now; each placeholder alone makes a template rebuildable.
TEST(Refresh, KeepsTheBranchWordTheLineWasWrittenWith) {
  PlaceholderValues v;
  v.Npc = "傳送師";
  v.Item = "紅色藥水";
  v.Map = "vmr_fld01";
  v.MapRem = "平原(0號地圖)";
  struct Case {
    std::string Template;
    BranchState Written;
    std::string Statement;
  };
  const Case cases[] = {
      {"找到最近的%npc%", BranchState::Then, "找到最近的傳送師"},
      {"賣掉1個%item%", BranchState::Else, "賣掉1個紅色藥水"},
      {"走到地圖[%map%]", BranchState::Normal, "走到地圖[vmr_fld01]"},
      {"走到地圖[vmr]%maprem%", BranchState::Then, "走到地圖[vmr]平原(0號地圖)"},
      {"找到NPC[](%x%,0)", BranchState::Else, "找到NPC[](0,0)"},
      {"找到NPC[](0,%y%)", BranchState::Then, "找到NPC[](0,0)"},
  };
  for (const Case& c : cases) {
    AppendedLine line = BuildAppendedLine(ExpandPlaceholders(c.Template, {}), 10, c.Written);
    WrittenLine written{line.LabelColumn + line.Body, c.Written};
    RefreshPlan plan = PlanRefresh(Lines{"10   a", written.Text}, c.Template, written, v);
    ASSERT_EQ(plan.What, RefreshPlan::Replace) << c.Template;
    EXPECT_EQ(plan.Statement, c.Statement);
    EXPECT_EQ(plan.Branch, c.Written) << c.Template;
  }
}

}  // namespace
}  // namespace editor
