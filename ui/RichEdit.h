// Windows only: a rich edit (the platform's Unicode rich edit control). Its
// lines are the parts between line breaks; a line break at the very end of
// the text opens no further line. Positions are the control's own: a line
// break counts one, and so does a double-byte character.
//
// A whole view is loaded with one stream (SetRuns, SetText), which keeps no
// undo record and lays the text out once; a per-run insertion repaints and
// re-lays out each time and is only for a few lines (AppendRun, AddLine).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/Control.h"
#include "ui/Memo.h"

namespace ui {

class RichEdit : public Control {
 public:
  RichEdit(Control* parent, const Rect& bounds, ScrollBars scrollBars = ScrollBars::Both);

  struct Run {
    std::string text;  // may hold "\r\n" line breaks
    Color color;
  };

  // The text with every line break as CR LF.
  std::string Text() const;
  // Replaces everything by plain text in the default colours.
  void SetText(const std::string& text);
  // Replaces everything by the coloured runs, in one stream.
  void SetRuns(const std::vector<Run>& runs);
  void Clear() { SetText({}); }

  int LineCount() const;
  std::string Line(int index) const;
  std::vector<std::string> Lines() const;
  // Appends a line in the default colours: after a final line break it
  // takes its own; after an unfinished last line it starts a new one.
  void AddLine(const std::string& line);
  // Replaces one line's text in place (its line break stays).
  void ReplaceLine(int index, const std::string& text);
  // Removes one line with its line break.
  void DeleteLine(int index);

  // Puts the caret, with an empty selection, after the last character.
  void SelectEnd();
  // Replaces the selection by the text in this colour, not undoable.
  void InsertRun(const std::string& text, Color color);
  void AppendRun(const std::string& text, Color color) {
    SelectEnd();
    InsertRun(text, color);
  }

  // Where a line starts and how long it is, in the control's positions.
  int LineStart(int index) const;
  int LineLength(int index) const;
  void SetSelection(int start, int length);
  int SelStart() const;
  int SelLength() const;
  void SelectAll() { SetSelection(0, -1); }
  // Text and background colour of the selection, neither automatic.
  void SetSelectionColors(Color text, Color back);
  // The control's own colours (automatic text and background).
  void SetSelectionDefaultColors();
  void ScrollCaret();
  int FirstVisibleLine() const;
  // The line a position lies on.
  int LineAt(int position) const;
  // Where the view is scrolled to, in the text's pixels; a refill starts at
  // the top, and this puts it back.
  POINT ScrollPosition() const;
  void SetScrollPosition(POINT position);

  static constexpr COLORREF kAutoBack = 0xFFFFFFFF;
  struct CharColors {
    COLORREF text;
    COLORREF back;  // kAutoBack when the background is automatic
  };
  // The colours of the character at a position.
  CharColors ColorsAt(int position) const;

 protected:
  void Resized() override;

 private:
  void FitTextArea();
  // A new, empty window in place of one that holds text.
  void Empty();
  void SetUp();
  // The text's length in the control's positions (a line break is one).
  int CharCount() const;
  std::wstring WideText() const;
  void StreamIn(const std::string& bytes, UINT format);
  void ReplaceRange(int start, int end, const std::wstring& text);

  DWORD style_;
};

}  // namespace ui
