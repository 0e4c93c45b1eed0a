// Windows only: a list box.
#include "ui/ListBox.h"

#include "ui/Text.h"

namespace ui {

ListBox::ListBox(Control* parent, const Rect& bounds, bool visible)
    : Control(parent, bounds, visible) {
  // No integral height: the box keeps the size the form gives it.
  CreateHandle(WS_EX_CLIENTEDGE, L"LISTBOX",
               WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT);
}

void ListBox::Add(const std::string& row) {
  items_.push_back(row);
  SendMessageW(Handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(row).c_str()));
}

void ListBox::Clear() {
  items_.clear();
  SendMessageW(Handle(), LB_RESETCONTENT, 0, 0);
}

int ListBox::ItemIndex() const {
  return static_cast<int>(SendMessageW(Handle(), LB_GETCURSEL, 0, 0));
}

void ListBox::SetItemIndex(int index) {
  SendMessageW(Handle(), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int ListBox::TopIndex() const {
  return static_cast<int>(SendMessageW(Handle(), LB_GETTOPINDEX, 0, 0));
}

void ListBox::SetTopIndex(int index) {
  SendMessageW(Handle(), LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
}

int ListBox::ItemHeight() const {
  return static_cast<int>(SendMessageW(Handle(), LB_GETITEMHEIGHT, 0, 0));
}

void ListBox::SetItemHeight(int height) {
  itemHeight_ = height;
  ApplyItemHeight();
}

void ListBox::ApplyItemHeight() {
  if (itemHeight_ > 0) SendMessageW(Handle(), LB_SETITEMHEIGHT, 0, MAKELPARAM(itemHeight_, 0));
  Invalidate();
}

void ListBox::FontChanged() {
  Control::FontChanged();
  // A new font gives a plain list box the font's height again.
  ApplyItemHeight();
}

bool ListBox::HandleCommand(WORD code) {
  if (code != LBN_SELCHANGE) return false;
  Click();
  return true;
}

}  // namespace ui
