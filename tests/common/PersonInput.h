// Windows only: a person's keyboard and mouse, through the system's input
// queue (SendInput), so keys and clicks go where Win32 and the window
// manager send them: to the window that has the focus, or under the pointer.
// Each call waits until the input has been handled by the message loop.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <vector>

#include "ui/Application.h"
#include "ui/Control.h"

namespace person {

// Handles the input and what it caused (WM_CHAR after WM_KEYDOWN...) until
// the queue stays empty.
inline void Settle() {
  for (int quiet = 0; quiet < 3;) {
    if (GetQueueStatus(QS_ALLINPUT) == 0) {
      ++quiet;
      Sleep(5);
    } else {
      quiet = 0;
    }
    ui::App().ProcessMessages();
  }
}

inline INPUT KeyInput(WORD key, bool up) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  // The cursor block's keys share their scan codes with the number pad's.
  switch (key) {
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_INSERT:
    case VK_DELETE:
      input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
      break;
  }
  return input;
}

// Presses and releases each key in turn, the modifiers held all the while
// (Shift+Tab: Press({VK_TAB}, {VK_SHIFT})). Letters as 'A', digits as '1'.
inline void Press(std::initializer_list<WORD> keys, std::initializer_list<WORD> held = {}) {
  std::vector<INPUT> inputs;
  for (WORD modifier : held) inputs.push_back(KeyInput(modifier, false));
  for (WORD key : keys) {
    inputs.push_back(KeyInput(key, false));
    inputs.push_back(KeyInput(key, true));
  }
  for (auto it = std::rbegin(held); it != std::rend(held); ++it) {
    inputs.push_back(KeyInput(*it, true));
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  Settle();
}

// A left click at (x, y) of a windowed control's client area.
inline void Click(const ui::Control& control, int x, int y) {
  POINT at{x, y};
  ClientToScreen(control.Handle(), &at);
  SetCursorPos(at.x, at.y);
  INPUT press[2] = {};
  press[0].type = press[1].type = INPUT_MOUSE;
  press[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  press[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, press, sizeof(INPUT));
  Settle();
}

}  // namespace person
