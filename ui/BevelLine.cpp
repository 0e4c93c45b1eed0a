// Windows only: a bevel.
#include "ui/BevelLine.h"

namespace ui {

// Takes no window: the parent's PaintContainer calls Paint with its off-screen DC, in the parent's
// coordinates, clipped to these bounds.
BevelLine::BevelLine(Control* parent, const Rect& bounds, BevelShape shape, bool lowered)
    : Control(parent, bounds), shape_(shape), lowered_(lowered) {}

void BevelLine::Paint(HDC dc) {
  RECT r{Left(), Top(), Left() + Width(), Top() + Height()};
  // A lowered bevel is drawn as the etched edge and a raised one as the bump.
  UINT edge = lowered_ ? EDGE_ETCHED : EDGE_BUMP;
  switch (shape_) {
    case BevelShape::Box:
      DrawEdge(dc, &r, edge, BF_RECT);
      break;
    case BevelShape::TopLine:
      // Each line shape narrows the rectangle to a two-pixel strip along its own side: bounds
      // whose top is 10 give a strip from 10 to 12.
      r.bottom = r.top + 2;
      DrawEdge(dc, &r, edge, BF_TOP);
      break;
    case BevelShape::BottomLine:
      r.top = r.bottom - 2;
      DrawEdge(dc, &r, edge, BF_BOTTOM);
      break;
    case BevelShape::LeftLine:
      r.right = r.left + 2;
      DrawEdge(dc, &r, edge, BF_LEFT);
      break;
    case BevelShape::RightLine:
      r.left = r.right - 2;
      DrawEdge(dc, &r, edge, BF_RIGHT);
      break;
  }
}

}  // namespace ui
