// Windows only: a bevel: an etched line or frame that separates groups of
// controls. Graphic (no window of its own). Named apart from the panel's
// Bevel setting, which is an edge of a panel rather than a control.
#pragma once

#include "ui/Control.h"

namespace ui {

enum class BevelShape { Box, TopLine, BottomLine, LeftLine, RightLine };

class BevelLine : public Control {
 public:
  BevelLine(Control* parent, const Rect& bounds, BevelShape shape = BevelShape::TopLine,
            bool lowered = true);

  BevelShape Shape() const { return shape_; }

 protected:
  void Paint(HDC dc) override;

 private:
  BevelShape shape_;
  bool lowered_;
};

}  // namespace ui
