// Windows only: UpdateLogin.exe, the installer's tool that writes the FTP
// log-in file of Update.exe:
//   UpdateLogin.exe USER [FOLDER]
// takes the password from standard input (so that it shows in no command
// line and no process list) and writes ftplogin.ini into FOLDER, by default
// the tool's own folder, the password sealed for this machine. At a console
// it asks for the password twice without showing it; from a file or a pipe
// it reads one line, of which only the line end (CR LF or LF) is dropped.
// A user name or password that the updater could not send as it stands is
// refused, and nothing is written.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "base/Big5Wide.h"
#include "updater/FtpLogin.h"

namespace {

// The program's own folder.
std::filesystem::path OwnFolder() {
  std::wstring path(MAX_PATH, L'\0');
  DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(n);
  return std::filesystem::path(path).parent_path();
}

// Why the updater could not send this as the user name or password, or
// nothing when it can. USER and PASS end at their CR LF, so a CR or LF of the
// text's own, or a NUL, would cut the log-in or break the command; an empty
// one logs in as nobody. A byte-order mark or UTF-16 means the installer's
// file was saved as other text than the Big5 bytes the server is sent, and
// its bytes would never match the password the server knows.
std::optional<std::string> Unsendable(std::string_view text) {
  if (text.empty()) return "is empty";
  if (text.starts_with("\xEF\xBB\xBF")) {
    return "starts with a UTF-8 byte-order mark: save the file as ANSI (Big5) text";
  }
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
    return "is UTF-16 text: save the file as ANSI (Big5) text";
  }
  if (text.find('\0') != std::string_view::npos) {
    return "holds a NUL byte (UTF-16 text?): save the file as ANSI (Big5) text";
  }
  if (text.find_first_of("\r\n") != std::string_view::npos) {
    return "holds a line break (CR or LF) of its own";
  }
  return std::nullopt;
}

// The user name of the command line. Its byte-order mark is looked for
// before it becomes Big5, which has no such character.
std::optional<std::string> UnsendableUser(std::wstring_view user) {
  if (user.starts_with(L'\xFEFF')) return "starts with a byte-order mark";
  return Unsendable(base::Narrow(user));
}

int Refuse(const char* what, const std::string& why, int code) {
  std::fprintf(stderr, "UpdateLogin: the %s %s; nothing written\n", what, why.c_str());
  return code;
}

void Wipe(std::wstring& text) {
  std::fill(text.begin(), text.end(), L'\0');
}

// One line typed at the console, its echo switched off. Nothing when the
// console cannot be read.
std::optional<std::string> AskWithoutEcho(HANDLE input, DWORD mode, const char* prompt) {
  std::fputs(prompt, stderr);
  std::fflush(stderr);
  SetConsoleMode(input, (mode | ENABLE_LINE_INPUT) & ~ENABLE_ECHO_INPUT);
  std::wstring typed(1024, L'\0');
  DWORD read = 0;
  BOOL ok = ReadConsoleW(input, typed.data(), static_cast<DWORD>(typed.size()), &read, nullptr);
  SetConsoleMode(input, mode);
  // The Enter key was not echoed either.
  std::fputs("\n", stderr);
  if (!ok) return std::nullopt;
  typed.resize(read);
  while (!typed.empty() && (typed.back() == L'\n' || typed.back() == L'\r')) typed.pop_back();
  std::string password = base::Narrow(typed);
  Wipe(typed);
  return password;
}

// One line of a file or pipe without its line end, CR LF or LF: blanks and
// any other byte stay. The rest of the input stays unread.
std::optional<std::string> ReadLine(HANDLE input) {
  std::string line;
  for (;;) {
    char c = 0;
    DWORD read = 0;
    if (!ReadFile(input, &c, 1, &read, nullptr)) {
      // A pipe whose writer has gone is the end of the input, not a failure.
      if (GetLastError() == ERROR_BROKEN_PIPE) return line;
      return std::nullopt;
    }
    if (read == 0) return line;
    if (c == '\n') break;
    line += c;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2 || argc > 3) {
    std::fputs("usage: UpdateLogin.exe USER [FOLDER]  (the password is read from standard input)\n",
               stderr);
    return 2;
  }
  updater::FtpLogin login;
  login.user = base::Narrow(argv[1]);
  std::filesystem::path folder = argc == 3 ? std::filesystem::path(argv[2]) : OwnFolder();
  if (std::optional<std::string> why = UnsendableUser(argv[1])) {
    return Refuse("user name", *why, 2);
  }

  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  std::optional<std::string> password;
  if (GetConsoleMode(input, &mode)) {
    password = AskWithoutEcho(input, mode, "Password: ");
    std::optional<std::string> again = AskWithoutEcho(input, mode, "Password again: ");
    if (!again) password.reset();
    bool differ = password && *password != *again;
    if (again) std::fill(again->begin(), again->end(), '\0');
    if (differ) {
      std::fputs("UpdateLogin: the two passwords differ; nothing written\n", stderr);
      return 1;
    }
  } else {
    password = ReadLine(input);
  }
  if (!password) {
    std::fputs("UpdateLogin: the password cannot be read from standard input\n", stderr);
    return 1;
  }
  if (std::optional<std::string> why = Unsendable(*password)) {
    std::fill(password->begin(), password->end(), '\0');
    return Refuse("password", *why, 1);
  }
  login.password = std::move(*password);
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
