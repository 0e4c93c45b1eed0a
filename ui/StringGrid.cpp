// Windows only: a grid of texts on the list view.
#include "ui/StringGrid.h"

#include <commctrl.h>

#include "ui/Text.h"

namespace ui {

StringGrid::StringGrid(Control* parent, const Rect& bounds, int colCount, int rowHeight)
    : Control(parent, bounds), cells_(static_cast<size_t>(colCount), std::vector<std::string>(1)) {
  SetColor(kWindow);
  CreateHandle(WS_EX_CLIENTEDGE, WC_LISTVIEWW,
               WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER);
  SendMessageW(Handle(), LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES,
               LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  // A list view's rows are as high as its small images plus one pixel.
  rowHeightList_ = ImageList_Create(1, rowHeight - 1, ILC_COLOR, 1, 0);
  // Example: rowHeight 18 makes images 17 high, so rows come out 18 high.
  SendMessageW(Handle(), LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(rowHeightList_));
  for (int col = 0; col < colCount; ++col) {
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH | LVCF_TEXT;
    column.cx = 64;
    // Headers start empty; SetCell with row 0 names them.
    column.pszText = const_cast<wchar_t*>(L"");
    SendMessageW(Handle(), LVM_INSERTCOLUMNW, col, reinterpret_cast<LPARAM>(&column));
  }
  // The header row is a window of its own inside the list: its double-click
  // is the grid's too.
  HookWindow(reinterpret_cast<HWND>(SendMessageW(Handle(), LVM_GETHEADER, 0, 0)));
}

StringGrid::~StringGrid() {
  if (rowHeightList_) ImageList_Destroy(rowHeightList_);
}

void StringGrid::SetRowCount(int rowCount) {
  // The header row always stays, so the count is at least one.
  if (rowCount < 1) rowCount = 1;
  for (auto& column : cells_) column.resize(static_cast<size_t>(rowCount));
  while (rowCount_ < rowCount) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    // Grid row r is list item r - 1, so appending goes at index rowCount_ - 1: with only the
    // header, the first item is 0.
    item.iItem = rowCount_ - 1;
    item.pszText = const_cast<wchar_t*>(L"");
    SendMessageW(Handle(), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    ++rowCount_;
  }
  while (rowCount_ > rowCount) {
    // Decremented first, so rowCount_ - 1 is the last item: 3 rows hold items 0 and 1, and item 1
    // goes.
    --rowCount_;
    SendMessageW(Handle(), LVM_DELETEITEM, rowCount_ - 1, 0);
  }
  // With only the header left, row_ falls back to 1 though no item exists; SetRow is then skipped,
  // as it would reject that row.
  if (row_ >= rowCount_) row_ = rowCount_ > 1 ? rowCount_ - 1 : 1;
  if (rowCount_ > 1) SetRow(row_);
}

std::string StringGrid::Cell(int col, int row) const {
  // Out-of-range cells read as empty rather than failing.
  if (col < 0 || col >= ColCount() || row < 0 || row >= rowCount_) return {};
  return cells_[col][row];
}

void StringGrid::SetCell(int col, int row, const std::string& text) {
  if (col < 0 || col >= ColCount() || row < 0 || row >= rowCount_) return;
  cells_[col][row] = text;
  // Row 0 lives in the column header, other rows in list item row - 1.
  if (row == 0) {
    SetColumnText(col);
  } else {
    SetItemText(col, row);
  }
}

void StringGrid::SetItemText(int col, int row) {
  // The list view copies the text during the send, so a local buffer is enough.
  std::wstring text = Widen(cells_[col][row]);
  LVITEMW item{};
  item.iSubItem = col;
  item.pszText = text.data();
  SendMessageW(Handle(), LVM_SETITEMTEXTW, row - 1, reinterpret_cast<LPARAM>(&item));
}

void StringGrid::SetColumnText(int col) {
  std::wstring text = Widen(cells_[col][0]);
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT;
  column.pszText = text.data();
  SendMessageW(Handle(), LVM_SETCOLUMNW, col, reinterpret_cast<LPARAM>(&column));
}

int StringGrid::ColWidth(int col) const {
  return static_cast<int>(SendMessageW(Handle(), LVM_GETCOLUMNWIDTH, col, 0));
}

void StringGrid::SetColWidth(int col, int width) {
  SendMessageW(Handle(), LVM_SETCOLUMNWIDTH, col, width);
}

void StringGrid::SetRow(int row) {
  // The header row 0 and rows past the end are ignored.
  if (row < 1 || row >= rowCount_) return;
  row_ = row;
  LVITEMW item{};
  // Selected and focused, so arrow keys continue from this row; FALSE asks for the item to be
  // wholly visible.
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(Handle(), LVM_SETITEMSTATE, row - 1, reinterpret_cast<LPARAM>(&item));
  SendMessageW(Handle(), LVM_ENSUREVISIBLE, row - 1, FALSE);
}

int StringGrid::RowAt(int x, int y) const {
  LVHITTESTINFO hit{};
  hit.pt = {x, y};
  int index =
      static_cast<int>(SendMessageW(Handle(), LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  // No item under the point gives -1; otherwise the list index plus one for the header row.
  return index < 0 ? -1 : index + 1;
}

void StringGrid::RightClick(int screenX, int screenY) {
  POINT p{screenX, screenY};
  // RowAt wants client coordinates; the menu opens at the screen point.
  ScreenToClient(Handle(), &p);
  int row = RowAt(p.x, p.y);
  if (row > 0) SetRow(row);
  if (popupMenu_) popupMenu_->Popup(Handle(), screenX, screenY);
}

bool StringGrid::HandleNotify(const NMHDR& header, LRESULT& result) {
  switch (header.code) {
    case LVN_ITEMCHANGED: {
      const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
      // Only a new selection moves the current row; losing it keeps the row.
      if ((change.uNewState & LVIS_SELECTED) && !(change.uOldState & LVIS_SELECTED)) {
        // Keeps row_ in step with the list when the user selects with mouse or keys.
        row_ = change.iItem + 1;
      }
      return true;
    }
    case NM_CLICK:
      Click();
      return true;
    case NM_RCLICK: {
      // Where the click was, in the list's client coordinates.
      const auto& click = reinterpret_cast<const NMITEMACTIVATE&>(header);
      POINT p = click.ptAction;
      ClientToScreen(Handle(), &p);
      RightClick(p.x, p.y);
      result = 1;  // no WM_CONTEXTMENU after it
      return true;
    }
  }
  return false;
}

}  // namespace ui
