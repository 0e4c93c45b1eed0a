/*
 * Parses the publisher's manifest and key texts but does no cryptography. SplitSignedManifest cuts
 * a fetched file into the signed text, rebuilt with one LF per line, and the signature bytes.
 * Manifest::Parse turns that text into a map from remote name to size and digest.
 * ParseRsaPublicKeyPem reads the installed PEM key through a small Base64 decoder and DER reader.
 * SplitLines serves both the split and the parse, so they see the same lines whatever line ends
 * arrived. Every failure raises ManifestError, and for entries the message carries the 1-based
 * line.
 */
#include "updater/Manifest.h"

#include <algorithm>
#include <string>

namespace updater {

namespace {

// Either letter case counts; -1 marks any other character so that FromHex can refuse the whole
// text.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The lines of a text cut at every LF, each without its LF and without one
// CR before it. A final LF opens no further line.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  // Empty text gives no lines. After a final LF, start equals text.size() and the loop ends, so
  // "a\r\nb\n" gives "a", "b", while "a\n\nb" keeps the empty middle line.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::optional<uint64_t> ParseSize(std::string_view digits) {
  // A uint64_t never needs more than 20 decimal digits, so longer texts are refused before the
  // loop; leading zeros count toward that limit.
  if (digits.empty() || digits.size() > 20) return std::nullopt;
  uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    uint64_t digit = static_cast<uint64_t>(c - '0');
    // value * 10 + digit fits exactly when value is at most (UINT64_MAX - digit) / 10. With value
    // 1844674407370955161, digit 5 passes (giving UINT64_MAX) and digit 6 is refused.
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// Parse passes i + 1, so the numbers match a text editor's 1-based lines.
std::string LineError(size_t lineNo, std::string_view what) {
  return "manifest line " + std::to_string(lineNo) + " " + std::string(what);
}

// --- PEM and DER, just enough for an RSA SubjectPublicKeyInfo ---

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text) {
  std::vector<uint8_t> out;
  uint32_t bits = 0;
  int bitCount = 0;
  size_t padding = 0;
  for (char c : text) {
    // Whitespace is skipped, so the PEM's line breaks inside the key body do not matter.
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if (c == '=') {
      ++padding;
      continue;
    }
    int v = Base64Value(c);
    if (v < 0 || padding > 0) return std::nullopt;  // nothing may follow the padding
    // Six bits join the pending ones; whenever eight or more are pending the top eight become a
    // byte and only the leftover bits are kept, so fewer than 14 bits are ever held.
    bits = (bits << 6) | static_cast<uint32_t>(v);
    bitCount += 6;
    if (bitCount >= 8) {
      bitCount -= 8;
      out.push_back(static_cast<uint8_t>(bits >> bitCount));
      bits &= (1u << bitCount) - 1;
    }
  }
  // "TWE=" decodes to two bytes with two zero bits left over and passes; a final group of one
  // character leaves six bits that make no byte and is refused, as are more than two '=' signs.
  if (padding > 2 || bitCount >= 6) return std::nullopt;
  return out;
}

// Each nested DER element gets its own reader over its contents, so AtEnd on that reader tells
// whether anything follows inside the element.
class DerReader {
 public:
  explicit DerReader(std::span<const uint8_t> data) : data_(data) {}

  bool AtEnd() const { return pos_ == data_.size(); }

  // The contents of the next element, which must carry `tag`.
  std::span<const uint8_t> Read(uint8_t tag) {
    // At least a tag and a length byte must remain; pos_ never passes the size, so the subtraction
    // cannot wrap.
    if (data_.size() - pos_ < 2 || data_[pos_] != tag) Fail();
    ++pos_;
    // Below 0x80 the byte is the length itself; otherwise its low seven bits count the big-endian
    // length bytes that follow, e.g. 0x82 0x01 0x0A gives 266.
    size_t length = data_[pos_++];
    if (length & 0x80) {
      size_t count = length & 0x7F;
      // Key material never needs more than four length bytes; 0x80 alone
      // (indefinite length) is not DER.
      if (count == 0 || count > 4 || data_.size() - pos_ < count) Fail();
      length = 0;
      for (size_t i = 0; i < count; ++i) length = (length << 8) | data_[pos_++];
    }
    // The length is compared with what remains instead of adding it to pos_, so a huge length
    // cannot wrap past the check.
    if (length > data_.size() - pos_) Fail();
    std::span<const uint8_t> contents = data_.subspan(pos_, length);
    pos_ += length;
    return contents;
  }

  // Static, so that PositiveInteger and the key parser raise the same message.
  [[noreturn]] static void Fail() { throw ManifestError("not an RSA public key"); }

 private:
  std::span<const uint8_t> data_;
  size_t pos_ = 0;
};

// A DER INTEGER's contents as an unsigned big-endian number without leading
// zero bytes; a negative or zero number is no key part.
std::vector<uint8_t> PositiveInteger(std::span<const uint8_t> contents) {
  // DER marks a negative INTEGER by the top bit of its first byte; a positive number with that bit
  // set arrives with a leading zero byte, which the loop below strips.
  if (contents.empty() || (contents[0] & 0x80)) DerReader::Fail();
  size_t first = 0;
  while (first < contents.size() && contents[first] == 0) ++first;
  // Contents of zero bytes only stand for zero.
  if (first == contents.size()) DerReader::Fail();
  return std::vector<uint8_t>(contents.begin() + static_cast<ptrdiff_t>(first), contents.end());
}

}  // namespace

SignedManifest SplitSignedManifest(std::string_view fileText) {
  std::vector<std::string_view> lines = SplitLines(fileText);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  // substr on a line shorter than the prefix returns the whole line, which differs from the
  // prefix, so short lines are refused without a range error.
  if (lines.empty() || lines.back().substr(0, kSignaturePrefix.size()) != kSignaturePrefix) {
    throw ManifestError("manifest has no signature line at its end");
  }
  std::optional<std::vector<uint8_t>> signature =
      FromHex(lines.back().substr(kSignaturePrefix.size()));
  if (!signature || signature->empty()) throw ManifestError("manifest signature is not hex");
  SignedManifest result;
  result.signature = std::move(*signature);
  lines.pop_back();
  // Blank lines inside the body are kept, each as "\n"; Parse then refuses them as having no
  // digest.
  for (std::string_view line : lines) {
    result.signedText.append(line);
    result.signedText.push_back('\n');
  }
  return result;
}

Manifest Manifest::Parse(std::string_view signedText) {
  std::vector<std::string_view> lines = SplitLines(signedText);
  // The header must be the first line exactly, after SplitLines has removed any CR.
  if (lines.empty() || lines[0] != kManifestHeader) {
    throw ManifestError(LineError(1, "is not \"" + std::string(kManifestHeader) + "\""));
  }
  Manifest manifest;
  for (size_t i = 1; i < lines.size(); ++i) {
    const size_t lineNo = i + 1;
    std::string_view line = lines[i];
    // <64 hex digits> <decimal size> <name>; the name runs to the line end and
    // may hold blanks.
    const size_t digestEnd = Digest{}.size() * 2;
    // The 64 hex digits must be followed by a blank at index 64.
    if (line.size() <= digestEnd || line[digestEnd] != ' ') {
      throw ManifestError(LineError(lineNo, "has no digest"));
    }
    std::optional<std::vector<uint8_t>> digest = FromHex(line.substr(0, digestEnd));
    if (!digest) throw ManifestError(LineError(lineNo, "has no digest"));
    size_t sizeStart = digestEnd + 1;
    // The size ends at the next blank and the name is all the rest: "<digest> 1024 data/a b.dat"
    // gives size 1024 and name "data/a b.dat".
    size_t sizeEnd = line.find(' ', sizeStart);
    if (sizeEnd == std::string_view::npos) throw ManifestError(LineError(lineNo, "has no name"));
    std::optional<uint64_t> size = ParseSize(line.substr(sizeStart, sizeEnd - sizeStart));
    if (!size) throw ManifestError(LineError(lineNo, "has no size"));
    if (*size > kMaxFileSize) {
      throw ManifestError(LineError(lineNo, "has a size above " + std::to_string(kMaxFileSize)));
    }
    std::string_view name = line.substr(sizeEnd + 1);
    if (name.empty()) throw ManifestError(LineError(lineNo, "has no name"));

    ManifestEntry entry;
    entry.size = *size;
    std::copy(digest->begin(), digest->end(), entry.digest.begin());
    // emplace leaves the first entry in place and reports false for a repeated name, which refuses
    // the whole manifest.
    if (!manifest.entries_.emplace(std::string(name), entry).second) {
      throw ManifestError(LineError(lineNo, "lists a name twice"));
    }
  }
  return manifest;
}

// The std::less<> comparator lets a string_view be looked up without building a string. The
// pointer stays valid while this Manifest is alive; an unlisted name gives nullptr.
const ManifestEntry* Manifest::Find(std::string_view remoteName) const {
  auto it = entries_.find(remoteName);
  return it == entries_.end() ? nullptr : &it->second;
}

std::string ToHex(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    // The high nibble comes first: 0xA5 becomes "a5".
    hex.push_back(kDigits[b >> 4]);
    hex.push_back(kDigits[b & 0x0F]);
  }
  return hex;
}

std::optional<std::vector<uint8_t>> FromHex(std::string_view hex) {
  // An odd length is refused; an empty text gives an empty vector, not nothing, so callers test
  // for emptiness themselves.
  if (hex.size() % 2 != 0) return std::nullopt;
  std::vector<uint8_t> bytes;
  bytes.reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    int high = HexValue(hex[i]);
    int low = HexValue(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<uint8_t>(high * 16 + low));
  }
  return bytes;
}

unsigned RsaPublicKey::ModulusBits() const {
  if (modulus.empty()) return 0;
  // Every byte after the first counts eight bits, and the loop adds the significant bits of the
  // first byte, which PositiveInteger leaves non-zero. With 384 bytes and a first byte of 0xC3
  // that is 383 * 8 + 8 = 3072.
  unsigned bits = static_cast<unsigned>(modulus.size() - 1) * 8;
  for (unsigned top = modulus[0]; top != 0; top >>= 1) ++bits;
  return bits;
}

RsaPublicKey ParseRsaPublicKeyPem(std::string_view pemText) {
  static constexpr std::string_view kBegin = "-----BEGIN PUBLIC KEY-----";
  static constexpr std::string_view kEnd = "-----END PUBLIC KEY-----";
  size_t begin = pemText.find(kBegin);
  // The end marker is searched only after the begin marker; when either is missing, end is npos.
  size_t end = begin == std::string_view::npos ? begin : pemText.find(kEnd, begin);
  if (end == std::string_view::npos) throw ManifestError("no PEM public key");
  begin += kBegin.size();
  std::optional<std::vector<uint8_t>> der = DecodeBase64(pemText.substr(begin, end - begin));
  if (!der) throw ManifestError("no PEM public key");

  // SubjectPublicKeyInfo ::= SEQUENCE { SEQUENCE { OID rsaEncryption, NULL },
  //                                     BIT STRING (RSAPublicKey) }
  // RSAPublicKey ::= SEQUENCE { INTEGER modulus, INTEGER publicExponent }
  static constexpr uint8_t kRsaEncryption[] = {0x2A, 0x86, 0x48, 0x86, 0xF7,
                                               0x0D, 0x01, 0x01, 0x01};
  DerReader outer(*der);
  DerReader info(outer.Read(0x30));
  // The DER must hold the one outer SEQUENCE and nothing after it.
  if (!outer.AtEnd()) DerReader::Fail();
  DerReader algorithm(info.Read(0x30));
  std::span<const uint8_t> oid = algorithm.Read(0x06);
  if (!std::equal(oid.begin(), oid.end(), std::begin(kRsaEncryption), std::end(kRsaEncryption))) {
    throw ManifestError("the public key is not an RSA key");
  }
  // The NULL parameters may be absent; when present they must be empty, and nothing may follow
  // them.
  if (!algorithm.AtEnd() && !algorithm.Read(0x05).empty()) DerReader::Fail();
  if (!algorithm.AtEnd()) DerReader::Fail();
  std::span<const uint8_t> bits = info.Read(0x03);
  // The BIT STRING's first byte counts unused bits and must be 0, since the key is whole bytes.
  if (!info.AtEnd() || bits.empty() || bits[0] != 0) DerReader::Fail();
  DerReader keyOuter(bits.subspan(1));
  DerReader key(keyOuter.Read(0x30));
  if (!keyOuter.AtEnd()) DerReader::Fail();
  RsaPublicKey result;
  result.modulus = PositiveInteger(key.Read(0x02));
  result.exponent = PositiveInteger(key.Read(0x02));
  // The key holds exactly modulus and exponent, and the exponent is at most eight bytes.
  if (!key.AtEnd() || result.exponent.size() > 8) DerReader::Fail();
  unsigned modulusBits = result.ModulusBits();
  // A modulus of 2048 bits is refused here, however well formed.
  if (modulusBits < kMinKeyBits || modulusBits > kMaxKeyBits) {
    throw ManifestError("the RSA key has " + std::to_string(modulusBits) + " bits, not " +
                        std::to_string(kMinKeyBits) + " to " + std::to_string(kMaxKeyBits));
  }
  return result;
}

}  // namespace updater
