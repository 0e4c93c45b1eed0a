// Windows only: removes a folder and everything in it (a Big5 path), for
// tests that make product folders below the test program.
#pragma once

#include <windows.h>

#include <string>

#include "ui/Text.h"

inline void RemoveTree(const std::string& dir) {
  WIN32_FIND_DATAW found;
  std::wstring wide = ui::Widen(dir);
  HANDLE h = FindFirstFileW((wide + L"\\*").c_str(), &found);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      std::string path = dir + "\\" + ui::Narrow(name);
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(path);
      } else {
        DeleteFileW(ui::Widen(path).c_str());
      }
    } while (FindNextFileW(h, &found));
    FindClose(h);
  }
  RemoveDirectoryW(wide.c_str());
}
