// Windows only: the modal message box, through the application (a test's
// responder answers it in place of the person). Returns the button pressed.
#pragma once

#include <string>

#include "ui/Application.h"

namespace ui {

inline int MsgBox(const std::string& text, const std::string& caption, MsgIcon icon,
                  MsgButtons buttons = MsgButtons::Ok) {
  return App().ShowMessageBox({text, caption, icon, buttons});
}

}  // namespace ui
