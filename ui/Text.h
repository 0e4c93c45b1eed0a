// Big5 <-> UTF-16 at the Win32 boundary: the conversion of base/Big5Wide.h,
// lossless for any bytes, and the line breaks of a multi-line edit.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "base/Big5Wide.h"

namespace ui {

using base::Narrow;
using base::Widen;

// The text of any window, as Win32 holds it and as Big5.
std::wstring WindowTextWide(HWND window);
inline std::string WindowText(HWND window) {
  return Narrow(WindowTextWide(window));
}

// Every line end (CR/LF, a lone LF or a lone CR) as CR/LF: the form in which
// a multi-line edit control holds its lines.
std::string AdjustLineBreaks(std::string_view text);

}  // namespace ui
