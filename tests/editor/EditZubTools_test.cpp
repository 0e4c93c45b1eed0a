// Windows only: the advanced editor's line tools and condition menu, driven
// through the handlers of a real (hidden) editor, and a script built the
// whole way: palette, conditions, triggers, numbering, check, save, open.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/EditZub.h"
#include "editor/Insertion.h"
#include "editor/ScriptView.h"
#include "editor/msgbox.h"
#include "ui/Files.h"
#include "ui/RecordingResponder.h"
#include "ui/Text.h"

namespace editor {
namespace {

using Lines = std::vector<std::string>;

class EditorTools : public ::testing::Test {
 protected:
  void SetUp() override { e_ = ui::NewForm<TFrmEditZub>(); }
  void TearDown() override {
    e_.reset();
    SetLastTemplate("");
    if (FrmMsg) FrmMsg->Hide();
    for (const std::filesystem::path& file : files_) DeleteFileW(file.c_str());
  }

  TFrmEditZub& Load(const Lines& script) {
    e_->ScriptBuffer = script;
    e_->LoadScriptLines(script);
    return *e_;
  }
  void Choose(ui::StringGrid& grid, int row) { grid.SetRow(row); }

  ui::RecordingResponder person_;
  ui::FormPtr<TFrmEditZub> e_;
  std::vector<std::filesystem::path> files_;
};

// What each tool leaves in the view and in the editor's line list.
TEST_F(EditorTools, EachToolLeavesViewAndLineList) {
  const Lines script = {"*  head", "10 自動戰斗", "", "飛", "20 *  note", "0 下線"};
  struct Case {
    const char* Name;
    void (TFrmEditZub::*Click)();
    Lines Script, View, Buffer;
  };
  const Case cases[] = {
      {"numbering",
       &TFrmEditZub::btnAddLineClick,
       script,
       // The labelled comment carries the highest label: "飛" before it stays
       // without one.
       {"     *  head", "10   自動戰斗", "     ", "     飛", "20   *  note", "30   下線"},
       {"*  head", "10 自動戰斗", "", "飛", "20 *  note", "30    下線"}},
      {"numbering from the toolbar",
       &TFrmEditZub::SpeedButton1Click,
       {"飛"},
       {"10   飛"},
       {"10   飛"}},
      {"numbering without an anchor",
       &TFrmEditZub::btnAddLineClick,
       {"1x 飛"},
       {"1x 飛"},
       {"1x 飛"}},
      {"numbering an empty view", &TFrmEditZub::btnAddLineClick, {}, {}, {}},
      // A label that is no number stays in the view as the user wrote it.
      {"numbering past a bad label",
       &TFrmEditZub::btnAddLineClick,
       {"1x 飛", "下線"},
       {"1x 飛", "10   下線"},
       {"1x 飛", "10   下線"}},
      {"comments past a bad label",
       &TFrmEditZub::ClearRemClick,
       {"1x 飛", "* a"},
       {"1x 飛"},
       {"1x 飛"}},
      {"comments",
       &TFrmEditZub::ClearRemClick,
       script,
       {"10   自動戰斗", "     飛", "     下線"},
       {"10 自動戰斗", "飛", "0 下線"}},
      {"comments only", &TFrmEditZub::ClearRemClick, {"* a", "", "10 *b"}, {}, {}},
      {"labels",
       &TFrmEditZub::btnClearLineNoClick,
       script,
       {"*  head", "自動戰斗", "", "飛", "*  note", "下線"},
       script},
      {"labels of an empty view", &TFrmEditZub::btnClearLineNoClick, {}, {}, {}},
  };
  for (const Case& c : cases) {
    TFrmEditZub& e = Load(c.Script);
    e.ScriptBuffer = {"stale"};
    e.memotg.SetText("触發器:如果HP<=0%,那么跳轉到腳本第[10]行\r\n");
    (e.*c.Click)();
    EXPECT_EQ(e.ScrMemo1.Lines(), c.View) << c.Name;
    EXPECT_EQ(e.ScriptBuffer, c.Buffer) << c.Name;
    EXPECT_EQ(e.memotg.LineCount(), 1) << c.Name;
  }
  // The buttons are bound to the tools.
  TFrmEditZub& e = Load({"飛"});
  e.btnAddLine.Click();
  EXPECT_EQ(e.ScrMemo1.Lines(), Lines{"10   飛"});
  e.btnClearLineNo.Click();
  EXPECT_EQ(e.ScrMemo1.Lines(), Lines{"飛"});
  e.ScrMemo1.AddLine("* x");
  e.ClearRem.Click();
  EXPECT_EQ(e.ScrMemo1.Lines(), Lines{"     飛"});
}

// Numbering a long script leaves the view where the user was working: the
// same first row shown and the caret on the same line.
TEST_F(EditorTools, NumberingKeepsThePlaceInTheView) {
  Lines script;
  for (int i = 0; i < 300; ++i) script.push_back(i % 2 ? "自動戰斗" : "飛");
  TFrmEditZub& e = Load(script);
  e.Show();
  ui::RichEdit& v = e.ScrMemo1;
  for (int line : {200, 299}) {
    v.SetSelection(v.LineStart(line) + 1, 0);
    v.ScrollCaret();
    const int first = v.FirstVisibleLine();
    ASSERT_GT(first, 100) << "line " << line;
    e.btnAddLine.Click();
    ASSERT_TRUE(v.Line(line).starts_with(std::to_string((line + 1) * 10) + " ")) << v.Line(line);
    EXPECT_EQ(v.FirstVisibleLine(), first) << "line " << line;
    EXPECT_EQ(v.SelStart(), v.LineStart(line)) << "line " << line;
    Load(script);
  }
  e.Hide();
}

TEST_F(EditorTools, TriggersFromTheConditionMenu) {
  TFrmEditZub& e = *e_;
  // The menu belongs to the condition grid, whose right-click makes the row
  // under the pointer current before the menu opens.
  EXPECT_EQ(e.ifGrid.GetPopupMenu(), &e.pmIf);
  EXPECT_EQ(e.pmIf.Item(3).Caption(), "根据當前條件生成触發器");
  e.pt2.SetActivePage(&e.pagefast);
  // Joins need a trigger line to join into.
  Choose(e.ifGrid, 2);
  e.N1.Click();
  EXPECT_EQ(e.memotg.LineCount(), 0);
  EXPECT_EQ(e.pt2.ActivePage(), &e.pagefast);

  Choose(e.ifGrid, 1);
  e.pmif_tg.Click();
  EXPECT_EQ(e.memotg.Lines(), Lines{"触發器:如果HP<=0%,那么跳轉到腳本第[]行"});
  EXPECT_EQ(e.pt2.ActivePage(), &e.pagetgt);
  Choose(e.ifGrid, 11);
  e.pmif_tg.Click();
  Choose(e.ifGrid, 2);
  e.N1.Click();
  Choose(e.ifGrid, 3);
  e.N2.Click();
  EXPECT_EQ(e.memotg.Lines(),
            (Lines{"触發器:如果HP<=0%,那么跳轉到腳本第[]行",
                   "触發器:如果當前地圖名<>[] 并且 SP<=0% 或者 負重>=50%,那么跳轉到腳本第[]行"}));

  // A last trigger line without the marker is left alone, and so is the page.
  e.memotg.AddLine("typed by hand");
  e.pt2.SetActivePage(&e.pagefast);
  e.N2.Click();
  EXPECT_EQ(e.memotg.Line(2), "typed by hand");
  EXPECT_EQ(e.pt2.ActivePage(), &e.pagefast);
}

TEST_F(EditorTools, ConditionsJoinedOntoTheLastLine) {
  TFrmEditZub& e = Load({"10 自動戰斗"});
  Choose(e.ifGrid, 2);
  e.N3.Click();  // no "如果" in the last line
  EXPECT_EQ(e.ScrMemo1.Lines(), Lines{"10 自動戰斗"});

  Choose(e.ifGrid, 1);
  e.ifGridDblClick();
  e.pt2.SetActivePage(&e.pagefast);
  Choose(e.ifGrid, 2);
  e.N3.Click();
  EXPECT_EQ(e.ScrMemo1.Line(1), "20   如果HP<=0% 并且 SP<=0%");
  EXPECT_EQ(LastTemplate(), "如果HP<=0% 并且 SP<=0%");
  Choose(e.ifGrid, 4);
  e.N4.Click();
  EXPECT_EQ(e.ScrMemo1.Line(1), "20   如果HP<=0% 并且 SP<=0% 或者 物品[]的數量<=0個");
  EXPECT_EQ(LastTemplate(), "如果HP<=0% 并且 SP<=0% 或者 物品[%item%]的數量<=0個");
  EXPECT_EQ(e.pt2.ActivePage(), &e.pagefast);
  EXPECT_EQ(e.ScrMemo1.LineCount(), 2);

  Load({});
  e.N4.Click();
  EXPECT_EQ(e.ScrMemo1.LineCount(), 0);
}

// A script built from the palette with a condition, a jump and a trigger,
// numbered, checked, saved and opened again.
TEST_F(EditorTools, AScriptBuiltTheWholeWay) {
  TFrmEditZub& e = *e_;
  const std::filesystem::path file = ui::ProgramFolder() / "Script\\whole.zub";
  ui::CreateDir(ui::ProgramFolder() / "Script");
  files_.push_back(file);

  Choose(e.OtherGrid, 1);
  e.OtherGridDblClick();  // 10 自動戰斗
  Choose(e.ifGrid, 3);
  e.ifGridDblClick();  // 20 如果負重>=50%
  Choose(e.ifGrid, 1);
  e.N4Click();  // ... 或者 HP<=0%
  Choose(e.DlgGrid, 4);
  e.DlgGridDblClick();  // 30 那么自動賣物
  Choose(e.ctrlGrid, 1);
  e.ctrlGridDblClick();  // 40 那么跳轉到第[]行
  e.ScrMemo1.ReplaceLine(3, "40   那么跳轉到第[10]行");
  e.ScrMemo1.AddLine("*  typed by hand");
  e.ScrMemo1.AddLine("停止戰斗");
  Choose(e.ifGrid, 8);
  e.pmif_tgClick();
  Choose(e.ifGrid, 9);
  e.N2Click();
  e.memotg.SetText(ReplaceAll(e.memotg.Text(), "[]行", "[30]行"));

  e.btnAddLineClick();
  e.btnexecClick();
  ASSERT_EQ(e.MemoMess.LineCount(), 0) << e.MemoMess.Text();
  person_.fileDialogAnswers.push_back(file);
  e.btnsaveClick();

  const std::string expected =
      "触發器:如果小車總數量>=90% 或者 小車總重量>=90%,那么跳轉到腳本第[30]行\r\n"
      "10   自動戰斗\r\n"
      "20   如果負重>=50% 或者 HP<=0%\r\n"
      "30   那么自動賣物\r\n"
      "40   那么跳轉到第[10]行\r\n"
      "     *  typed by hand\r\n"
      "50   停止戰斗\r\n";
  EXPECT_EQ(ui::ReadFileBytes(file), expected);

  ui::FormPtr<TFrmEditZub> second = ui::NewForm<TFrmEditZub>();
  person_.fileDialogAnswers.push_back(file);
  second->btnopenClick();
  EXPECT_EQ(JoinScript(second->memotg.Lines(), second->ScrMemo1.Lines()),
            ScriptFileLines(expected));
  files_.push_back(std::filesystem::path(file) += ".again");
  person_.fileDialogAnswers.push_back(files_.back());
  second->btnsaveClick();
  EXPECT_EQ(ui::ReadFileBytes(files_.back()), expected);
}

}  // namespace
}  // namespace editor
