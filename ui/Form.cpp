// Windows only: a top-level window.
#include "ui/Form.h"

#include "ui/Application.h"
#include "ui/Text.h"

namespace ui {

namespace {

constexpr DWORD kResizableStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD kFixedStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

BOOL CALLBACK CollectEnabled(HWND hwnd, LPARAM lp) {
  if (IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) {
    reinterpret_cast<std::vector<HWND>*>(lp)->push_back(hwnd);
  }
  return TRUE;
}

}  // namespace

Form::Form() : Control(nullptr, {0, 0, 320, 240}, false) {
  CreateContainer(WS_EX_CONTROLPARENT, kResizableStyle, kFormClass);
}

Form::~Form() = default;

void Form::SetCaption(const std::string& caption) {
  caption_ = caption;
  SetWindowTextW(Handle(), Widen(caption).c_str());
}

void Form::SetClientSize(int width, int height) {
  RECT r{0, 0, width, height};
  AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_EXSTYLE)));
  SetBounds({Left(), Top(), r.right - r.left, r.bottom - r.top});
}

int Form::ClientWidth() const {
  RECT r;
  GetClientRect(Handle(), &r);
  return r.right;
}

int Form::ClientHeight() const {
  RECT r;
  GetClientRect(Handle(), &r);
  return r.bottom;
}

void Form::SetResizable(bool resizable) {
  LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE);
  style &= ~static_cast<LONG_PTR>(kResizableStyle);
  style |= resizable ? kResizableStyle : kFixedStyle;
  SetWindowLongPtrW(Handle(), GWL_STYLE, style);
  SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void Form::SetPosition(FormPosition position, Form* over) {
  position_ = position;
  over_ = over;
  placed_ = false;
}

void Form::PlaceOnFirstShow() {
  if (placed_) return;
  placed_ = true;
  Rect area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  switch (position_) {
    case FormPosition::OwnerFormCenter:
      if (over_) area = over_->Bounds();
      break;
    case FormPosition::ScreenCenter:
      break;
    default:
      return;
  }
  SetBounds({area.left + (area.width - Width()) / 2, area.top + (area.height - Height()) / 2,
             Width(), Height()});
}

void Form::SetVisible(bool visible) {
  if (visible) PlaceOnFirstShow();
  Control::SetVisible(visible);
  if (visible && Handle()) {
    ShowWindow(Handle(), SW_SHOW);
    SetForegroundWindow(Handle());
  }
}

void Form::Close() {
  CloseAction action = CloseAction::Hide;
  if (OnClose) CallHandler(OnClose, action);
  if (action == CloseAction::None) return;
  if (inModal_) {
    if (modalResult_ == mrNone) modalResult_ = mrCancel;
    return;
  }
  Hide();
  if (App().MainForm() == this) App().Terminate();
}

int Form::ShowModal() {
  modalResult_ = mrNone;
  return App().RunModal(*this);
}

int Form::RunModalLoop() {
  if (!Handle()) return mrCancel;  // no window (no display): nothing to wait for
  std::vector<HWND> disabled;
  EnumThreadWindows(GetCurrentThreadId(), CollectEnabled, reinterpret_cast<LPARAM>(&disabled));
  for (HWND hwnd : disabled) {
    if (hwnd != Handle()) EnableWindow(hwnd, FALSE);
  }
  inModal_ = true;
  modalResult_ = mrNone;
  Show();
  MSG msg;
  while (modalResult_ == mrNone) {
    BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) {
      // The program is ending: pass the quit on to the outer loop.
      PostQuitMessage(got == 0 ? static_cast<int>(msg.wParam) : 0);
      modalResult_ = mrCancel;
      break;
    }
    App().Dispatch(msg);
  }
  for (HWND hwnd : disabled) {
    if (hwnd != Handle()) EnableWindow(hwnd, TRUE);
  }
  inModal_ = false;
  Hide();
  return modalResult_;
}

void Form::CallCreate() {
  CallHandler(OnCreate);
}

void Form::FireDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  CallHandler(OnDestroy);
}

bool Form::HandleMessage(UINT msg, WPARAM, LPARAM lp, LRESULT& result) {
  switch (msg) {
    case WM_SIZE:
    case WM_MOVE: {
      RECT r;
      GetWindowRect(Handle(), &r);
      SetBoundsField({r.left, r.top, r.right - r.left, r.bottom - r.top});
      return msg == WM_MOVE;  // WM_SIZE goes on to realign the children
    }
    case WM_GETMINMAXINFO:
      if (maxWidth_ > 0) {
        auto* info = reinterpret_cast<MINMAXINFO*>(lp);
        info->ptMaxTrackSize.x = maxWidth_;
        info->ptMaxSize.x = maxWidth_;
      }
      result = 0;
      return true;
    case WM_CLOSE:
      Close();
      result = 0;
      return true;
  }
  return false;
}

}  // namespace ui
