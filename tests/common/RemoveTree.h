// Windows only: removes a folder and everything in it, for tests that make
// product folders below the test program.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

inline void RemoveTree(const std::filesystem::path& dir) {
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW((dir / L"*").c_str(), &found);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(dir / name);
      } else {
        DeleteFileW((dir / name).c_str());
      }
    } while (FindNextFileW(h, &found));
    FindClose(h);
  }
  RemoveDirectoryW(dir.c_str());
}
