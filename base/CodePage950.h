// The platform's own code page 950, asked one character at a time (in
// batches): what Big5Wide builds its tables from, so text shows as the
// system would show it.
#pragma once

#include <string>
#include <vector>

namespace base::cp950 {

// Each unit (one or two bytes) decoded on its own: the one UTF-16 unit it
// gives, or 0 when it gives none or several. An undefined code may give the
// code page's stand-in character; the caller finds it out by encoding back.
std::vector<char16_t> DecodeUnits(const std::vector<std::string>& units);

// Each character encoded on its own, with no look-alike substitutes: its bytes,
// or "" when the code page has no code for it.
std::vector<std::string> EncodeUnits(const std::u16string& characters);

}  // namespace base::cp950
