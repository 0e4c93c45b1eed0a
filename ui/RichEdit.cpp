// Windows only: a rich edit.
#include "ui/RichEdit.h"

#include <richedit.h>

#include <algorithm>
#include <charconv>

#include "ui/Application.h"
#include "ui/Text.h"

namespace ui {

namespace {

const wchar_t* RichEditClass() {
  static bool loaded = LoadLibraryW(L"msftedit.dll") != nullptr;
  return loaded ? MSFTEDIT_CLASS : L"RichEdit20W";
}

struct StreamSource {
  const std::string* bytes;
  size_t done;
};

DWORD CALLBACK ReadStream(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* got) {
  auto* source = reinterpret_cast<StreamSource*>(cookie);
  size_t n = std::min<size_t>(static_cast<size_t>(wanted), source->bytes->size() - source->done);
  std::copy_n(source->bytes->data() + source->done, n, buffer);
  source->done += n;
  *got = static_cast<LONG>(n);
  return 0;
}

// The offsets at which each line starts in the control's text, and one past
// the end; a final line break opens no further line.
std::vector<size_t> LineStarts(const std::wstring& text) {
  std::vector<size_t> starts;
  size_t start = 0;
  while (start < text.size()) {
    starts.push_back(start);
    size_t end = text.find(L'\r', start);
    if (end == std::wstring::npos) {
      start = text.size() + 1;
      break;
    }
    start = end + 1;
  }
  starts.push_back(start);
  return starts;
}

// The control stores a line break as one CR.
std::wstring ControlBreaks(std::wstring text) {
  std::wstring out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') continue;
    out += text[i] == L'\n' ? L'\r' : text[i];
  }
  return out;
}

void AppendRtfText(std::string& rtf, std::wstring_view text) {
  char number[8];
  for (wchar_t c : text) {
    if (c == L'\n') continue;
    if (c == L'\r') {
      rtf += "\\par\n";
    } else if (c == L'\\' || c == L'{' || c == L'}') {
      rtf += '\\';
      rtf += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x80) {
      rtf += static_cast<char>(c);
    } else if (c == L'\t') {
      rtf += "\\tab ";
    } else {
      // \uN takes a signed 16-bit N; with \uc0 no fallback character
      // follows, and the blank ends the control word.
      auto end = std::to_chars(number, number + sizeof number, static_cast<int16_t>(c)).ptr;
      rtf += "\\u";
      rtf.append(number, end);
      rtf += ' ';
    }
  }
}

}  // namespace

RichEdit::RichEdit(Control* parent, const Rect& bounds, ScrollBars scrollBars)
    : Control(parent, bounds),
      style_(WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | ES_NOHIDESEL |
             ES_DISABLENOSCROLL | ScrollBarStyle(scrollBars)) {
  SetColor(kWindow);
  CreateHandle(WS_EX_CLIENTEDGE, RichEditClass(), style_);
  SetUp();
}

void RichEdit::SetUp() {
  // Wine does not enforce the 32K default; Windows does. Always lift it.
  SendMessageW(Handle(), EM_EXLIMITTEXT, 0, 0x7FFFFFFF);
  // No word wrap: each line is one row, however long.
  SendMessageW(Handle(), EM_SETTARGETDEVICE, 0, 1);
  SendMessageW(Handle(), EM_SETUNDOLIMIT, 100, 0);
  FitTextArea();
}

// Wine lays the text out over the window as it was before the scroll bars
// took their place: the last rows then lie under the horizontal bar, where
// no scrolling reaches them. Reset to the client area, as it is now.
void RichEdit::FitTextArea() {
  RECT area{};
  GetClientRect(Handle(), &area);
  RECT text{};
  SendMessageW(Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
  text.right = std::min(text.right, area.right);
  text.bottom = std::min(text.bottom, area.bottom);
  SendMessageW(Handle(), EM_SETRECT, 0, reinterpret_cast<LPARAM>(&text));
  // Wine moves the rectangle it is given out by the edge's width (left, top
  // and right): ask once more for that much less.
  RECT now{};
  SendMessageW(Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&now));
  if (now.left != text.left || now.top != text.top || now.right != text.right) {
    RECT again{2 * text.left - now.left, 2 * text.top - now.top, 2 * text.right - now.right,
               text.bottom};
    SendMessageW(Handle(), EM_SETRECT, 0, reinterpret_cast<LPARAM>(&again));
  }
}

void RichEdit::Resized() {
  Control::Resized();
  FitTextArea();
}

// Wine's rich edit deletes a large text slowly, and ever more slowly with
// each refill (5,000 lines: 2 s, then 3 s); a new window costs milliseconds.
void RichEdit::Empty() {
  if (GetWindowTextLengthW(Handle()) == 0) return;
  RecreateHandle(WS_EX_CLIENTEDGE, RichEditClass(), style_);
  SetUp();
}

int RichEdit::CharCount() const {
  GETTEXTLENGTHEX length{GTL_NUMCHARS | GTL_PRECISE, 1200};
  return static_cast<int>(
      SendMessageW(Handle(), EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0));
}

std::wstring RichEdit::WideText() const {
  std::wstring text(static_cast<size_t>(CharCount()) + 1, L'\0');
  GETTEXTEX get{};
  get.cb = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  get.flags = GT_DEFAULT;
  get.codepage = 1200;
  LRESULT got = SendMessageW(Handle(), EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get),
                             reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(got));
  return text;
}

std::string RichEdit::Text() const {
  std::string text;
  for (const std::string& line : Lines()) text += line + "\r\n";
  std::wstring wide = WideText();
  // An unfinished last line has no break after it.
  if (!wide.empty() && wide.back() != L'\r') text.resize(text.size() - 2);
  return text;
}

void RichEdit::StreamIn(const std::string& bytes, UINT format) {
  Empty();
  StreamSource source{&bytes, 0};
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, ReadStream};
  // Streaming replaces the text without an undo record.
  SendMessageW(Handle(), EM_STREAMIN, format, reinterpret_cast<LPARAM>(&stream));
}

void RichEdit::SetText(const std::string& text) {
  // Wine reads the stream in blocks and takes a CR LF split between two
  // blocks for two line breaks: the control's own single CR avoids that.
  std::wstring wide = ControlBreaks(Widen(text));
  std::string bytes(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t));
  StreamIn(bytes, SF_TEXT | SF_UNICODE);
  SelectEnd();
  SetSelectionDefaultColors();
  SetSelection(0, 0);
}

void RichEdit::SetRuns(const std::vector<Run>& runs) {
  std::vector<Color> colors;
  for (const Run& run : runs) {
    if (std::find(colors.begin(), colors.end(), run.color) == colors.end()) {
      colors.push_back(run.color);
    }
  }
  std::string rtf = "{\\rtf1\\ansi\\uc0{\\colortbl;";
  for (Color color : colors) {
    COLORREF c = ToColorRef(color);
    rtf += "\\red" + std::to_string(GetRValue(c)) + "\\green" + std::to_string(GetGValue(c)) +
           "\\blue" + std::to_string(GetBValue(c)) + ";";
  }
  rtf += "}\n";
  size_t size = rtf.size();
  for (const Run& run : runs) size += run.text.size() * 3 + 8;
  rtf.reserve(size);
  int current = -1;
  bool endsWithBreak = false;
  for (const Run& run : runs) {
    if (run.text.empty()) continue;
    int index =
        static_cast<int>(std::find(colors.begin(), colors.end(), run.color) - colors.begin());
    if (index != current) {
      rtf += "\\cf" + std::to_string(index + 1) + ' ';
      current = index;
    }
    AppendRtfText(rtf, Widen(run.text));
    endsWithBreak = run.text.back() == '\n' || run.text.back() == '\r';
  }
  // The stream's last paragraph mark becomes the control's own final one,
  // which is no part of the text: one more keeps the last line's break.
  if (endsWithBreak) rtf += "\\par\n";
  rtf += "}";
  StreamIn(rtf, SF_RTF);
}

int RichEdit::LineCount() const {
  return static_cast<int>(LineStarts(WideText()).size()) - 1;
}

std::string RichEdit::Line(int index) const {
  std::wstring text = WideText();
  std::vector<size_t> starts = LineStarts(text);
  if (index < 0 || index + 1 >= static_cast<int>(starts.size())) return {};
  size_t start = starts[index];
  return Narrow(std::wstring_view(text).substr(start, starts[index + 1] - 1 - start));
}

std::vector<std::string> RichEdit::Lines() const {
  // One conversion of the whole text: a CR byte is never part of a Big5
  // character, so the bytes split where the characters do.
  std::string bytes = Narrow(WideText());
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\r', start);
    if (end == std::string::npos) end = bytes.size();
    lines.emplace_back(bytes, start, end - start);
    start = end + 1;
  }
  return lines;
}

void RichEdit::AddLine(const std::string& line) {
  std::wstring text = WideText();
  std::wstring add = ControlBreaks(Widen(line));
  if (text.empty() || text.back() == L'\r') {
    add += L'\r';
  } else {
    add.insert(add.begin(), L'\r');
  }
  SelectEnd();
  SetSelectionDefaultColors();
  ReplaceRange(static_cast<int>(text.size()), static_cast<int>(text.size()), add);
}

void RichEdit::ReplaceLine(int index, const std::string& text) {
  if (index < 0 || index >= LineCount()) return;
  int start = LineStart(index);
  ReplaceRange(start, start + LineLength(index), ControlBreaks(Widen(text)));
}

void RichEdit::DeleteLine(int index) {
  std::wstring text = WideText();
  std::vector<size_t> starts = LineStarts(text);
  if (index < 0 || index + 1 >= static_cast<int>(starts.size())) return;
  size_t end = std::min(starts[index + 1], text.size());
  ReplaceRange(static_cast<int>(starts[index]), static_cast<int>(end), {});
}

void RichEdit::ReplaceRange(int start, int end, const std::wstring& text) {
  CHARRANGE range{start, end};
  SendMessageW(Handle(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
  SendMessageW(Handle(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

void RichEdit::SelectEnd() {
  CHARRANGE range{-1, -1};
  SendMessageW(Handle(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

void RichEdit::InsertRun(const std::string& text, Color color) {
  CHARFORMAT2W format{};
  format.cbSize = sizeof format;
  format.dwMask = CFM_COLOR;
  format.crTextColor = ToColorRef(color);
  SendMessageW(Handle(), EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  std::wstring wide = ControlBreaks(Widen(text));
  SendMessageW(Handle(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(wide.c_str()));
}

int RichEdit::LineStart(int index) const {
  std::vector<size_t> starts = LineStarts(WideText());
  if (index < 0 || starts.empty()) return 0;
  return static_cast<int>(starts[std::min<size_t>(static_cast<size_t>(index), starts.size() - 1)]);
}

int RichEdit::LineLength(int index) const {
  std::wstring text = WideText();
  std::vector<size_t> starts = LineStarts(text);
  if (index < 0 || index + 1 >= static_cast<int>(starts.size())) return 0;
  return static_cast<int>(starts[index + 1] - 1 - starts[index]);
}

void RichEdit::SetSelection(int start, int length) {
  CHARRANGE range{start, length < 0 ? -1 : start + length};
  SendMessageW(Handle(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

int RichEdit::SelStart() const {
  CHARRANGE range{};
  SendMessageW(Handle(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
  return range.cpMin;
}

int RichEdit::SelLength() const {
  CHARRANGE range{};
  SendMessageW(Handle(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
  return range.cpMax - range.cpMin;
}

void RichEdit::SetSelectionColors(Color text, Color back) {
  CHARFORMAT2W format{};
  format.cbSize = sizeof format;
  format.dwMask = CFM_COLOR | CFM_BACKCOLOR;
  format.crTextColor = ToColorRef(text);
  format.crBackColor = ToColorRef(back);
  SendMessageW(Handle(), EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
}

void RichEdit::SetSelectionDefaultColors() {
  CHARFORMAT2W format{};
  format.cbSize = sizeof format;
  format.dwMask = CFM_COLOR | CFM_BACKCOLOR;
  format.dwEffects = CFE_AUTOCOLOR | CFE_AUTOBACKCOLOR;
  SendMessageW(Handle(), EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
}

// Wine's EM_SCROLLCARET scrolls the least, by pixels: the caret's line
// ends up as the bottom row with the row at the top cut, or under the
// horizontal scroll bar. After it the view is set by pixels (EM_LINESCROLL
// lands one row short after a cut) so that the caret's line is whole and
// the top row starts at the top of the text area. The caret after a final
// line break stands on the empty row that is no line of the text: the last
// line is the one brought into view, and the empty row may be cut.
void RichEdit::ScrollCaret() {
  SendMessageW(Handle(), EM_SCROLLCARET, 0, 0);
  RECT area{};
  SendMessageW(Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
  const int height = area.bottom - area.top;
  auto rowStart = [&](int row) {
    return static_cast<int>(SendMessageW(Handle(), EM_LINEINDEX, row, 0));
  };
  // Rows in the document's pixels, counted from the top of the text.
  POINT scroll = ScrollPosition();
  auto rowTop = [&](int row) {
    POINTL at{};
    SendMessageW(Handle(), EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), rowStart(row));
    return static_cast<int>(at.y) - area.top + scroll.y;
  };
  const int caret = SelStart();
  int row = LineAt(caret);
  const int end = CharCount();
  if (row > 0 && caret == end && rowStart(row) == end) --row;
  const int top = rowTop(row);
  int bottom =
      rowStart(row + 1) >= 0 ? rowTop(row + 1) : top + (row > 0 ? top - rowTop(row - 1) : 0);
  int target = scroll.y;
  if (top < target) target = top;
  if (bottom > target + height) target = bottom - height;
  if (target != scroll.y) {
    SetScrollPosition({scroll.x, target});
    scroll = ScrollPosition();
  }
  // A cut top row: down to the next row or up to its own start, whichever
  // keeps the caret's line whole and the control allows (at the end of the
  // text it scrolls no further down).
  const int first = FirstVisibleLine();
  const int firstTop = rowTop(first);
  if (firstTop >= scroll.y) return;
  const int down = rowStart(first + 1) >= 0 ? rowTop(first + 1) : -1;
  for (int to : {down, firstTop}) {
    if (to < 0 || to > top || bottom > to + height) continue;
    SetScrollPosition({scroll.x, to});
    if (ScrollPosition().y == to) return;
  }
}

int RichEdit::FirstVisibleLine() const {
  return static_cast<int>(SendMessageW(Handle(), EM_GETFIRSTVISIBLELINE, 0, 0));
}

int RichEdit::LineAt(int position) const {
  return static_cast<int>(SendMessageW(Handle(), EM_EXLINEFROMCHAR, 0, position));
}

POINT RichEdit::ScrollPosition() const {
  POINT position{};
  SendMessageW(Handle(), EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&position));
  return position;
}

void RichEdit::SetScrollPosition(POINT position) {
  SendMessageW(Handle(), EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&position));
}

RichEdit::CharColors RichEdit::ColorsAt(int position) const {
  CHARRANGE saved{};
  SendMessageW(Handle(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&saved));
  CHARRANGE one{position, position + 1};
  SendMessageW(Handle(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&one));
  CHARFORMAT2W format{};
  format.cbSize = sizeof format;
  SendMessageW(Handle(), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  SendMessageW(Handle(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&saved));
  CharColors colors{format.crTextColor, format.crBackColor};
  if (format.dwEffects & CFE_AUTOCOLOR) colors.text = GetSysColor(COLOR_WINDOWTEXT);
  if (format.dwEffects & CFE_AUTOBACKCOLOR) colors.back = kAutoBack;
  return colors;
}

}  // namespace ui
