// Windows only: UpdateLogin.exe, the installer's tool that writes the FTP
// log-in file of Update.exe:
//   UpdateLogin.exe USER [FOLDER]
// reads the password as one line from standard input (so that it shows in
// no command line and no process list) and writes ftplogin.ini into FOLDER,
// by default the tool's own folder, the password sealed for this machine.
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "updater/FtpLogin.h"
#include "updater/UpdateList.h"

namespace {

// The program's own folder.
std::filesystem::path OwnFolder() {
  std::wstring path(MAX_PATH, L'\0');
  DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(n);
  return std::filesystem::path(path).parent_path();
}

std::string Big5(const wchar_t* wide) {
  int size = WideCharToMultiByte(950, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(size > 0 ? size - 1 : 0), '\0');
  if (size > 1) WideCharToMultiByte(950, 0, wide, -1, text.data(), size, nullptr, nullptr);
  return text;
}

bool BreaksLine(const std::string& text) {
  return text.find_first_of("\r\n") != std::string::npos;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2 || argc > 3) {
    std::fputs("usage: UpdateLogin.exe USER [FOLDER]  (the password is read from standard input)\n",
               stderr);
    return 2;
  }
  updater::FtpLogin login;
  login.user = Big5(argv[1]);
  std::filesystem::path folder = argc == 3 ? std::filesystem::path(argv[2]) : OwnFolder();
  if (!std::getline(std::cin, login.password)) login.password.clear();
  if (!login.password.empty() && login.password.back() == '\r') login.password.pop_back();
  if (login.user.empty() || BreaksLine(login.user)) {
    std::fputs("UpdateLogin: the user name must be one line of text\n", stderr);
    return 2;
  }
  try {
    updater::WriteFtpLogin(folder, login);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "UpdateLogin: %s\n", e.what());
    return 1;
  }
  std::fill(login.password.begin(), login.password.end(), '\0');
  std::printf("UpdateLogin: log-in of %s written to %s\n", login.user.c_str(),
              base::PathText(folder / std::string(updater::kFtpLoginFileName)).c_str());
  return 0;
}
