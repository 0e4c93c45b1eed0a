// Windows only: the advanced editor's command palette: the five command
// grids, the help section of a clicked row and each page's usage note.
#include <windows.h>

#include <filesystem>

#include "base/Big5Wide.h"
#include "editor/EditZub.h"
#include "editor/Palette.h"
#include "ui/Text.h"

namespace editor {

std::array<std::pair<ui::StringGrid*, PalettePage>, 5> TFrmEditZub::PaletteGrids() {
  return {{{&WalkGrid, PalettePage::Walk},
           {&DlgGrid, PalettePage::Dlg},
           {&ifGrid, PalettePage::If},
           {&ctrlGrid, PalettePage::Ctrl},
           {&OtherGrid, PalettePage::Other}}};
}

void TFrmEditZub::BindPaletteEvents() {
  WalkGrid.OnDblClick = [this] { WalkGridDblClick(); };
  WalkGrid.OnClick = [this] { WalkGridClick(); };
  DlgGrid.OnDblClick = [this] { DlgGridDblClick(); };
  DlgGrid.OnClick = [this] { DlgGridClick(); };
  ifGrid.OnDblClick = [this] { ifGridDblClick(); };
  ifGrid.OnClick = [this] { ifGridClick(); };
  ctrlGrid.OnDblClick = [this] { ctrlGridDblClick(); };
  ctrlGrid.OnClick = [this] { ctrlGridClick(); };
  OtherGrid.OnDblClick = [this] { OtherGridDblClick(); };
  OtherGrid.OnClick = [this] { OtherGridClick(); };
  for (auto [grid, page] : PaletteGrids()) {
    grid->OnKeyDown = [this, grid, page](WORD&, ui::ShiftState) { GridKeyDown(*grid, page); };
  }
  pgct.OnChange = [this] { pgctChange(); };
}

namespace {
// Posted by a key on a grid: wParam the page, lParam the grid's row before
// the key.
constexpr UINT kGridKeyHandled = WM_APP + 1;
}  // namespace

// The key reaches this event before the list moves its selection: the note
// posted here is read once the list has handled the key.
void TFrmEditZub::GridKeyDown(ui::StringGrid& grid, PalettePage page) {
  PostMessageW(Handle(), kGridKeyHandled, static_cast<WPARAM>(page), grid.Row());
}

bool TFrmEditZub::HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (msg != kGridKeyHandled) return ui::Form::HandleMessage(msg, wp, lp, result);
  for (auto [grid, page] : PaletteGrids()) {
    if (static_cast<WPARAM>(page) == wp && grid->Row() != lp) GridClick(*grid, page);
  }
  result = 0;
  return true;
}

void TFrmEditZub::FillCommandGrids() {
  for (auto [grid, page] : PaletteGrids()) {
    const PaletteGridData& data = PaletteGrid(page);
    grid->SetRowCount(data.RowCount());
    grid->SetCell(0, 0, std::string(data.Header));
    for (int32_t r = 1; r < data.RowCount(); ++r) grid->SetCell(0, r, std::string(data.Texts[r]));
  }
}

// Double-click and click act on the current row, wherever the pointer hit the
// grid (the header row and the empty area below the rows included).
void TFrmEditZub::GridDblClick(ui::StringGrid& grid, PalettePage page) {
  int row = grid.Row();
  if (grid.Cell(0, row).empty()) return;
  InsertCommand(std::string(PaletteGrid(page).Templates[row]));
}

void TFrmEditZub::GridClick(ui::StringGrid& grid, PalettePage page) {
  int row = grid.Row();
  if (grid.Cell(0, row).empty()) return;
  ShowCommandHelp(std::string(HelpKeyText(PaletteGrid(page).HelpKeys[row])));
}

void TFrmEditZub::WalkGridDblClick() {
  GridDblClick(WalkGrid, PalettePage::Walk);
}
void TFrmEditZub::WalkGridClick() {
  GridClick(WalkGrid, PalettePage::Walk);
}
void TFrmEditZub::DlgGridDblClick() {
  GridDblClick(DlgGrid, PalettePage::Dlg);
}
void TFrmEditZub::DlgGridClick() {
  GridClick(DlgGrid, PalettePage::Dlg);
}
void TFrmEditZub::ifGridDblClick() {
  GridDblClick(ifGrid, PalettePage::If);
}
void TFrmEditZub::ifGridClick() {
  GridClick(ifGrid, PalettePage::If);
}
void TFrmEditZub::ctrlGridDblClick() {
  GridDblClick(ctrlGrid, PalettePage::Ctrl);
}
void TFrmEditZub::ctrlGridClick() {
  GridClick(ctrlGrid, PalettePage::Ctrl);
}
void TFrmEditZub::OtherGridDblClick() {
  GridDblClick(OtherGrid, PalettePage::Other);
}
void TFrmEditZub::OtherGridClick() {
  GridClick(OtherGrid, PalettePage::Other);
}

// The file is read afresh at every click, so an edited help file shows at
// once; a file removed or locked since the editor opened raises the file
// error, and the memo keeps the lines shown before it.
void TFrmEditZub::ShowCommandHelp(const std::string& key) {
  if (HelpFileName.empty()) return;
  Memo1.Clear();
  std::string text;
  try {
    ReadHelpSection(HelpFileName, key,
                    [&](std::string_view line) { text.append(line).append("\r\n"); });
  } catch (...) {
    Memo1.SetText(text);
    throw;
  }
  Memo1.SetText(text);
}

void TFrmEditZub::pgctChange() {
  const std::pair<ui::TabSheet*, PalettePage> pages[] = {
      {&pgwalk, PalettePage::Walk},
      {&pgdlg, PalettePage::Dlg},
      {&pgif, PalettePage::If},
      {&pgctrl, PalettePage::Ctrl},
  };
  for (auto [sheet, page] : pages) {
    if (pgct.ActivePage() != sheet) continue;
    std::string text;
    for (std::string_view line : PageHelpLines(page)) text.append(line).append("\r\n");
    Memo1.SetText(text);
    // The caret to the start, so the note shows from its first line.
    SendMessageW(Memo1.Handle(), EM_SETSEL, 0, 0);
    SendMessageW(Memo1.Handle(), EM_SCROLLCARET, 0, 0);
    return;
  }
}

}  // namespace editor
