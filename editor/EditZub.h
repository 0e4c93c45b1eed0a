// Windows only: the advanced editor, a modal window on the script the main
// window is building. Statement lines are shown in the script view ScrMemo1,
// each as a coloured label column and body; trigger lines are kept in the
// trigger memo memotg. Around the view: the command palette with its help
// (left), quick parameters, conditions, triggers and a page for any text
// file (pages of pt2), the check, save and open buttons (toolbar) and the
// message memo MemoMess.
//
// One class; its methods live in files by concern: EditZub.cpp (layout,
// creation), EditZubView.cpp (the view and the hand-over), EditZubCheck.cpp
// (whole-script check, save, open), and the palette's, insertion's,
// conditions' and line tools' own files.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/Insertion.h"
#include "editor/Palette.h"
#include "editor/ScriptView.h"
#include "ui/BevelLine.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/FileDialog.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/Memo.h"
#include "ui/PageControl.h"
#include "ui/Panel.h"
#include "ui/PopupMenu.h"
#include "ui/RadioButton.h"
#include "ui/RichEdit.h"
#include "ui/Shape.h"
#include "ui/SpeedButton.h"
#include "ui/Splitter.h"
#include "ui/StringGrid.h"

namespace editor {

// The trigger page's help text, shown on lbltgt at creation and again at the
// start of each whole-script check.
extern const std::string TriggerHelpText;

// The full path of the command help file, or empty when it does not exist;
// set anew by each editor's creation and kept for the whole run.
extern std::filesystem::path HelpFileName;

class TFrmEditZub : public ui::Form {
 public:
  TFrmEditZub();
  ~TFrmEditZub() override;

  // Components, parents before their children.
  ui::Panel Panel1;  // toolbar
  ui::SpeedButton btnsave;
  ui::SpeedButton btnopen;
  ui::SpeedButton btnexec;
  ui::SpeedButton SpeedButton1;  // hidden: numbering
  ui::Panel Panel2;              // left column: the palette
  ui::Splitter Splitter1;
  ui::Memo Memo1;  // command help
  ui::PageControl pgct;
  ui::TabSheet pgwalk;
  ui::StringGrid WalkGrid;
  ui::TabSheet pgdlg;
  ui::StringGrid DlgGrid;
  ui::TabSheet pgif;
  ui::StringGrid ifGrid;
  ui::TabSheet pgctrl;
  ui::StringGrid ctrlGrid;
  ui::TabSheet pgother;
  ui::StringGrid OtherGrid;
  ui::Splitter Splitter2;
  ui::Panel pnlscr;  // right column
  ui::Panel Panel5;
  ui::PageControl pt2;
  ui::TabSheet pagefast;  // quick parameters
  ui::SpeedButton btnmap;
  ui::Edit EdtMapName;
  ui::Label lblmaprem;
  ui::Label Label3;
  ui::ComboBox edtname;
  ui::Label Label5;
  ui::ComboBox cbItemName;
  ui::Label Label1;  // "X" of the hidden edtx
  ui::Edit edtx;
  ui::Label Label2;  // "Y" of the hidden edty
  ui::Edit edty;
  ui::BevelLine Bevel1;
  ui::SpeedButton btnAddLine;
  ui::SpeedButton ClearRem;
  ui::SpeedButton btnClearLineNo;
  ui::TabSheet pageif;  // conditions
  ui::Memo Memo2;
  ui::Shape Shape1;
  ui::Shape Shape2;
  ui::Shape Shape3;
  ui::Label Label6;
  ui::Label Label7;
  ui::Label Label8;
  ui::RadioButton chkif;
  ui::RadioButton chkelse;
  ui::RadioButton chknormal;
  ui::TabSheet pagetgt;  // triggers
  ui::Label lbltgt;
  ui::Memo memotg;
  ui::TabSheet pagetxt;  // temporary text
  ui::Panel Panel3;
  ui::SpeedButton btnopentmp;
  ui::Memo memotxt;
  ui::Splitter Splitter3;
  ui::Panel Panel4;
  ui::Memo MemoMess;
  ui::RichEdit ScrMemo1;  // the script view
  ui::SaveDialog SaveDialog1;
  ui::OpenDialog OpenDialog1;
  ui::OpenDialog OpenDialog2;
  ui::PopupMenu pmIf;
  ui::MenuItem& N3;
  ui::MenuItem& N4;
  ui::MenuItem& N5;
  ui::MenuItem& pmif_tg;
  ui::MenuItem& N1;
  ui::MenuItem& N2;

  // The editor's line list: the script handed over, and the working list of
  // the check, save, open and line tools.
  std::vector<std::string> ScriptBuffer;

  void FormCreate();
  void FormDestroy();

  // The view and the hand-over (EditZubView.cpp).
  // Trigger lines to memotg, every other line to the view, unchanged.
  void LoadScriptLines(const std::vector<std::string>& lines);
  void SyncAndReShow();
  // Builds the view again from ScriptBuffer, laid out and coloured.
  void ReShowScr();
  // Appends one line: the label in its colour, the body in its colour, CR LF.
  void PrintScr(ui::RichEdit& edit, const std::string& label, ui::Color labelColor,
                const std::string& body, ui::Color bodyColor);
  // The caret to the end of the text, with an empty selection.
  void SendKey(ui::RichEdit& edit);
  void btnopentmpClick();
  // Ctrl+A (with any other modifier keys) selects the whole text.
  void memotxtKeyDown(WORD& key, ui::ShiftState shift);
  void ScrMemo1KeyDown(WORD& key, ui::ShiftState shift);
  // The script as the editor shows it: the trigger lines, then the view's.
  std::vector<std::string> ScriptLines() const;

  // Whole-script check, save and open (EditZubCheck.cpp).
  bool CheckScript();
  void ShowErrorLine(int line, const std::string& msg);
  void HighlightLine(ui::RichEdit& edit, int line, ui::Color textColor, ui::Color backColor);
  void SetSelectionColors(ui::RichEdit& edit, ui::Color textColor, ui::Color backColor);
  void ShowTriggerError(const std::string& msg);
  void btnexecClick();
  void btnsaveClick();
  void btnopenClick();
  // Whether the trigger memo and the view say something other than what was
  // handed over, opened or saved last (a re-show alone is no change): what
  // an open would give up, so it asks first.
  bool ScriptModified() const;
  // Whether what the editor shows is what a file holds: the last open or
  // confirmed save, unchanged since. The main window then has nothing to
  // ask about either.
  bool ScriptInFile() const { return keptInFile_ && !ScriptModified(); }
  // The notice popup with a message; returns at once.
  void ShowNotice(const std::string& msg);

  // The command palette and its help (EditZubPalette.cpp).
  void FillCommandGrids();
  // Shows in Memo1 the help file's section of the command template `key`.
  void ShowCommandHelp(const std::string& key);
  void WalkGridDblClick();
  void WalkGridClick();
  void DlgGridDblClick();
  void DlgGridClick();
  void ifGridDblClick();
  void ifGridClick();
  void ctrlGridDblClick();
  void ctrlGridClick();
  void OtherGridDblClick();
  void OtherGridClick();
  void pgctChange();

  // Statement insertion and quick parameters (EditZubInsert.cpp).
  void InsertCommand(const std::string& tmpl);
  void AppendStatement(const std::string& statement);
  // The highest line label of the view; -1 after reporting a bad one.
  int32_t GetMaxLineNo();
  std::string ExpandPlaceholders(const std::string& tmpl, bool UseDefaults);
  void RefreshLastStatement();
  void btnmapClick();
  void EdtMapNameDblClick();
  void edtnameClick();
  void cbItemNameClick();
  void edtxChange();
  void edtyChange();

  // Conditions and triggers (EditZubConditions.cpp).
  void N3Click();
  void N4Click();
  void pmif_tgClick();
  void N1Click();
  void N2Click();

  // Line tools (EditZubTools.cpp).
  void ReAddLine();
  void RemoveComments();
  void RemoveLineNumbers();
  void btnAddLineClick();
  void ClearRemClick();
  void btnClearLineNoClick();
  void SpeedButton1Click();

 protected:
  // The palette's note that a key went to a grid (EditZubPalette.cpp).
  bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  // Each concern binds its own controls' events.
  void BindPaletteEvents();
  void SetUpQuickParameters();
  void BindConditionEvents();
  void BindLineToolEvents();
  // The five palette grids, each with its page.
  std::array<std::pair<ui::StringGrid*, PalettePage>, 5> PaletteGrids();
  // The palette grid of a page with its tables.
  void GridDblClick(ui::StringGrid& grid, PalettePage page);
  void GridClick(ui::StringGrid& grid, PalettePage page);
  // After a key on a grid: the help of the row it moved to, as a click shows.
  void GridKeyDown(ui::StringGrid& grid, PalettePage page);
  // The quick parameters' values for the placeholders.
  PlaceholderValues QuickParameterValues() const;
  void JoinOntoLastLine(std::string_view joinWord);
  void JoinIntoLastTrigger(std::string_view joinWord);
  // The then/else state as the radio buttons show it, and setting it.
  BranchState CurrentBranchState() const;
  void SetBranchState(BranchState state);
  // Appends the statement with the branch word of `branchWord`; the
  // then/else state moves on from the state the radio buttons show.
  void AppendWithBranchWord(const std::string& statement, BranchState branchWord);
  // The view's last line as this editor's last insertion, refresh or
  // condition join left it; nothing when it has written none since the view
  // was loaded. A quick parameter rebuilds the last line only while it is
  // still this line.
  std::optional<WrittenLine> lastWritten_;
  // The script as the hand-over, the last open or the last save left it.
  SplitScript keptScript_;
  // Whether keptScript_ came from a file (an open or a save), not the hand-over.
  bool keptInFile_ = false;
};

// The open editor, while OpenAdvancedEditor runs it.
extern TFrmEditZub* FrmEditZub;

// Asks whether changes not saved may be given up, for an open or a close of
// the main window or an open of this editor: true on Yes.
bool ConfirmDiscardChanges();

}  // namespace editor
