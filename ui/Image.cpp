// Windows only: a picture on a form.
#include "ui/Image.h"

#include "ui/Application.h"

namespace ui {

Image::Image(Control* parent, const Rect& bounds) : Control(parent, bounds) {}

void Image::SetPicture(const Picture& picture) {
  picture_ = picture;
  Invalidate();
}

void Image::SetStretch(bool stretch) {
  stretch_ = stretch;
  Invalidate();
}

void Image::SetCenter(bool center) {
  center_ = center;
  Invalidate();
}

void Image::Paint(HDC dc) {
  if (picture_.Empty()) return;
  // An image button that cannot be used shows it.
  bool faded = !Usable();
  if (stretch_) {
    picture_.Draw(dc, Left(), Top(), Width(), Height(), faded);
  } else if (center_) {
    picture_.Draw(dc, Left() + (Width() - picture_.Width()) / 2,
                  Top() + (Height() - picture_.Height()) / 2, picture_.Width(), picture_.Height(),
                  faded);
  } else {
    picture_.Draw(dc, Left(), Top(), picture_.Width(), picture_.Height(), faded);
  }
}

}  // namespace ui
