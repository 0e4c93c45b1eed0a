// Windows only: a splitter.
#include "ui/Splitter.h"

#include <windowsx.h>

#include <algorithm>

#include "ui/Application.h"

namespace ui {

Splitter::Splitter(Control* parent, const Rect& bounds) : Control(parent, bounds) {
  CreateContainer(0, 0);
}

// Only Left and Right alignments make a vertical bar; any other counts as horizontal, with a
// north-south cursor and drags measured in y.
bool Splitter::Vertical() const {
  return GetAlign() == Align::Left || GetAlign() == Align::Right;
}

Control* Splitter::Neighbour() const {
  if (!Parent()) return nullptr;
  Control* before = nullptr;
  // Walks the siblings in the parent's order, keeping the last visible one with the same
  // alignment; reaching this splitter returns it, so a hidden pane is passed over for the one
  // before it.
  for (Control* sibling : Parent()->Controls()) {
    if (sibling == this) return before;
    if (sibling->GetAlign() == GetAlign() && sibling->Visible()) before = sibling;
  }
  return nullptr;
}

void Splitter::MoveBy(int delta) {
  Control* target = Neighbour();
  if (!target || delta == 0) return;
  switch (GetAlign()) {
    case Align::Left:
      // Left and Top neighbours grow with a positive delta; Right and Bottom ones lie beyond the
      // bar and shrink. Example: a Right pane 100 wide with delta 10 becomes 90, never below
      // minSize_.
      target->SetWidth(std::max(minSize_, target->Width() + delta));
      break;
    case Align::Right:
      target->SetWidth(std::max(minSize_, target->Width() - delta));
      break;
    case Align::Top:
      target->SetHeight(std::max(minSize_, target->Height() + delta));
      break;
    case Align::Bottom:
      target->SetHeight(std::max(minSize_, target->Height() - delta));
      break;
    default:
      return;
  }
  // Runs for every nonzero delta with a neighbour, even when minSize_ kept the size unchanged.
  CallHandler(OnMoved);
}

bool Splitter::HandleMessage(UINT msg, WPARAM, LPARAM lp, LRESULT& result) {
  switch (msg) {
    case WM_SETCURSOR:
      ::SetCursor(LoadCursorW(nullptr, Vertical() ? IDC_SIZEWE : IDC_SIZENS));
      result = TRUE;
      return true;
    case WM_LBUTTONDOWN:
      dragging_ = true;
      dragFrom_ = {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      // Screen coordinates, because resizing the neighbour can move the splitter under the
      // pointer.
      ClientToScreen(Handle(), &dragFrom_);
      SetCapture(Handle());
      result = 0;
      return true;
    case WM_MOUSEMOVE:
      if (dragging_) {
        POINT now{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        ClientToScreen(Handle(), &now);
        int delta = Vertical() ? now.x - dragFrom_.x : now.y - dragFrom_.y;
        if (delta != 0) {
          MoveBy(delta);
          dragFrom_ = now;
        }
      }
      result = 0;
      return true;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      if (dragging_) {
        dragging_ = false;
        if (msg == WM_LBUTTONUP) ReleaseCapture();
      }
      result = 0;
      return true;
  }
  return false;
}

}  // namespace ui
