// Windows only: a single-line edit field.
#include "ui/Edit.h"

#include "ui/Text.h"

namespace ui {

Edit::Edit(Control* parent, const Rect& bounds, const std::string& text, bool border)
    : Control(parent, bounds) {
  // The edit's own colour, so it does not take its parent's background as controls without a
  // colour do.
  SetColor(kWindow);
  CreateHandle(border ? WS_EX_CLIENTEDGE : 0, L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, Widen(text));
}

std::string Edit::Text() const {
  return WindowText(Handle());
}

void Edit::SetText(const std::string& text) {
  SetWindowTextW(Handle(), Widen(text).c_str());
}

void Edit::SetReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  SendMessageW(Handle(), EM_SETREADONLY, readOnly, 0);
}

bool Edit::HandleCommand(WORD code) {
  // EN_CHANGE comes both for typing and for SetText, so OnChange fires either way; any other
  // notification is left unhandled.
  if (code != EN_CHANGE) return false;
  Change();
  return true;
}

}  // namespace ui
