// Windows only: the advanced editor's condition menu on the condition grid: a
// trigger line from the current condition row, and a further condition joined
// with "并且" or "或者" onto the script's last line or into the last trigger
// line.
#include "editor/Conditions.h"
#include "editor/EditZub.h"
#include "editor/Insertion.h"
#include "editor/Palette.h"
#include "editor/ScriptView.h"

namespace editor {

void TFrmEditZub::BindConditionEvents() {
  N3.OnClick = [this] { N3Click(); };
  N4.OnClick = [this] { N4Click(); };
  pmif_tg.OnClick = [this] { pmif_tgClick(); };
  N1.OnClick = [this] { N1Click(); };
  N2.OnClick = [this] { N2Click(); };
}

void TFrmEditZub::N3Click() {
  JoinOntoLastLine(AndJoinWord);
}
void TFrmEditZub::N4Click() {
  JoinOntoLastLine(OrJoinWord);
}
void TFrmEditZub::N1Click() {
  JoinIntoLastTrigger(AndJoinWord);
}
void TFrmEditZub::N2Click() {
  JoinIntoLastTrigger(OrJoinWord);
}

void TFrmEditZub::pmif_tgClick() {
  int row = ifGrid.Row();
  if (ifGrid.Cell(0, row).empty()) return;
  memotg.AddLine(BuildTriggerLine(ifGridTemplates[row]));
  pt2.SetActivePage(&pagetgt);
}

void TFrmEditZub::JoinIntoLastTrigger(std::string_view joinWord) {
  int row = ifGrid.Row();
  if (ifGrid.Cell(0, row).empty()) return;
  std::vector<std::string> triggers = memotg.Lines();
  if (triggers.empty()) return;
  std::optional<std::string> joined =
      JoinIntoTriggerLine(triggers.back(), ifGridTemplates[row], joinWord);
  if (!joined) return;
  triggers.back() = *joined;
  memotg.SetText(ScriptFileText(triggers));
  pt2.SetActivePage(&pagetgt);
}

void TFrmEditZub::JoinOntoLastLine(std::string_view joinWord) {
  int count = ScrMemo1.LineCount();
  if (count == 0) return;
  std::string last = ScrMemo1.Line(count - 1);
  int row = ifGrid.Row();
  std::optional<JoinedStatement> joined;
  if (!ifGrid.Cell(0, row).empty())
    joined = JoinOntoStatement(last, ifGridTemplates[row], joinWord);
  if (!joined) return;
  SetLastTemplate(joined->LastTemplate);
  ScrMemo1.ReplaceLine(count - 1, joined->Line);
  // The joined line is this editor's: a quick parameter rebuilds it whole,
  // and its template already holds the line's branch word.
  lastWritten_ = WrittenLine{joined->Line, BranchState::Normal};
}

}  // namespace editor
