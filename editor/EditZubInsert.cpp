// Windows only: the advanced editor's statement insertion: a palette row's
// statement appended under the next label with the branch word of the
// then/else state, and the last statement rebuilt when a quick parameter
// changes.
#include "editor/EditZub.h"
#include "editor/Insertion.h"
#include "editor/LookMap.h"
#include "editor/ScriptView.h"
#include "editor/WizardData.h"
#include "editor/WizardLines.h"

namespace editor {

void TFrmEditZub::SetUpQuickParameters() {
  for (std::string_view name : QuickNpcNames) edtname.Add(std::string(name));
  for (std::string_view item : ItemNames) cbItemName.Add(std::string(item));
  btnmap.OnClick = [this] { btnmapClick(); };
  EdtMapName.OnDblClick = [this] { EdtMapNameDblClick(); };
  edtname.OnChange = [this] { edtnameClick(); };
  cbItemName.OnChange = [this] { cbItemNameClick(); };
  edtx.OnChange = [this] { edtxChange(); };
  edty.OnChange = [this] { edtyChange(); };
}

BranchState TFrmEditZub::CurrentBranchState() const {
  if (chkif.Checked()) return BranchState::Then;
  if (chkelse.Checked()) return BranchState::Else;
  return BranchState::Normal;
}

void TFrmEditZub::SetBranchState(BranchState state) {
  switch (state) {
    case BranchState::Then:
      chkif.SetChecked(true);
      break;
    case BranchState::Else:
      chkelse.SetChecked(true);
      break;
    case BranchState::Normal:
      chknormal.SetChecked(true);
      break;
  }
}

void TFrmEditZub::InsertCommand(const std::string& tmpl) {
  SetLastTemplate(tmpl);
  AppendStatement(ExpandPlaceholders(tmpl, true));
}

void TFrmEditZub::AppendStatement(const std::string& statement) {
  AppendWithBranchWord(statement, CurrentBranchState());
}

void TFrmEditZub::AppendWithBranchWord(const std::string& statement, BranchState branchWord) {
  int32_t maxLabel = GetMaxLineNo();
  if (maxLabel < 0) {
    // Nothing written: the line this editor wrote last is no longer the one
    // the current template stands for.
    lastWritten_.reset();
    ScrMemo1.SetFocus();
    return;
  }
  AppendedLine line = BuildAppendedLine(statement, maxLabel, branchWord);
  PrintScr(ScrMemo1, line.LabelColumn, LabelColor, line.Body,
           line.Comment ? CommentColor : StatementColor);
  // A rebuild writes the branch word of its line's time, but a state the
  // user chose since stays, as after any other append.
  SetBranchState(StateAfterAppend(statement, CurrentBranchState()));
  // After a last line the user left unfinished the statement shares that
  // line; a rebuild would take the user's text with it, so none will follow.
  std::string written = ScrMemo1.Line(ScrMemo1.LineCount() - 1);
  if (written == line.LabelColumn + line.Body) {
    lastWritten_ = WrittenLine{std::move(written), branchWord};
  } else {
    lastWritten_.reset();
  }
  ScrMemo1.SetFocus();
}

int32_t TFrmEditZub::GetMaxLineNo() {
  LineLabelScan scan = ScanLineLabels(ScrMemo1.Lines());
  if (scan.BadLine) {
    ShowErrorLine(static_cast<int>(*scan.BadLine), std::string(BadLineLabelMessage));
    return -1;
  }
  return scan.MaxLabel;
}

std::string TFrmEditZub::ExpandPlaceholders(const std::string& tmpl, bool UseDefaults) {
  return editor::ExpandPlaceholders(tmpl,
                                    UseDefaults ? PlaceholderValues{} : QuickParameterValues());
}

void TFrmEditZub::RefreshLastStatement() {
  std::vector<std::string> lines = ScrMemo1.Lines();
  RefreshPlan plan = PlanRefresh(lines, LastTemplate(), lastWritten_, QuickParameterValues());
  switch (plan.What) {
    case RefreshPlan::Nothing:
      return;
    case RefreshPlan::ReportBadLabel:
      ShowErrorLine(static_cast<int>(plan.BadLine), std::string(BadLineLabelMessage));
      return;
    case RefreshPlan::Replace:
      ScrMemo1.DeleteLine(ScrMemo1.LineCount() - 1);
      AppendWithBranchWord(plan.Statement, plan.Branch);
      return;
  }
}

PlaceholderValues TFrmEditZub::QuickParameterValues() const {
  PlaceholderValues values;
  values.Map = EdtMapName.Text();
  values.MapRem = lblmaprem.Caption();
  values.X = edtx.Text();
  values.Y = edty.Text();
  values.Item = cbItemName.Text();
  values.Npc = edtname.Text();
  return values;
}

// The picker is shown modally; closed without a pick, it changes nothing.
void TFrmEditZub::btnmapClick() {
  if (!FrmLookMap) return;
  FrmLookMap->ShowModal();
  if (FrmLookMap->Picked == 0) return;
  lblmaprem.SetCaption(MapCaption(FrmLookMap->PickedMapName.View(), FrmLookMap->PickedNo));
  EdtMapName.SetText(FrmLookMap->PickedMapId.Str());
  RefreshLastStatement();
}

void TFrmEditZub::EdtMapNameDblClick() {
  btnmapClick();
}
void TFrmEditZub::edtnameClick() {
  RefreshLastStatement();
}
void TFrmEditZub::cbItemNameClick() {
  RefreshLastStatement();
}
void TFrmEditZub::edtxChange() {
  RefreshLastStatement();
}
void TFrmEditZub::edtyChange() {
  RefreshLastStatement();
}

}  // namespace editor
