// Windows only: a flat progress gauge.
#include "ui/Gauge.h"

#include <algorithm>
#include <cmath>

#include "ui/Application.h"
#include "ui/Text.h"

namespace ui {

Gauge::Gauge(Control* parent, const Rect& bounds) : Control(parent, bounds) {}

void Gauge::SetMinValue(int64_t value) {
  if (value == min_) return;
  min_ = value;
  Invalidate();
}

void Gauge::SetMaxValue(int64_t value) {
  if (value == max_) return;
  max_ = value;
  Invalidate();
}

void Gauge::SetProgress(int64_t value) {
  if (value == progress_) return;
  progress_ = value;
  Invalidate();
}

// Truncates within the range before dividing: with min 0, max 200 and progress 300, done is 200
// and the result 100; progress 50 gives 25. A max at or below min counts as an empty range and
// gives 0.
int Gauge::PercentDone() const {
  if (max_ <= min_) return 0;
  int64_t done = std::clamp(progress_, min_, max_) - min_;
  // In double: a range of several GB times 100 would not fit otherwise.
  return static_cast<int>(
      std::lround(100.0 * static_cast<double>(done) / static_cast<double>(max_ - min_)));
}

std::string Gauge::Text() const {
  return showText_ ? std::to_string(PercentDone()) + " %" : std::string();
}

void Gauge::SetShowText(bool show) {
  showText_ = show;
  Invalidate();
}

void Gauge::SetBorderColor(Color color) {
  border_ = color;
  Invalidate();
}

void Gauge::SetAdvBorderColor(Color color) {
  advBorder_ = color;
  Invalidate();
}

void Gauge::SetBarColor(Color color) {
  bar_ = color;
  Invalidate();
}

void Gauge::Paint(HDC dc) {
  RECT outer{Left(), Top(), Left() + Width(), Top() + Height()};
  FrameRect(dc, &outer, App().BrushHandle(border_));
  RECT inner = outer;
  InflateRect(&inner, -1, -1);
  FrameRect(dc, &inner, App().BrushHandle(advBorder_));
  // Two one-pixel frames step the rectangle in by two pixels on each side; the fill and the bar
  // use only what is left.
  InflateRect(&inner, -1, -1);
  FillRect(dc, &inner, App().BrushHandle(GetColor()));

  RECT bar = inner;
  int width = inner.right - inner.left;
  if (max_ > min_) {
    // The bar's width is truncated, while PercentDone rounds: on a 100-pixel inner width, a part
    // of 0.255 draws 25 pixels under the text "26 %".
    double part = static_cast<double>(std::clamp(progress_, min_, max_) - min_) /
                  static_cast<double>(max_ - min_);
    bar.right = inner.left + static_cast<LONG>(part * width);
  } else {
    bar.right = inner.left;
  }
  if (bar.right > bar.left) FillRect(dc, &bar, App().BrushHandle(bar_));
  if (!showText_) return;

  // The text in the window text colour over the empty part and in the
  // background colour over the bar, so it reads everywhere.
  std::wstring text = Widen(Text());
  HGDIOBJ old = SelectObject(dc, App().FontHandle(GetFont()));
  SetBkMode(dc, TRANSPARENT);
  auto draw = [&](const RECT& clip, Color color) {
    if (clip.right <= clip.left) return;
    // Each call clips to its own part but centres the whole text in `inner`, so the two colours
    // meet exactly at the bar's edge. SaveDC/RestoreDC drop the clip again, so the second call is
    // not confined to the first call's area.
    int saved = SaveDC(dc);
    IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    SetTextColor(dc, ToColorRef(color));
    RECT r = inner;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    RestoreDC(dc, saved);
  };
  RECT rest = inner;
  rest.left = bar.right;
  draw(bar, kWhite);
  draw(rest, GetFont().color);
  // Puts back the font that was selected before, so the caller's device context is left as it
  // came.
  SelectObject(dc, old);
}

}  // namespace ui
