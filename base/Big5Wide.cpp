#include "base/Big5Wide.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Big5Text.h"
#include "base/CodePage950.h"

namespace base {

namespace {

bool IsSurrogate(char16_t c) {
  return c >= 0xD800 && c < 0xE000;
}

bool IsReservedHalf(char16_t c) {
  return c == kReservedHigh || (c >= kReservedLowBase && c <= 0xDFFF);
}

// The characters whose round trip through the code page is exact, both ways.
struct Tables {
  // By the pair's two bytes (lead << 8 | trail): its character, or 0.
  std::array<char16_t, 0x10000> pairs{};
  // By a byte 0x80-0xFF that is a character on its own: the character, or 0.
  std::array<char16_t, 0x100> singles{};
  // By UTF-16 unit: lead << 8 | trail for a pair, the byte for a single, or 0.
  std::array<uint16_t, 0x10000> codes{};
};

// The code page is asked once per process: the units a Big5 text can hold,
// each decoded, and the result encoded back. Only a character that comes back
// as the very same bytes is taken; every other unit travels as reserved code
// points, so the round trip is exact whatever the system's code page does.
std::unique_ptr<Tables> BuildTables() {
  auto tables = std::make_unique<Tables>();
  std::vector<std::string> units;
  units.reserve(126 * 157 + 128);
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (IsBig5TrailByte(static_cast<unsigned char>(trail))) {
        units.push_back({static_cast<char>(lead), static_cast<char>(trail)});
      }
    }
  }
  for (int b = 0x80; b <= 0xFF; ++b) units.push_back(std::string(1, static_cast<char>(b)));

  std::vector<char16_t> decoded = cp950::DecodeUnits(units);
  // ASCII, surrogates and the reserved area never stand for a non-ASCII unit.
  std::u16string candidates;
  std::vector<size_t> candidateUnits;
  for (size_t i = 0; i < units.size() && i < decoded.size(); ++i) {
    char16_t c = decoded[i];
    if (c >= 0x80 && !IsSurrogate(c)) {
      candidates.push_back(c);
      candidateUnits.push_back(i);
    }
  }
  std::vector<std::string> encoded = cp950::EncodeUnits(candidates);
  for (size_t k = 0; k < candidates.size() && k < encoded.size(); ++k) {
    const std::string& unit = units[candidateUnits[k]];
    if (encoded[k] != unit) continue;
    char16_t c = candidates[k];
    auto first = static_cast<unsigned char>(unit[0]);
    if (unit.size() == 2) {
      uint16_t code = static_cast<uint16_t>(first << 8 | static_cast<unsigned char>(unit[1]));
      tables->pairs[code] = c;
      tables->codes[c] = code;
    } else {
      tables->singles[first] = c;
      tables->codes[c] = first;
    }
  }
  return tables;
}

const Tables& TheTables() {
  static const std::unique_ptr<Tables> tables = BuildTables();
  return *tables;
}

// What a byte that is no character becomes: for a control its reserved code
// point, for a file name "?".
enum class Undecodable { Reserved, Question };

template <class Char>
Char* PutUndecodable(Char* out, unsigned char b, Undecodable mode) {
  if (mode == Undecodable::Question) {
    *out++ = Char('?');
  } else {
    *out++ = Char(kReservedHigh);
    *out++ = Char(kReservedLowBase + b);
  }
  return out;
}

template <class Char>
std::basic_string<Char> Decode(std::string_view big5, Undecodable mode) {
  const Tables& t = TheTables();
  // Two units a byte at most (a reserved code point).
  std::basic_string<Char> result(big5.size() * 2, Char());
  Char* out = result.data();
  const auto* in = reinterpret_cast<const unsigned char*>(big5.data());
  const size_t n = big5.size();
  for (size_t i = 0; i < n;) {
    unsigned char b = in[i];
    if (b < 0x80 && b != 0) {
      *out++ = Char(b);
      ++i;
      continue;
    }
    if (IsBig5LeadByte(b) && i + 1 < n && IsBig5TrailByte(in[i + 1])) {
      unsigned char trail = in[i + 1];
      char16_t c = t.pairs[b << 8 | trail];
      if (c != 0) {
        *out++ = Char(c);
      } else {
        // A pair the code page does not give back: both bytes travel as
        // they are, so what follows is read as it was before.
        out = PutUndecodable(out, b, mode);
        if (trail < 0x80) {
          *out++ = Char(trail);
        } else {
          out = PutUndecodable(out, trail, mode);
        }
      }
      i += 2;
      continue;
    }
    char16_t c = b == 0 ? 0 : t.singles[b];
    if (c != 0) {
      *out++ = Char(c);
    } else {
      out = PutUndecodable(out, b, mode);
    }
    ++i;
  }
  result.resize(static_cast<size_t>(out - result.data()));
  return result;
}

template <class Char>
std::string Encode(std::basic_string_view<Char> text, Undecodable mode) {
  const Tables& t = TheTables();
  std::string result(text.size() * 2, '\0');
  char* out = result.data();
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    auto c = static_cast<char16_t>(text[i]);
    if (c < 0x80) {
      *out++ = static_cast<char>(c);
      continue;
    }
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < n) {
      auto low = static_cast<char16_t>(text[i + 1]);
      if (low >= 0xDC00 && low < 0xE000) {
        ++i;
        bool reserved = c == kReservedHigh && low >= kReservedLowBase;
        *out++ = reserved && mode == Undecodable::Reserved
                     ? static_cast<char>(low - kReservedLowBase)
                     : '?';  // one character beyond Big5, one "?"
        continue;
      }
    }
    // Half a reserved code point: an edit control deletes one UTF-16 unit
    // per Backspace or Delete, so the user took its byte away.
    if (mode == Undecodable::Reserved && IsReservedHalf(c)) continue;
    uint16_t code = t.codes[c];
    if (code >= 0x100) {
      *out++ = static_cast<char>(code >> 8);
      *out++ = static_cast<char>(code & 0xFF);
    } else if (code != 0) {
      *out++ = static_cast<char>(code);
    } else {
      *out++ = '?';
    }
  }
  result.resize(static_cast<size_t>(out - result.data()));
  return result;
}

}  // namespace

std::u16string Big5ToUtf16(std::string_view big5) {
  return Decode<char16_t>(big5, Undecodable::Reserved);
}

std::string Utf16ToBig5(std::u16string_view text) {
  return Encode(text, Undecodable::Reserved);
}

#ifdef _WIN32

std::wstring Widen(std::string_view big5) {
  return Decode<wchar_t>(big5, Undecodable::Reserved);
}

std::string Narrow(std::wstring_view wide) {
  return Encode(wide, Undecodable::Reserved);
}

std::filesystem::path Big5Path(std::string_view big5) {
  return std::filesystem::path(Decode<wchar_t>(big5, Undecodable::Question));
}

std::string PathText(const std::filesystem::path& path) {
  return Encode(std::wstring_view(path.native()), Undecodable::Question);
}

#else

std::filesystem::path Big5Path(std::string_view big5) {
  std::u16string text = Decode<char16_t>(big5, Undecodable::Reserved);
  std::string utf8;
  utf8.reserve(big5.size() * 3 / 2);
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c == kReservedHigh && i + 1 < text.size()) {
      utf8 += static_cast<char>(text[++i] - kReservedLowBase);
    } else if (c == u'\\') {
      utf8 += '/';
    } else if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
      utf8 += static_cast<char>(0xC0 | c >> 6);
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      utf8 += static_cast<char>(0xE0 | c >> 12);
      utf8 += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return std::filesystem::path(utf8);
}

std::string PathText(const std::filesystem::path& path) {
  return path.string();
}

#endif

}  // namespace base
