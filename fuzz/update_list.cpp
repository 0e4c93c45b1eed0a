// The update list's rules on any text: version numbers read back as they are
// printed, the path rule keeps every listed file below the product folder,
// and the list built from any file holds only such files, each once.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/IniFile.h"
#include "fuzz/FuzzFile.h"
#include "updater/UpdateList.h"

namespace {

void CheckVersion(const std::string& text) {
  std::optional<double> version = updater::ParseVersion(text);
  if (!version) return;
  const std::string printed = updater::FormatVersion(*version);
  std::optional<double> again = updater::ParseVersion(printed);
  fuzz::Check(again.has_value(), "a printed version does not read");
  fuzz::Check(updater::FormatVersion(*again) == printed, "a printed version reads differently");
}

void CheckPath(const std::string& key) {
  const std::string remote = updater::RemoteFileName("", key);
  fuzz::Check(remote.size() == key.size(), "the remote name changed length");
  if (!updater::IsSafeRelativePath(key)) return;
  const std::filesystem::path path = updater::Big5Path(key);
  fuzz::Check(path.is_relative() && !path.has_root_name() && !path.has_root_directory(),
              "a safe key leaves the folder");
  for (const std::filesystem::path& part : path) {
    fuzz::Check(part != "..", "a safe key climbs a folder");
  }
}

// "a/b" and "a\b" are one file: the list must not hold both.
std::string Backslashed(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const char separator = input.ConsumeBool() ? ',' : '\0';
  const double localVersion = input.ConsumeIntegralInRange(0, 40) / 10.0;
  const std::string text = input.ConsumeRemainingBytesAsString();
  updater::OverrideLocaleDecimalSeparator(separator);
  CheckVersion(text);
  CheckPath(text);

  // The text as an update list.
  double newVersion = localVersion;
  std::vector<std::string> files;
  std::vector<updater::ListRow> rows;
  try {
    updater::BuildUpdateList(fuzz::ScratchFile(text, "update.ini"), localVersion, newVersion, files,
                             rows);
  } catch (const updater::ConvertError&) {
  }
  fuzz::Check(files.size() == rows.size(), "files and rows differ");
  fuzz::Check(newVersion >= localVersion, "the new version went down");
  for (size_t i = 0; i < files.size(); ++i) {
    fuzz::Check(updater::IsSafeRelativePath(files[i]), "an unsafe file listed");
    CheckPath(files[i]);
    for (size_t j = 0; j < i; ++j) {
      fuzz::Check(!base::Big5EqualsIgnoreCase(Backslashed(files[i]), Backslashed(files[j])),
                  "a file listed twice");
    }
  }
  updater::OverrideLocaleDecimalSeparator('\0');
  return 0;
}
