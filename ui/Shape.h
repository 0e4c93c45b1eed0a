// Windows only: a rectangle drawn on its parent: an outline in a pen colour
// and width, and a fill or none. Graphic (no window of its own), so it can
// frame a spot of a picture or lie behind a flat button.
#pragma once

#include <optional>

#include "ui/Control.h"

namespace ui {

// Dot: short runs of the pen with gaps that show what lies beneath (a pen
// one pixel wide; a wider one draws solid).
enum class PenStyle { Solid, Dot };

class Shape : public Control {
 public:
  Shape(Control* parent, const Rect& bounds);

  Color PenColor() const { return penColor_; }
  int PenWidth() const { return penWidth_; }
  PenStyle GetPenStyle() const { return penStyle_; }
  // Width 0 draws no outline.
  void SetPen(Color color, int width = 1, PenStyle style = PenStyle::Solid);
  // Nothing: the parent shows through inside the outline.
  const std::optional<Color>& Fill() const { return fill_; }
  void SetFill(std::optional<Color> fill);

 protected:
  void Paint(HDC dc) override;

 private:
  Color penColor_ = kBlack;
  int penWidth_ = 1;
  PenStyle penStyle_ = PenStyle::Solid;
  std::optional<Color> fill_ = kWhite;
};

}  // namespace ui
