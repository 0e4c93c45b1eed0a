// Windows only: a speed button.
#include "ui/SpeedButton.h"

#include "ui/Application.h"
#include "ui/Text.h"

namespace ui {

namespace {
constexpr int kSpacing = 4;  // between the picture and the caption
}

SpeedButton::SpeedButton(Control* parent, const Rect& bounds, const std::string& caption)
    : Control(parent, bounds), caption_(caption) {}

void SpeedButton::SetCaption(const std::string& caption) {
  caption_ = caption;
  Invalidate();
}

void SpeedButton::SetGlyph(const Picture& glyph) {
  glyph_ = glyph;
  Invalidate();
}

void SpeedButton::SetFlat(bool flat) {
  flat_ = flat;
  Invalidate();
}

// hot_ marks the pointer over the button; a flat button draws an edge only while it is set.
void SpeedButton::MouseEnter() {
  hot_ = true;
  Invalidate();
}

void SpeedButton::MouseLeave() {
  hot_ = false;
  Invalidate();
}

// down_ alone does not sink the button, since Paint wants hot_ too: a press dragged off the button
// draws it unsunk until the pointer returns.
void SpeedButton::Pressed() {
  down_ = true;
  Invalidate();
}

// The press ends the same way whether released inside or outside the button; the click itself
// arrives through Clicked.
void SpeedButton::Released(bool) {
  down_ = false;
  Invalidate();
}

void SpeedButton::Paint(HDC dc) {
  RECT r{Left(), Top(), Left() + Width(), Top() + Height()};
  if (!flat_) FillRect(dc, &r, App().BrushHandle(kBtnFace));
  if (down_ && hot_) {
    DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
  } else if (hot_ || !flat_) {
    // A flat button that is not hot gets no edge and, with no face fill, shows its parent through.
    DrawEdge(dc, &r, flat_ ? BDR_RAISEDINNER : EDGE_RAISED, BF_RECT);
  }
  int shift = down_ && hot_ ? 1 : 0;

  HGDIOBJ old = SelectObject(dc, App().FontHandle(GetFont()));
  std::wstring text = Widen(caption_);
  SIZE size{0, 0};
  if (!text.empty()) GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  // Picture left of the caption, the pair centred in the button.
  int glyphWidth = glyph_.Empty() ? 0 : glyph_.Width();
  int gap = glyphWidth && size.cx ? kSpacing : 0;
  // Example: width 80, glyph 16, gap 4 and a caption 40 wide give a pair 60 wide, so x is Left() +
  // 10, plus 1 while pressed.
  int x = Left() + (Width() - (glyphWidth + gap + size.cx)) / 2 + shift;
  if (glyphWidth) {
    glyph_.Draw(dc, x, Top() + (Height() - glyph_.Height()) / 2 + shift, glyph_.Width(),
                glyph_.Height(), !Usable());
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ToColorRef(Usable() ? GetFont().color : kGrayText));
  if (!text.empty()) {
    TextOutW(dc, x + glyphWidth + gap, Top() + (Height() - size.cy) / 2 + shift, text.c_str(),
             static_cast<int>(text.size()));
  }
  SelectObject(dc, old);
}

}  // namespace ui
