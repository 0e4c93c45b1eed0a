// Windows only: a popup menu: items with click events and separators, shown
// at a point of the screen until the person picks an item or dismisses it.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Application.h"

namespace ui {

class MenuItem {
 public:
  const std::string& Caption() const { return caption_; }
  // A separator is an item whose caption is "-".
  bool IsSeparator() const { return caption_ == "-"; }

  std::function<void()> OnClick;
  void Click() { CallHandler(OnClick); }

 private:
  friend class PopupMenu;
  explicit MenuItem(std::string caption) : caption_(std::move(caption)) {}
  std::string caption_;
};

class PopupMenu {
 public:
  PopupMenu() = default;
  ~PopupMenu();
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;

  // Items keep their place for the menu's lifetime.
  MenuItem& AddItem(const std::string& caption);
  MenuItem& AddSeparator() { return AddItem("-"); }
  int Count() const { return static_cast<int>(items_.size()); }
  MenuItem& Item(int index) const { return *items_.at(static_cast<size_t>(index)); }
  HMENU Handle() const { return menu_; }

  // Shows the menu at a point of the screen, owned by `owner`, and clicks
  // the item the person picks, after the menu has closed.
  void Popup(HWND owner, int screenX, int screenY);

 private:
  HMENU menu_ = nullptr;
  std::vector<std::unique_ptr<MenuItem>> items_;
};

}  // namespace ui
