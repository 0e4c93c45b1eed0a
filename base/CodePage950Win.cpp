// The system's code page 950 through MultiByteToWideChar and
// WideCharToMultiByte, whatever code page the system itself runs with.
#include <windows.h>

#include "base/CodePage950.h"

namespace base::cp950 {

namespace {

constexpr UINT kBig5 = 950;

std::wstring DecodeAll(const std::string& bytes) {
  if (bytes.empty()) return {};
  int size = static_cast<int>(bytes.size());
  int n = MultiByteToWideChar(kBig5, 0, bytes.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(kBig5, 0, bytes.data(), size, wide.data(), n);
  return wide;
}

// WC_NO_BEST_FIT_CHARS: a character the code page lacks becomes the default
// character instead of a look-alike.
std::string EncodeAll(const std::wstring& wide) {
  if (wide.empty()) return {};
  int size = static_cast<int>(wide.size());
  int n = WideCharToMultiByte(kBig5, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0, nullptr,
                              nullptr);
  std::string bytes(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) {
    WideCharToMultiByte(kBig5, WC_NO_BEST_FIT_CHARS, wide.data(), size, bytes.data(), n, nullptr,
                        nullptr);
  }
  return bytes;
}

// The parts of `text` between the separators.
template <class String>
std::vector<String> Split(const String& text, typename String::value_type separator) {
  std::vector<String> parts;
  size_t start = 0;
  for (size_t at = text.find(separator); at != String::npos; at = text.find(separator, start)) {
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  return parts;
}

}  // namespace

// All units in one call, each followed by a line feed, which is no Big5 trail
// byte: the result splits at the line feeds. Should the system ever read a
// unit together with its separator the count no longer matches, and each
// unit is asked on its own instead.
std::vector<char16_t> DecodeUnits(const std::vector<std::string>& units) {
  std::string joined;
  for (const std::string& unit : units) joined += unit + '\n';
  std::vector<std::wstring> parts = Split(DecodeAll(joined), L'\n');
  if (parts.size() != units.size()) {
    parts.clear();
    for (const std::string& unit : units) parts.push_back(DecodeAll(unit));
  }
  std::vector<char16_t> result;
  result.reserve(parts.size());
  for (const std::wstring& part : parts) {
    result.push_back(part.size() == 1 ? static_cast<char16_t>(part[0]) : 0);
  }
  return result;
}

std::vector<std::string> EncodeUnits(const std::u16string& characters) {
  std::wstring joined;
  joined.reserve(characters.size() * 2);
  for (char16_t c : characters) {
    joined += static_cast<wchar_t>(c);
    joined += L'\n';
  }
  std::vector<std::string> parts = Split(EncodeAll(joined), '\n');
  if (parts.size() != characters.size()) {
    parts.clear();
    for (char16_t c : characters) parts.push_back(EncodeAll(std::wstring(1, c)));
  }
  return parts;
}

}  // namespace base::cp950
