// Windows only: a flat edit field.
#include "ui/FlatEdit.h"

#include <algorithm>

#include "ui/Application.h"
#include "ui/Text.h"

namespace ui {

namespace {
constexpr int kInset = 2;  // border and a pixel of fill around the text
}

FlatEdit::FlatEdit(Control* parent, const Rect& bounds) : Control(parent, bounds) {
  CreateContainer(0, 0);
  edit_ = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, kInset, kInset,
                          std::max(bounds.width - 2 * kInset, 0),
                          std::max(bounds.height - 2 * kInset, 0), Handle(), nullptr,
                          App().Instance(), nullptr);
  FontChanged();
}

std::string FlatEdit::Text() const {
  int length = GetWindowTextLengthW(edit_);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(edit_, text.data(), length + 1)));
  return Narrow(text);
}

void FlatEdit::SetText(const std::string& text) {
  // A status line is set after every block a transfer receives, mostly to
  // what it already says; under Wine each real change costs a repaint.
  std::wstring wide = Widen(text);
  int length = GetWindowTextLengthW(edit_);
  if (length == static_cast<int>(wide.size())) {
    std::wstring current(static_cast<size_t>(length) + 1, L'\0');
    current.resize(static_cast<size_t>(GetWindowTextW(edit_, current.data(), length + 1)));
    if (current == wide) return;
  }
  SetWindowTextW(edit_, wide.c_str());
}

void FlatEdit::SetEnabled(bool enabled) {
  Control::SetEnabled(enabled);
  EnableWindow(edit_, enabled);
}

void FlatEdit::SetColorFlat(Color color) {
  flat_ = color;
  Invalidate();
  InvalidateRect(edit_, nullptr, TRUE);
}

void FlatEdit::SetColorFocused(Color color) {
  focused_ = color;
  Invalidate();
  InvalidateRect(edit_, nullptr, TRUE);
}

void FlatEdit::SetBorderColor(Color color) {
  border_ = color;
  Invalidate();
}

Color FlatEdit::Fill() const {
  return GetFocus() == edit_ ? focused_ : flat_;
}

bool FlatEdit::HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  switch (msg) {
    // A disabled or read-only EDIT asks for the static colours.
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(lp) != edit_) return false;
      SetBkColor(reinterpret_cast<HDC>(wp), ToColorRef(Fill()));
      // Wine draws a disabled EDIT's text grey whatever is set here.
      SetTextColor(reinterpret_cast<HDC>(wp), ToColorRef(Enabled() ? GetFont().color : kGrayText));
      result = reinterpret_cast<LRESULT>(App().BrushHandle(Fill()));
      return true;
    case WM_COMMAND:
      if (reinterpret_cast<HWND>(lp) == edit_ &&
          (HIWORD(wp) == EN_SETFOCUS || HIWORD(wp) == EN_KILLFOCUS)) {
        Invalidate();
        InvalidateRect(edit_, nullptr, TRUE);
      }
      return false;
  }
  return false;
}

void FlatEdit::PaintBackground(HDC dc, const RECT& client) {
  FillRect(dc, &client, App().BrushHandle(Fill()));
  FrameRect(dc, &client, App().BrushHandle(border_));
}

void FlatEdit::FontChanged() {
  Control::FontChanged();
  if (edit_) {
    SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(App().FontHandle(GetFont())), TRUE);
  }
}

void FlatEdit::Resized() {
  Control::Resized();
  if (edit_) {
    MoveWindow(edit_, kInset, kInset, std::max(Width() - 2 * kInset, 0),
               std::max(Height() - 2 * kInset, 0), TRUE);
  }
}

}  // namespace ui
