// Windows only: a radio button. The buttons of one parent form one group:
// checking one unchecks the others, whether the person clicks it or code
// checks it.
#pragma once

#include <functional>
#include <string>

#include "ui/Application.h"
#include "ui/Control.h"

namespace ui {

class RadioButton : public Control {
 public:
  RadioButton(Control* parent, const Rect& bounds, const std::string& caption = {});

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  bool Checked() const;
  void SetChecked(bool checked);

  // The person clicked the button (it is checked by then).
  std::function<void()> OnClick;
  void Click() { CallHandler(OnClick); }

 protected:
  bool HandleCommand(WORD code) override;

 private:
  std::string caption_;
};

}  // namespace ui
