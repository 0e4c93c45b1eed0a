// Windows only: a push button.
#pragma once

#include <functional>
#include <string>

#include "ui/Control.h"

namespace ui {

class Button : public Control {
 public:
  Button(Control* parent, const Rect& bounds, const std::string& caption);

  std::string Caption() const;
  void SetCaption(const std::string& caption);

  std::function<void()> OnClick;
  void Click() { CallHandler(OnClick); }

 protected:
  bool HandleCommand(WORD code) override;
  // Enter clicks the focused button, as in Windows dialogs (the BUTTON
  // window itself answers only Space).
  bool HandleDialogKey(WORD key) override;
};

}  // namespace ui
