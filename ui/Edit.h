// Windows only: a single-line edit field, with or without its sunken border,
// editable or read-only.
#pragma once

#include <functional>
#include <string>

#include "ui/Control.h"

namespace ui {

class Edit : public Control {
 public:
  Edit(Control* parent, const Rect& bounds, const std::string& text = {}, bool border = true);

  std::string Text() const;
  void SetText(const std::string& text);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly);

  // The text changed, typed or set by the program.
  std::function<void()> OnChange;
  void Change() { CallHandler(OnChange); }

 protected:
  bool HandleCommand(WORD code) override;

 private:
  bool readOnly_ = false;
};

}  // namespace ui
