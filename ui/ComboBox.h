// Windows only: a combo box in its three uses:
// - List: choose one of the rows, nothing else (CBS_DROPDOWNLIST);
// - Editable: a text of the user's own, with rows to choose from
//   (CBS_DROPDOWN); typing and choosing both fire OnChange;
// - ListWithText: choose one of the rows, and the program may also show a
//   text that is none of them (an owner-drawn CBS_DROPDOWNLIST, since a plain
//   one shows nothing but its chosen row). Choosing a row replaces that text.
// The rows are kept here as given, so a row's bytes come back unchanged.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/Control.h"

namespace ui {

enum class ComboStyle { List, Editable, ListWithText };

class ComboBox : public Control {
 public:
  // The bounds' height is the closed field's; the open list shows
  // DropDownCount() rows below it (8 unless set).
  ComboBox(Control* parent, const Rect& bounds, ComboStyle style);

  ComboStyle Style() const { return style_; }

  const std::vector<std::string>& Items() const { return items_; }
  int Count() const { return static_cast<int>(items_.size()); }
  const std::string& Item(int index) const { return items_.at(index); }
  void Add(const std::string& item);
  // Removes the rows and the text.
  void Clear();

  // The chosen row, -1 for none. Setting it from the program fires nothing.
  int ItemIndex() const;
  void SetItemIndex(int index);

  // What the field shows: the typed text (Editable), the program's text
  // (ListWithText, until a row is chosen), else the chosen row's text.
  std::string Text() const;
  // Editable: the field's text. ListWithText: the text shown, the chosen row
  // staying chosen. List: chooses the first row equal to the text, or none.
  // Fires nothing.
  void SetText(const std::string& text);

  int DropDownCount() const { return dropDownCount_; }
  void SetDropDownCount(int rows);

  // The user changed the text: chose a row, or typed (Editable).
  std::function<void()> OnChange;
  void Change() { CallHandler(OnChange); }

  // Whether the list is open.
  bool DroppedDown() const;

 protected:
  bool HandleCommand(WORD code) override;
  // Moved or resized: the window keeps room for the open list.
  void Resized() override { ApplyDropDownHeight(); }
  bool MeasureItem(MEASUREITEMSTRUCT& item) override;
  bool DrawItem(const DRAWITEMSTRUCT& item) override;

 private:
  int RowHeight() const;
  void ApplyDropDownHeight();

  ComboStyle style_;
  std::vector<std::string> items_;
  std::string shownText_;
  bool showsText_ = false;
  int dropDownCount_ = 8;
};

}  // namespace ui
