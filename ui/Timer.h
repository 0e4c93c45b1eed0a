// Windows only: a timer on its owner's window. While enabled it fires
// OnTimer every Interval milliseconds from the message loop.
#pragma once

#include <windows.h>

#include <functional>

#include "ui/Application.h"
#include "ui/Control.h"

namespace ui {

class Timer {
 public:
  // The owner must have a window; the timer starts enabled.
  explicit Timer(Control& owner, unsigned interval = 1000, bool enabled = true);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  unsigned Interval() const { return interval_; }
  void SetInterval(unsigned interval);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  std::function<void()> OnTimer;
  // What one tick does: runs OnTimer, its errors going to the application.
  void Tick() { CallHandler(OnTimer); }

 private:
  static void CALLBACK Proc(HWND, UINT, UINT_PTR id, DWORD);
  void Update();

  Control& owner_;
  unsigned interval_;
  bool enabled_;
  bool running_ = false;
};

}  // namespace ui
