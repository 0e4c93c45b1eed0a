// Windows only: a label.
#include "ui/Label.h"

#include "ui/Application.h"
#include "ui/Text.h"

namespace ui {

Label::Label(Control* parent, const Rect& bounds, const std::string& caption)
    : Control(parent, bounds), caption_(caption) {
  AdjustSize();
}

void Label::SetCaption(const std::string& caption) {
  caption_ = caption;
  AdjustSize();
  Invalidate();
}

void Label::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  AdjustSize();
}

void Label::SetTransparent(bool transparent) {
  transparent_ = transparent;
  Invalidate();
}

void Label::SetAlignment(TextAlign alignment) {
  alignment_ = alignment;
  Invalidate();
}

void Label::SetWordWrap(bool wordWrap) {
  wordWrap_ = wordWrap;
  AdjustSize();
  Invalidate();
}

void Label::FontChanged() {
  AdjustSize();
  Control::FontChanged();
}

unsigned Label::DrawFlags() const {
  unsigned flags = DT_NOPREFIX | (wordWrap_ ? DT_WORDBREAK : DT_SINGLELINE);
  if (alignment_ == TextAlign::Center) flags |= DT_CENTER;
  if (alignment_ == TextAlign::Right) flags |= DT_RIGHT;
  return flags;
}

void Label::AdjustSize() {
  if (!autoSize_) return;
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, App().FontHandle(GetFont()));
  // An empty caption keeps the height of one line of text.
  std::wstring text = caption_.empty() ? L" " : Widen(caption_);
  RECT r{0, 0, wordWrap_ ? Width() : 0, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DrawFlags() | DT_CALCRECT);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  int width = caption_.empty() ? 0 : r.right;
  SetBounds({Left(), Top(), wordWrap_ ? Width() : width, r.bottom});
}

void Label::Paint(HDC dc) {
  RECT r{Left(), Top(), Left() + Width(), Top() + Height()};
  if (!transparent_) FillRect(dc, &r, App().BrushHandle(GetColor()));
  HGDIOBJ old = SelectObject(dc, App().FontHandle(GetFont()));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ToColorRef(Usable() ? GetFont().color : kGrayText));
  std::wstring text = Widen(caption_);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DrawFlags());
  SelectObject(dc, old);
}

}  // namespace ui
