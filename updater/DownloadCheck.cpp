// Windows only: CNG (bcrypt) for the signature and the digests, MoveFileExW
// for the one-step replacement.
#include "updater/DownloadCheck.h"

#include <windows.h>
// After windows.h, which it needs.
#include <bcrypt.h>

#include <cstring>
#include <optional>
#include <vector>

#include "ui/Files.h"
#include "updater/UpdateList.h"

namespace updater {

namespace {

constexpr std::string_view kCannotCreateFile = "Cannot create file ";
// A key file is a few hundred bytes; anything much larger is not one.
constexpr DWORD kMaxKeyFileSize = 64 * 1024;

class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() {
    if (Valid()) CloseHandle(h_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool Valid() const { return h_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return h_; }

 private:
  HANDLE h_;
};

class CngAlgorithm {
 public:
  explicit CngAlgorithm(LPCWSTR name) {
    if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&alg_, name, nullptr, 0))) alg_ = nullptr;
  }
  ~CngAlgorithm() {
    if (alg_) BCryptCloseAlgorithmProvider(alg_, 0);
  }
  CngAlgorithm(const CngAlgorithm&) = delete;
  CngAlgorithm& operator=(const CngAlgorithm&) = delete;
  BCRYPT_ALG_HANDLE Get() const { return alg_; }

 private:
  BCRYPT_ALG_HANDLE alg_ = nullptr;
};

// The providers stay open as long as the program runs: under Wine opening
// one costs more than the digest of a small file.
BCRYPT_ALG_HANDLE Sha256Provider() {
  static CngAlgorithm provider(BCRYPT_SHA256_ALGORITHM);
  return provider.Get();
}

BCRYPT_ALG_HANDLE RsaProvider() {
  static CngAlgorithm provider(BCRYPT_RSA_ALGORITHM);
  return provider.Get();
}

// SHA-256 fed in pieces; Finish gives nothing when CNG failed on the way,
// and makes the object ready for the next digest.
class Sha256 {
 public:
  Sha256() {
    if (!Sha256Provider() ||
        !BCRYPT_SUCCESS(BCryptCreateHash(Sha256Provider(), &hash_, nullptr, 0, nullptr, 0,
                                         BCRYPT_HASH_REUSABLE_FLAG))) {
      hash_ = nullptr;
    }
  }
  ~Sha256() {
    if (hash_) BCryptDestroyHash(hash_);
  }
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Add(const void* data, size_t size) {
    if (!hash_ || !ok_ || size == 0) return;
    ok_ = BCRYPT_SUCCESS(BCryptHashData(hash_, static_cast<PUCHAR>(const_cast<void*>(data)),
                                        static_cast<ULONG>(size), 0));
    fed_ = true;
  }
  std::optional<Digest> Finish() {
    Digest digest{};
    bool done = hash_ && BCRYPT_SUCCESS(BCryptFinishHash(hash_, digest.data(),
                                                         static_cast<ULONG>(digest.size()), 0));
    done = done && ok_;
    ok_ = true;
    fed_ = false;
    if (!done) return std::nullopt;
    return digest;
  }
  // Forgets what an unfinished digest was fed.
  void Restart() {
    if (fed_ || !ok_) Finish();
  }

 private:
  BCRYPT_HASH_HANDLE hash_ = nullptr;
  bool ok_ = true;
  bool fed_ = false;
};

std::string ReadKeyFile(const std::filesystem::path& keyPath) {
  Handle file(CreateFileW(keyPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  const std::string name = base::PathText(keyPath);
  if (!file.Valid()) {
    DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
      throw ManifestError("verification key missing (" + name + ")");
    }
    throw ManifestError("verification key unreadable (" + name + ")");
  }
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart > kMaxKeyFileSize) {
    throw ManifestError("verification key unreadable (" + name + ")");
  }
  std::string text(static_cast<size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  if (!text.empty() &&
      (!ReadFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &read, nullptr) ||
       read != text.size())) {
    throw ManifestError("verification key unreadable (" + name + ")");
  }
  return text;
}

bool RsaVerify(const RsaPublicKey& key, const Digest& hash, std::span<const uint8_t> signature) {
  if (!RsaProvider()) return false;
  // BCRYPT_RSAKEY_BLOB, then the exponent and the modulus, both big-endian.
  std::vector<uint8_t> blob(sizeof(BCRYPT_RSAKEY_BLOB));
  BCRYPT_RSAKEY_BLOB header{};
  header.Magic = BCRYPT_RSAPUBLIC_MAGIC;
  header.BitLength = key.ModulusBits();
  header.cbPublicExp = static_cast<ULONG>(key.exponent.size());
  header.cbModulus = static_cast<ULONG>(key.modulus.size());
  std::memcpy(blob.data(), &header, sizeof header);
  blob.insert(blob.end(), key.exponent.begin(), key.exponent.end());
  blob.insert(blob.end(), key.modulus.begin(), key.modulus.end());

  BCRYPT_KEY_HANDLE handle = nullptr;
  if (!BCRYPT_SUCCESS(BCryptImportKeyPair(RsaProvider(), nullptr, BCRYPT_RSAPUBLIC_BLOB, &handle,
                                          blob.data(), static_cast<ULONG>(blob.size()), 0))) {
    return false;
  }
  BCRYPT_PKCS1_PADDING_INFO padding{BCRYPT_SHA256_ALGORITHM};
  NTSTATUS status = BCryptVerifySignature(
      handle, &padding, const_cast<PUCHAR>(hash.data()), static_cast<ULONG>(hash.size()),
      const_cast<PUCHAR>(signature.data()), static_cast<ULONG>(signature.size()), BCRYPT_PAD_PKCS1);
  BCryptDestroyKey(handle);
  return BCRYPT_SUCCESS(status);
}

// The verification data of the run: a verified manifest, or why there is none.
struct VerificationData {
  std::optional<Manifest> manifest;
  std::string missingReason = "no signed manifest";
  std::string lastError;
};

// The retrieval in progress, measured as it arrives: the check compares
// this with the manifest and never reads the received file back.
struct Reception {
  // Empty when nothing was received since the last check or the last load
  // of verification data.
  std::string remoteName;
  uint64_t allowed = 0;
  uint64_t size = 0;
  Sha256 sha;
  // Why a byte past `allowed` fails the file.
  std::string overReason;
};

Reception& Receiving() {
  static Reception reception;
  return reception;
}

VerificationData& Data() {
  static VerificationData data;
  return data;
}

bool Fail(const std::string& remoteName, std::string_view reason) {
  Data().lastError = "Download check failed for " + remoteName + ": " + std::string(reason);
  return false;
}

// The manifest's entry for `remoteName`; none, after Fail, when there is no
// manifest or the name is not in it.
const ManifestEntry* EntryFor(const std::string& remoteName) {
  const VerificationData& data = Data();
  if (!data.manifest) {
    Fail(remoteName, data.missingReason);
    return nullptr;
  }
  const ManifestEntry* entry = data.manifest->Find(remoteName);
  if (!entry) Fail(remoteName, "not listed in the manifest");
  return entry;
}

// What arrived against the manifest's entry.
bool Matches(const std::string& remoteName, const ManifestEntry& entry, uint64_t size,
             const std::optional<Digest>& digest) {
  if (size != entry.size) {
    return Fail(remoteName, "size " + std::to_string(size) + " bytes, the manifest says " +
                                std::to_string(entry.size));
  }
  if (!digest) return Fail(remoteName, "SHA-256 digest could not be computed");
  if (*digest != entry.digest) return Fail(remoteName, "SHA-256 digest differs from the manifest");
  return true;
}

void ForgetReception() {
  Reception& reception = Receiving();
  reception.remoteName.clear();
  reception.sha.Restart();
}

}  // namespace

Manifest VerifyManifest(std::string_view signedText, std::span<const uint8_t> signature,
                        const std::filesystem::path& keyPath) {
  std::string keyText = ReadKeyFile(keyPath);
  RsaPublicKey key;
  try {
    key = ParseRsaPublicKeyPem(keyText);
  } catch (const ManifestError& e) {
    throw ManifestError("verification key unreadable (" + base::PathText(keyPath) +
                        "): " + e.what());
  }
  Sha256 sha;
  sha.Add(signedText.data(), signedText.size());
  std::optional<Digest> hash = sha.Finish();
  if (!hash || !RsaVerify(key, *hash, signature)) {
    throw ManifestError("manifest signature not valid");
  }
  // Parsed only once the signature holds: a malformed but signed manifest
  // is the publisher's mistake, reported as such.
  try {
    return Manifest::Parse(signedText);
  } catch (const ManifestError& e) {
    throw ManifestError(std::string("manifest malformed: ") + e.what());
  }
}

bool LoadVerificationData(std::string_view manifestFile, const std::filesystem::path& keyPath) {
  VerificationData& data = Data();
  data.manifest.reset();
  ForgetReception();
  try {
    SignedManifest split;
    try {
      split = SplitSignedManifest(manifestFile);
    } catch (const ManifestError& e) {
      throw ManifestError(std::string("manifest malformed: ") + e.what());
    }
    data.manifest = VerifyManifest(split.signedText, split.signature, keyPath);
    data.missingReason.clear();
    return true;
  } catch (const ManifestError& e) {
    data.missingReason = e.what();
    return false;
  }
}

void ClearVerificationData(std::string_view reason) {
  VerificationData& data = Data();
  data.manifest.reset();
  ForgetReception();
  data.missingReason = reason;
}

std::filesystem::path ReceivingPath(const std::filesystem::path& target) {
  std::filesystem::path receiving = target;
  return receiving += kReceivingSuffix;
}

uint64_t BeginReceiving(const std::string& remoteName, uint64_t cap) {
  const VerificationData& data = Data();
  Reception& reception = Receiving();
  reception.remoteName = remoteName;
  reception.size = 0;
  reception.sha.Restart();
  const ManifestEntry* entry = data.manifest ? data.manifest->Find(remoteName) : nullptr;
  if (entry && entry->size <= cap) {
    reception.allowed = entry->size;
    reception.overReason = "size more than " + std::to_string(entry->size) +
                           " bytes, the manifest says " + std::to_string(entry->size);
  } else if (cap != std::numeric_limits<uint64_t>::max()) {
    reception.allowed = cap;
    reception.overReason = "more than " + std::to_string(cap) +
                           " bytes, the most a manifest or an update list may have";
  } else {
    reception.allowed = 0;
    reception.overReason = data.manifest ? "not listed in the manifest" : data.missingReason;
  }
  return reception.allowed;
}

void Receive(const char* data, size_t size) {
  Reception& reception = Receiving();
  reception.size += size;
  if (reception.size > reception.allowed) {
    Fail(reception.remoteName, reception.overReason);
    throw DownloadCheckError(LastCheckError());
  }
  reception.sha.Add(data, size);
}

bool VerifyDownload(const std::string& remoteName) {
  Reception& reception = Receiving();
  const ManifestEntry* entry = EntryFor(remoteName);
  const bool received = reception.remoteName == remoteName;
  reception.remoteName.clear();
  if (!entry) return false;
  if (!received) return Fail(remoteName, "received file cannot be read");
  return Matches(remoteName, *entry, reception.size, reception.sha.Finish());
}

const std::string& LastCheckError() {
  return Data().lastError;
}

void InstallDownload(const std::string& remoteName, const std::filesystem::path& target) {
  const std::filesystem::path receiving = ReceivingPath(target);
  if (!VerifyDownload(remoteName)) {
    DiscardDownload(target);
    throw DownloadCheckError(LastCheckError());
  }
  if (!ui::MoveIntoPlace(receiving, target)) {
    DiscardDownload(target);
    throw TargetReplaceError(std::string(kCannotCreateFile) + base::PathText(target));
  }
}

void DiscardDownload(const std::filesystem::path& target) noexcept {
  try {
    DeleteFileW(ReceivingPath(target).c_str());
  } catch (...) {
    // Out of memory while building the path: nothing to report, by design.
  }
}

}  // namespace updater
