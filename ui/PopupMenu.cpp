// Windows only: a popup menu.
#include "ui/PopupMenu.h"

#include "ui/Text.h"

namespace ui {

PopupMenu::~PopupMenu() {
  if (menu_) DestroyMenu(menu_);
}

MenuItem& PopupMenu::AddItem(const std::string& caption) {
  if (!menu_) menu_ = CreatePopupMenu();
  items_.push_back(std::unique_ptr<MenuItem>(new MenuItem(caption)));
  // Command ids are the item's position + 1: 0 means nothing was picked.
  UINT_PTR id = items_.size();
  if (items_.back()->IsSeparator()) {
    AppendMenuW(menu_, MF_SEPARATOR, id, nullptr);
  } else {
    AppendMenuW(menu_, MF_STRING, id, Widen(caption).c_str());
  }
  return *items_.back();
}

void PopupMenu::Popup(HWND owner, int screenX, int screenY) {
  if (!menu_) return;
  // The owner must be in front, or the menu does not close when the person
  // clicks elsewhere.
  SetForegroundWindow(owner);
  UINT id = static_cast<UINT>(TrackPopupMenu(
      menu_, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, screenX,
      screenY, 0, owner, nullptr));
  if (id >= 1 && id <= items_.size()) items_[id - 1]->Click();
}

}  // namespace ui
