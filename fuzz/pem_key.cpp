// The PEM public key parser on any text: no crash, only ManifestError
// raised, and a key it accepts has a modulus of the allowed size.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzFile.h"
#include "updater/Manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    updater::RsaPublicKey key = updater::ParseRsaPublicKeyPem(text);
    unsigned bits = key.ModulusBits();
    fuzz::Check(bits >= updater::kMinKeyBits && bits <= updater::kMaxKeyBits,
                "a key of a refused size accepted");
    fuzz::Check(!key.exponent.empty(), "a key without exponent");
    fuzz::Check(key.modulus.front() != 0 && key.exponent.front() != 0, "leading zero bytes kept");
  } catch (const updater::ManifestError&) {
  }
  return 0;
}
