// Windows only: a combo box.
#include "ui/ComboBox.h"

#include "ui/Application.h"
#include "ui/Text.h"

namespace ui {

namespace {

// ListWithText is owner-drawn, with the strings still kept by the window, so DrawItem paints the
// field and can show a text that is none of the rows.
DWORD StyleBits(ComboStyle style) {
  switch (style) {
    case ComboStyle::Editable:
      return CBS_DROPDOWN | CBS_AUTOHSCROLL;
    case ComboStyle::ListWithText:
      return CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
    default:
      return CBS_DROPDOWNLIST;
  }
}

}  // namespace

ComboBox::ComboBox(Control* parent, const Rect& bounds, ComboStyle style)
    : Control(parent, bounds), style_(style) {
  // Set before the window exists, so the first owner-drawn field already paints with the window
  // colour.
  SetColor(kWindow);
  // The window's height is the field's and the open list's together; the
  // field's own height follows the font.
  CreateHandle(0, L"COMBOBOX", WS_TABSTOP | WS_VSCROLL | StyleBits(style));
  if (style == ComboStyle::Editable) {
    // The edit inside: its keys and focus belong to this control too.
    if (HWND edit = FindWindowExW(Handle(), nullptr, L"EDIT", nullptr)) HookWindow(edit);
  }
  // The bounds give only the field's height; the window is made taller here to leave room for the
  // open list.
  ApplyDropDownHeight();
}

// Measured on a screen DC with the control's font: the font's text height plus 2 pixels.
int ComboBox::RowHeight() const {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, App().FontHandle(GetFont()));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return metrics.tmHeight + 2;
}

void ComboBox::ApplyDropDownHeight() {
  // Index 0 asks for a list row's height; zero or less (an error) falls back to measuring the
  // font.
  int row = static_cast<int>(SendMessageW(Handle(), CB_GETITEMHEIGHT, 0, 0));
  if (row <= 0) row = RowHeight();
  // Index -1 asks for the height of the closed selection field.
  int field =
      static_cast<int>(SendMessageW(Handle(), CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
  // The closed field is its item plus the frame; the list its rows plus a border.
  int height = field + 8 + row * dropDownCount_ + 2;
  // Only the window's height changes; bounds_ keeps the field height that the caller gave.
  SetWindowPos(Handle(), nullptr, 0, 0, Width(), height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ComboBox::SetDropDownCount(int rows) {
  dropDownCount_ = rows;
  ApplyDropDownHeight();
}

void ComboBox::Add(const std::string& item) {
  items_.push_back(item);
  // The window gets a UTF-16 copy, while items_ keeps the bytes that Item and Text return; with no
  // sorting style, the window's indexes match items_.
  SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(item).c_str()));
}

void ComboBox::Clear() {
  items_.clear();
  // The ListWithText text goes with the rows, so Text falls back to the chosen row, and with no
  // rows that is empty.
  shownText_.clear();
  showsText_ = false;
  SendMessageW(Handle(), CB_RESETCONTENT, 0, 0);
  if (style_ == ComboStyle::Editable) SetWindowTextW(Handle(), L"");
  Invalidate();
}

int ComboBox::ItemIndex() const {
  return static_cast<int>(SendMessageW(Handle(), CB_GETCURSEL, 0, 0));
}

void ComboBox::SetItemIndex(int index) {
  // Choosing a row from the program hides the program's ListWithText text; index -1 clears the
  // choice. OnChange does not fire.
  showsText_ = false;
  SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  Invalidate();
}

std::string ComboBox::Text() const {
  // Editable reads the edit's own text, which may match no row.
  if (style_ == ComboStyle::Editable) return WindowText(Handle());
  if (showsText_) return shownText_;
  int index = ItemIndex();
  // An index outside items_, including -1 for no choice, gives an empty text.
  return index >= 0 && index < Count() ? items_[index] : std::string();
}

void ComboBox::SetText(const std::string& text) {
  switch (style_) {
    case ComboStyle::Editable:
      SetWindowTextW(Handle(), Widen(text).c_str());
      break;
    case ComboStyle::ListWithText:
      shownText_ = text;
      showsText_ = true;
      Invalidate();
      break;
    default: {
      int found = -1;
      // The first equal row wins; with no match, -1 goes to SetItemIndex and the choice is
      // cleared.
      for (int i = 0; i < Count() && found < 0; ++i) {
        if (items_[i] == text) found = i;
      }
      SetItemIndex(found);
      break;
    }
  }
}

bool ComboBox::DroppedDown() const {
  return SendMessageW(Handle(), CB_GETDROPPEDSTATE, 0, 0) != 0;
}

bool ComboBox::HandleCommand(WORD code) {
  switch (code) {
    case CBN_SELCHANGE:
      if (style_ == ComboStyle::Editable) {
        // The edit still holds the old text while this notification runs.
        int index = ItemIndex();
        if (index >= 0 && index < Count()) {
          SetWindowTextW(Handle(), Widen(items_[index]).c_str());
        }
      }
      // Any choice the user makes replaces the program's text before OnChange runs.
      showsText_ = false;
      Invalidate();
      Change();
      return true;
    // Typing in the inner edit of an Editable combo.
    case CBN_EDITCHANGE:
      Change();
      return true;
    default:
      return false;
  }
}

bool ComboBox::MeasureItem(MEASUREITEMSTRUCT& item) {
  // Asked inside CreateWindowEx, before the font is set: measured with the
  // font the control will get.
  item.itemHeight = static_cast<UINT>(RowHeight());
  return true;
}

bool ComboBox::DrawItem(const DRAWITEMSTRUCT& item) {
  // The closed field of an owner-drawn combo comes with ODS_COMBOBOXEDIT; it shows the program's
  // text while one is set, and the chosen row otherwise.
  bool field = (item.itemState & ODS_COMBOBOXEDIT) != 0;
  std::string text;
  if (field && showsText_) {
    text = shownText_;
  } else if (item.itemID < static_cast<UINT>(Count())) {
    text = items_[item.itemID];
  }
  bool selected = (item.itemState & ODS_SELECTED) != 0;
  bool disabled = (item.itemState & ODS_DISABLED) != 0;
  // A selected enabled row takes the highlight colours; when disabled, gray text on the control's
  // colour.
  COLORREF back = ToColorRef(selected && !disabled ? SystemColor(COLOR_HIGHLIGHT) : GetColor());
  COLORREF fore = ToColorRef(disabled   ? kGrayText
                             : selected ? SystemColor(COLOR_HIGHLIGHTTEXT)
                                        : GetFont().color);
  HDC dc = item.hDC;
  RECT r = item.rcItem;
  SetBkColor(dc, back);
  // ETO_OPAQUE with no text fills the rectangle with the background colour set above.
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
  HGDIOBJ old = SelectObject(dc, App().FontHandle(GetFont()));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, fore);
  std::wstring wide = Widen(text);
  r.left += 2;
  DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &r,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  SelectObject(dc, old);
  // The focus rectangle goes only on rows of the open list, never on the closed field.
  if (item.itemState & ODS_FOCUS && !field) DrawFocusRect(dc, &item.rcItem);
  return true;
}

}  // namespace ui
