// Windows only: a top-level window.
#include "ui/Form.h"

#include <algorithm>
#include <vector>

#include "ui/Application.h"
#include "ui/Hints.h"
#include "ui/Text.h"

namespace ui {

namespace {

constexpr DWORD kFrameStyles =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// The windows a modal run disables.
BOOL CALLBACK CollectEnabled(HWND hwnd, LPARAM lp) {
  const auto* form = dynamic_cast<const Form*>(Control::FromHandle(hwnd));
  if (form && form->UsableInModalRuns()) return TRUE;
  if (IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) {
    reinterpret_cast<std::vector<HWND>*>(lp)->push_back(hwnd);
  }
  return TRUE;
}

// Every form alive, so one that goes can set free the forms it owns (Win32
// would destroy their windows with its own).
std::vector<Form*>& LiveForms() {
  static std::vector<Form*> forms;
  return forms;
}

Rect WorkArea() {
  RECT r{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

}  // namespace

Form::Form() : Control(nullptr, {0, 0, 320, 240}, false) {
  CreateContainer(WS_EX_CONTROLPARENT, WS_OVERLAPPEDWINDOW, kFormClass);
  LiveForms().push_back(this);
  SetOwnerForm(App().MainForm());
}

Form::~Form() {
  DropHints(Handle());
  auto& forms = LiveForms();
  forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
  for (Form* form : forms) {
    if (form->owner_ == this) form->SetOwnerForm(nullptr);
    if (form->over_ == this) form->over_ = nullptr;
  }
}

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

void Form::SetBorderStyle(BorderStyle border) {
  border_ = border;
  ApplyFrame();
}

void Form::SetBorderIcons(bool minimize, bool maximize) {
  minimizeBox_ = minimize;
  maximizeBox_ = maximize;
  ApplyFrame();
}

void Form::SetResizable(bool resizable) {
  SetBorderStyle(resizable ? BorderStyle::Sizeable : BorderStyle::Single);
}

void Form::ApplyFrame() {
  DWORD frame = 0;
  if (border_ == BorderStyle::None) {
    frame = WS_POPUP;
  } else {
    frame = WS_CAPTION | WS_SYSMENU | (minimizeBox_ ? WS_MINIMIZEBOX : 0);
    if (border_ == BorderStyle::Sizeable) {
      frame |= WS_THICKFRAME | (maximizeBox_ ? WS_MAXIMIZEBOX : 0);
    }
  }
  LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE);
  style = (style & ~static_cast<LONG_PTR>(kFrameStyles)) | frame;
  SetWindowLongPtrW(Handle(), GWL_STYLE, style);
  SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void Form::SetStayOnTop(bool stayOnTop) {
  stayOnTop_ = stayOnTop;
  SetWindowPos(Handle(), stayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Form::SetTakesFocus(bool takesFocus) {
  takesFocus_ = takesFocus;
  // Under Wine the window manager's offer of the focus (WM_TAKE_FOCUS) to a
  // newly shown window is refused only for a window with this style.
  LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_EXSTYLE);
  style = takesFocus ? style & ~static_cast<LONG_PTR>(WS_EX_NOACTIVATE) : style | WS_EX_NOACTIVATE;
  SetWindowLongPtrW(Handle(), GWL_EXSTYLE, style);
}

void Form::SetOwnerForm(Form* owner) {
  if (owner == this) owner = nullptr;
  owner_ = owner;
  // For a top-level window this slot is its owner.
  SetWindowLongPtrW(Handle(), GWLP_HWNDPARENT,
                    reinterpret_cast<LONG_PTR>(owner ? owner->Handle() : nullptr));
}

void Form::SetPosition(FormPosition position, Form* over) {
  position_ = position;
  over_ = over;
}

void Form::PlaceForShow() {
  Rect work = WorkArea();
  Rect area = work;
  switch (position_) {
    case FormPosition::OwnerFormCenter: {
      Form* over = over_ ? over_ : owner_;
      if (over && over->Handle()) area = over->Bounds();
      break;
    }
    case FormPosition::ScreenCenter:
      area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
      break;
    default:
      return;
  }
  int left = area.left + (area.width - Width()) / 2;
  int top = area.top + (area.height - Height()) / 2;
  // Over an owner near the edge the form stays on the screen, caption first.
  left = std::max(work.left, std::min(left, work.Right() - Width()));
  top = std::max(work.top, std::min(top, work.Bottom() - Height()));
  SetBounds({left, top, Width(), Height()});
}

void Form::SetVisible(bool visible) {
  bool showing = visible && !Visible();
  if (showing) {
    FireCreate();
    PlaceForShow();
  }
  Control::SetVisible(visible);
  if (visible && Handle()) {
    if (takesFocus_) {
      ShowWindow(Handle(), SW_SHOW);
      SetForegroundWindow(Handle());
    } else {
      SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
  }
  if (showing && !inModal_) FireShow();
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
  FireCreate();
  modalResult_ = mrNone;
  inModal_ = true;
  PlaceForShow();
  FireShow();
  App().RunModal(*this);
  inModal_ = false;
  if (modalResult_ == mrNone) modalResult_ = mrCancel;
  return modalResult_;
}

void Form::RunModalLoop() {
  if (!Handle()) return;
  std::vector<HWND> disabled;
  EnumThreadWindows(GetCurrentThreadId(), CollectEnabled, reinterpret_cast<LPARAM>(&disabled));
  for (HWND hwnd : disabled) {
    if (hwnd != Handle()) EnableWindow(hwnd, FALSE);
  }
  Show();
  // Activation leaves the focus on the form's own window (or, under a window
  // manager, on the window that had it, now disabled): typed keys would be
  // lost until the person clicked a control.
  FocusActiveControl();
  MSG msg;
  while (modalResult_ == mrNone) {
    BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) {
      // The program is ending: pass the quit on to the outer loop.
      PostQuitMessage(got == 0 ? static_cast<int>(msg.wParam) : 0);
      break;
    }
    App().Dispatch(msg);
  }
  for (HWND hwnd : disabled) {
    if (hwnd != Handle()) EnableWindow(hwnd, TRUE);
  }
  Hide();
}

bool Form::CanFocus(HWND window) const {
  return window && IsChild(Handle(), window) && IsWindowVisible(window) && IsWindowEnabled(window);
}

// The control that had the focus when the form was last left, else the
// named one, else the first in tab order; the form itself when none can.
void Form::FocusActiveControl() {
  HWND target = nullptr;
  if (CanFocus(lastFocus_)) {
    target = lastFocus_;
  } else if (activeControl_ && CanFocus(activeControl_->Handle())) {
    target = activeControl_->Handle();
  } else {
    target = GetNextDlgTabItem(Handle(), nullptr, FALSE);
  }
  // Plain SetFocus: the caret and selection stay where the person left them.
  if (CanFocus(target)) {
    ::SetFocus(target);
  } else {
    ::SetFocus(Handle());
  }
}

void Form::FireCreate() {
  if (created_) return;
  created_ = true;
  CallHandler(OnCreate);
}

void Form::FireDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  CallHandler(OnDestroy);
  // The form's controls go next: their tooltip must go first.
  DropHints(Handle());
}

// Under a window manager a maximised window is the manager's to size: it
// fills the screen with the frame whatever WM_GETMINMAXINFO says, and Wine
// then keeps the window at the width allowed, with nothing drawn beside it.
// A form with a width limit therefore never enters the maximised state: a
// maximise puts it over the whole height of the work area, as wide as
// allowed. It does not toggle back: the manager may answer a maximise with
// one of its own, which would undo the first.
// The manager's own maximise (its button, a double-click on its title) comes
// as SC_MAXIMIZE sent while Wine handles the manager's event, and Wine passes
// no size or state change made then back to the manager: the zoom waits for
// a posted message, and Wine then also takes back the manager's maximised
// state.
namespace {
UINT ZoomMessage() {
  static const UINT message = RegisterWindowMessageW(L"ZubUiFormZoom");
  return message;
}
}  // namespace

void Form::Zoom() {
  Rect work = WorkArea();
  Rect zoomed{work.left, work.top, std::min(maxWidth_, work.width), work.height};
  SetBounds(zoomed);
  // Zoomed already, the manager's maximise still has to be taken back:
  // Wine tells the manager only with a change of the window's position.
  SetWindowPos(Handle(), nullptr, zoomed.left, zoomed.top, zoomed.width, zoomed.height,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

bool Form::HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (msg == ZoomMessage()) {
    zoomPending_ = false;
    Zoom();
    return true;
  }
  switch (msg) {
    case WM_SYSCOMMAND:
      if ((wp & 0xFFF0) != SC_MAXIMIZE || maxWidth_ <= 0) return false;
      if (!zoomPending_) {
        zoomPending_ = true;
        PostMessageW(Handle(), ZoomMessage(), 0, 0);
      }
      result = 0;
      return true;
    case WM_SIZE:
      if (wp == SIZE_MAXIMIZED && maxWidth_ > 0) {
        // A maximise that came as no command (ShowWindow, a restored
        // placement): undone into the zoomed bounds at once.
        SetWindowLongPtrW(Handle(), GWL_STYLE,
                          GetWindowLongPtrW(Handle(), GWL_STYLE) & ~WS_MAXIMIZE);
        RECT r;
        GetWindowRect(Handle(), &r);
        SetBoundsField({r.left, r.top, r.right - r.left, r.bottom - r.top});
        Zoom();
        Resized();
        result = 0;
        return true;
      }
      [[fallthrough]];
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
    case WM_ACTIVATE:
      // DefWindowProc would put the focus on the form's own window each time
      // it is activated (a window manager does so whenever it likes), where
      // typed keys go nowhere: the focus goes back into the controls.
      if (LOWORD(wp) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(Handle(), focus)) lastFocus_ = focus;
        return false;
      }
      if (HIWORD(wp)) return false;  // minimised
      // Outside a modal run a form that no control has left yet keeps its
      // own window focused, as it always did.
      if (!inModal_ && !CanFocus(lastFocus_)) return false;
      FocusActiveControl();
      result = 0;
      return true;
  }
  return false;
}

}  // namespace ui
