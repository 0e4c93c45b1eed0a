// The manifest parsers on any file: no crash, only ManifestError raised, and
// what they accept keeps its promises.
#include "updater/Manifest.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    updater::SignedManifest split = updater::SplitSignedManifest(text);
    fuzz::Check(split.signedText.empty() || split.signedText.back() == '\n',
                "signed text not ended by a line feed");
    fuzz::Check(split.signedText.find('\r') == std::string::npos || text.find('\r') != text.npos,
                "a CR that the file did not hold");
    updater::Manifest manifest = updater::Manifest::Parse(split.signedText);
    fuzz::Check(manifest.Size() <= split.signedText.size(), "more entries than lines");
  } catch (const updater::ManifestError&) {
  }
  // The entry lines alone, as if signed.
  try {
    updater::Manifest::Parse(text);
  } catch (const updater::ManifestError&) {
  }
  // Hex both ways.
  if (std::optional<std::vector<uint8_t>> bytes = updater::FromHex(text)) {
    std::string lower(text);
    for (char& c : lower) c = (c >= 'A' && c <= 'F') ? static_cast<char>(c - 'A' + 'a') : c;
    fuzz::Check(updater::ToHex(*bytes) == lower, "hex does not read back");
  }
  return 0;
}
