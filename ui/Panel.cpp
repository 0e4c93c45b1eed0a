// Windows only: a panel.
#include "ui/Panel.h"

#include "ui/Application.h"
#include "ui/Text.h"

namespace ui {

Panel::Panel(Control* parent, const Rect& bounds) : Control(parent, bounds) {
  CreateContainer(WS_EX_CONTROLPARENT, 0);
}

void Panel::SetCaption(const std::string& caption) {
  caption_ = caption;
  Invalidate();
}

void Panel::SetBevel(Bevel bevel) {
  bevel_ = bevel;
  // The bevel changes AlignArea, so aligned children are laid out again.
  Realign();
  Invalidate();
}

void Panel::PaintBackground(HDC dc, const RECT& client) {
  // The base background is painted first, then the bevel edge, then the caption on top of both.
  Control::PaintBackground(dc, client);
  RECT edge = client;
  if (bevel_ == Bevel::Raised) DrawEdge(dc, &edge, BDR_RAISEDINNER, BF_RECT);
  if (bevel_ == Bevel::Lowered) DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
  if (!caption_.empty()) {
    HGDIOBJ old = SelectObject(dc, App().FontHandle(GetFont()));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ToColorRef(Usable() ? GetFont().color : kGrayText));
    std::wstring text = Widen(caption_);
    RECT r = client;
    // The caption is centred horizontally and vertically on one line across the whole client area,
    // beneath any child controls.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
  }
}

RECT Panel::AlignArea() const {
  RECT area = Control::AlignArea();
  // Any bevel takes one pixel on each side, so aligned children sit inside the edge instead of
  // covering it.
  if (bevel_ != Bevel::None) InflateRect(&area, -1, -1);
  return area;
}

}  // namespace ui
