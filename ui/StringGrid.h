// Windows only: a grid of texts with one fixed header row, backed by the
// platform's list view in report mode: row 0 is the header, rows 1 onward are
// the list's items; whole rows are selected, columns can be resized.
// The current row starts at 1 and stays where the last selection put it, also
// when a click on the empty area below the rows clears the list's selection.
#pragma once

#include <windows.h>
// After windows.h, which it builds on.
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/Application.h"
#include "ui/Control.h"
#include "ui/PopupMenu.h"

namespace ui {

class StringGrid : public Control {
 public:
  StringGrid(Control* parent, const Rect& bounds, int colCount = 2, int rowHeight = 18);
  ~StringGrid() override;

  int ColCount() const { return static_cast<int>(cells_.size()); }
  // Rows including the header row.
  int RowCount() const { return rowCount_; }
  void SetRowCount(int rowCount);
  std::string Cell(int col, int row) const;
  void SetCell(int col, int row, const std::string& text);
  int ColWidth(int col) const;
  void SetColWidth(int col, int width);

  int Row() const { return row_; }
  // Makes a row (1 onward) current and selects it.
  void SetRow(int row);
  // The row at a point of the grid's client area, or -1 for none.
  int RowAt(int x, int y) const;

  // Shown on a right-click, after the row under the pointer became current.
  void SetPopupMenu(PopupMenu* menu) { popupMenu_ = menu; }
  PopupMenu* GetPopupMenu() const { return popupMenu_; }

  // A click on the list; a double-click is every control's OnDblClick, after
  // the list has selected the row under the pointer (on the header row and
  // below the last row the current row stays).
  std::function<void()> OnClick;
  void Click() { CallHandler(OnClick); }
  // A right-click: the row under the pointer is current, then the popup
  // menu (if any) opens at the pointer.
  void RightClick(int screenX, int screenY);

 protected:
  bool HandleNotify(const NMHDR& header, LRESULT& result) override;

 private:
  void SetItemText(int col, int row);
  void SetColumnText(int col);

  std::vector<std::vector<std::string>> cells_;  // [col][row]
  int rowCount_ = 1;
  int row_ = 1;
  PopupMenu* popupMenu_ = nullptr;
  HIMAGELIST rowHeightList_ = nullptr;
};

}  // namespace ui
