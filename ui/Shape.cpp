// Windows only: a rectangle shape.
#include "ui/Shape.h"

#include "ui/Application.h"

namespace ui {

Shape::Shape(Control* parent, const Rect& bounds) : Control(parent, bounds) {}

void Shape::SetPen(Color color, int width, PenStyle style) {
  penColor_ = color;
  penWidth_ = width < 0 ? 0 : width;
  penStyle_ = style;
  Invalidate();
}

void Shape::SetFill(std::optional<Color> fill) {
  fill_ = fill;
  Invalidate();
}

void Shape::Paint(HDC dc) {
  // A wide pen is centred on the outline, so the rectangle is drawn half a
  // pen width inside the bounds and the whole line stays within them.
  int inset = penWidth_ / 2;
  int extra = penWidth_ > 0 ? penWidth_ - 1 : -1;
  int left = Left() + inset;
  int top = Top() + inset;
  int right = left + Width() - extra;
  int bottom = top + Height() - extra;
  int style = penStyle_ == PenStyle::Dot ? PS_DOT : PS_SOLID;
  HPEN pen = penWidth_ > 0 ? CreatePen(style, penWidth_, ToColorRef(penColor_))
                           : static_cast<HPEN>(GetStockObject(NULL_PEN));
  HBRUSH brush =
      fill_ ? App().BrushHandle(*fill_) : static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  // The gaps of a dotted outline show what lies beneath, not the DC's
  // background colour.
  int oldMode = SetBkMode(dc, TRANSPARENT);
  Rectangle(dc, left, top, right, bottom);
  SetBkMode(dc, oldMode);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  if (penWidth_ > 0) DeleteObject(pen);
}

}  // namespace ui
