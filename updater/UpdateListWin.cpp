// Windows only: the updater's file-system and locale calls on Windows.
#include <windows.h>

#include <string>

#include "updater/UpdateList.h"

namespace updater {

char SystemDecimalSeparator() {
  wchar_t separator[8] = {};
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) == 0) return '.';
  // A separator outside ASCII cannot stand in a Big5 number text.
  return (separator[0] > 0 && separator[0] < 0x80) ? static_cast<char>(separator[0]) : '.';
}

int32_t LocalFileSize(const std::filesystem::path& path) {
  // The run-time library opens a file for reading and writing by default and
  // lets others read and write it meanwhile.
  HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw InOutError(static_cast<int>(GetLastError()));
  LARGE_INTEGER size{};
  BOOL measured = GetFileSizeEx(file, &size);
  DWORD error = GetLastError();
  CloseHandle(file);
  if (!measured) throw InOutError(static_cast<int>(error));
  return static_cast<int32_t>(static_cast<uint32_t>(size.QuadPart & 0xFFFFFFFF));
}

}  // namespace updater
