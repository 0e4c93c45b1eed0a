// Windows only: a speed button: a picture and a caption side by side, drawn
// flat until the mouse is over it. Graphic, like the VCL's; it takes no focus.
#pragma once

#include <functional>
#include <string>

#include "ui/Application.h"
#include "ui/Control.h"
#include "ui/Picture.h"

namespace ui {

class SpeedButton : public Control {
 public:
  SpeedButton(Control* parent, const Rect& bounds, const std::string& caption = {});

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  const Picture& Glyph() const { return glyph_; }
  void SetGlyph(const Picture& glyph);
  void SetFlat(bool flat);

  std::function<void()> OnClick;
  // What a click does: runs OnClick, its errors going to the application.
  void Click() { CallHandler(OnClick); }

 protected:
  void Paint(HDC dc) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void Pressed() override;
  void Released(bool inside) override;
  void Clicked() override { Click(); }

 private:
  std::string caption_;
  Picture glyph_;
  bool flat_ = true;
  bool hot_ = false;
  bool down_ = false;
};

}  // namespace ui
