// Code page 950 through iconv, for the portable build and its tests. Where
// the C library has no such converter nothing decodes, and every byte beyond
// ASCII travels as a reserved code point.
#include <iconv.h>

#include "base/CodePage950.h"

namespace base::cp950 {

namespace {

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (Ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool Ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // The whole of `in` converted, or "" when any of it does not convert.
  std::string Convert(const std::string& in) {
    if (!Ok()) return {};
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char out[16];
    char* inPointer = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    char* outPointer = out;
    size_t outLeft = sizeof out;
    if (iconv(cd_, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<size_t>(-1) ||
        inLeft != 0) {
      return {};
    }
    return std::string(out, outPointer);
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::vector<char16_t> DecodeUnits(const std::vector<std::string>& units) {
  Converter decoder("UTF-16LE", "CP950");
  std::vector<char16_t> result;
  result.reserve(units.size());
  for (const std::string& unit : units) {
    std::string wide = decoder.Convert(unit);
    result.push_back(wide.size() == 2
                         ? static_cast<char16_t>(static_cast<unsigned char>(wide[0]) |
                                                 static_cast<unsigned char>(wide[1]) << 8)
                         : 0);
  }
  return result;
}

std::vector<std::string> EncodeUnits(const std::u16string& characters) {
  Converter encoder("CP950", "UTF-16LE");
  std::vector<std::string> result;
  result.reserve(characters.size());
  for (char16_t c : characters) {
    std::string wide{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    result.push_back(encoder.Convert(wide));
  }
  return result;
}

}  // namespace base::cp950
