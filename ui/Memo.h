// Windows only: a multi-line edit field. Its lines are the CR/LF separated
// parts of its text; a line break at the very end opens no further line, so
// a memo whose text is "a\r\nb\r\n" has two lines, like the VCL's.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/Control.h"

namespace ui {

enum class ScrollBars { None, Horizontal, Vertical, Both };
// The window styles of the scroll bars of a multi-line edit or rich edit;
// with a horizontal bar lines are not wrapped.
DWORD ScrollBarStyle(ScrollBars bars);

class Memo : public Control {
 public:
  // With a horizontal scroll bar lines are not wrapped.
  Memo(Control* parent, const Rect& bounds, ScrollBars scrollBars = ScrollBars::None);

  std::string Text() const;
  void SetText(const std::string& text);

  // Each of these reads the whole text from the window once: to go over the
  // lines, take Lines() once rather than Line(i) in a loop.
  int LineCount() const;
  std::string Line(int index) const;
  std::vector<std::string> Lines() const;
  // Appends a line at the end, as a new last line.
  void AddLine(const std::string& line);
  void Clear() { SetText({}); }

  void SetReadOnly(bool readOnly);

  // The selection, in the control's characters.
  void SelectAll();
  int SelStart() const;
  int SelLength() const;

  std::function<void()> OnChange;

 protected:
  bool HandleCommand(WORD code) override;

 private:
  std::wstring WideText() const;
};

}  // namespace ui
