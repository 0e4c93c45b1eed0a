// Windows only: a timer.
#include "ui/Timer.h"

#include <set>

namespace ui {

namespace {
// The timers alive now: a WM_TIMER already taken from the queue when its
// timer went away must not reach freed memory.
std::set<Timer*>& LiveTimers() {
  static std::set<Timer*> live;
  return live;
}
}  // namespace

Timer::Timer(Control& owner, unsigned interval, bool enabled)
    : owner_(owner), interval_(interval), enabled_(enabled) {
  LiveTimers().insert(this);
  Update();
}

Timer::~Timer() {
  LiveTimers().erase(this);
  enabled_ = false;
  Update();
}

void Timer::SetInterval(unsigned interval) {
  interval_ = interval;
  running_ = false;  // SetTimer with the same id restarts it with the new interval
  Update();
}

void Timer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Update();
}

// The timer's id is its own address, unique on the owner's window.
void Timer::Update() {
  HWND window = owner_.Handle();
  if (!window) return;
  UINT_PTR id = reinterpret_cast<UINT_PTR>(this);
  if (enabled_ && interval_ > 0) {
    if (!running_) SetTimer(window, id, interval_, &Timer::Proc);
    running_ = true;
  } else if (running_) {
    KillTimer(window, id);
    running_ = false;
  }
}

void CALLBACK Timer::Proc(HWND, UINT, UINT_PTR id, DWORD) {
  auto* timer = reinterpret_cast<Timer*>(id);
  if (LiveTimers().count(timer) && timer->enabled_) timer->Tick();
}

}  // namespace ui
