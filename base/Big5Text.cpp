/*
 * Trims byte text and parses the product's integer syntax. ParseInt skips leading blanks and picks
 * hexadecimal or decimal by the first bytes. It then hands the rest to a helper that accepts only
 * digits and rejects values beyond 32 bits.
 */
#include "base/Big5Text.h"

namespace base {

namespace {

bool IsTrimmed(unsigned char byte) { return byte <= 0x20; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<int32_t> ParseHexDigits(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : digits) {
    int v = HexValue(c);
    if (v < 0) return std::nullopt;
    value = value * 16 + static_cast<uint64_t>(v);
    // Checked after each digit, so the 64-bit sum never overflows: the nine digits "100000000"
    // reach 0x100000000 and fail.
    if (value > 0xFFFFFFFFull) return std::nullopt;
  }
  // The 32-bit pattern is read as signed, so "FFFFFFFF" becomes -1.
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

std::optional<int32_t> ParseDecimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  // A minus sign allows one more, so "-2147483648" parses.
  const uint64_t limit = negative ? 0x80000000ull : 0x7FFFFFFFull;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    if (value > limit) return std::nullopt;
  }
  // Negated in 64 bits, since 2147483648 has no positive 32-bit form.
  int64_t signed_value = negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
  return static_cast<int32_t>(signed_value);
}

}  // namespace

std::string_view TrimView(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsTrimmed(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && IsTrimmed(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

std::optional<int32_t> ParseInt(std::string_view text) {
  while (!text.empty() && text[0] == ' ') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  // No sign may follow these prefixes, and "$" alone leaves no digits and fails.
  if (text[0] == '$' || text[0] == 'x' || text[0] == 'X') return ParseHexDigits(text.substr(1));
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    return ParseHexDigits(text.substr(2));
  }
  return ParseDecimal(text);
}

}  // namespace base
