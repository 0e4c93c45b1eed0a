// Big5 byte text. Every std::string of the product holds code page 950 bytes,
// and all of these helpers work on bytes: a search finds a byte sequence even
// where it straddles two double-byte characters, and a cut may split one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace base {

// The bytes that start a two-byte Big5 character, and those that may follow.
inline bool IsBig5LeadByte(unsigned char b) {
  return b >= 0x81 && b <= 0xFE;
}
inline bool IsBig5TrailByte(unsigned char b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0xA1 && b <= 0xFE);
}

// Removes every byte of value 0x20 or less (blank, tab, CR, LF and the other
// control bytes) from both ends; bytes inside stay.
std::string_view TrimView(std::string_view text);
inline std::string Trim(std::string_view text) { return std::string(TrimView(text)); }

inline bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Byte position of the first occurrence of `needle` at or after `from`;
// std::string_view::npos when there is none. An empty needle is found at `from`.
inline size_t FindBytes(std::string_view haystack, std::string_view needle, size_t from = 0) {
  return haystack.find(needle, from);
}

// The first `capacity` bytes of `text` (all of it when shorter).
inline std::string_view CutTo(std::string_view text, size_t capacity) {
  return text.substr(0, capacity);
}

// A text of fixed capacity as records keep it: a length byte and up to N
// bytes. Assigning a longer text keeps its first N bytes.
template <size_t N>
struct ShortString {
  static_assert(N > 0 && N < 256, "the length is one byte");
  uint8_t length = 0;
  char bytes[N] = {};

  ShortString() = default;
  ShortString(std::string_view text) { Assign(text); }  // NOLINT: implicit like a string
  void Assign(std::string_view text) {
    std::string_view cut = CutTo(text, N);
    length = static_cast<uint8_t>(cut.size());
    cut.copy(bytes, cut.size());
  }
  std::string_view View() const { return std::string_view(bytes, length); }
  std::string Str() const { return std::string(View()); }
  bool Empty() const { return length == 0; }
  friend bool operator==(const ShortString& a, const ShortString& b) { return a.View() == b.View(); }
};

// The one integer syntax of the product (line labels, numeric parameters,
// trigger labels, NPC fields, the updater's port): optional leading blanks
// (0x20 only), then either an optional sign and decimal digits, or a
// hexadecimal number after "$", "x", "X", "0x" or "0X" with no sign. Nothing
// may follow the digits. Decimal values must fit a signed 32-bit integer;
// hexadecimal values must fit 32 bits and are read as their signed pattern,
// so "$FFFFFFFF" is -1. Returns nothing when the text is no integer.
std::optional<int32_t> ParseInt(std::string_view text);

}  // namespace base
