// Windows only: a single-line edit field with the flat look: a one-pixel
// border and a fill colour of its own instead of the sunken 3-D frame. An
// EDIT without a frame inside a container that draws the border.
#pragma once

#include <functional>
#include <string>

#include "ui/Control.h"

namespace ui {

class FlatEdit : public Control {
 public:
  FlatEdit(Control* parent, const Rect& bounds);

  std::string Text() const;
  void SetText(const std::string& text);

  void SetEnabled(bool enabled) override;
  // The fill while the field does not have the focus, and while it has it.
  void SetColorFlat(Color color);
  void SetColorFocused(Color color);
  void SetBorderColor(Color color);

  HWND EditHandle() const { return edit_; }

 protected:
  bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  void PaintBackground(HDC dc, const RECT& client) override;
  void FontChanged() override;
  void Resized() override;

 private:
  Color Fill() const;

  HWND edit_ = nullptr;
  Color flat_ = kWindow;
  Color focused_ = kWindow;
  Color border_ = SystemColor(COLOR_BTNSHADOW);
};

}  // namespace ui
