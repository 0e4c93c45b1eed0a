// Windows only: the few file-system calls the forms make.
#include "ui/Files.h"

#include <windows.h>

#include <algorithm>

#include "base/Errors.h"

namespace ui {

namespace {

struct HandleCloser {
  HANDLE handle;
  ~HandleCloser() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};

}  // namespace

std::string ReadFileBytes(const std::filesystem::path& file) {
  HANDLE h = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) throw base::EFOpenError(file);
  HandleCloser closer{h};
  std::string bytes;
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(h, buffer, sizeof buffer, &got, nullptr)) throw base::EFOpenError(file);
    if (got == 0) break;
    bytes.append(buffer, got);
  }
  return bytes;
}

// The bytes go to a new file beside the target first, and that file takes
// the target's place in one step only once all of it is written, so a full
// disk or a failing drive never leaves the user with half of a script where
// the whole old one was.
void WriteFileBytes(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::path receiving = file;
  receiving += ".~zubsave";
  HANDLE h = CreateFileW(receiving.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) throw base::EFCreateError(file);
  bool written = true;
  {
    HandleCloser closer{h};
    size_t done = 0;
    while (written && done < bytes.size()) {
      DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
      DWORD put = 0;
      written = WriteFile(h, bytes.data() + done, chunk, &put, nullptr) && put != 0;
      done += put;
    }
    written = written && FlushFileBuffers(h);
  }
  if (!written) {
    DeleteFileW(receiving.c_str());
    throw base::EWriteError(file);
  }
  if (!MoveIntoPlace(receiving, file)) {
    DeleteFileW(receiving.c_str());
    throw base::EFCreateError(file);
  }
}

// The rename below is durable once it returns, the data of the file it
// moves is not: after a power cut the new name could stand for blocks that
// never reached the disk. So the data goes to the disk first, and a file
// whose data cannot be made to go there does not take the place.
namespace {

bool FlushToDisk(const std::filesystem::path& path) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  HandleCloser closer{h};
  return FlushFileBuffers(h) != 0;
}

}  // namespace

bool MoveIntoPlace(const std::filesystem::path& finished, const std::filesystem::path& target) {
  // A read-only target stays as it is, as it would when written in place;
  // Windows refuses to replace it and Wine would not, so ask first.
  DWORD attributes = GetFileAttributesW(target.c_str());
  bool replaceable = attributes == INVALID_FILE_ATTRIBUTES ||
                     !(attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY));
  // One rename; WRITE_THROUGH returns only once it is on disk.
  return replaceable && FlushToDisk(finished) &&
         MoveFileExW(finished.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

bool FileExists(const std::filesystem::path& file) {
  DWORD a = GetFileAttributesW(file.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::filesystem::path& dir) {
  DWORD a = GetFileAttributesW(dir.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateDir(const std::filesystem::path& dir) {
  return CreateDirectoryW(dir.c_str(), nullptr) != 0;
}

std::filesystem::path ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  // Cut at the last separator in UTF-16, where a backslash is always one:
  // in Big5 a trail byte can be 0x5C. And kept in UTF-16: as Big5 text every
  // character Big5 lacks would be a "?", and no file below it could be found.
  size_t slash = path.find_last_of(L"\\/");
  path.resize(slash == std::wstring::npos ? 0 : slash + 1);
  return path;
}

}  // namespace ui
