// Windows only: the main window created for real (hidden) in the test
// program's folder, which stands in for the product folder: start-up with and
// without the NPC list, the save check, save, open, clear and the browse page.
// Dialogs and message boxes are answered by a recording responder; files are
// compared byte for byte.
#include "editor/EditMain.h"

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it builds on.
#include <commctrl.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "editor/EditZub.h"
#include "editor/LookMap.h"
#include "editor/NpcList.h"
#include "editor/TurnZub.h"
#include "tests/common/PersonInput.h"
#include "tests/common/RemoveTree.h"
#include "ui/Files.h"
#include "ui/RecordingResponder.h"
#include "ui/Text.h"

namespace editor {
namespace {

class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    exeDir_ = ui::ProgramFolder();
    RemoveTree(ScriptDir());
    RemoveTree(exeDir_ / "Setting");
  }
  void TearDown() override {
    form_.reset();
    RemoveTree(ScriptDir());
    RemoveTree(exeDir_ / "Setting");
    ClearNpcTable();
    LastNpc.clear();
  }

  void WriteNpcList(const std::string& bytes) {
    ui::CreateDir(exeDir_ / "Setting");
    ui::CreateDir(exeDir_ / "Setting" / "Default");
    ui::WriteFileBytes(NpcListPath(), bytes);
  }
  std::filesystem::path NpcListPath() const { return exeDir_ / "Setting\\Default\\npcs.ini"; }
  std::filesystem::path ScriptDir() const { return exeDir_ / "Script"; }
  // A script file, named in Big5 as the person typed it.
  std::filesystem::path Script(const std::string& name) const {
    return ScriptDir() / base::Big5Path(name);
  }

  // Starts the window with an NPC list in place, and forgets what start-up showed.
  TFrmMain& Start() {
    WriteNpcList("1 mapa 10 20 商人\r\n");
    form_ = ui::NewForm<TFrmMain>();
    person_.messageBoxes.clear();
    return *form_;
  }

  std::filesystem::path exeDir_;
  ui::RecordingResponder person_;
  ui::FormPtr<TFrmMain> form_;
};

TEST_F(MainWindow, LaysOutTheWindowAsDesigned) {
  TFrmMain& f = Start();
  EXPECT_EQ(FrmMain, &f);
  EXPECT_EQ(f.Caption(), "Velmora腳本編輯器 1.51");
  EXPECT_EQ(f.Width(), 445);
  EXPECT_EQ(f.Height(), 504);
  EXPECT_EQ(f.GetFont().name, "新細明體");
  EXPECT_EQ(f.GetFont().height, -12);
  EXPECT_EQ(f.GetFont().charset, CHINESEBIG5_CHARSET);
  EXPECT_EQ(f.GetColor(), ui::Rgb(0, 128, 192));
  EXPECT_EQ(f.Panel2.Height(), 46);
  EXPECT_EQ(f.lbltitle.Caption(), "自動戰斗腳本");
  EXPECT_TRUE(f.lbltitle.GetFont().bold);
  EXPECT_EQ(f.lbltitle.GetFont().height, -16);
  EXPECT_EQ(f.lbltitle.GetFont().color, ui::Rgb(0, 64, 128));
  EXPECT_EQ(f.PageControl1.Top(), 46);
  EXPECT_EQ(f.PageControl1.Height(), 355);
  EXPECT_EQ(f.PageControl1.ActivePage(), &f.TabSheet1);
  EXPECT_EQ(f.TabSheet1.Caption(), "自動戰斗");
  EXPECT_EQ(f.page2.Caption(), "瀏覽腳本");
  EXPECT_EQ(f.Label3.Caption(), "可手動修改，但一定要注意符合原有語法格式");
  // The script memo takes the rest of the client area below the pages.
  EXPECT_EQ(f.edtPrg.Top(), 401);
  EXPECT_EQ(f.edtPrg.Top() + f.edtPrg.Height(), f.ClientHeight());
  EXPECT_EQ(f.edtPrg.GetColor(), ui::Rgb(234, 241, 242));
  EXPECT_EQ(f.Memo1.GetColor(), ui::Rgb(0, 128, 192));
  EXPECT_EQ(f.Memo1.GetFont().color, ui::kWhite);
  EXPECT_EQ(f.Panel3.Height(), 25);
  EXPECT_EQ(f.Panel3.GetColor(), ui::Rgb(231, 228, 226));
  const ui::SpeedButton* bar[] = {&f.btnlook, &f.btnsave, &f.btnopen, &f.SpeedButton1};
  const char* captions[] = {"高級腳本", "保存", "讀取", "清空"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(bar[i]->Caption(), captions[i]);
    EXPECT_FALSE(bar[i]->Glyph().Empty());
    if (i > 0) {
      EXPECT_GT(bar[i]->Left(), bar[i - 1]->Left());
    }
  }
  EXPECT_EQ(f.lblmaprem.Caption(), "");
}

TEST_F(MainWindow, StartsWithTheNpcListAndMakesTheScriptFolder) {
  WriteNpcList("1 mapa 10 20 商人\r\n2 mapb 1 2 Morvane\r\nbad line\r\n");
  form_ = ui::NewForm<TFrmMain>();
  EXPECT_TRUE(person_.messageBoxes.empty());
  EXPECT_EQ(NpcCount(), 2);
  EXPECT_EQ(ExeDir, exeDir_);
  EXPECT_EQ(NpcsIniPath(), NpcListPath());
  EXPECT_EQ(form_->ScriptDir, ScriptDir());
  EXPECT_TRUE(ui::DirectoryExists(ScriptDir()));

  // Both dialogs open in the script folder.
  form_->edtPrg.SetText("自動戰斗");
  form_->btnsaveClick();
  person_.messageBoxAnswers = {ui::mrYes};  // the unsaved line may go
  form_->btnopenClick();
  ASSERT_EQ(person_.fileDialogs.size(), 2u);
  for (const ui::FileDialogCall& call : person_.fileDialogs) {
    EXPECT_EQ(call.initialDir, ScriptDir());
    EXPECT_EQ(call.defaultExt, "zub");
    EXPECT_EQ(call.filter, "Velmora腳本(*.zub)|*.zub");
  }
  EXPECT_EQ(person_.fileDialogs[0].kind, ui::FileDialogKind::Save);
  EXPECT_EQ(person_.fileDialogs[1].kind, ui::FileDialogKind::Open);
}

TEST_F(MainWindow, AMissingNpcListIsReportedOnceAndTheWindowStillOpens) {
  form_ = ui::NewForm<TFrmMain>();
  ASSERT_EQ(person_.messageBoxes.size(), 1u);
  EXPECT_EQ(person_.messageBoxes[0].text, "找不到相關npcs.ini");
  EXPECT_EQ(person_.messageBoxes[0].caption, "异常");
  EXPECT_EQ(person_.messageBoxes[0].icon, ui::MsgIcon::Error);
  EXPECT_EQ(person_.messageBoxes[0].buttons, ui::MsgButtons::Ok);
  EXPECT_EQ(NpcCount(), 0);
  EXPECT_TRUE(ui::DirectoryExists(ScriptDir()));  // the later steps still run
  EXPECT_EQ(form_->SaveDialog1.InitialDir(), ScriptDir());
}

TEST_F(MainWindow, AnUnreadableNpcListGoesToTheErrorBoxAndSkipsTheRestOfStartUp) {
  WriteNpcList("1 mapa 10 20 商人\r\n");
  // Held open without sharing: it exists but cannot be opened.
  HANDLE lock = CreateFileW(NpcListPath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  form_ = ui::NewForm<TFrmMain>();
  CloseHandle(lock);
  ASSERT_EQ(person_.messageBoxes.size(), 1u);
  EXPECT_EQ(person_.messageBoxes[0].text, "Cannot open file " + base::PathText(NpcListPath()));
  EXPECT_EQ(person_.messageBoxes[0].caption, ui::App().Title());
  EXPECT_EQ(person_.messageBoxes[0].icon, ui::MsgIcon::Error);
  EXPECT_NE(form_->Handle(), nullptr);
  EXPECT_FALSE(ui::DirectoryExists(ScriptDir()));
  EXPECT_TRUE(form_->SaveDialog1.InitialDir().empty());
}

TEST_F(MainWindow, SavingAnEmptyScriptDoesNothing) {
  TFrmMain& f = Start();
  f.btnsaveClick();
  EXPECT_TRUE(person_.messageBoxes.empty());
  EXPECT_TRUE(person_.fileDialogs.empty());
}

TEST_F(MainWindow, SavesTheMemoTextByteForByteUnderTheProposedName) {
  TFrmMain& f = Start();
  // Blank and comment lines pass; a jump to a missing label is no concern here.
  const std::string script =
      "回到[ci02] 城鎮\r\n\r\n*  註解\r\n10 跳轉到第[999]行\r\n   \r\n自動戰斗\r\n";
  f.edtPrg.SetText(script);
  person_.fileDialogAnswers = {base::Big5Path("第一個")};
  f.btnsave.Click();
  EXPECT_TRUE(person_.messageBoxes.empty());
  ASSERT_EQ(person_.fileDialogs.size(), 1u);
  // No target map picked yet: no name proposed, rather than one that
  // Enter would take as a file named ".zub".
  EXPECT_EQ(person_.fileDialogs[0].fileName, "");
  EXPECT_EQ(f.SaveName, "");
  std::filesystem::path saved = Script("第一個.zub");
  EXPECT_EQ(f.SaveDialog1.FileName(), saved);
  EXPECT_EQ(ui::ReadFileBytes(saved), script);
  EXPECT_TRUE(f.btnsave.Visible());  // back after its blink
  EXPECT_EQ(f.edtPrg.Text(), script);

  // The step-3 map caption is the proposal; an existing file is replaced
  // once the person says Yes to the question.
  f.lblmaprem.SetCaption("地下水道(3號地圖)");
  f.edtPrg.SetText("自動揀物");
  person_.fileDialogAnswers = {saved};
  person_.messageBoxAnswers = {ui::mrYes};
  f.btnsave.Click();
  EXPECT_EQ(person_.fileDialogs.back().fileName, base::Big5Path("地下水道(3號地圖).zub"));
  EXPECT_EQ(person_.messageBoxes.size(), 1u);
  EXPECT_EQ(ui::ReadFileBytes(saved), "自動揀物");
}

// Accepting the proposal as it stands saves the script, for every map of the
// picker's list (some long names are cut in the middle of a character).
TEST_F(MainWindow, EveryMapOfThePickersListGivesAProposalThatSaves) {
  TFrmMain& f = Start();
  ui::FormPtr<TFrmLookMap> picker = ui::NewForm<TFrmLookMap>();
  struct TakesTheProposal : ui::RecordingResponder {
    std::optional<std::filesystem::path> AnswerFileDialog(const ui::FileDialogCall& call) override {
      RecordingResponder::AnswerFileDialog(call);
      return call.fileName;
    }
  } person;
  int row = 0;
  person.Answer<TFrmLookMap>([&](TFrmLookMap& p) {
    p.ListBox1.SetItemIndex(row);
    p.ListBox1DblClick();
  });
  const int rows = picker->ListBox1.Count();
  ASSERT_EQ(rows, 253);
  for (row = 0; row < rows; ++row) {
    const std::string map = picker->ListBox1.Item(row);
    f.edtPrg.SetText("自動戰斗");
    f.btnmapClick();
    ASSERT_EQ(picker->Picked, -1) << map;
    f.btnsave.Click();
    EXPECT_EQ(person.messageBoxes.size(), 0u) << map << ": " << person.messageBoxes.back().text;
    EXPECT_EQ(person.fileDialogs.back().fileName, base::Big5Path(f.SaveName)) << map;
    EXPECT_TRUE(ui::FileExists(Script(f.SaveName))) << map;
    person.messageBoxes.clear();
    // Several maps give the same proposal: each save starts without the file,
    // so none is asked about replacing it.
    DeleteFileW(Script(f.SaveName).c_str());
  }
}

TEST_F(MainWindow, ARejectedLineIsShownWithTheCheckersMessageAndNothingIsSaved) {
  TFrmMain& f = Start();
  const std::string bad = "找不到的命令";
  f.edtPrg.SetText("自動戰斗\r\n\r\n" + bad + "\r\n也不對\r\n");
  f.btnsave.Click();
  TScriptClause clause;
  ASSERT_FALSE(ParseScriptLine(bad, clause));
  ASSERT_EQ(person_.messageBoxes.size(), 1u);  // the first failing line only
  EXPECT_EQ(person_.messageBoxes[0].text, GetParseError() + "\r" + bad);
  EXPECT_EQ(person_.messageBoxes[0].caption, "語句錯誤");
  EXPECT_EQ(person_.messageBoxes[0].icon, ui::MsgIcon::Warning);
  EXPECT_TRUE(person_.fileDialogs.empty());
  EXPECT_EQ(f.edtPrg.LineCount(), 4);
  EXPECT_FALSE(f.ValidateScript());
  f.edtPrg.SetText("自動戰斗\r\n");
  EXPECT_TRUE(f.ValidateScript());
}

TEST_F(MainWindow, ACancelledSaveWritesNothing) {
  TFrmMain& f = Start();
  f.edtPrg.SetText("自動戰斗");
  f.btnsave.Click();
  EXPECT_EQ(person_.fileDialogs.size(), 1u);
  EXPECT_FALSE(ui::FileExists(Script(".zub")));
  EXPECT_TRUE(person_.messageBoxes.empty());
}

TEST_F(MainWindow, AFileThatCannotBeCreatedOrOpenedShowsThePlatformText) {
  TFrmMain& f = Start();
  const std::string script = "自動戰斗\r\n";
  f.edtPrg.SetText(script);
  std::filesystem::path nowhere = Script("沒有\\a.zub");
  person_.fileDialogAnswers = {nowhere, nowhere};
  f.btnsave.Click();
  // The script was not saved: the open asks first, and may go on.
  person_.messageBoxAnswers = {ui::mrYes};
  f.btnopen.Click();
  ASSERT_EQ(person_.messageBoxes.size(), 3u);
  EXPECT_EQ(person_.messageBoxes[0].text, "Cannot create file " + base::PathText(nowhere));
  EXPECT_EQ(person_.messageBoxes[2].text, "Cannot open file " + base::PathText(nowhere));
  EXPECT_EQ(person_.messageBoxes[2].icon, ui::MsgIcon::Error);
  EXPECT_EQ(f.edtPrg.Text(), script);
}

TEST_F(MainWindow, OpenReplacesTheScriptAndKeepsTheWizardState) {
  TFrmMain& f = Start();
  f.SetCityStepEnabled(false);
  LastNpc = "商人";
  f.edtPrg.SetText("舊的\r\n");
  struct Case {
    std::string file, memo;
  } cases[] = {
      {"a\r\nb\r\n", "a\r\nb\r\n"},
      {"a\nb", "a\r\nb"},
      {"a\rb\r", "a\r\nb\r\n"},
      {"回到[ci02] 那么\r\n\r\n自動戰斗", "回到[ci02] 那么\r\n\r\n自動戰斗"},
      {"", ""},
  };
  // The old lines were never saved: the first open asks, the others do not.
  person_.messageBoxAnswers = {ui::mrYes};
  for (const Case& c : cases) {
    ui::WriteFileBytes(Script("in.zub"), c.file);
    person_.fileDialogAnswers = {"in"};
    f.btnopen.Click();
    EXPECT_EQ(f.edtPrg.Text(), c.memo);
  }
  EXPECT_EQ(person_.messageBoxes.size(), 1u);
  EXPECT_FALSE(f.pnlcity.Enabled());
  EXPECT_FALSE(f.lblcity.Enabled());
  EXPECT_EQ(LastNpc, "商人");

  // Cancelled: the script stays.
  f.edtPrg.SetText("留下");
  person_.messageBoxAnswers = {ui::mrYes};
  f.btnopen.Click();
  EXPECT_EQ(f.edtPrg.Text(), "留下");
}

TEST_F(MainWindow, WhatIsSavedReadsBackTheSame) {
  TFrmMain& f = Start();
  const std::string script = "回到[ci02] 城鎮\r\n\r\n10 如果HP<50%\r\n20 那么跳轉到第[10]行\r\n";
  f.edtPrg.SetText(script);
  person_.fileDialogAnswers = {"round", "round"};
  f.btnsave.Click();
  f.edtPrg.Clear();
  person_.messageBoxAnswers = {ui::mrYes};
  f.btnopen.Click();
  EXPECT_EQ(f.edtPrg.Text(), script);
  EXPECT_EQ(ui::ReadFileBytes(Script("round.zub")), script);
}

// Bytes that are no Big5 character (names cut inside a character, scripts
// from elsewhere) survive open and save. Comment lines hold every two-byte
// sequence and every byte except CR and LF, whose lone forms open turns into
// line ends on purpose.
TEST_F(MainWindow, OpenAndSaveKeepEveryByteOfAScript) {
  TFrmMain& f = Start();
  auto lineBreak = [](int b) { return b == '\r' || b == '\n'; };
  std::string script = "*  ";
  int onLine = 0;
  auto put = [&](const std::string& unit) {
    script += unit + ' ';
    if (++onLine == 64) {
      script += "\r\n*  ";
      onLine = 0;
    }
  };
  for (int first = 0; first < 256; ++first) {
    if (lineBreak(first)) continue;
    put(std::string(1, static_cast<char>(first)));
    for (int second = 0; second < 256; ++second) {
      if (!lineBreak(second)) put({static_cast<char>(first), static_cast<char>(second)});
    }
  }
  script += "\x81\r\n";  // a lone lead byte ends the last line
  ui::WriteFileBytes(Script("bytes.zub"), script);
  person_.fileDialogAnswers = {"bytes", "saved"};
  f.btnopen.Click();
  f.btnsave.Click();
  EXPECT_TRUE(person_.messageBoxes.empty());
  std::string saved = ui::ReadFileBytes(Script("saved.zub"));
  EXPECT_TRUE(saved == script) << "saved " << saved.size() << " bytes of " << script.size();
}

TEST_F(MainWindow, ClearEmptiesTheScriptAndUnlocksStepOneOnly) {
  TFrmMain& f = Start();
  f.SetCityStepEnabled(false);
  LastNpc = "商人";
  f.lblmaprem.SetCaption("地下水道(3號地圖)");
  f.edtPrg.SetText("回到[ci02] 城鎮\r\n");
  f.SpeedButton1.Click();
  EXPECT_EQ(f.edtPrg.Text(), "");
  EXPECT_EQ(LastNpc, "");
  EXPECT_TRUE(f.pnlcity.Enabled());
  EXPECT_TRUE(f.lblcity.Enabled());
  EXPECT_EQ(f.lblmaprem.Caption(), "地下水道(3號地圖)");
}

TEST_F(MainWindow, TheBrowsePageCopiesTheScriptBothWays) {
  TFrmMain& f = Start();
  f.edtPrg.SetText("自動戰斗\r\n");
  f.PageControl1.SetActivePage(&f.page2);
  f.PageControl1Change();
  EXPECT_EQ(f.Memo1.Text(), "自動戰斗\r\n");
  EXPECT_FALSE(f.TabSheet1.Visible());  // the bottom bar hides with its page

  f.Memo1.SetText("自動揀物\r\n");
  f.Memo1Exit();
  EXPECT_EQ(f.edtPrg.Text(), "自動揀物\r\n");

  // Back on the wizard page nothing is copied.
  f.Memo1.SetText("不會複製");
  f.PageControl1.SetActivePage(&f.TabSheet1);
  f.PageControl1Change();
  EXPECT_EQ(f.edtPrg.Text(), "自動揀物\r\n");
  EXPECT_TRUE(f.TabSheet1.Visible());
}

TEST_F(MainWindow, ClickingTheWizardTabAfterEditingPutsTheEditsIntoTheScript) {
  TFrmMain& f = Start();
  f.Show();
  f.edtPrg.SetText("自動戰斗\r\n");
  f.PageControl1.SetActivePage(&f.page2);
  f.PageControl1Change();
  f.Memo1.SetFocus();
  ASSERT_TRUE(f.Memo1.Focused());
  f.Memo1.SetText("自動揀物\r\n");

  // A real click on the first tab: the tab control takes the focus (the
  // memo's exit), then the page turns.
  RECT tab;
  SendMessageW(f.PageControl1.Handle(), TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&tab));
  LPARAM at = MAKELPARAM((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
  SendMessageW(f.PageControl1.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(f.PageControl1.Handle(), WM_LBUTTONUP, 0, at);
  EXPECT_EQ(f.PageControl1.ActivePage(), &f.TabSheet1);
  EXPECT_EQ(f.edtPrg.Text(), "自動揀物\r\n");
  f.Hide();
}

constexpr char kDiscardQuestion[] = "腳本已修改但尚未保存，是否放棄修改？";

// What counts as a change that a close would lose: the script's lines differ
// from those last opened or saved (none at start), whatever made them so.
TEST_F(MainWindow, ChangesSinceTheLastOpenOrSaveAreWhatACloseAsksAbout) {
  struct Case {
    std::string what;
    std::function<void(TFrmMain&)> act;
    bool changed;
  };
  const std::string script = "回到[ci02] 城鎮\r\n\r\n自動戰斗\r\n";
  auto open = [&](TFrmMain& f) {
    ui::WriteFileBytes(Script("in.zub"), script);
    person_.fileDialogAnswers = {"in"};
    f.btnopen.Click();
  };
  // Each save under a name of its own: a save over a file asks first.
  int saves = 0;
  auto save = [&](TFrmMain& f) {
    person_.fileDialogAnswers = {"out" + std::to_string(++saves)};
    f.btnsave.Click();
  };
  const Case cases[] = {
      {"a clean start", [](TFrmMain&) {}, false},
      {"typed into the memo", [](TFrmMain& f) { f.edtPrg.SetText("自動戰斗"); }, true},
      {"a wizard line",
       [](TFrmMain& f) {
         f.edtmapfile.SetText("ci02");
         f.lblmaprem.SetCaption("城鎮(3號地圖)");
         f.Image5Click();
       },
       true},
      {"opened", open, false},
      {"opened, then a line typed",
       [&](TFrmMain& f) {
         open(f);
         f.edtPrg.AddLine("自動揀物");
       },
       true},
      {"opened, then 清空",
       [&](TFrmMain& f) {
         open(f);
         f.SpeedButton1.Click();
       },
       true},
      {"saved",
       [&](TFrmMain& f) {
         f.edtPrg.SetText(script);
         save(f);
       },
       false},
      {"saved, changed and changed back",
       [&](TFrmMain& f) {
         f.edtPrg.SetText(script);
         save(f);
         f.edtPrg.AddLine("自動揀物");
         f.edtPrg.SetText(script);
       },
       false},
      {"edited on the browse page, still there",
       [&](TFrmMain& f) {
         open(f);
         f.PageControl1.SetActivePage(&f.page2);
         f.PageControl1Change();
         f.Memo1.SetText("自動揀物");
       },
       true},
      {"the advanced editor handed back the same lines",
       [&](TFrmMain& f) {
         open(f);
         person_.Answer<TFrmEditZub>([](TFrmEditZub& e) { e.Close(); });
         f.btnlook.Click();
       },
       false},
      {"the advanced editor handed back other lines",
       [&](TFrmMain& f) {
         open(f);
         person_.Answer<TFrmEditZub>([](TFrmEditZub& e) {
           e.ScrMemo1.AddLine("自動揀物");
           e.Close();
         });
         f.btnlook.Click();
       },
       true},
      {"the advanced editor saved what it handed back",
       [&](TFrmMain& f) {
         open(f);
         person_.Answer<TFrmEditZub>([&](TFrmEditZub& e) {
           e.ScrMemo1.AddLine("自動揀物");
           person_.fileDialogAnswers = {"advanced"};
           e.btnsave.Click();
           e.Close();
         });
         f.btnlook.Click();
       },
       false},
      {"the advanced editor saved, then changed more",
       [&](TFrmMain& f) {
         open(f);
         person_.Answer<TFrmEditZub>([&](TFrmEditZub& e) {
           person_.fileDialogAnswers = {"advanced2"};
           e.btnsave.Click();
           e.ScrMemo1.AddLine("自動揀物");
           e.Close();
         });
         f.btnlook.Click();
       },
       true},
      {"the advanced editor opened a file and handed it back as it stands",
       [&](TFrmMain& f) {
         ui::WriteFileBytes(Script("in.zub"), script);
         person_.Answer<TFrmEditZub>([&](TFrmEditZub& e) {
           person_.fileDialogAnswers = {"in"};
           e.btnopen.Click();
           e.Close();
         });
         f.btnlook.Click();
       },
       false},
  };
  for (const Case& c : cases) {
    TFrmMain& f = Start();
    c.act(f);
    EXPECT_TRUE(person_.fileDialogAnswers.empty()) << c.what;
    EXPECT_TRUE(person_.messageBoxes.empty()) << c.what;
    person_.messageBoxes.clear();
    EXPECT_EQ(f.ScriptModified(), c.changed) << c.what;
    ui::CloseAction action = ui::CloseAction::Hide;
    person_.messageBoxAnswers = {ui::mrNo};
    f.FormClose(action);
    EXPECT_EQ(action, c.changed ? ui::CloseAction::None : ui::CloseAction::Hide) << c.what;
    EXPECT_EQ(person_.messageBoxes.size(), c.changed ? 1u : 0u) << c.what;
    person_.messageBoxAnswers.clear();
  }
}

// A close or an open over unsaved changes asks; No keeps the window and the
// script, Yes lets them go.
TEST_F(MainWindow, CloseAndOpenOverUnsavedChangesAskFirst) {
  TFrmMain& f = Start();
  f.edtPrg.SetText("自動戰斗\r\n");
  for (int answer : {ui::mrNo, ui::mrYes}) {
    person_.messageBoxes.clear();
    person_.messageBoxAnswers = {answer};
    ui::CloseAction action = ui::CloseAction::Hide;
    f.FormClose(action);
    ASSERT_EQ(person_.messageBoxes.size(), 1u) << answer;
    EXPECT_EQ(person_.messageBoxes[0].text, kDiscardQuestion);
    EXPECT_EQ(person_.messageBoxes[0].caption, "注意");
    EXPECT_EQ(person_.messageBoxes[0].buttons, ui::MsgButtons::YesNo);
    EXPECT_EQ(action, answer == ui::mrYes ? ui::CloseAction::Hide : ui::CloseAction::None);
  }

  ui::WriteFileBytes(Script("in.zub"), "自動揀物\r\n");
  person_.messageBoxes.clear();
  person_.fileDialogs.clear();
  person_.messageBoxAnswers = {ui::mrNo};
  person_.fileDialogAnswers = {"in"};
  f.btnopen.Click();
  EXPECT_EQ(person_.messageBoxes.size(), 1u);
  EXPECT_TRUE(person_.fileDialogs.empty()) << "No: no dialog";
  EXPECT_EQ(f.edtPrg.Text(), "自動戰斗\r\n");

  person_.messageBoxAnswers = {ui::mrYes};
  f.btnopen.Click();
  EXPECT_EQ(person_.messageBoxes.size(), 2u);
  EXPECT_EQ(f.edtPrg.Text(), "自動揀物\r\n");
  // The opened script is no change: the next open asks nothing.
  person_.fileDialogAnswers = {"in"};
  f.btnopen.Click();
  EXPECT_EQ(person_.messageBoxes.size(), 2u);
}

// Alt+F4 from the keyboard on the shown window, under the window manager.
void PressAltF4() {
  person::Press({VK_F4}, {VK_MENU});
}

// Runs the message loop until `done` or two seconds have passed.
bool PumpUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 200 && !done(); ++i) {
    ui::App().ProcessMessages();
    Sleep(10);
  }
  return done();
}

TEST_F(MainWindow, AltF4AsksBeforeUnsavedChangesGo) {
  TFrmMain& f = Start();
  auto showInFront = [&] {
    f.Show();
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == f.Handle(); }));
  };
  // Nothing changed: it closes without a question.
  showInFront();
  PressAltF4();
  EXPECT_TRUE(PumpUntil([&] { return !f.Visible(); }));
  EXPECT_TRUE(person_.messageBoxes.empty());

  f.edtPrg.SetText("自動戰斗\r\n");
  showInFront();
  person_.messageBoxAnswers = {ui::mrNo};
  PressAltF4();
  ASSERT_TRUE(PumpUntil([&] { return !person_.messageBoxes.empty(); }));
  EXPECT_EQ(person_.messageBoxes[0].text, kDiscardQuestion);
  PumpUntil([] { return false; });  // a while for a close that should not come
  EXPECT_TRUE(f.Visible()) << "No keeps the window";
  EXPECT_EQ(f.edtPrg.Text(), "自動戰斗\r\n");

  person_.messageBoxAnswers = {ui::mrYes};
  PressAltF4();
  EXPECT_TRUE(PumpUntil([&] { return !f.Visible(); }));
  EXPECT_EQ(person_.messageBoxes.size(), 2u);
}

}  // namespace
}  // namespace editor
