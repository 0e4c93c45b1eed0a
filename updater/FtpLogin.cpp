// Windows only: CryptProtectData and CryptUnprotectData seal the password.
#include "updater/FtpLogin.h"

#include <windows.h>
// After windows.h, which it needs.
#include <dpapi.h>

#include <algorithm>
#include <vector>

#include "base/IniFile.h"
#include "updater/Manifest.h"

namespace updater {

namespace {

constexpr std::string_view kSection = "login";
constexpr std::string_view kUserKey = "user";
constexpr std::string_view kPasswordKey = "password";

// Sealed for the machine, not for one user: the installer that writes the
// file runs as another user than the players who start Update.exe.
constexpr DWORD kSealFlags = CRYPTPROTECT_UI_FORBIDDEN | CRYPTPROTECT_LOCAL_MACHINE;

std::string FileText(const std::filesystem::path& folder) {
  return base::PathText(folder / std::string(kFtpLoginFileName));
}

void Wipe(std::string& text) {
  std::fill(text.begin(), text.end(), '\0');
  text.clear();
}

}  // namespace

FtpLogin ReadFtpLogin(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / std::string(kFtpLoginFileName);
  const std::string unusable = "FTP log-in file unusable: " + FileText(folder);
  if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
    DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
      return {std::string(kAnonymousUser), std::string(kAnonymousPassword)};
    }
    // Whether the file is there cannot be told (access denied on the folder,
    // a name the system refuses): an anonymous log-in could be the wrong one.
    throw FtpLoginError(unusable);
  }
  base::IniFile ini(path);
  FtpLogin login;
  login.user = ini.ReadString(kSection, kUserKey, "");
  std::optional<std::vector<uint8_t>> sealed = FromHex(ini.ReadString(kSection, kPasswordKey, ""));
  if (login.user.empty() || !sealed || sealed->empty()) throw FtpLoginError(unusable);

  DATA_BLOB in{static_cast<DWORD>(sealed->size()), sealed->data()};
  DATA_BLOB out{0, nullptr};
  if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                          &out)) {
    throw FtpLoginError(unusable);
  }
  login.password.assign(reinterpret_cast<const char*>(out.pbData), out.cbData);
  SecureZeroMemory(out.pbData, out.cbData);
  LocalFree(out.pbData);
  return login;
}

void WriteFtpLogin(const std::filesystem::path& folder, const FtpLogin& login) {
  std::string password = login.password;
  DATA_BLOB in{static_cast<DWORD>(password.size()), reinterpret_cast<BYTE*>(password.data())};
  DATA_BLOB out{0, nullptr};
  BOOL sealed =
      CryptProtectData(&in, L"Update FTP log-in", nullptr, nullptr, nullptr, kSealFlags, &out);
  Wipe(password);
  if (!sealed) throw FtpLoginError("FTP password cannot be sealed");
  std::string hex = ToHex({out.pbData, out.cbData});
  LocalFree(out.pbData);

  base::IniFile ini(folder / std::string(kFtpLoginFileName), FileText(folder));
  ini.WriteString(kSection, kUserKey, login.user);
  ini.WriteString(kSection, kPasswordKey, hex);
}

}  // namespace updater
