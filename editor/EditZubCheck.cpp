// Windows only: the advanced editor's whole-script check with its error
// display, and the toolbar's check, save and open.
#include <vector>

#include "editor/EditZub.h"
#include "editor/ScriptCheck.h"
#include "editor/ScriptView.h"
#include "editor/msgbox.h"
#include "ui/Application.h"
#include "ui/Files.h"
#include "ui/MessageBox.h"

namespace editor {

namespace {
constexpr ui::Color kErrorText = ui::Rgb(255, 255, 255);
constexpr ui::Color kErrorBack = ui::Rgb(255, 0, 0);
}  // namespace

bool TFrmEditZub::CheckScript() {
  std::optional<ScriptCheckError> error = CheckScriptLines(ScrMemo1.Lines(), memotg.Lines());
  if (!error) return true;
  if (error->InTriggers) {
    ShowTriggerError(error->Message);
  } else {
    ShowErrorLine(error->ViewLine, error->Message);
  }
  return false;
}

void TFrmEditZub::ShowErrorLine(int line, const std::string& msg) {
  MemoMess.SetText(msg + "\r\n");
  HighlightLine(ScrMemo1, line, kErrorText, kErrorBack);
}

// Positions are the control's own (a line break and a double-byte character
// are one each), so exactly the reported line gets the colours.
void TFrmEditZub::HighlightLine(ui::RichEdit& edit, int line, ui::Color textColor,
                                ui::Color backColor) {
  edit.SetFocus();
  int count = edit.LineCount();
  if (count == 0) return;
  if (line >= count) line = count - 1;
  int start = edit.LineStart(line);
  edit.SetSelection(start, edit.LineLength(line));
  SetSelectionColors(edit, textColor, backColor);
  edit.SetSelection(start, 0);
  edit.ScrollCaret();
}

void TFrmEditZub::SetSelectionColors(ui::RichEdit& edit, ui::Color textColor, ui::Color backColor) {
  edit.SetSelectionColors(textColor, backColor);
}

void TFrmEditZub::ShowTriggerError(const std::string& msg) {
  MemoMess.SetText(msg + "\r\n");
  lbltgt.SetCaption(msg);
}

void TFrmEditZub::btnexecClick() {
  if (ScrMemo1.LineCount() == 0) return;
  lbltgt.SetCaption(TriggerHelpText);
  MemoMess.Clear();
  if (!CheckScript()) return;
  ScriptBuffer = ScrMemo1.Lines();
  ReShowScr();
  ShowNotice("語法檢查成功");
}

void TFrmEditZub::btnsaveClick() {
  if (ScrMemo1.LineCount() == 0) return;
  if (!CheckScript()) {
    ShowNotice("發現語法錯誤.");
    return;
  }
  // The blink: the button goes away for one pass of the message loop.
  btnsave.Hide();
  ui::App().ProcessMessages();
  btnsave.Show();
  SaveDialog1.SetFileName(std::filesystem::path());
  if (!SaveDialog1.Execute()) return;
  ScriptBuffer = ScriptLines();
  // Written beside the target and moved into place only when complete: a
  // failed write leaves an existing file whole.
  ui::WriteFileBytes(SaveDialog1.FileName(), ScriptFileText(ScriptBuffer));
  keptScript_ = {memotg.Lines(), ScrMemo1.Lines()};
  keptInFile_ = true;
}

void TFrmEditZub::btnopenClick() {
  // The open replaces the view and the trigger memo: work not saved is only
  // given up when the user says so.
  if (ScriptModified() && !ConfirmDiscardChanges()) return;
  if (!OpenDialog1.Execute()) return;
  // Read whole before anything changes: a file that cannot be opened leaves
  // the editor as it was.
  std::vector<std::string> lines = ScriptFileLines(ui::ReadFileBytes(OpenDialog1.FileName()));
  ScriptBuffer = std::move(lines);
  LoadScriptLines(ScriptBuffer);
  keptInFile_ = true;
  SyncAndReShow();
}

bool ConfirmDiscardChanges() {
  return ui::MsgBox("腳本已修改但尚未保存，是否放棄修改？", "注意", ui::MsgIcon::Warning,
                    ui::MsgButtons::YesNo) == ui::mrYes;
}

bool TFrmEditZub::ScriptModified() const {
  return ScriptChanged(keptScript_, memotg.Lines(), ScrMemo1.Lines());
}

void TFrmEditZub::ShowNotice(const std::string& msg) {
  TFrmMsg& popup = NoticePopup();
  popup.Label1.SetCaption(msg);
  popup.BringToFront();
}

}  // namespace editor
