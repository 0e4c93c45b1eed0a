// Windows only: the FTP log-in of an installation. It lies beside Update.exe
// in a file of its own, kFtpLoginFileName:
//   [login]
//   user=<the user name, Big5>
//   password=<the password sealed by the platform's data protection, hex>
// The password is never stored in the clear: it is sealed with
// CryptProtectData for the machine it was written on, so the file is of no
// use on another machine. No file means an anonymous log-in. Installers
// write the file with UpdateLogin.exe (docs/publishing.md).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/Errors.h"

namespace updater {

inline constexpr std::string_view kFtpLoginFileName = "ftplogin.ini";
// What an anonymous log-in sends.
inline constexpr std::string_view kAnonymousUser = "anonymous";
inline constexpr std::string_view kAnonymousPassword = "guest@";

struct FtpLogin {
  std::string user;
  std::string password;
};

// A log-in file that exists but cannot be used: unreadable, no user, or a
// password that cannot be unsealed here.
class FtpLoginError : public base::Error {
 public:
  using base::Error::Error;
};

// The log-in kept in `folder`; the anonymous log-in when there is no file.
// Raises FtpLoginError.
FtpLogin ReadFtpLogin(const std::filesystem::path& folder);

// Writes the log-in file into `folder`, the password sealed. Raises
// FtpLoginError when sealing fails and base::IniWriteError when the file
// cannot be written.
void WriteFtpLogin(const std::filesystem::path& folder, const FtpLogin& login);

}  // namespace updater
