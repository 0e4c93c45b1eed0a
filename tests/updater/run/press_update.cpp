// The person in front of the end-to-end run: waits in the product folder
// (its current folder) until Update.exe has fetched and checked the update
// list (update.ini has arrived), then presses "更新" on its window with the
// mouse, as a click reaches it. Gives up after a minute.
#include <windows.h>

#include <cstdio>

int main() {
  // The button "更新" lies at 47, 244, 68 x 21 in the window's client area.
  const LPARAM at = MAKELPARAM(47 + 34, 244 + 10);
  for (int waited = 0; waited < 60000; waited += 10) {
    HWND window = FindWindowW(L"ZubUiForm", L"自動更新程序");
    if (window && GetFileAttributesW(L"update.ini") != INVALID_FILE_ATTRIBUTES) {
      PostMessageW(window, WM_MOUSEMOVE, 0, at);
      PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
      PostMessageW(window, WM_LBUTTONUP, 0, at);
      std::puts("pressed");
      return 0;
    }
    Sleep(10);
  }
  std::puts("the updater's list never arrived");
  return 1;
}
