// Windows only: a push button.
#include "ui/Button.h"

#include "ui/Text.h"

namespace ui {

Button::Button(Control* parent, const Rect& bounds, const std::string& caption)
    : Control(parent, bounds) {
  // The standard BUTTON window class; WS_TABSTOP makes it one of the form's tab stops.
  CreateHandle(0, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, Widen(caption));
}

std::string Button::Caption() const {
  return WindowText(Handle());
}

void Button::SetCaption(const std::string& caption) {
  SetWindowTextW(Handle(), Widen(caption).c_str());
}

bool Button::HandleCommand(WORD code) {
  // Only the click notification is taken; any other code returns false, so the container passes it
  // to DefWindowProc.
  if (code != BN_CLICKED) return false;
  Click();
  return true;
}

bool Button::HandleDialogKey(WORD key) {
  // WindowMessage calls this only for WM_KEYDOWN on the button's own window, and only after the
  // KeyDown handler let the key through.
  if (key != VK_RETURN) return false;
  Click();
  return true;
}

}  // namespace ui
