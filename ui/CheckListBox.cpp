// Windows only: a flat check list box.
#include "ui/CheckListBox.h"

#include <algorithm>

#include "ui/Application.h"
#include "ui/Text.h"

namespace ui {

namespace {
// The tick box is 11 pixels square; the stroke offsets in PaintRow are placed for this size.
constexpr int kBoxSize = 11;
constexpr int kTextGap = 4;
}  // namespace

// A container window of the toolkit's own class, so the rows are painted by PaintBackground with
// no list window behind them; the window colour is its default background.
CheckListBox::CheckListBox(Control* parent, const Rect& bounds) : Control(parent, bounds) {
  CreateContainer(0, 0);
  SetColor(kWindow);
}

int CheckListBox::AddItem(const std::string& text) {
  items_.push_back({text, false});
  Invalidate();
  // Count already includes the new row, so it is the new row's index: the first row added returns
  // 0.
  return Count() - 1;
}

void CheckListBox::Clear() {
  items_.clear();
  // Scrolling back to the top means rows added after a Clear show from row 0.
  top_ = 0;
  Invalidate();
}

void CheckListBox::SetChecked(int index, bool checked) {
  // at() throws std::out_of_range for an index outside the rows, -1 included.
  items_.at(static_cast<size_t>(index)).checked = checked;
  Invalidate();
}

void CheckListBox::SetItemHeight(int height) {
  // Floored at 1 so each pass of the painting loop moves down.
  itemHeight_ = std::max(height, 1);
  Invalidate();
}

void CheckListBox::SetBorderColor(Color color) {
  border_ = color;
  Invalidate();
}

void CheckListBox::SetTopIndex(int index) {
  // Clamped to 0..Count()-1, or to 0 when the list is empty: with 5 rows, 9 becomes 4.
  top_ = std::clamp(index, 0, std::max(Count() - 1, 0));
  Invalidate();
}

void CheckListBox::PaintBackground(HDC dc, const RECT& client) {
  Control::PaintBackground(dc, client);
  // The border is drawn over the background, and the rows are then clipped to the area inside it,
  // so a long row never covers the border.
  FrameRect(dc, &client, App().BrushHandle(border_));
  RECT inside = client;
  InflateRect(&inside, -1, -1);
  int saved = SaveDC(dc);
  IntersectClipRect(dc, inside.left, inside.top, inside.right, inside.bottom);
  HGDIOBJ oldFont = SelectObject(dc, App().FontHandle(GetFont()));
  SetBkMode(dc, TRANSPARENT);
  int y = inside.top;
  // Starts at the top row and stops when the rows run out or the next row would start below the
  // inside; the last row drawn may be cut off by the clip.
  for (size_t i = static_cast<size_t>(top_); i < items_.size() && y < inside.bottom; ++i) {
    RECT row{inside.left, y, inside.right, y + itemHeight_};
    PaintRow(dc, row, items_[i]);
    y += itemHeight_;
  }
  SelectObject(dc, oldFont);
  RestoreDC(dc, saved);
}

void CheckListBox::PaintRow(HDC dc, const RECT& area, const Row& row) {
  const Color ink = Enabled() ? GetFont().color : kGrayText;
  // The box sits 2 pixels from the left and is centred in the row: a 16-pixel row puts it at top +
  // (16 - 11) / 2 = top + 2.
  RECT box{area.left + 2, area.top + (area.bottom - area.top - kBoxSize) / 2, 0, 0};
  box.right = box.left + kBoxSize;
  box.bottom = box.top + kBoxSize;
  FrameRect(dc, &box, App().BrushHandle(Enabled() ? border_ : kGrayText));
  if (row.checked) {
    // A tick of two strokes, two pixels thick.
    HPEN pen = CreatePen(PS_SOLID, 1, ToColorRef(ink));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    for (int thick = 0; thick < 2; ++thick) {
      MoveToEx(dc, box.left + 2, box.top + 4 + thick, nullptr);
      LineTo(dc, box.left + 4, box.top + 6 + thick);
      LineTo(dc, box.left + 9, box.top + 1 + thick);
    }
    SelectObject(dc, oldPen);
    // The pen is made for each ticked row and deleted only after the old pen is back in the DC.
    DeleteObject(pen);
  }
  std::wstring text = Widen(row.text);
  RECT r = area;
  // The text starts 4 pixels to the right of the box and is cut with an ellipsis at the row's
  // right edge.
  r.left = box.right + kTextGap;
  SetTextColor(dc, ToColorRef(ink));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

}  // namespace ui
