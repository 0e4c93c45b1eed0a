// Windows only: the advanced editor and the notice popup created for real
// (hidden): the hand-over and hand-back through the main window, the view's
// layout and colours, the whole-script check with its highlight, save and
// open, and the notice. Dialogs are answered by a recording responder.
#include "editor/EditZub.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/EditMain.h"
#include "editor/ScriptView.h"
#include "editor/msgbox.h"
#include "ui/Application.h"
#include "ui/Files.h"
#include "ui/RecordingResponder.h"
#include "ui/Text.h"
#include "ui/Timer.h"

namespace editor {
namespace {

using Lines = std::vector<std::string>;

// A well-formed trigger that jumps to label 20. Several tests also put it behind a space or a
// label to show that only a line starting with it exactly counts as a trigger.
const std::string kTrigger = "触發器:如果HP<=10%,那么跳轉到腳本第[20]行";

// Each test gets a fresh hidden editor and a "Script" folder under the program folder, so dialog
// answers can point at real files there.
class AdvancedEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    scriptDir_ = ui::ProgramFolder() / "Script";
    ui::CreateDir(scriptDir_);
    editor_ = ui::NewForm<TFrmEditZub>();
  }
  // The editor is freed first. The notice popup outlives it, as the test with a notice left open
  // shows, so it is only hidden here.
  void TearDown() override {
    editor_.reset();
    if (FrmMsg) FrmMsg->Hide();
    for (const std::filesystem::path& file : files_) {
      // A file marked read-only cannot be deleted, so its attribute is reset first. The
      // failed-save test leaves one behind.
      SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(file.c_str());
    }
  }
  std::filesystem::path ScriptFile(const std::string& name) {
    // Each name goes through base::Big5Path before it is joined to the folder, and every path
    // handed out is recorded for deletion in TearDown.
    files_.push_back(scriptDir_ / base::Big5Path(name));
    return files_.back();
  }
  // The editor as the hand-over leaves it.
  TFrmEditZub& Load(const Lines& script) {
    // The line list is filled as well as the view. Later checks compare ScriptBuffer against the
    // whole script, triggers included, until a check, save or open refills it.
    editor_->ScriptBuffer = script;
    editor_->LoadScriptLines(script);
    return *editor_;
  }

  std::filesystem::path scriptDir_;
  std::vector<std::filesystem::path> files_;
  ui::RecordingResponder person_;
  ui::FormPtr<TFrmEditZub> editor_;
};

TEST_F(AdvancedEditor, OpensAsDesigned) {
  TFrmEditZub& e = *editor_;
  // The global form pointer refers to the newest editor; the hand-back test expects it to be null
  // again once the editor is freed.
  EXPECT_EQ(FrmEditZub, &e);
  EXPECT_EQ(e.Caption(), "Velm腳本 高級編輯");
  EXPECT_EQ(e.Width(), 731);
  EXPECT_EQ(e.Height(), 545);
  EXPECT_EQ(e.Panel1.Height(), 34);
  EXPECT_EQ(e.Panel2.Width(), 217);
  EXPECT_EQ(e.Memo1.Height(), 157);
  EXPECT_EQ(e.Memo1.LineCount(), 22);
  EXPECT_EQ(e.Memo1.Line(0), "操作指要：");
  EXPECT_EQ(e.Memo1.Line(21), "插入。注意修改行號。");
  EXPECT_EQ(e.Panel5.Height(), 145);
  EXPECT_EQ(e.Panel4.Height(), 38);
  EXPECT_EQ(e.pgct.ActivePage(), &e.pgctrl);
  EXPECT_EQ(e.pt2.ActivePage(), &e.pagetgt);
  EXPECT_EQ(e.lbltgt.Caption(), TriggerHelpText);
  EXPECT_EQ(e.lblmaprem.Width(), 185);
  EXPECT_EQ(e.EdtMapName.Text(), "雙擊選地圖");
  // size() counts the bytes of the std::string, not the characters.
  EXPECT_EQ(TriggerHelpText.size(), 155u);
  EXPECT_EQ(
      e.MemoMess.Lines(),
      Lines{"點擊最頂上 檢查語法 [>] 小按鈕，可檢查腳本是否正确。并在此處羅列腳本中的錯誤。"});
  EXPECT_TRUE(e.chknormal.Checked());
  EXPECT_FALSE(e.SpeedButton1.Visible());
  EXPECT_EQ(e.pmIf.Count(), 6);
  EXPECT_TRUE(e.N5.IsSeparator());
  EXPECT_EQ(e.SaveDialog1.InitialDir(), ui::ProgramFolder() / "script\\");
  EXPECT_EQ(e.OpenDialog1.InitialDir(), ui::ProgramFolder() / "script\\");
  EXPECT_TRUE(e.ScriptBuffer.empty());
}

// The conditions page: the legend's frames are dotted, and the help beside
// them, which is only read, shows the arrow rather than a text cursor.
TEST_F(AdvancedEditor, TheConditionsPageShowsDottedFramesAndAnArrowOverItsHelp) {
  TFrmEditZub& e = *editor_;
  for (const ui::Shape* frame : {&e.Shape1, &e.Shape2, &e.Shape3}) {
    EXPECT_EQ(frame->GetPenStyle(), ui::PenStyle::Dot);
  }
  // WM_SETCURSOR with HTCLIENT and WM_MOUSEMOVE is what the system sends when the pointer moves
  // over a client area. GetCursor then reads back whatever the handler chose. The trigger memo is
  // the contrast that proves the arrow is not set everywhere.
  HWND help = e.Memo2.Handle();
  SendMessageW(help, WM_SETCURSOR, reinterpret_cast<WPARAM>(help),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
  SendMessageW(e.memotg.Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(e.memotg.Handle()),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_IBEAM)) << "a memo to type in";
}

// The trigger page's help is two lines of its font, both whole, with the
// trigger memo right under them.
TEST_F(AdvancedEditor, TheTriggerHelpShowsBothLinesWhole) {
  TFrmEditZub& e = *editor_;
  HDC dc = GetDC(nullptr);
  // The help text is measured in the label's own font on a screen DC. The old font is put back
  // before the DC is released.
  HGDIOBJ old = SelectObject(dc, ui::App().FontHandle(e.lbltgt.GetFont()));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  std::wstring text = ui::Widen(TriggerHelpText);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // Too wide for one line but no wider than two lines less one widest character, which leaves room
  // for the wrap point. With a 200-pixel label and a 16-pixel widest character, the text must
  // measure 201 to 384 pixels.
  ASSERT_GT(size.cx, e.lbltgt.Width());
  ASSERT_LE(size.cx, 2 * e.lbltgt.Width() - metrics.tmMaxCharWidth);
  EXPECT_GE(e.lbltgt.Height(), 2 * metrics.tmHeight);
  // The memo starts at the label's bottom edge and ends at the page's bottom edge, so nothing
  // overlaps and no gap is left.
  EXPECT_EQ(e.memotg.Top(), e.lbltgt.Top() + e.lbltgt.Height());
  RECT page{};
  GetClientRect(e.pagetgt.Handle(), &page);
  EXPECT_EQ(e.memotg.Top() + e.memotg.Height(), page.bottom);
}

TEST_F(AdvancedEditor, HandOverSplitsTriggersFromStatementsUnchanged) {
  // Only the first line matches kTrigger exactly and goes to the trigger memo. The spaced and
  // labelled copies, and the empty line, stay in the view as written. ScriptLines puts triggers
  // first again, which here gives back the input.
  TFrmEditZub& e = Load({kTrigger, "10 自動戰斗", " " + kTrigger, "", "20 " + kTrigger});
  EXPECT_EQ(e.memotg.Lines(), Lines{kTrigger});
  EXPECT_EQ(e.ScrMemo1.Lines(), (Lines{"10 自動戰斗", " " + kTrigger, "", "20 " + kTrigger}));
  EXPECT_EQ(e.ScriptLines(),
            (Lines{kTrigger, "10 自動戰斗", " " + kTrigger, "", "20 " + kTrigger}));
}

TEST_F(AdvancedEditor, ReShowLaysOutAndColoursEveryLine) {
  TFrmEditZub& e = Load({"10 自動戰斗", "   * 注釋", "", "0 自動戰斗", "10000 飛", "10a 自動戰斗"});
  // Worked cases: label 10 is padded to five columns as "10   ", and the comment's leading spaces
  // become the five-space column. The empty line becomes five spaces, label 0 shows as a blank
  // column, the five-digit 10000 fills the column and takes one space, and "10a" is not a number
  // so it stays as written.
  e.SyncAndReShow();
  EXPECT_EQ(e.ScrMemo1.Lines(), (Lines{"10   自動戰斗", "     * 注釋", "     ", "     自動戰斗",
                                       "10000 飛", "10a 自動戰斗"}));
  ui::RichEdit& v = e.ScrMemo1;
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(v.ColorsAt(v.LineStart(0) + i).text, LabelColor) << "label column " << i;
  }
  EXPECT_EQ(v.ColorsAt(v.LineStart(0) + 5).text, StatementColor);
  EXPECT_EQ(v.ColorsAt(v.LineStart(1) + 5).text, CommentColor);
  EXPECT_EQ(v.ColorsAt(v.LineStart(3) + 5).text, StatementColor);
  // An append after a re-show takes a line of its own.
  e.PrintScr(v, LabelColumn(20), LabelColor, "飛", StatementColor);
  EXPECT_EQ(v.LineCount(), 7);
  EXPECT_EQ(v.Line(6), "20   飛");
  EXPECT_EQ(v.ColorsAt(v.LineStart(6)).text, LabelColor);
  EXPECT_EQ(v.ColorsAt(v.LineStart(6) + 5).text, StatementColor);
}

TEST_F(AdvancedEditor, HighlightMarksExactlyTheReportedLine) {
  // Chinese text and lines before it: the control counts a character and a
  // line break as one position each, the file counts bytes and CR LF.
  TFrmEditZub& e = Load({"10 自動戰斗", "* 注釋：中文", "20 飛", "30 亂寫的一行", "40 下線"});
  e.btnexecClick();
  EXPECT_EQ(e.MemoMess.Lines(), Lines{"無此命令,檢查語法"});
  ui::RichEdit& v = e.ScrMemo1;
  const COLORREF white = RGB(255, 255, 255), red = RGB(255, 0, 0);
  // In the control each Chinese character is one position, so the line's length equals its UTF-16
  // length, not its byte count.
  int start = v.LineStart(3), length = v.LineLength(3);
  EXPECT_EQ(length, static_cast<int>(ui::Widen("30 亂寫的一行").size()));
  for (int p = start; p < start + length; ++p) {
    EXPECT_EQ(v.ColorsAt(p).text, white) << "position " << p;
    EXPECT_EQ(v.ColorsAt(p).back, red) << "position " << p;
  }
  EXPECT_EQ(v.ColorsAt(start - 2).back, ui::RichEdit::kAutoBack);  // end of the line before
  EXPECT_EQ(v.ColorsAt(start + length + 1).back, ui::RichEdit::kAutoBack);  // next line
  // The caret sits at the line's start with nothing selected, so the red highlight is not hidden
  // under a selection.
  EXPECT_EQ(v.SelStart(), start);
  EXPECT_EQ(v.SelLength(), 0);
  // The view was not re-shown, nor the line list refilled.
  EXPECT_EQ(v.Line(0), "10 自動戰斗");
  // Past the last line: the last line.
  e.ShowErrorLine(99, "x");
  EXPECT_EQ(v.ColorsAt(v.LineStart(4)).back, red);
}

TEST_F(AdvancedEditor, TheReportedLineIsBroughtIntoView) {
  Lines script;
  for (int i = 1; i <= 300; ++i) script.push_back(std::to_string(i * 10) + " 自動戰斗");
  // Index 250 holds a label but no known command. It is far enough down that the view has to
  // scroll to show it.
  script[250] = "2510 亂寫";
  TFrmEditZub& e = Load(script);
  e.Show();
  e.btnexecClick();
  ui::RichEdit& v = e.ScrMemo1;
  POINTL at{};
  // For a rich edit, EM_POSFROMCHAR takes a POINTL pointer in wParam and the character index in
  // lParam, and returns the client coordinates of that character.
  SendMessageW(v.Handle(), EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), v.LineStart(250));
  RECT client{};
  GetClientRect(v.Handle(), &client);
  EXPECT_GE(at.y, 0);
  // The line's top must be inside the client area and low enough that the whole line fits above
  // the bottom edge.
  EXPECT_LE(at.y + 12, client.bottom);  // the whole line, not under the scroll bar
  EXPECT_GT(v.FirstVisibleLine(), 200);
  e.Hide();
}

TEST_F(AdvancedEditor, CheckReportsTriggersOnTheirPageAndSucceedsWithANotice) {
  // The empty brackets leave the trigger without a jump label. The error is named by trigger-line
  // number and also replaces the trigger page's help caption.
  TFrmEditZub& e = Load({"触發器:如果HP<=10%,那么跳轉到腳本第[]行", "10 自動戰斗", "20 飛"});
  e.btnexecClick();
  EXPECT_EQ(e.MemoMess.Lines(), Lines{"触發器第1行：触發器的跳轉標號錯誤"});
  EXPECT_EQ(e.lbltgt.Caption(), "触發器第1行：触發器的跳轉標號錯誤");
  // A failed check shows no notice.
  EXPECT_TRUE(!FrmMsg || !FrmMsg->Visible());
  // Once the trigger is fixed, the check succeeds. The caption returns to the help, the message
  // list empties, the line list is refilled with statements only, and the view is re-shown with
  // padded labels.
  e.memotg.SetText(kTrigger + "\r\n");
  e.btnexecClick();
  EXPECT_EQ(e.lbltgt.Caption(), TriggerHelpText);
  EXPECT_EQ(e.MemoMess.LineCount(), 0);
  EXPECT_EQ(e.ScriptBuffer, (Lines{"10 自動戰斗", "20 飛"}));
  EXPECT_EQ(e.ScrMemo1.Lines(), (Lines{"10   自動戰斗", "20   飛"}));
  ASSERT_NE(FrmMsg, nullptr);
  EXPECT_TRUE(FrmMsg->Visible());
  EXPECT_EQ(FrmMsg->Label1.Caption(), "語法檢查成功");
}

TEST_F(AdvancedEditor, EmptyViewChecksAndSavesNothing) {
  // The only line is a trigger, which moves to the trigger memo and leaves the statement view
  // empty. Check and save then do nothing: no dialog, no error caption, no notice.
  TFrmEditZub& e = Load({kTrigger});
  e.btnexecClick();
  e.btnsaveClick();
  EXPECT_TRUE(person_.fileDialogs.empty());
  EXPECT_EQ(e.lbltgt.Caption(), TriggerHelpText);
  EXPECT_TRUE(!FrmMsg || !FrmMsg->Visible());
}

TEST_F(AdvancedEditor, SaveWritesTriggersFirstAndOpenReadsThemBack) {
  // The trigger sits second in the hand-over but is written first. Every line, the last one too,
  // ends in CR LF.
  TFrmEditZub& e = Load({"10 自動戰斗", kTrigger, "* 注釋", "20 跳轉到第[10]行"});
  const std::filesystem::path file = ScriptFile("round.zub");
  person_.fileDialogAnswers.push_back(file);
  e.btnsaveClick();
  ASSERT_EQ(person_.fileDialogs.size(), 1u);
  // The save dialog opens with no file name, the "zub" extension and the script filter.
  EXPECT_TRUE(person_.fileDialogs[0].fileName.empty());
  EXPECT_EQ(person_.fileDialogs[0].defaultExt, "zub");
  EXPECT_EQ(person_.fileDialogs[0].filter, "Velmora腳本(*.zub)|*.zub");
  const std::string expected = kTrigger + "\r\n10 自動戰斗\r\n* 注釋\r\n20 跳轉到第[10]行\r\n";
  EXPECT_EQ(ui::ReadFileBytes(file), expected);
  // After a save the line list holds the file's lines, trigger included. After an open it holds
  // the statements only, as the second editor shows.
  EXPECT_EQ(e.ScriptBuffer, ScriptFileLines(expected));
  EXPECT_EQ(e.ScrMemo1.Line(0), "10 自動戰斗");  // a save does not re-show

  ui::FormPtr<TFrmEditZub> second = ui::NewForm<TFrmEditZub>();
  person_.fileDialogAnswers.push_back(file);
  second->btnopenClick();
  EXPECT_EQ(second->memotg.Lines(), Lines{kTrigger});
  EXPECT_EQ(second->ScrMemo1.Lines(),
            (Lines{"10   自動戰斗", "     * 注釋", "20   跳轉到第[10]行"}));
  EXPECT_EQ(second->ScriptBuffer, (Lines{"10 自動戰斗", "* 注釋", "20 跳轉到第[10]行"}));
}

// Opening a file gives up what the editor shows. After a change since the
// hand-over, the last open or the last save the user is asked first, and
// "No" leaves everything as it was; a re-show alone is no change.
TEST_F(AdvancedEditor, OpenAsksFirstWhenTheScriptWasChanged) {
  const std::string trigger = "触發器:如果HP<=10%,那么跳轉到腳本第[10]行";
  const Lines script = {trigger, "10 自動戰斗", "飛"};
  const std::filesystem::path other = ScriptFile("other.zub");
  ui::WriteFileBytes(other, "10 下線\r\n");
  const std::filesystem::path saved = ScriptFile("saved.zub");
  // A labelled line already in re-shown form, used as a change the user typed.
  auto type = [](TFrmEditZub& e) { e.ScrMemo1.AddLine("30   飛"); };
  struct Case {
    const char* name;
    std::function<void(TFrmEditZub&)> act;
    bool asks;
  };
  const Case cases[] = {
      {"nothing done", [](TFrmEditZub&) {}, false},
      {"a successful check", [](TFrmEditZub& e) { e.btnexecClick(); }, false},
      {"a line typed and taken away again",
       [&](TFrmEditZub& e) {
         // The line is typed and then deleted again. No question follows, because what is compared
         // is the content itself, not whether any edit happened.
         type(e);
         e.ScrMemo1.DeleteLine(2);
       },
       false},
      {"a line typed", type, true},
      {"a trigger line typed", [&](TFrmEditZub& e) { e.memotg.AddLine(trigger); }, true},
      {"a palette insertion", [](TFrmEditZub& e) { e.InsertCommand("自動戰斗"); }, true},
      {"numbering", [](TFrmEditZub& e) { e.btnAddLineClick(); }, true},
      {"labels removed", [](TFrmEditZub& e) { e.btnClearLineNoClick(); }, true},
      {"a line typed, then saved",
       [&](TFrmEditZub& e) {
         type(e);
         person_.fileDialogAnswers.push_back(saved);
         e.btnsaveClick();
       },
       false},
      {"a line typed, the save cancelled",
       [&](TFrmEditZub& e) {
         // No file is queued, so the save dialog is cancelled and the typed line still counts as
         // unsaved.
         type(e);
         e.btnsaveClick();
       },
       true},
      {"a file opened",
       [&](TFrmEditZub& e) {
         // An open sets a new starting point. Only typing after it makes the script count as
         // changed again.
         person_.fileDialogAnswers.push_back(other);
         e.btnopenClick();
       },
       false},
      {"a file opened, then a line typed",
       [&](TFrmEditZub& e) {
         person_.fileDialogAnswers.push_back(other);
         e.btnopenClick();
         type(e);
       },
       true},
  };
  for (const Case& c : cases) {
    for (int answer : {ui::mrNo, ui::mrYes}) {
      // Where no question is asked the answer is never read, so such cases run once, with "yes".
      if (!c.asks && answer == ui::mrNo) continue;
      const std::string name = std::string(c.name) + (answer == ui::mrYes ? ", yes" : ", no");
      // A fresh editor for each run, so no run's starting point carries over into the next.
      editor_ = ui::NewForm<TFrmEditZub>();
      TFrmEditZub& e = Load(script);
      // The step itself sees only the dialog answers it queues.
      person_.fileDialogAnswers.clear();
      c.act(e);
      // A snapshot for the "no" branch, where all three must be left exactly as they were.
      const Lines triggers = e.memotg.Lines(), view = e.ScrMemo1.Lines(), buffer = e.ScriptBuffer;
      person_.messageBoxes.clear();
      person_.fileDialogs.clear();
      // One answer each: the question, if it comes, and the open dialog.
      person_.messageBoxAnswers = {answer};
      person_.fileDialogAnswers = {other};
      e.btnopenClick();
      if (c.asks) {
        ASSERT_EQ(person_.messageBoxes.size(), 1u) << name;
        EXPECT_EQ(person_.messageBoxes[0].text, "腳本已修改但尚未保存，是否放棄修改？") << name;
        EXPECT_EQ(person_.messageBoxes[0].caption, "注意") << name;
        EXPECT_EQ(person_.messageBoxes[0].buttons, ui::MsgButtons::YesNo) << name;
      } else {
        EXPECT_TRUE(person_.messageBoxes.empty()) << name;
      }
      if (!c.asks || answer == ui::mrYes) {
        EXPECT_EQ(person_.fileDialogs.size(), 1u) << name;
        // The opened file replaces both parts: the statement is re-shown with its label padded and
        // the trigger memo empties.
        EXPECT_EQ(e.ScrMemo1.Lines(), Lines{"10   下線"}) << name;
        EXPECT_TRUE(e.memotg.Lines().empty()) << name;
      } else {
        EXPECT_TRUE(person_.fileDialogs.empty()) << name;
        EXPECT_EQ(e.ScrMemo1.Lines(), view) << name;
        EXPECT_EQ(e.memotg.Lines(), triggers) << name;
        EXPECT_EQ(e.ScriptBuffer, buffer) << name;
      }
    }
  }
  // Clears the last template that the editing steps may have left behind, so later tests do not
  // see one.
  SetLastTemplate("");
}

TEST_F(AdvancedEditor, RefusedSaveShowsTheNoticeAndWritesNothing) {
  // Label 30 does not exist. Save runs the check first and stops before any dialog, then lists the
  // error and shows the error notice.
  TFrmEditZub& e = Load({"10 自動戰斗", "20 跳轉到第[30]行"});
  e.btnsaveClick();
  EXPECT_TRUE(person_.fileDialogs.empty());
  EXPECT_EQ(e.MemoMess.Lines(), Lines{"跳轉標號30找不到"});
  ASSERT_NE(FrmMsg, nullptr);
  EXPECT_EQ(FrmMsg->Label1.Caption(), "發現語法錯誤.");
}

TEST_F(AdvancedEditor, AFailedSaveLeavesTheOldFileWhole) {
  TFrmEditZub& e = Load({"10 自動戰斗"});
  const std::filesystem::path file = ScriptFile("locked.zub");
  // The existing file is read-only, so writing it fails after the replace question is answered
  // "yes".
  ui::WriteFileBytes(file, "old\r\n");
  SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
  person_.fileDialogAnswers.push_back(file);
  person_.messageBoxAnswers.push_back(ui::mrYes);  // replace it
  std::string error;
  // The click goes through Click() rather than the handler, so the exception reaches the
  // application's handler, which records its text.
  ui::App().SetExceptionHandler([&](const std::exception& x) { error = x.what(); });
  e.btnsave.Click();
  ui::App().SetExceptionHandler(nullptr);
  EXPECT_EQ(error, "Cannot create file " + base::PathText(file));
  EXPECT_EQ(ui::ReadFileBytes(file), "old\r\n");
}

TEST_F(AdvancedEditor, FilesThatCannotBeOpenedChangeNothingButTheTemporaryText) {
  TFrmEditZub& e = Load({kTrigger, "10 自動戰斗"});
  const std::filesystem::path text = ScriptFile("note.txt");
  // The line ends are mixed (LF, then CR, then none at the end), and each still makes its own line
  // in the temporary text.
  ui::WriteFileBytes(text, "第一行\n第二行\r第三行");
  person_.fileDialogAnswers.push_back(text);
  e.btnopentmpClick();
  ASSERT_EQ(person_.fileDialogs.size(), 1u);
  EXPECT_EQ(person_.fileDialogs[0].filter, "腳本 (或文本文件)|*.zub;*.txt");
  // Unlike the script dialogs, this one opens with no initial folder.
  EXPECT_TRUE(person_.fileDialogs[0].initialDir.empty());
  EXPECT_EQ(e.memotxt.Lines(), (Lines{"第一行", "第二行", "第三行"}));

  const std::filesystem::path missing = ScriptFile("missing.zub");
  std::vector<std::string> errors;
  // Both opens fail on a missing file with the same message. The script, the triggers and the line
  // list stay untouched; only the temporary text has already been emptied.
  ui::App().SetExceptionHandler([&](const std::exception& x) { errors.push_back(x.what()); });
  person_.fileDialogAnswers.push_back(missing);
  e.btnopen.Click();
  person_.fileDialogAnswers.push_back(missing);
  e.btnopentmp.Click();
  ui::App().SetExceptionHandler(nullptr);
  const std::string cannotOpen = "Cannot open file " + base::PathText(missing);
  EXPECT_EQ(errors, (Lines{cannotOpen, cannotOpen}));
  EXPECT_EQ(e.memotg.Lines(), Lines{kTrigger});
  EXPECT_EQ(e.ScrMemo1.Lines(), Lines{"10 自動戰斗"});
  EXPECT_EQ(e.ScriptBuffer, (Lines{kTrigger, "10 自動戰斗"}));
  EXPECT_EQ(e.memotxt.LineCount(), 0);  // cleared before the read failed
}

TEST_F(AdvancedEditor, TheNoticeShownTwiceIsOnePopupWithTheSecondText) {
  // The notice is one shared popup: a second call reuses it and replaces its text.
  editor_->ShowNotice("語法檢查成功");
  TFrmMsg* first = FrmMsg;
  editor_->ShowNotice("發現語法錯誤.");
  EXPECT_EQ(FrmMsg, first);
  EXPECT_TRUE(FrmMsg->Visible());
  EXPECT_EQ(FrmMsg->Label1.Caption(), "發現語法錯誤.");
  EXPECT_EQ(FrmMsg->Label2.Caption(), "  呵呵，注意！");
  EXPECT_EQ(FrmMsg->btnok.Caption(), "關閉");
  EXPECT_EQ(FrmMsg->ClientWidth(), 305);
  EXPECT_EQ(FrmMsg->ClientHeight(), 167);
  EXPECT_EQ(FrmMsg->Label1.Bounds(), (ui::Rect{48, 38, 233, 115}));
  EXPECT_EQ(FrmMsg->Label2.Bounds(), (ui::Rect{2, 2, 302, 15}));
  EXPECT_EQ(FrmMsg->Image1.GetPicture().Width(), 285);
  EXPECT_EQ(FrmMsg->Image1.GetPicture().Height(), 138);
  // It stays on top and has no title bar, so its two buttons are the only way to close it.
  EXPECT_TRUE(GetWindowLongPtrW(FrmMsg->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_FALSE(GetWindowLongPtrW(FrmMsg->Handle(), GWL_STYLE) & WS_CAPTION);
  // Closing hides the popup but keeps its text until the next call sets another.
  FrmMsg->btnok.Click();
  EXPECT_FALSE(FrmMsg->Visible());
  EXPECT_EQ(FrmMsg->Label1.Caption(), "發現語法錯誤.");  // kept for the next use
  editor_->ShowNotice("again");
  FrmMsg->SpeedButton1.Click();
  EXPECT_FALSE(FrmMsg->Visible());
}

// A person's click on a graphic control of a shown form, through the
// system's mouse input, which passes a disabled window by.
void ClickWithTheMouse(const ui::Control& control) {
  const ui::Rect& b = control.Bounds();
  // The centre of the control's bounds, converted from its parent's client coordinates to screen
  // coordinates, becomes the pointer position for a press and a release.
  POINT at{b.left + b.width / 2, b.top + b.height / 2};
  ClientToScreen(control.Parent()->Handle(), &at);
  SetCursorPos(at.x, at.y);
  INPUT press[2] = {};
  press[0].type = press[1].type = INPUT_MOUSE;
  press[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  press[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, press, sizeof(INPUT));
}

// A notice left open by one use of the editor closes by either of its
// buttons while the next use runs modally.
TEST_F(AdvancedEditor, ANoticeLeftOpenClosesByItsButtonsDuringTheNextUse) {
  // With no responder, ShowModal runs a real modal loop. The previous responder is returned and
  // put back at the end.
  ui::Responder* responder = ui::App().SetResponder(nullptr);  // the real modal run
  for (ui::SpeedButton TFrmMsg::*button : {&TFrmMsg::btnok, &TFrmMsg::SpeedButton1}) {
    editor_->ShowNotice("語法檢查成功");
    // The editor that showed the notice is freed before the next one opens, while the popup stays
    // up.
    editor_.reset();
    editor_ = ui::NewForm<TFrmEditZub>();
    TFrmMsg& notice = *FrmMsg;
    // Every 50 ms: the first tick clicks the notice's button, and the next one closes the editor,
    // which ends the modal loop.
    ui::Timer person(*editor_, 50);
    bool clicked = false;
    person.OnTimer = [&] {
      if (clicked) return editor_->Close();
      ClickWithTheMouse(notice.*button);
      clicked = true;
    };
    editor_->ShowModal();
    EXPECT_FALSE(notice.Visible()) << (notice.*button).Caption();
  }
  ui::App().SetResponder(responder);
}

TEST_F(AdvancedEditor, CtrlASelectsTheWholeTextOfTheControlItReaches) {
  TFrmEditZub& e = Load({"10 自動戰斗", "20 飛"});
  e.memotxt.SetText("第一行\r\n第二行\r\n");
  struct Case {
    ui::Control* control;
    ui::ShiftState shift;
    bool selects;
  };
  const Case cases[] = {
      {&e.ScrMemo1, ui::ssCtrl, true}, {&e.ScrMemo1, ui::ssCtrl | ui::ssShift, true},
      {&e.ScrMemo1, 0, false},         {&e.ScrMemo1, ui::ssShift, false},
      {&e.memotxt, ui::ssCtrl, true},  {&e.memotxt, ui::ssCtrl | ui::ssAlt, true},
      {&e.memotxt, 0, false},
  };
  for (const Case& c : cases) {
    // Both selections are cleared first, so any selection that follows came from the key.
    e.ScrMemo1.SetSelection(0, 0);
    SendMessageW(e.memotxt.Handle(), EM_SETSEL, 0, 0);
    // The key is passed by reference; the handler must leave it as 'A' so the control still
    // receives it.
    WORD key = 'A';
    c.control->KeyDown(key, c.shift);
    EXPECT_EQ(key, 'A') << "the key goes on unchanged";
    int selected = c.control == &e.ScrMemo1 ? e.ScrMemo1.SelLength() : e.memotxt.SelLength();
    // The rich edit stores each line break as a single CR, while the memo keeps CR LF, so the
    // expected whole lengths differ.
    int whole = c.control == &e.ScrMemo1
                    ? static_cast<int>(ui::Widen("10 自動戰斗\r20 飛\r").size())
                    : static_cast<int>(ui::Widen("第一行\r\n第二行\r\n").size());
    // The rich edit's whole selection also takes its final paragraph mark.
    if (c.selects) {
      EXPECT_GE(selected, whole) << "shift " << c.shift;
    } else {
      EXPECT_EQ(selected, 0) << "shift " << c.shift;
    }
  }
  // A real key press reaches the handler through the control's window.
  e.ScrMemo1.SetSelection(0, 0);
  e.ScrMemo1.SetFocus();
  // Ctrl is marked down in the thread's keyboard state so that a key-state query made while this
  // WM_KEYDOWN is handled sees it. The state is put back afterwards. lParam 1 is a repeat count of
  // one.
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  SendMessageW(e.ScrMemo1.Handle(), WM_KEYDOWN, 'A', 1);
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  EXPECT_GT(e.ScrMemo1.SelLength(), 0);
}

// What the main window gets back when the editor closes after each kind of
// step: the script as the editor shows it, trigger lines first, or the
// script as it was handed over while the editor still shows exactly that.
// The editor's own line list keeps its refill points.
TEST(AdvancedEditorHandBack, TheMainWindowGetsWhatTheEditorShows) {
  // back is what the main window's script holds after the editor closes; buffer is the editor's
  // line list at the moment it closes.
  struct Step {
    const char* name;
    std::function<void(TFrmEditZub&)> act;
    Lines back;
    Lines buffer;
  };
  const std::string typed = "30   下線";
  const Lines script = {"10 自動戰斗", kTrigger, "20 飛"};
  const std::vector<Step> steps = {
      {"nothing", [](TFrmEditZub&) {}, script, script},
      {"a line typed and taken away again",
       [&](TFrmEditZub& e) {
         // Once the typed line is gone, the view matches the hand-over again, so the script comes
         // back unchanged, trigger still second.
         e.ScrMemo1.AddLine(typed);
         e.ScrMemo1.DeleteLine(2);
       },
       script, script},
      {"typed line",
       [&](TFrmEditZub& e) { e.ScrMemo1.AddLine(typed); },
       {kTrigger, "10 自動戰斗", "20 飛", typed},
       script},
      {"inserted statement",
       [](TFrmEditZub& e) { e.PrintScr(e.ScrMemo1, "30   ", LabelColor, "下線", StatementColor); },
       {kTrigger, "10 自動戰斗", "20 飛", "30   下線"},
       script},
      {"successful check",
       [](TFrmEditZub& e) { e.btnexecClick(); },
       {kTrigger, "10   自動戰斗", "20   飛"},
       {"10 自動戰斗", "20 飛"}},
      {"check, then typing",
       [&](TFrmEditZub& e) {
         e.btnexecClick();
         e.ScrMemo1.AddLine(typed);
       },
       {kTrigger, "10   自動戰斗", "20   飛", typed},
       {"10 自動戰斗", "20 飛"}},
      {"failed check",
       [](TFrmEditZub& e) {
         e.ScrMemo1.AddLine("亂寫");
         e.btnexecClick();
       },
       {kTrigger, "10 自動戰斗", "20 飛", "亂寫"},
       script},
      {"trigger typed",
       [](TFrmEditZub& e) { e.memotg.AddLine(kTrigger); },
       {kTrigger, kTrigger, "10 自動戰斗", "20 飛"},
       script},
  };
  ui::RecordingResponder person;
  ui::FormPtr<TFrmMain> main = ui::NewForm<TFrmMain>();
  person.messageBoxes.clear();
  for (const Step& step : steps) {
    main->edtPrg.SetText(ScriptFileText(script));
    Lines buffer;
    // The step runs inside the editor's modal run. Its line list is recorded, and the run ends
    // with Cancel, which still hands the editor's contents back.
    person.onModal = [&](ui::Form& form) {
      auto& e = dynamic_cast<TFrmEditZub&>(form);
      step.act(e);
      buffer = e.ScriptBuffer;
      return ui::mrCancel;
    };
    main->btnlookClick();
    EXPECT_EQ(main->edtPrg.Lines(), step.back) << step.name;
    EXPECT_EQ(buffer, step.buffer) << step.name;
    EXPECT_EQ(FrmEditZub, nullptr) << step.name;  // freed
  }
  // Steps that run a check may leave the notice up.
  if (FrmMsg) FrmMsg->Hide();
}

}  // namespace
}  // namespace editor
