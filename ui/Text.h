// Windows only: Big5 <-> UTF-16 at the Win32 boundary.
#pragma once

#include <string>
#include <string_view>

namespace ui {

// Every std::string of the product holds code page 950 bytes; Win32's W
// functions take UTF-16. These two are the only crossing.
std::wstring Widen(std::string_view big5);
std::string Narrow(std::wstring_view wide);

// Every line end (CR/LF, a lone LF or a lone CR) as CR/LF: the form in which
// a multi-line edit control holds its lines.
std::string AdjustLineBreaks(std::string_view text);

}  // namespace ui
