// Windows only: a radio button.
#include "ui/RadioButton.h"

#include "ui/Text.h"

namespace ui {

RadioButton::RadioButton(Control* parent, const Rect& bounds, const std::string& caption)
    : Control(parent, bounds), caption_(caption) {
  // BS_RADIOBUTTON, not the automatic kind: Wine's automatic buttons look
  // for their group among the dialog's tab stops, and we do the unchecking
  // ourselves among the siblings.
  CreateHandle(0, L"BUTTON", WS_TABSTOP | BS_RADIOBUTTON, Widen(caption));
}

void RadioButton::SetCaption(const std::string& caption) {
  caption_ = caption;
  SetWindowTextW(Handle(), Widen(caption).c_str());
}

bool RadioButton::Checked() const {
  return SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void RadioButton::SetChecked(bool checked) {
  if (checked && Parent()) {
    for (Control* sibling : Parent()->Controls()) {
      auto* radio = dynamic_cast<RadioButton*>(sibling);
      if (radio && radio != this) SendMessageW(radio->Handle(), BM_SETCHECK, BST_UNCHECKED, 0);
    }
  }
  SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool RadioButton::HandleCommand(WORD code) {
  if (code != BN_CLICKED) return false;
  SetChecked(true);
  Click();
  return true;
}

}  // namespace ui
