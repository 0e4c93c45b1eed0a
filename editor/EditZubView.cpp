// Windows only: the advanced editor's script view: loading a script into the
// view and the trigger memo, the re-show that lays out and colours every
// line, appending one line, and the temporary-text page.
#include <vector>

#include "editor/EditZub.h"
#include "editor/ScriptView.h"
#include "ui/Files.h"

namespace editor {

void TFrmEditZub::LoadScriptLines(const std::vector<std::string>& lines) {
  // The loaded lines are the user's, even one that reads like the line this
  // editor wrote last: no quick parameter may rebuild it.
  lastWritten_.reset();
  SplitScript split = SplitTriggerLines(lines);
  memotg.SetText(ScriptFileText(split.Triggers));
  ScrMemo1.SetText(ScriptFileText(split.View));
  keptScript_ = {memotg.Lines(), ScrMemo1.Lines()};
  keptInFile_ = false;
}

void TFrmEditZub::SyncAndReShow() {
  ScriptBuffer = ScrMemo1.Lines();
  ReShowScr();
}

// The whole view goes in as one stream of coloured runs: appending line by
// line repaints and re-lays out the control at every insertion, which takes
// minutes for a script of thousands of lines.
void TFrmEditZub::ReShowScr() {
  std::vector<ui::RichEdit::Run> runs;
  runs.reserve(ScriptBuffer.size() * 2);
  for (const std::string& line : ScriptBuffer) {
    ViewLine v = LayOutLine(line);
    runs.push_back({std::move(v.Label), LabelColor});
    runs.push_back({std::move(v.Body) + "\r\n", v.BodyColor});
  }
  ScrMemo1.SetRuns(runs);
}

void TFrmEditZub::PrintScr(ui::RichEdit& edit, const std::string& label, ui::Color labelColor,
                           const std::string& body, ui::Color bodyColor) {
  SendKey(edit);
  edit.InsertRun(label, labelColor);
  edit.InsertRun(body + "\r\n", bodyColor);
  // The insertion scrolls by pixels and can leave the new line cut at the
  // bottom; the caret sits under it.
  edit.ScrollCaret();
}

void TFrmEditZub::SendKey(ui::RichEdit& edit) {
  edit.SelectEnd();
}

void TFrmEditZub::btnopentmpClick() {
  if (!OpenDialog2.Execute()) return;
  memotxt.Clear();
  memotxt.SetText(ScriptFileText(ScriptFileLines(ui::ReadFileBytes(OpenDialog2.FileName()))));
}

void TFrmEditZub::memotxtKeyDown(WORD& key, ui::ShiftState shift) {
  if (key == 'A' && (shift & ui::ssCtrl)) memotxt.SelectAll();
}

void TFrmEditZub::ScrMemo1KeyDown(WORD& key, ui::ShiftState shift) {
  if (key == 'A' && (shift & ui::ssCtrl)) ScrMemo1.SelectAll();
}

std::vector<std::string> TFrmEditZub::ScriptLines() const {
  return JoinScript(memotg.Lines(), ScrMemo1.Lines());
}

}  // namespace editor
