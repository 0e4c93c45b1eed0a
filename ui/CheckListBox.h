// Windows only: a flat list of rows, each with a tick box, drawn by us: the
// rows at a fixed item height inside a one-pixel border of its own colour,
// greyed when the list is disabled.
#pragma once

#include <string>
#include <vector>

#include "ui/Control.h"

namespace ui {

class CheckListBox : public Control {
 public:
  CheckListBox(Control* parent, const Rect& bounds);

  int Count() const { return static_cast<int>(items_.size()); }
  const std::string& Item(int index) const { return items_.at(static_cast<size_t>(index)).text; }
  // Appends a row, unticked; returns its index.
  int AddItem(const std::string& text);
  void Clear();

  bool Checked(int index) const { return items_.at(static_cast<size_t>(index)).checked; }
  void SetChecked(int index, bool checked);

  int ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int height);
  void SetBorderColor(Color color);
  // The flat look's lighter tick boxes and border while the mouse is away;
  // kept for the forms that set it, drawn the same either way.
  void SetUseAdvColors(bool use) { useAdvColors_ = use; }
  bool UseAdvColors() const { return useAdvColors_; }

  // The first row shown at the top.
  int TopIndex() const { return top_; }
  void SetTopIndex(int index);

 protected:
  void PaintBackground(HDC dc, const RECT& client) override;

 private:
  struct Row {
    std::string text;
    bool checked = false;
  };
  void PaintRow(HDC dc, const RECT& area, const Row& row);

  std::vector<Row> items_;
  int itemHeight_ = 16;
  int top_ = 0;
  Color border_ = kBlack;
  bool useAdvColors_ = false;
};

}  // namespace ui
