// The verification data of the updater: a manifest, signed by the publisher,
// that gives for every remote name on the server the size and SHA-256 digest
// a fetched file must have, and the publisher's RSA public key that checks
// the signature. The key is installed beside Update.exe and never fetched,
// so a server (or anyone between it and us) cannot change a file and its
// manifest entry together.
//
// This part is portable: it splits and parses the texts. Checking the
// signature and hashing files is done with the platform's CNG in
// DownloadCheck.
//
// Manifest file layout (docs/publishing.md is the publisher's description):
//   zub-manifest 1
//   <sha256 as 64 hex digits> <size in decimal> <remote name>
//   ...
//   signature rsa-pkcs1-sha256 <signature as hex>
// The signature covers the header and entry lines, each ended by one LF,
// whatever line ends the file arrived with: an FTP server that sends the
// manifest as text (CRLF) does not break it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Errors.h"

namespace updater {

// The manifest's remote name is `Category` followed by this name.
inline constexpr std::string_view kManifestName = "update.manifest";
// The publisher's public key, a PEM "PUBLIC KEY" file in the updater's folder.
inline constexpr std::string_view kPublicKeyFileName = "update-key.pem";

inline constexpr std::string_view kManifestHeader = "zub-manifest 1";
inline constexpr std::string_view kSignaturePrefix = "signature rsa-pkcs1-sha256 ";

// Smallest and largest RSA modulus the updater accepts, in bits.
inline constexpr unsigned kMinKeyBits = 3072;
inline constexpr unsigned kMaxKeyBits = 8192;

using Digest = std::array<uint8_t, 32>;

// The largest size a manifest may give a file: the retrieval stops one byte
// past it, and that limit must stay a positive signed 64-bit number (a size
// of 2^63 or more would read as no limit at all). No file system holds a
// file this large.
inline constexpr uint64_t kMaxFileSize = uint64_t{1} << 62;

// Raised for a manifest or key text that cannot be read; the message says
// what is wrong (and for a manifest on which line).
class ManifestError : public base::Error {
 public:
  using base::Error::Error;
};

// What a fetched file must match.
struct ManifestEntry {
  uint64_t size = 0;
  Digest digest{};
};

// A manifest file cut into the text that the signature covers and the
// signature bytes. Nothing here has been checked yet.
struct SignedManifest {
  std::string signedText;  // header and entry lines, each ended by "\n"
  std::vector<uint8_t> signature;
};

// Splits a fetched manifest file. Raises ManifestError when the file has no
// final signature line or the signature is not hex.
SignedManifest SplitSignedManifest(std::string_view fileText);

// The parsed entries of a manifest, looked up by remote name. Names are Big5
// bytes and compared byte for byte: folding the letter case of ASCII bytes
// would also fold Big5 second bytes, which lie in the ASCII letter range.
class Manifest {
 public:
  // Parses the signed text (header and entry lines). Raises ManifestError
  // naming the line for a bad header, a malformed entry, a size above
  // kMaxFileSize or a name listed twice.
  static Manifest Parse(std::string_view signedText);

  const ManifestEntry* Find(std::string_view remoteName) const;
  size_t Size() const { return entries_.size(); }

 private:
  std::map<std::string, ManifestEntry, std::less<>> entries_;
};

// Lower-case hex of the bytes.
std::string ToHex(std::span<const uint8_t> bytes);
// The bytes of an even-length hex text (either letter case); nothing when the
// text holds anything else.
std::optional<std::vector<uint8_t>> FromHex(std::string_view hex);

// An RSA public key, both numbers big-endian without leading zero bytes.
struct RsaPublicKey {
  std::vector<uint8_t> modulus;
  std::vector<uint8_t> exponent;
  unsigned ModulusBits() const;
};

// Reads a PEM "PUBLIC KEY" (X.509 SubjectPublicKeyInfo) holding an RSA key,
// as `openssl pkey -pubout` writes it. Raises ManifestError when the text is
// no such key or the modulus lies outside kMinKeyBits..kMaxKeyBits.
RsaPublicKey ParseRsaPublicKeyPem(std::string_view pemText);

}  // namespace updater
