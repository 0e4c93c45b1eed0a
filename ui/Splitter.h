// Windows only: a splitter: a thin bar aligned to an edge that, dragged with
// the mouse, resizes the control aligned just before it on the same edge
// (the one it follows in the stack), as a person expects between two panes.
#pragma once

#include <functional>

#include "ui/Control.h"

namespace ui {

class Splitter : public Control {
 public:
  // Align it (Top, Bottom, Left or Right) after the control it resizes.
  Splitter(Control* parent, const Rect& bounds);

  // The smallest size the resized control keeps.
  void SetMinSize(int minSize) { minSize_ = minSize; }
  // The control this splitter resizes, or nullptr.
  Control* Neighbour() const;
  // Moves the splitter by `delta` pixels along its axis, as a drag would.
  void MoveBy(int delta);

  std::function<void()> OnMoved;

 protected:
  bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  bool Vertical() const;  // a vertical bar: it moves left and right
  int minSize_ = 30;
  bool dragging_ = false;
  POINT dragFrom_{};
};

}  // namespace ui
