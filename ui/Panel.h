// Windows only: a panel, the container that groups controls on a colour.
#pragma once

#include <string>

#include "ui/Control.h"

namespace ui {

enum class Bevel { None, Raised, Lowered };

class Panel : public Control {
 public:
  Panel(Control* parent, const Rect& bounds);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  Bevel GetBevel() const { return bevel_; }
  void SetBevel(Bevel bevel);

 protected:
  void PaintBackground(HDC dc, const RECT& client) override;
  RECT AlignArea() const override;

 private:
  std::string caption_;
  Bevel bevel_ = Bevel::None;
};

}  // namespace ui
