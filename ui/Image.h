// Windows only: a picture on a form; graphic, and clickable (image buttons).
#pragma once

#include <functional>

#include "ui/Application.h"
#include "ui/Control.h"
#include "ui/Picture.h"

namespace ui {

class Image : public Control {
 public:
  Image(Control* parent, const Rect& bounds);

  const Picture& GetPicture() const { return picture_; }
  void SetPicture(const Picture& picture);
  // Stretch: the picture fills the bounds; otherwise it is drawn at its own
  // size, in the top-left corner or, with Center, in the middle.
  void SetStretch(bool stretch);
  void SetCenter(bool center);

  std::function<void()> OnClick;
  void Click() { CallHandler(OnClick); }

 protected:
  void Paint(HDC dc) override;
  void Clicked() override { Click(); }

 private:
  Picture picture_;
  bool stretch_ = false;
  bool center_ = false;
};

}  // namespace ui
