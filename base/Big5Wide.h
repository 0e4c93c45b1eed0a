// Big5 bytes <-> UTF-16, the one crossing between the product's strings and
// the platform's wide text, for controls, file names and messages alike.
//
// For a control the conversion is lossless both ways, whatever the bytes: a
// character of code page 950 becomes its UTF-16 form, and every byte that is
// not part of one (a lone lead byte, a pair the code page lacks, one of the
// few pairs that decode to a character whose own code is another pair, a NUL)
// travels as a reserved code point, U+10FF00 plus the byte, and comes back as
// that byte. Going the other way, a character Big5 has no code for (one a user
// types or pastes) becomes "?", never a look-alike, and a lone half of a
// reserved code point (what one Backspace in an edit control leaves of it)
// becomes nothing: the byte the user deleted is gone.
//
// A file name cannot carry reserved code points, so paths convert without
// them: a byte that is no character becomes "?", which no Windows file name
// may hold, so the file call fails with its ordinary error instead of reaching
// a file nobody named.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace base {

// The reserved code point of one byte, as its UTF-16 surrogate pair.
inline constexpr char16_t kReservedHigh = 0xDBFF;
inline constexpr char16_t kReservedLowBase = 0xDF00;

std::u16string Big5ToUtf16(std::string_view big5);
std::string Utf16ToBig5(std::u16string_view text);

#ifdef _WIN32
// The same for Win32's W functions (wchar_t is UTF-16 there).
std::wstring Widen(std::string_view big5);
std::string Narrow(std::wstring_view wide);
#endif

// A Big5 path (absolute, or relative with "\" between folders) as a path of
// the platform: UTF-16 on Windows; elsewhere UTF-8 with "/" between folders,
// where a byte that is no Big5 character stays as it is.
std::filesystem::path Big5Path(std::string_view big5);

// A path as Big5 text, for messages and for the product's own records: a
// character Big5 lacks becomes "?". Elsewhere than Windows the path's bytes
// are taken as they are.
std::string PathText(const std::filesystem::path& path);

}  // namespace base
