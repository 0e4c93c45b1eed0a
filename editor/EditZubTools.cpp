// Windows only: the advanced editor's line tools: number the statements that
// have no label, drop comments and empty lines, drop all labels. None asks
// for confirmation and none touches the trigger memo.
#include "editor/EditZub.h"
#include "editor/LineTools.h"
#include "editor/ScriptView.h"

namespace editor {

void TFrmEditZub::BindLineToolEvents() {
  btnAddLine.OnClick = [this] { btnAddLineClick(); };
  ClearRem.OnClick = [this] { ClearRemClick(); };
  btnClearLineNo.OnClick = [this] { btnClearLineNoClick(); };
  SpeedButton1.OnClick = [this] { SpeedButton1Click(); };
}

void TFrmEditZub::btnAddLineClick() {
  ReAddLine();
}
void TFrmEditZub::ClearRemClick() {
  RemoveComments();
}
void TFrmEditZub::btnClearLineNoClick() {
  RemoveLineNumbers();
}
void TFrmEditZub::SpeedButton1Click() {
  ReAddLine();
}

// ScriptBuffer keeps what each tool leaves there, since it is the editor's
// line list: the view's lines, numbered when an anchor line was found.
void TFrmEditZub::ReAddLine() {
  ScriptBuffer = ScrMemo1.Lines();
  std::optional<std::vector<std::string>> numbered = NumberUnlabelledLines(ScriptBuffer);
  if (!numbered) return;
  ScriptBuffer = std::move(*numbered);
  // The re-show fills a new window, which starts at the top. Numbering keeps
  // every line on its row, so the view goes back to where the user was
  // working, with the caret at the start of its line.
  const POINT scroll = ScrMemo1.ScrollPosition();
  const int caretLine = ScrMemo1.LineAt(ScrMemo1.SelStart());
  ReShowScr();
  ScrMemo1.SetSelection(ScrMemo1.LineStart(caretLine), 0);
  ScrMemo1.SetScrollPosition(scroll);
}

void TFrmEditZub::RemoveComments() {
  ScriptBuffer = RemoveCommentLines(ScrMemo1.Lines());
  ReShowScr();
}

// The view shows the stripped lines as plain text; ScriptBuffer keeps the
// lines with their labels until the next tool, check or save takes the view.
void TFrmEditZub::RemoveLineNumbers() {
  ScriptBuffer = ScrMemo1.Lines();
  ScrMemo1.SetText(ScriptFileText(RemoveLineLabels(ScriptBuffer)));
}

}  // namespace editor
