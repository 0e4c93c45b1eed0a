// Windows only: Big5 <-> UTF-16 at the Win32 boundary.
#include "ui/Text.h"

#include <windows.h>

namespace ui {

namespace {
constexpr UINT kBig5 = 950;
}

std::wstring Widen(std::string_view big5) {
  if (big5.empty()) return {};
  int n = MultiByteToWideChar(kBig5, 0, big5.data(), static_cast<int>(big5.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(kBig5, 0, big5.data(), static_cast<int>(big5.size()), wide.data(), n);
  return wide;
}

std::string Narrow(std::wstring_view wide) {
  if (wide.empty()) return {};
  int n = WideCharToMultiByte(kBig5, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string big5(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(kBig5, 0, wide.data(), static_cast<int>(wide.size()), big5.data(), n, nullptr,
                      nullptr);
  return big5;
}

std::string AdjustLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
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
