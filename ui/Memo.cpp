// Windows only: a multi-line edit field.
#include "ui/Memo.h"

#include "ui/Application.h"
#include "ui/Text.h"

namespace ui {

namespace {

// The parts between CR/LF pairs, without the empty one after a final break.
// `Each` gets every part in order and returns false to stop.
template <class Each>
void ForEachLine(std::wstring_view text, Each each) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(L"\r\n", start);
    if (end == std::wstring_view::npos) end = text.size();
    if (!each(text.substr(start, end - start))) return;
    start = end + 2;
  }
}

}  // namespace

DWORD ScrollBarStyle(ScrollBars bars) {
  switch (bars) {
    case ScrollBars::Horizontal:
      return WS_HSCROLL | ES_AUTOHSCROLL;
    case ScrollBars::Vertical:
      return WS_VSCROLL;
    case ScrollBars::Both:
      return WS_HSCROLL | WS_VSCROLL | ES_AUTOHSCROLL;
    default:
      return 0;
  }
}

Memo::Memo(Control* parent, const Rect& bounds, ScrollBars scrollBars) : Control(parent, bounds) {
  SetColor(kWindow);
  CreateHandle(WS_EX_CLIENTEDGE, L"EDIT",
               WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | ES_NOHIDESEL |
                   ScrollBarStyle(scrollBars));
  // No limit on what the user may type (the default stops at 32K characters).
  SendMessageW(Handle(), EM_SETLIMITTEXT, 0, 0);
}

std::wstring Memo::WideText() const {
  return WindowTextWide(Handle());
}

std::string Memo::Text() const {
  return Narrow(WideText());
}

void Memo::SetText(const std::string& text) {
  SetWindowTextW(Handle(), Widen(text).c_str());
}

int Memo::LineCount() const {
  int count = 0;
  ForEachLine(WideText(), [&](std::wstring_view) { return ++count, true; });
  return count;
}

std::string Memo::Line(int index) const {
  std::string line;
  int at = 0;
  ForEachLine(WideText(), [&](std::wstring_view part) {
    if (at++ < index) return true;
    line = Narrow(part);
    return false;
  });
  return index >= 0 ? line : std::string();
}

std::vector<std::string> Memo::Lines() const {
  std::vector<std::string> lines;
  ForEachLine(WideText(), [&](std::wstring_view part) {
    lines.push_back(Narrow(part));
    return true;
  });
  return lines;
}

void Memo::AddLine(const std::string& line) {
  const std::wstring text = WideText();
  // After a final line break the new line follows it and gets its own;
  // after an unfinished last line it starts on a new one.
  const std::wstring piece = text.empty() || text.ends_with(L"\r\n") ? Widen(line) + L"\r\n"
                                                                     : L"\r\n" + Widen(line);
  // Inserted at the end rather than set as a whole new text: setting the text
  // puts the caret at the top, and a short memo would then hide the line the
  // user just added.
  const auto end = static_cast<WPARAM>(text.size());
  SendMessageW(Handle(), EM_SETSEL, end, static_cast<LPARAM>(end));
  SendMessageW(Handle(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(piece.c_str()));
  SendMessageW(Handle(), EM_SCROLLCARET, 0, 0);
}

void Memo::SetReadOnly(bool readOnly) {
  SendMessageW(Handle(), EM_SETREADONLY, readOnly, 0);
}

void Memo::SelectAll() {
  SendMessageW(Handle(), EM_SETSEL, 0, -1);
}

int Memo::SelStart() const {
  DWORD start = 0, end = 0;
  SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  return static_cast<int>(start);
}

int Memo::SelLength() const {
  DWORD start = 0, end = 0;
  SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  return static_cast<int>(end - start);
}

bool Memo::HandleCommand(WORD code) {
  if (code == EN_CHANGE) {
    CallHandler(OnChange);
    return true;
  }
  return false;
}

}  // namespace ui
