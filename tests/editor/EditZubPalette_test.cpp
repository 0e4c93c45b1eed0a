// Windows only: the advanced editor's command palette, help and statement
// insertion, driven through the handlers of a real (hidden) editor: every
// palette row's double-click and click, the page notes, the help file's
// failures, labels and the then/else state.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "editor/EditZub.h"
#include "editor/Insertion.h"
#include "editor/LookMap.h"
#include "editor/Palette.h"
#include "editor/ScriptView.h"
#include "editor/TurnZub.h"
#include "editor/msgbox.h"
#include "tests/common/PersonInput.h"
#include "tests/common/SampleFolder.h"
#include "ui/Files.h"
#include "ui/RecordingResponder.h"
#include "ui/Text.h"

namespace editor {
namespace {

using Lines = std::vector<std::string>;

// The non-empty lines under the header line that is exactly "'" + key.
Lines SectionOf(const Lines& file, std::string_view key) {
  Lines section;
  auto it = std::find(file.begin(), file.end(), "'" + std::string(key));
  if (it == file.end()) return section;
  for (++it; it != file.end() && !it->starts_with("'"); ++it) {
    if (!it->empty()) section.push_back(*it);
  }
  return section;
}

struct GridOfPage {
  PalettePage Page;
  ui::StringGrid TFrmEditZub::*Grid;
  void (TFrmEditZub::*DblClick)();
  void (TFrmEditZub::*Click)();
};
const GridOfPage kGrids[] = {
    {PalettePage::Walk, &TFrmEditZub::WalkGrid, &TFrmEditZub::WalkGridDblClick,
     &TFrmEditZub::WalkGridClick},
    {PalettePage::Dlg, &TFrmEditZub::DlgGrid, &TFrmEditZub::DlgGridDblClick,
     &TFrmEditZub::DlgGridClick},
    {PalettePage::If, &TFrmEditZub::ifGrid, &TFrmEditZub::ifGridDblClick,
     &TFrmEditZub::ifGridClick},
    {PalettePage::Ctrl, &TFrmEditZub::ctrlGrid, &TFrmEditZub::ctrlGridDblClick,
     &TFrmEditZub::ctrlGridClick},
    {PalettePage::Other, &TFrmEditZub::OtherGrid, &TFrmEditZub::OtherGridDblClick,
     &TFrmEditZub::OtherGridClick},
};

// A key pressed and released on the keyboard, for the window with the focus;
// the messages are handled until `done` holds or a second has passed.
void PressKey(WORD key, const std::function<bool()>& done) {
  person::Press({key});
  for (int waited = 0; waited < 1000 && !done(); waited += 10) {
    ui::App().ProcessMessages();
    Sleep(10);
  }
  ui::App().ProcessMessages();
}

class EditorPalette : public ::testing::Test {
 protected:
  void SetUp() override {
    e_ = ui::NewForm<TFrmEditZub>();
    HelpFileName = SampleFolder() / "scrhelp.txt";
  }
  void TearDown() override {
    e_.reset();
    HelpFileName.clear();
    SetLastTemplate("");
    if (FrmMsg) FrmMsg->Hide();
    if (!tempDir_.empty()) std::filesystem::remove_all(tempDir_);
  }

  TFrmEditZub& Load(const Lines& script) {
    e_->ScriptBuffer = script;
    e_->LoadScriptLines(script);
    return *e_;
  }
  // Chooses a row of a grid and double-clicks it.
  void Insert(ui::StringGrid& grid, int row) {
    grid.SetRow(row);
    grid.DblClick();
  }
  std::string LastLine() {
    int count = e_->ScrMemo1.LineCount();
    return count == 0 ? std::string() : e_->ScrMemo1.Line(count - 1);
  }
  std::filesystem::path TempDir() {
    if (tempDir_.empty()) {
      tempDir_ = std::filesystem::temp_directory_path() / "palette_form_test";
      std::filesystem::create_directories(tempDir_);
    }
    return tempDir_;
  }

  ui::RecordingResponder person_;
  ui::FormPtr<TFrmEditZub> e_;
  std::filesystem::path tempDir_;
};

TEST_F(EditorPalette, GridsShowEveryRowOfThePalette) {
  TFrmEditZub& e = *e_;
  for (const GridOfPage& g : kGrids) {
    const PaletteGridData& data = PaletteGrid(g.Page);
    ui::StringGrid& grid = e.*g.Grid;
    ASSERT_EQ(grid.RowCount(), data.RowCount());
    EXPECT_EQ(grid.Cell(0, 0), data.Header);
    for (int r = 0; r < data.RowCount(); ++r) {
      EXPECT_EQ(grid.Cell(0, r), r == 0 ? data.Header : data.Texts[r]);
      EXPECT_EQ(grid.Cell(1, r), "");
    }
    EXPECT_EQ(grid.Row(), 1);
  }
  EXPECT_EQ(e.WalkGrid.Cell(0, 0), "行走指令");
  EXPECT_EQ(e.ctrlGrid.Cell(0, 1), "跳轉到第[  ]行");
}

// Each row's double-click appends its statement with the placeholders'
// defaults; once a map, an NPC and an item are chosen the checker accepts it
// as the row's own command, unless the row waits for a typed number. Its
// click shows the help section of its own command.
TEST_F(EditorPalette, EveryRowInsertsItsStatementAndShowsItsHelp) {
  TFrmEditZub& e = *e_;
  const Lines helpFile = ScriptFileLines(ui::ReadFileBytes(HelpFileName));
  const std::pair<PalettePage, int> waiting[] = {
      {PalettePage::If, 5},     {PalettePage::If, 7},     {PalettePage::Ctrl, 1},
      {PalettePage::Ctrl, 4},   {PalettePage::Ctrl, 9},   {PalettePage::Ctrl, 10},
      {PalettePage::Other, 18}, {PalettePage::Other, 25},
  };
  // As a map pick leaves them.
  e.EdtMapName.SetText("vmr_fld01");
  e.lblmaprem.SetCaption("維爾摩拉平原(12號地圖)");
  PlaceholderValues typical;
  typical.Map = "vmr_fld01";
  typical.MapRem = "維爾摩拉平原(12號地圖)";
  typical.Npc = e.edtname.Item(0);
  typical.Item = e.cbItemName.Item(4);
  for (const GridOfPage& g : kGrids) {
    const PaletteGridData& data = PaletteGrid(g.Page);
    ui::StringGrid& grid = e.*g.Grid;
    for (int r = 1; r < data.RowCount(); ++r) {
      std::string name = std::string(data.Texts[r]);
      e.ScrMemo1.Clear();
      e.chknormal.SetChecked(true);
      grid.SetRow(r);
      (e.*g.DblClick)();
      ASSERT_EQ(e.ScrMemo1.LineCount(), 1) << name;
      std::string statement = editor::ExpandPlaceholders(data.Templates[r], PlaceholderValues{});
      EXPECT_EQ(LastLine(), "10   " + statement) << name;
      EXPECT_EQ(LastTemplate(), data.Templates[r]) << name;

      e.edtname.SetItemIndex(0);
      e.edtname.Change();
      e.cbItemName.SetItemIndex(4);
      e.cbItemName.Change();
      ASSERT_EQ(e.ScrMemo1.LineCount(), 1) << name;
      EXPECT_EQ(LastLine(), "10   " + editor::ExpandPlaceholders(data.Templates[r], typical));
      TScriptClause clause;
      bool waits = std::find(std::begin(waiting), std::end(waiting),
                             std::pair<PalettePage, int>{g.Page, r}) != std::end(waiting);
      EXPECT_EQ(ParseScriptLine(LastLine(), clause), !waits) << name << ": " << GetParseError();
      if (!waits) EXPECT_EQ(clause.CommandNo, data.HelpKeys[r] + 1) << name;

      (e.*g.Click)();
      Lines expected = SectionOf(helpFile, HelpKeyText(data.HelpKeys[r]));
      EXPECT_FALSE(expected.empty()) << name;
      EXPECT_EQ(e.Memo1.Lines(), expected) << name;
    }
  }
  // Not the palette text: the insertion template.
  e.ScrMemo1.Clear();
  Insert(e.ifGrid, 1);
  EXPECT_EQ(LastLine(), "10   如果HP<=0%");
  Insert(e.ctrlGrid, 4);
  EXPECT_EQ(LastLine(), "20   那么let k1=");
}

// The help follows the current row when the keyboard moves it, as it
// follows a click: real key presses on the focused grid of the page the
// palette opens on.
TEST_F(EditorPalette, TheHelpFollowsTheRowTheKeyboardMovesTo) {
  TFrmEditZub& e = *e_;
  const Lines helpFile = ScriptFileLines(ui::ReadFileBytes(HelpFileName));
  const PaletteGridData& data = PaletteGrid(PalettePage::Ctrl);
  e.Show();
  SetForegroundWindow(e.Handle());
  ui::StringGrid& grid = e.ctrlGrid;
  grid.SetRow(3);
  grid.SetFocus();
  struct Step {
    WORD key;
    int row;
  };
  const Step steps[] = {{VK_DOWN, 4}, {VK_DOWN, 5}, {VK_UP, 4}, {VK_HOME, 1}, {VK_END, 11}};
  for (const Step& s : steps) {
    e.Memo1.Clear();
    PressKey(s.key, [&] { return e.Memo1.LineCount() > 0; });
    EXPECT_EQ(grid.Row(), s.row) << "key " << s.key;
    Lines expected = SectionOf(helpFile, HelpKeyText(data.HelpKeys[s.row]));
    EXPECT_FALSE(expected.empty()) << "row " << s.row;
    EXPECT_EQ(e.Memo1.Lines(), expected) << "key " << s.key << ", row " << s.row;
  }
  // A key that leaves the row where it was shows nothing new.
  e.Memo1.Clear();
  PressKey(VK_DOWN, [] { return false; });
  EXPECT_EQ(grid.Row(), 11);
  EXPECT_EQ(e.Memo1.LineCount(), 0);
  e.Hide();
}

// A double-click on the header row or below the last row inserts the
// current row's statement: row 1 before any choice.
TEST_F(EditorPalette, ADoubleClickOffTheRowsInsertsTheCurrentRow) {
  TFrmEditZub& e = *e_;
  auto doubleClick = [](HWND window, int x, int y) {
    for (UINT msg : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}) {
      PostMessageW(window, msg, msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
    }
    ui::App().ProcessMessages();
  };
  HWND grid = e.WalkGrid.Handle();
  doubleClick(reinterpret_cast<HWND>(SendMessageW(grid, LVM_GETHEADER, 0, 0)), 20, 8);
  EXPECT_EQ(e.ScrMemo1.Lines(), Lines{"10   走到地圖[]"});
  e.WalkGrid.SetRow(3);
  doubleClick(grid, 20, e.WalkGrid.Height() - 10);
  EXPECT_EQ(e.ScrMemo1.Lines(), (Lines{"10   走到地圖[]", "20   回到[]"}));
}

TEST_F(EditorPalette, PageNotesReplaceTheHelpExceptOnTheOtherPage) {
  TFrmEditZub& e = *e_;
  e.pgct.SetActivePage(&e.pgwalk);
  e.pgctChange();
  ASSERT_EQ(e.Memo1.LineCount(), 11);
  EXPECT_EQ(e.Memo1.Line(0), "操作指要：");
  EXPECT_EQ(e.Memo1.Line(4), "第2步 然后在[快速指定參數]選擇地圖名,NPC名或物品名或直接修改語句");
  EXPECT_EQ(e.Memo1.Line(7), "高級操作");
  DWORD start = 1, end = 1;
  SendMessageW(e.Memo1.Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 0u);

  e.pgct.SetActivePage(&e.pgctrl);
  e.pgctChange();
  ASSERT_EQ(e.Memo1.LineCount(), 1);
  EXPECT_TRUE(e.Memo1.Line(0).starts_with("跳轉的行號[]必須以每行前的標號"));

  // A row's help stays when the other page comes up.
  e.OtherGrid.SetRow(13);
  e.OtherGridClick();
  Lines help = e.Memo1.Lines();
  EXPECT_FALSE(help.empty());
  e.pgct.SetActivePage(&e.pgother);
  e.pgctChange();
  EXPECT_EQ(e.Memo1.Lines(), help);
  e.pgct.SetActivePage(&e.pgdlg);
  e.pgctChange();
  EXPECT_EQ(e.Memo1.LineCount(), 6);
  EXPECT_EQ(e.Memo1.Line(0), "");
}

TEST_F(EditorPalette, HelpFileFailures) {
  TFrmEditZub& e = *e_;
  const std::string opening = e.Memo1.Text();

  // No help file when the editor opened: clicks change nothing.
  HelpFileName.clear();
  e.DlgGridClick();
  EXPECT_EQ(e.Memo1.Text(), opening);
  EXPECT_TRUE(person_.messageBoxes.empty());

  // A help file without the command's section: the memo is emptied.
  std::filesystem::path file = TempDir() / "scrhelp.txt";
  std::ofstream(file, std::ios::binary) << "'飛\r\nfly\r\n";
  HelpFileName = file;
  e.DlgGridClick();
  EXPECT_EQ(e.Memo1.LineCount(), 0);
  e.OtherGrid.SetRow(13);
  e.OtherGridClick();
  EXPECT_EQ(e.Memo1.Lines(), Lines{"fly"});

  // Removed after the editor opened: the file error reaches the error box,
  // the memo stays empty.
  std::filesystem::remove(file);
  e.OtherGrid.Click();
  ASSERT_EQ(person_.messageBoxes.size(), 1u);
  EXPECT_EQ(person_.messageBoxes[0].text, "Cannot open file " + base::PathText(HelpFileName));
  EXPECT_EQ(e.Memo1.LineCount(), 0);
}

TEST_F(EditorPalette, HelpFileNameIsDecidedWhenTheEditorOpens) {
  const std::filesystem::path exeDir = ui::ProgramFolder();
  const std::filesystem::path path = exeDir / "setting\\default\\scrhelp.txt";
  ui::CreateDir(exeDir / "setting");
  ui::CreateDir(exeDir / "setting\\default");
  ui::WriteFileBytes(path, "'飛\r\nfly\r\n");
  ui::FormPtr<TFrmEditZub> second = ui::NewForm<TFrmEditZub>();
  EXPECT_EQ(HelpFileName, path);
  second->OtherGrid.SetRow(13);
  second->OtherGridClick();
  EXPECT_EQ(second->Memo1.Lines(), Lines{"fly"});
  second.reset();
  DeleteFileW(path.c_str());
  RemoveDirectoryW((exeDir / "setting\\default").c_str());
  RemoveDirectoryW((exeDir / "setting").c_str());
  second = ui::NewForm<TFrmEditZub>();
  EXPECT_TRUE(HelpFileName.empty());
}

TEST_F(EditorPalette, LabelsFollowTheHighestOne) {
  struct Case {
    Lines View;
    std::string Appended;
  };
  const Case cases[] = {
      {{}, "10   自動戰斗"},          {{"10 a", "25 b", "20 c"}, "30   自動戰斗"},
      {{"30 a"}, "40   自動戰斗"},    {{"* note", "飛"}, "10   自動戰斗"},
      {{"9990 a"}, "10000 自動戰斗"},
  };
  for (const Case& c : cases) {
    TFrmEditZub& e = Load(c.View);
    Insert(e.OtherGrid, 1);
    ASSERT_EQ(e.ScrMemo1.LineCount(), static_cast<int>(c.View.size()) + 1) << c.Appended;
    EXPECT_EQ(LastLine(), c.Appended);
    EXPECT_EQ(e.ScrMemo1.ColorsAt(e.ScrMemo1.LineStart(e.ScrMemo1.LineCount() - 1)).text,
              LabelColor);
  }
  // A label of five digits is read back as a label: the next one follows it.
  Insert(e_->OtherGrid, 2);
  EXPECT_EQ(LastLine(), "10010 自動揀物");
}

// The view's last line, inserted or highlighted, is shown whole, and so is
// the row at the top: Wine scrolls by pixels and lays the text out under the
// horizontal scroll bar.
TEST_F(EditorPalette, TheInsertedLineIsShownWhole) {
  Lines script;
  for (int i = 1; i <= 100; ++i) script.push_back(std::to_string(i * 10) + " 自動戰斗");
  TFrmEditZub& e = Load(script);
  e.Show();
  ui::RichEdit& v = e.ScrMemo1;
  RECT client{};
  GetClientRect(v.Handle(), &client);
  RECT area{};  // the text area inside the frame
  SendMessageW(v.Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
  auto top = [&](int line) {
    POINTL at{};
    SendMessageW(v.Handle(), EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), v.LineStart(line));
    return static_cast<int>(at.y);
  };
  const std::function<void()> steps[] = {
      [&] { Insert(e.WalkGrid, 1); },
      [&] { Insert(e.DlgGrid, 2); },
      [&] {
        e.edtname.SetItemIndex(0);
        e.edtname.Change();
      },
      // The check's highlight of the last line, from the top of the script.
      [&] {
        v.SetSelection(0, 0);
        v.ScrollCaret();
        e.ShowErrorLine(v.LineCount() - 1, "x");
      },
  };
  for (size_t step = 0; step < std::size(steps); ++step) {
    steps[step]();
    int last = v.LineCount() - 1;
    ASSERT_GE(last, 100) << "step " << step;
    int height = top(last) - top(last - 1);
    EXPECT_GT(height, 0) << "step " << step;
    EXPECT_GE(top(last), client.top) << "step " << step;
    EXPECT_LE(top(last) + height, client.bottom) << "step " << step;
    EXPECT_EQ(top(v.FirstVisibleLine()), area.top) << "step " << step << ": the top row is cut";
  }
  e.Hide();
}

TEST_F(EditorPalette, ABadLabelBlocksTheInsertion) {
  const Lines view = {"10 a", "20 b", "3x c", "40 d", "5y e"};
  TFrmEditZub& e = Load(view);
  e.chkelse.SetChecked(true);
  Insert(e.ifGrid, 3);
  EXPECT_EQ(e.ScrMemo1.Lines(), view);
  EXPECT_EQ(e.MemoMess.Lines(), Lines{"行標號有誤"});
  EXPECT_EQ(e.ScrMemo1.ColorsAt(e.ScrMemo1.LineStart(2)).back, RGB(255, 0, 0));
  EXPECT_EQ(e.ScrMemo1.ColorsAt(e.ScrMemo1.LineStart(4)).back, ui::RichEdit::kAutoBack);
  EXPECT_TRUE(e.chkelse.Checked());
  EXPECT_EQ(LastTemplate(), "如果負重>=50%");
}

// Each step double-clicks a row in the state the step before left, or sets
// the state by its radio button.
TEST_F(EditorPalette, ThenElseSequence) {
  TFrmEditZub& e = *e_;
  struct Step {
    ui::StringGrid TFrmEditZub::*Grid;
    int Row;
    ui::RadioButton TFrmEditZub::*Before;  // clicked first, when set
    std::string Line;
    ui::RadioButton TFrmEditZub::*After;
  };
  const Step steps[] = {
      {&TFrmEditZub::ifGrid, 1, nullptr, "10   如果HP<=0%", &TFrmEditZub::chkif},
      {&TFrmEditZub::OtherGrid, 2, nullptr, "20   那么自動揀物", &TFrmEditZub::chkif},
      {&TFrmEditZub::ctrlGrid, 1, nullptr, "30   那么跳轉到第[]行", &TFrmEditZub::chknormal},
      {&TFrmEditZub::OtherGrid, 1, nullptr, "40   自動戰斗", &TFrmEditZub::chknormal},
      {&TFrmEditZub::OtherGrid, 1, &TFrmEditZub::chkelse, "50   否則自動戰斗",
       &TFrmEditZub::chkelse},
      {&TFrmEditZub::ifGrid, 1, nullptr, "60   如果HP<=0%", &TFrmEditZub::chkif},
      {&TFrmEditZub::ctrlGrid, 1, &TFrmEditZub::chkelse, "70   否則跳轉到第[]行",
       &TFrmEditZub::chknormal},
  };
  for (const Step& s : steps) {
    if (s.Before) {
      (e.*s.Before).SetChecked(true);
      (e.*s.Before).Click();
    }
    Insert(e.*s.Grid, s.Row);
    EXPECT_EQ(LastLine(), s.Line);
    EXPECT_TRUE((e.*s.After).Checked()) << s.Line;
    int checked = e.chkif.Checked() + e.chkelse.Checked() + e.chknormal.Checked();
    EXPECT_EQ(checked, 1) << s.Line;
  }
}

TEST_F(EditorPalette, QuickParameterControls) {
  TFrmEditZub& e = *e_;
  EXPECT_EQ(e.EdtMapName.Text(), "雙擊選地圖");
  EXPECT_EQ(e.lblmaprem.Caption(), "");
  EXPECT_EQ(e.lblmaprem.Width(), 185);
  ASSERT_EQ(e.edtname.Count(), 5);
  ASSERT_EQ(e.cbItemName.Count(), 25);
  EXPECT_EQ(e.edtname.Text(), "");
  EXPECT_EQ(e.cbItemName.Text(), "");
  EXPECT_EQ(e.edtx.Text(), "0");
  EXPECT_FALSE(e.edtx.Visible());
  EXPECT_FALSE(e.edty.Visible());

  // Nothing inserted yet in this run: a quick parameter changes nothing.
  Load({"10 自動戰斗"});
  e.cbItemName.SetItemIndex(1);
  e.cbItemName.Change();
  EXPECT_EQ(e.ScrMemo1.Lines(), Lines{"10 自動戰斗"});

  // Before any map pick the edit's prompt is the map.
  Insert(e.WalkGrid, 1);
  EXPECT_EQ(LastLine(), "20   走到地圖[]");
  e.cbItemName.Change();
  EXPECT_EQ(LastLine(), "20   走到地圖[雙擊選地圖]");
  EXPECT_EQ(e.ScrMemo1.LineCount(), 2);

  // The rebuild keeps the branch word the line was written with, and the
  // state the user set since.
  Insert(e.DlgGrid, 1);
  e.chkif.SetChecked(true);
  e.edtname.SetItemIndex(3);
  e.edtname.Change();
  EXPECT_EQ(LastLine(), "30   找到最近的" + e.edtname.Item(3));
  EXPECT_TRUE(e.chkif.Checked());
}

// A jump appended in the then state stays conditional when a quick parameter
// changes afterwards.
TEST_F(EditorPalette, TheRebuildKeepsTheBranchWord) {
  TFrmEditZub& e = *e_;
  Insert(e.OtherGrid, 1);
  Insert(e.ifGrid, 1);
  Insert(e.ctrlGrid, 1);
  e.cbItemName.SetItemIndex(1);
  e.cbItemName.Change();
  EXPECT_EQ(e.ScrMemo1.Lines(),
            (Lines{"10   自動戰斗", "20   如果HP<=0%", "30   那么跳轉到第[]行"}));
  EXPECT_TRUE(e.chknormal.Checked());

  Insert(e.ifGrid, 1);
  Insert(e.DlgGrid, 1);
  e.chkelse.SetChecked(true);
  e.edtname.SetItemIndex(0);
  e.edtname.Change();
  EXPECT_EQ(LastLine(), "50   那么找到最近的" + e.edtname.Item(0));
  EXPECT_TRUE(e.chkelse.Checked());
}

// A script loaded into the view, from a file or by the hand-over, is the
// user's: its last line is never rebuilt, even where it reads exactly like
// the line this editor wrote before.
TEST_F(EditorPalette, ALoadedScriptsLastLineIsNeverRebuilt) {
  TFrmEditZub& e = *e_;
  const std::string written = "20   找到最近的" + e.edtname.Item(0);
  const std::filesystem::path file = TempDir() / "same.zub";
  std::ofstream(file, std::ios::binary)
      << "10 自動戰斗\r\n20 找到最近的" << e.edtname.Item(0) << "\r\n";
  struct Loader {
    const char* Name;
    std::function<void()> Load;
  };
  const Loader loaders[] = {
      {"open",
       [&] {
         // The insertion changed the script: the open asks to give it up.
         person_.messageBoxAnswers.push_back(ui::mrYes);
         person_.fileDialogAnswers.push_back(file);
         e.btnopenClick();
       }},
      {"hand-over",
       [&] {
         e.LoadScriptLines({"10   自動戰斗", written});
       }},
  };
  for (const Loader& loader : loaders) {
    Load({"10 自動戰斗"});
    Insert(e.DlgGrid, 1);
    e.edtname.SetItemIndex(0);
    e.edtname.Change();
    ASSERT_EQ(LastLine(), written) << loader.Name;
    loader.Load();
    ASSERT_EQ(e.ScrMemo1.Lines(), (Lines{"10   自動戰斗", written})) << loader.Name;
    e.edtname.SetItemIndex(1);
    e.edtname.Change();
    EXPECT_EQ(e.ScrMemo1.Lines(), (Lines{"10   自動戰斗", written})) << loader.Name;
  }
}

TEST_F(EditorPalette, MapPickFromTheList) {
  ui::FormPtr<TFrmLookMap> picker = ui::NewForm<TFrmLookMap>();
  TFrmEditZub& e = Load({"10 自動戰斗", "20 飛"});
  Insert(e.WalkGrid, 2);
  EXPECT_EQ(LastLine(), "30   走到地圖坐標[,0,0]");

  // Closed without a pick: nothing changes.
  person_.onModal = [](ui::Form&) { return ui::mrCancel; };
  e.btnmap.Click();
  EXPECT_EQ(e.EdtMapName.Text(), "雙擊選地圖");
  EXPECT_EQ(LastLine(), "30   走到地圖坐標[,0,0]");

  person_.onModal = [](ui::Form& form) {
    auto& p = dynamic_cast<TFrmLookMap&>(form);
    p.btnotherClick();
    p.ListBox1.SetItemIndex(3);
    p.ListBox1DblClick();
    return form.ModalResult();
  };
  e.EdtMapName.DblClick();
  ASSERT_EQ(picker->PickedNo, 0);
  std::string caption = picker->PickedMapName.Str() + "(0號地圖)";
  EXPECT_EQ(e.lblmaprem.Caption(), caption);
  EXPECT_EQ(e.EdtMapName.Text(), picker->PickedMapId.Str());
  EXPECT_EQ(e.ScrMemo1.Lines(),
            (Lines{"10 自動戰斗", "20 飛",
                   "30   走到地圖坐標[" + picker->PickedMapId.Str() + ",0,0]" + caption}));
  TScriptClause clause;
  EXPECT_TRUE(ParseScriptLine(LastLine(), clause)) << GetParseError();
}

// The rebuild replaces the last line only while it is still the statement
// this editor wrote there.
TEST_F(EditorPalette, RefreshLeavesLinesItDidNotWrite) {
  TFrmEditZub& e = Load({"10 自動戰斗"});
  Insert(e.DlgGrid, 1);
  e.ScrMemo1.AddLine("停止戰斗");
  e.edtname.SetItemIndex(0);
  e.edtname.Change();
  EXPECT_EQ(e.ScrMemo1.Lines(), (Lines{"10 自動戰斗", "20   找到最近的", "停止戰斗"}));
  // Once the typed line is gone, the statement is the last line again.
  e.ScrMemo1.DeleteLine(2);
  e.edtname.Change();
  EXPECT_EQ(e.ScrMemo1.Lines(), (Lines{"10 自動戰斗", "20   找到最近的" + e.edtname.Item(0)}));

  // A bad label above the statement is reported, and the view keeps its lines.
  e.ScrMemo1.ReplaceLine(0, "1x 自動戰斗");
  e.edtname.SetItemIndex(1);
  e.edtname.Change();
  EXPECT_EQ(e.MemoMess.Lines(), Lines{"行標號有誤"});
  EXPECT_EQ(e.ScrMemo1.Lines(), (Lines{"1x 自動戰斗", "20   找到最近的" + e.edtname.Item(0)}));

  // A statement appended to a last line the user left unfinished shares that
  // line: it is never rebuilt, which would take the typed text with it.
  e.ScrMemo1.SetText("10 自動戰斗\r\n停止");
  Insert(e.OtherGrid, 1);
  EXPECT_EQ(LastLine(), "停止20   自動戰斗");
  e.edtname.Change();
  EXPECT_EQ(e.ScrMemo1.Lines(), (Lines{"10 自動戰斗", "停止20   自動戰斗"}));

  // A new editor in the same run: the template of the earlier one is kept,
  // but the handed-over last line is not this editor's to replace.
  e_.reset();
  e_ = ui::NewForm<TFrmEditZub>();
  EXPECT_EQ(LastTemplate(), "自動戰斗");
  TFrmEditZub& second = Load({"10 自動戰斗", "20 飛"});
  second.edtname.SetItemIndex(2);
  second.edtname.Change();
  EXPECT_EQ(second.ScrMemo1.Lines(), (Lines{"10 自動戰斗", "20 飛"}));
}

}  // namespace
}  // namespace editor
