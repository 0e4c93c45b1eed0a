// Windows only: the download check and the replacement of product files.
//
// Every fetched file is received beside its target under ReceivingPath, then
// checked against the publisher's signed manifest (Manifest.h) and only then
// moved over the target in one step. The run loads the manifest once per
// fetch of the update list (LoadVerificationData); until a manifest has been
// loaded and its signature verified with the installed key, every check fails.
//
// Paths are those of the platform (UTF-16), as the updater's folder comes
// from the system; a listed key, Big5 text relative to the current folder,
// becomes one through Big5Path. Remote names are Big5 text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "base/Errors.h"
#include "updater/Manifest.h"

namespace updater {

// A fetched file failed its check; the message says why.
class DownloadCheckError : public base::Error {
 public:
  using base::Error::Error;
};

// The target could not be replaced: "Cannot create file %s" with its path.
class TargetReplaceError : public base::Error {
 public:
  using base::Error::Error;
};

// Checks the manifest's signature with the RSA public key in the file
// `keyPath` and parses it. Raises ManifestError whose message says which of
// these failed: key file missing, key unreadable, signature not valid,
// manifest malformed.
Manifest VerifyManifest(std::string_view signedText, std::span<const uint8_t> signature,
                        const std::filesystem::path& keyPath);

// Makes the fetched manifest file the verification data of the checks that
// follow. Returns true when its signature holds; otherwise there is no
// verification data and every check fails with the reason. Replaces what an
// earlier call loaded either way.
bool LoadVerificationData(std::string_view manifestFile, const std::filesystem::path& keyPath);

// No verification data: every check fails with `reason`.
void ClearVerificationData(std::string_view reason = "no signed manifest");

// The receiving file of a target: the same folder, the target's name with a
// suffix that no product file carries. The same target gives the same path.
std::filesystem::path ReceivingPath(const std::filesystem::path& target);

// The most bytes the manifest and the update list may have, whatever the
// manifest says: a server cannot make the run read more.
inline constexpr uint64_t kListCap = 4 * 1024 * 1024;

// Starts the measure of a retrieval of `remoteName`, fed by Receive as its
// bytes arrive, and returns the most bytes it may bring: the manifest's size
// for it, at most `cap`; without a manifest entry, `cap`, or 0 when there is
// none (its first byte then fails with the check's reason).
uint64_t BeginReceiving(const std::string& remoteName,
                        uint64_t cap = std::numeric_limits<uint64_t>::max());

// Takes the next bytes of the retrieval that BeginReceiving started, as they
// are written into its receiving file: their size and SHA-256 are what
// InstallDownload checks. Raises DownloadCheckError once more bytes than it
// may bring have arrived: the size reason, the cap's, or why the file
// cannot pass at all.
void Receive(const char* data, size_t size);

// True when what the retrieval of `remoteName` brought (BeginReceiving and
// Receive) matches the manifest's size and SHA-256 digest for it; nothing
// received, or a retrieval of another name, fails. What arrived is judged
// once: the next call for it fails as nothing received. On false,
// LastCheckError() says why.
bool VerifyDownload(const std::string& remoteName);

// The message of the last failed check.
const std::string& LastCheckError();

// Checks the receiving file of `target` by what was received for
// `remoteName` (VerifyDownload), without reading it back, and moves it over
// the target in one step (an existing target is replaced). On a failed
// check the receiving file is deleted and DownloadCheckError is raised;
// when the target cannot be replaced (in use, read-only) the receiving file
// is deleted and TargetReplaceError "Cannot create file <target>" is
// raised. Either way the target keeps what it held.
void InstallDownload(const std::string& remoteName, const std::filesystem::path& target);

// Deletes the receiving file of `target` if there is one. Never fails.
void DiscardDownload(const std::filesystem::path& target) noexcept;

}  // namespace updater
