// Windows only: a number field with up and down arrows: an edit with an
// up-down control beside it (a sibling window that hides, moves and greys
// with the edit). Its value is the edit's number, held within the range.
#pragma once

#include <cstdint>

#include "ui/Edit.h"

namespace ui {

class SpinEdit : public Edit {
 public:
  // The bounds include the arrows.
  SpinEdit(Control* parent, const Rect& bounds, int32_t minValue, int32_t maxValue, int32_t value);
  ~SpinEdit() override;

  int32_t MinValue() const { return min_; }
  int32_t MaxValue() const { return max_; }
  // The number in the field, brought into the range; the minimum when the
  // field holds no number.
  int32_t Value() const;
  void SetValue(int32_t value);

  HWND UpDownHandle() const { return upDown_; }
  void SetVisible(bool visible) override;

 protected:
  void ApplyEnabled() override;

 private:
  int32_t Clamp(int32_t value) const;

  int32_t min_;
  int32_t max_;
  HWND upDown_ = nullptr;
};

}  // namespace ui
