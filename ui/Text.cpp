// Window texts and the line breaks of a multi-line edit.
#include "ui/Text.h"

namespace ui {

std::wstring WindowTextWide(HWND window) {
  int length = GetWindowTextLengthW(window);
  // Room for the terminating null; the result is cut to what was copied, empty on failure.
  std::wstring wide(static_cast<size_t>(length) + 1, L'\0');
  int got = GetWindowTextW(window, wide.data(), length + 1);
  wide.resize(static_cast<size_t>(got > 0 ? got : 0));
  return wide;
}

std::string AdjustLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  // Example: "a\rb\r\nc\n" becomes "a\r\nb\r\nc\r\n"; a CR followed by LF counts as one break.
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') {
      out += "\r\n";
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace ui
