// Windows only: a list box of unsorted Big5 rows with one selected row.
// The rows are kept here as well as in the LISTBOX, so they come back byte
// for byte whatever the control made of them; text and background colours
// are the control's own (its font colour and colour), the row height is
// fixed. Hiding it keeps its selection and scroll position.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/Application.h"
#include "ui/Control.h"

namespace ui {

class ListBox : public Control {
 public:
  ListBox(Control* parent, const Rect& bounds, bool visible = true);

  const std::vector<std::string>& Items() const { return items_; }
  int Count() const { return static_cast<int>(items_.size()); }
  const std::string& Item(int index) const { return items_.at(index); }
  void Add(const std::string& row);
  void Clear();

  // The selected row, -1 when none.
  int ItemIndex() const;
  void SetItemIndex(int index);
  // The first row shown.
  int TopIndex() const;
  void SetTopIndex(int index);

  // Pixels; 0 leaves the height that the font gives.
  int ItemHeight() const;
  void SetItemHeight(int height);

  // A row picked with the mouse or the keys. A double-click comes as every
  // control's OnDblClick, after the box has selected the row under it.
  std::function<void()> OnClick;
  void Click() { CallHandler(OnClick); }

 protected:
  bool HandleCommand(WORD code) override;
  void FontChanged() override;

 private:
  void ApplyItemHeight();

  std::vector<std::string> items_;
  int itemHeight_ = 0;
};

}  // namespace ui
