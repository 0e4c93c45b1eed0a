// Windows only: a label. Graphic (no window of its own), so it can stand
// transparently over a picture; it can serve as a button or a link (OnClick).
#pragma once

#include <functional>
#include <string>

#include "ui/Application.h"
#include "ui/Control.h"

namespace ui {

enum class TextAlign { Left, Center, Right };

class Label : public Control {
 public:
  Label(Control* parent, const Rect& bounds, const std::string& caption = {});

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  // On by default: the label takes the size of its text.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool transparent);
  void SetAlignment(TextAlign alignment);
  void SetWordWrap(bool wordWrap);

  std::function<void()> OnClick;
  void Click() { CallHandler(OnClick); }

 protected:
  void Paint(HDC dc) override;
  void Clicked() override { Click(); }
  void FontChanged() override;

 private:
  void AdjustSize();
  unsigned DrawFlags() const;

  std::string caption_;
  bool autoSize_ = true;
  bool transparent_ = false;
  bool wordWrap_ = false;
  TextAlign alignment_ = TextAlign::Left;
};

}  // namespace ui
