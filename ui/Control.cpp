// Windows only: the base of every control, and the window procedure of the
// toolkit's own container windows (forms, panels, tab sheets).
#include "ui/Control.h"

#include <windowsx.h>
// After windows.h, which it builds on.
#include <commctrl.h>

#include <algorithm>

#include "ui/Application.h"
#include "ui/Text.h"

namespace ui {

namespace {

// The window property under which each window of the toolkit stores its Control pointer;
// FromHandle reads it back.
constexpr wchar_t kControlProp[] = L"ZubUiControl";

RECT ToRECT(const Rect& r) {
  return RECT{r.left, r.top, r.Right(), r.Bottom()};
}

// One default Font, shared by every control that has no font set on itself or on any ancestor.
const Font& DefaultFont() {
  static const Font font;
  return font;
}

// Gives the system's text for a Win32 error code, trailing line breaks removed, with the code
// added as " (code)".
std::string SystemMessage(DWORD code) {
  wchar_t* text = nullptr;
  FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // When FormatMessage finds no text the buffer stays null, and the message is just the code.
  std::wstring message = text ? text : L"";
  LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r')) {
    message.pop_back();
  }
  return Narrow(message) + " (" + std::to_string(code) + ")";
}

ShiftState MouseShiftState(WPARAM wp) {
  // The mouse message's wParam carries no Alt flag, so Alt is read from the keyboard state.
  ShiftState shift = Control::KeyShiftState() & ssAlt;
  if (wp & MK_SHIFT) shift |= ssShift;
  if (wp & MK_CONTROL) shift |= ssCtrl;
  if (wp & MK_LBUTTON) shift |= ssLeft;
  if (wp & MK_RBUTTON) shift |= ssRight;
  if (wp & MK_MBUTTON) shift |= ssMiddle;
  return shift;
}

bool IsMouseMessage(UINT msg) {
  // Relies on the client-area mouse messages being numbered in one run from WM_MOUSEMOVE to
  // WM_MBUTTONDBLCLK; the wheel and the extra buttons lie outside it.
  return msg >= WM_MOUSEMOVE && msg <= WM_MBUTTONDBLCLK;
}

}  // namespace

COLORREF ToColorRef(Color color) {
  // A colour with the top bit set names a system colour by its low byte and is read from
  // GetSysColor on each call; any other value is already a COLORREF.
  if (color & 0x80000000u) return GetSysColor(static_cast<int>(color & 0xFF));
  return static_cast<COLORREF>(color);
}

Control::Control(Control* parent, const Rect& bounds, bool visible)
    : parent_(parent), bounds_(bounds), visible_(visible) {
  // Children are listed in creation order, the order in which Realign places them and
  // PaintContainer draws them; GraphicAt searches it backwards.
  if (parent_) parent_->children_.push_back(this);
}

Control::~Control() {
  // Children that outlive us lose their window with ours.
  for (Control* child : children_) {
    child->parent_ = nullptr;
    child->hwnd_ = nullptr;
  }
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // The parent's hot and pressed pointers must not be left pointing at this object.
    if (parent_->hot_ == this) parent_->hot_ = nullptr;
    if (parent_->pressed_ == this) parent_->pressed_ = nullptr;
    // A graphic control has no window, so the parent's area under it is repainted to erase it.
    if (!hwnd_) InvalidateParentArea();
  }
  // The windows must not reach this half-destroyed object any more.
  for (HWND window : hooked_) RemoveWindowSubclass(window, SubclassProc, 0);
  if (hwnd_) {
    // The property goes first, so the messages sent while the window is destroyed find no control.
    RemovePropW(hwnd_, kControlProp);
    DestroyWindow(hwnd_);
  }
}

Control* Control::FromHandle(HWND hwnd) {
  // Null for a null handle or for any window that has no property, such as one the toolkit did not
  // create.
  return hwnd ? static_cast<Control*>(GetPropW(hwnd, kControlProp)) : nullptr;
}

void Control::CreateHandle(DWORD exStyle, const wchar_t* className, DWORD style,
                           const std::wstring& text) {
  // Initialize does nothing after its first call, so any control may be the first thing created.
  App().Initialize();
  HWND parentWindow = parent_ ? parent_->hwnd_ : nullptr;
  HMENU id = nullptr;
  if (parentWindow) {
    style |= WS_CHILD;
    // Set before the window exists: an owner-drawn list asks its parent for
    // its item height, by this id, inside CreateWindowEx.
    id_ = parent_->nextChildId_++;
    // A child window's id travels in the menu parameter of CreateWindowEx.
    id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_));
  }
  if (visible_) style |= WS_VISIBLE;
  hwnd_ =
      CreateWindowExW(exStyle, className, text.c_str(), style, bounds_.left, bounds_.top,
                      bounds_.width, bounds_.height, parentWindow, id, App().Instance(), nullptr);
  // A failed create throws EWindowError, naming the window class and the system's message for the
  // error.
  if (!hwnd_) {
    DWORD error = GetLastError();
    throw EWindowError("Error creating window of class " + Narrow(className) + ": " +
                       SystemMessage(error));
  }
  // The property, then the subclass: from here on WindowMessage sees this window's messages.
  SetPropW(hwnd_, kControlProp, this);
  HookWindow(hwnd_);
  ApplyFontToWindow();
  // An aligned control has its parent lay out again now that it has a window.
  if (parent_ && align_ != Align::None) parent_->Realign();
}

void Control::RecreateHandle(DWORD exStyle, const wchar_t* className, DWORD style) {
  // The focus is read before the old window goes, so the new window can take it back.
  bool focused = Focused();
  if (HWND old = hwnd_) {
    // Unhooked first: the old window's last messages reach nobody.
    RemoveWindowSubclass(old, SubclassProc, 0);
    hooked_.erase(std::remove(hooked_.begin(), hooked_.end(), old), hooked_.end());
    RemovePropW(old, kControlProp);
    hwnd_ = nullptr;
    DestroyWindow(old);
  }
  CreateHandle(exStyle, className, style);
  if (focused) ::SetFocus(hwnd_);
}

void Control::HookWindow(HWND window) {
  // The reference data carries this pointer to SubclassProc; only windows hooked with success are
  // remembered, for OwnsWindow and for the destructor.
  if (SetWindowSubclass(window, SubclassProc, 0, reinterpret_cast<DWORD_PTR>(this))) {
    hooked_.push_back(window);
  }
}

// True for this control's own window and for any inner window it hooked, such as a combo's edit; a
// null handle is never owned.
bool Control::OwnsWindow(HWND window) const {
  return window && std::find(hooked_.begin(), hooked_.end(), window) != hooked_.end();
}

Control* Control::ChildById(UINT id) const {
  for (Control* child : children_) {
    // Id 0 means the control has no id (it has no parent window), so it never matches.
    if (child->id_ != 0 && static_cast<UINT>(child->id_) == id) return child;
  }
  return nullptr;
}

ShiftState Control::KeyShiftState() {
  ShiftState shift = 0;
  // A negative GetKeyState means the key was down when the current message was posted.
  if (GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
  if (GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
  if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
  return shift;
}

// Focus given by the keyboard: a single-line edit then selects all its text, as Windows dialogs
// do.
void Control::FocusFromKeyboard(HWND window) {
  ::SetFocus(window);
  // The window that took it: an editable combo box hands it to its edit.
  HWND focus = GetFocus();
  wchar_t className[16] = {};
  // The comparison ignores case; any other class, or a failed lookup, leaves the selection as it
  // is.
  if (!focus || !GetClassNameW(focus, className, 16) || lstrcmpiW(className, L"Edit") != 0) return;
  if (GetWindowLongPtrW(focus, GWL_STYLE) & ES_MULTILINE) return;
  SendMessageW(focus, EM_SETSEL, 0, -1);
}

// Fires the key-down; false when the handler took the key (set it to 0),
// otherwise wp holds the key, perhaps changed.
bool Control::KeyMessage(WPARAM& wp) {
  WORD key = static_cast<WORD>(wp);
  KeyDown(key, KeyShiftState());
  wp = key;
  return key != 0;
}

bool Control::ContextMenu(int x, int y) {
  // With no handler this returns false, so the message goes on to its default handling.
  if (!OnContextMenu) return false;
  CallHandler(OnContextMenu, x, y);
  return true;
}

LRESULT CALLBACK Control::SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                       DWORD_PTR ref) {
  auto* self = reinterpret_cast<Control*>(ref);
  // At WM_NCDESTROY the window unhooks itself and leaves hooked_, so the destructor never unhooks
  // a window that is already gone.
  if (msg == WM_NCDESTROY) {
    RemoveWindowSubclass(hwnd, SubclassProc, 0);
    auto& hooked = self->hooked_;
    hooked.erase(std::remove(hooked.begin(), hooked.end(), hwnd), hooked.end());
    return DefSubclassProc(hwnd, msg, wp, lp);
  }
  try {
    // An exception from an event handler ends here, goes to HandleException, and the message
    // returns 0.
    return self->WindowMessage(hwnd, msg, wp, lp);
  } catch (...) {
    App().HandleException(std::current_exception());
    return 0;
  }
}

// The messages of a standard control's window (or of a window inside it)
// that its wrapper reports as events.
LRESULT Control::WindowMessage(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // A key that the KeyDown handler set to 0 is swallowed before the window sees it.
      if (!KeyMessage(wp)) return 0;
      // Dialog keys are offered only for WM_KEYDOWN on the control's own window, never on an inner
      // window or for system keys.
      if (msg == WM_KEYDOWN && window == hwnd_ && HandleDialogKey(static_cast<WORD>(wp))) return 0;
      break;
    case WM_SETCURSOR:
      // A cursor of the control's own in place of its window class's (the
      // arrow over a memo that is only read).
      if (cursor_ && reinterpret_cast<HWND>(wp) == window && LOWORD(lp) == HTCLIENT) {
        ::SetCursor(LoadCursorW(nullptr, cursor_));
        return TRUE;
      }
      break;
    case WM_CONTEXTMENU: {
      // (-1, -1) goes on when the menu was asked for from the keyboard (lp is -1); otherwise
      // screen coordinates become the control's client coordinates.
      POINT p{-1, -1};
      if (lp != -1) {
        p = {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        ScreenToClient(hwnd_, &p);
      }
      if (ContextMenu(p.x, p.y)) return 0;
      break;
    }
  }
  // The window handles the message first, so the events raised below run after the window has
  // acted on it.
  LRESULT result = DefSubclassProc(window, msg, wp, lp);
  if (IsMouseMessage(msg)) {
    POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    // Points from an inner window are mapped into the control's own client coordinates.
    if (window != hwnd_) MapWindowPoints(window, hwnd_, &p, 1);
    MouseEvent(msg, wp, p.x, p.y);
  } else if (msg == WM_SETFOCUS && !OwnsWindow(reinterpret_cast<HWND>(wp))) {
    Enter();
  } else if (msg == WM_KILLFOCUS && !OwnsWindow(reinterpret_cast<HWND>(wp))) {
    Exit();
  }
  return result;
}

void Control::MouseEvent(UINT msg, WPARAM wp, int x, int y) {
  ShiftState shift = MouseShiftState(wp);
  bool twice = msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK;
  if (twice) shift |= ssDouble;
  switch (msg) {
    case WM_MOUSEMOVE:
      MouseMove(shift, x, y);
      break;
    case WM_LBUTTONDBLCLK:
      // A left double-click fires DblClick, then a MouseDown that carries ssDouble; right and
      // middle double-clicks are plain downs.
      DblClick();
      [[fallthrough]];
    case WM_LBUTTONDOWN:
      MouseDown(MouseButton::Left, shift, x, y);
      break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      MouseDown(MouseButton::Right, shift, x, y);
      break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      MouseDown(MouseButton::Middle, shift, x, y);
      break;
    case WM_LBUTTONUP:
      MouseUp(MouseButton::Left, shift, x, y);
      break;
    case WM_RBUTTONUP:
      MouseUp(MouseButton::Right, shift, x, y);
      break;
    case WM_MBUTTONUP:
      MouseUp(MouseButton::Middle, shift, x, y);
      break;
  }
}

// The this pointer goes in as the creation parameter, and ContainerProc sets hwnd_ from it; the
// handle that CreateWindowEx returns is not stored here.
void Control::CreateContainer(DWORD exStyle, DWORD style, const wchar_t* className) {
  App().Initialize();
  HWND parentWindow = parent_ ? parent_->hwnd_ : nullptr;
  if (parentWindow) style |= WS_CHILD;
  // A container with no parent (a form) is always created hidden and is shown later; only child
  // containers follow visible_.
  if (visible_ && parentWindow) style |= WS_VISIBLE;
  style |= WS_CLIPCHILDREN;
  // ownClass_ tells SetBounds that WM_SIZE will call Resized for this window.
  ownClass_ = true;
  // The property is set in WM_NCCREATE, so even the first messages find us.
  CreateWindowExW(exStyle, className ? className : kContainerClass, L"", style, bounds_.left,
                  bounds_.top, bounds_.width, bounds_.height, parentWindow, nullptr,
                  App().Instance(), this);
}

void Control::RegisterWindowClasses(HINSTANCE instance) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  // CS_DBLCLKS makes containers receive the double-click messages that ContainerMouse and DblClick
  // depend on.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = ContainerProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = kContainerClass;
  RegisterClassExW(&wc);
  wc.lpszClassName = kFormClass;
  // The form class takes the program's icon with resource id 1, or the stock application icon when
  // there is none.
  wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  if (!wc.hIcon) wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  RegisterClassExW(&wc);
}

LRESULT CALLBACK Control::ContainerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    // lpCreateParams is the this pointer that CreateContainer passed.
    auto* self = static_cast<Control*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetPropW(hwnd, kControlProp, self);
  }
  Control* self = FromHandle(hwnd);
  // Messages that come before WM_NCCREATE, or after the property is gone, get default handling
  // only.
  if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
  if (msg == WM_NCDESTROY) {
    RemovePropW(hwnd, kControlProp);
    // hwnd_ is cleared so the destructor does not destroy the window a second time.
    self->hwnd_ = nullptr;
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  // A C++ exception must never unwind through Win32's frames.
  try {
    return self->ContainerMessage(msg, wp, lp);
  } catch (...) {
    App().HandleException(std::current_exception());
    return 0;
  }
}

LRESULT Control::ContainerMessage(UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result = 0;
  // HandleMessage lets a subclass take any message first; when it returns true, its result is
  // returned as it stands.
  if (HandleMessage(msg, wp, lp, result)) return result;
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT fills the background and the graphic children at once
    case WM_PAINT:
      PaintContainer();
      return 0;
    case WM_SIZE:
      Resized();
      return 0;
    case WM_COMMAND:
      // A child's command goes to its own wrapper, found through the property on the child's
      // window.
      if (Control* child = FromHandle(reinterpret_cast<HWND>(lp))) {
        if (child->HandleCommand(HIWORD(wp))) return 0;
      }
      break;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lp);
      if (Control* child = FromHandle(header->hwndFrom)) {
        if (child->HandleNotify(*header, result)) return result;
      }
      break;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
      // The child picks its text and background colours; the brush comes from the application's
      // shared cache.
      if (Control* child = FromHandle(reinterpret_cast<HWND>(lp))) {
        return reinterpret_cast<LRESULT>(child->HandleCtlColor(reinterpret_cast<HDC>(wp)));
      }
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
      // A zero handle: the container's own scroll bar.
      if (Control* child = FromHandle(reinterpret_cast<HWND>(lp))) {
        if (child->HandleScroll(msg, LOWORD(wp), HIWORD(wp))) return 0;
      }
      break;
    case WM_MEASUREITEM: {
      auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      // Menus send these messages too, with an item id rather than a control id, so they are
      // skipped.
      Control* child = item->CtlType == ODT_MENU ? nullptr : ChildById(item->CtlID);
      if (child && child->MeasureItem(*item)) return TRUE;
      break;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
      Control* child = item->CtlType == ODT_MENU ? nullptr : ChildById(item->CtlID);
      if (child && child->DrawItem(*item)) return TRUE;
      break;
    }
    case WM_CONTEXTMENU:
      if (ContainerContextMenu(reinterpret_cast<HWND>(wp), lp)) return 0;
      break;
    case WM_NEXTDLGCTL: {
      // A multi-line edit passes Tab on to its parent this way; DefWindowProc
      // would drop it.
      HWND next = LOWORD(lp) ? reinterpret_cast<HWND>(wp)
                             : GetNextDlgTabItem(GetAncestor(hwnd_, GA_ROOT), GetFocus(), wp != 0);
      // Moving through FocusFromKeyboard makes an edit reached by Tab select its text.
      if (next) FocusFromKeyboard(next);
      return 0;
    }
    case WM_SETCURSOR:
      // Only over the container's own client area: a graphic child with a cursor of its own gets
      // that cursor, otherwise the class's arrow is used.
      if (reinterpret_cast<HWND>(wp) == hwnd_ && LOWORD(lp) == HTCLIENT) {
        POINT at;
        GetCursorPos(&at);
        ScreenToClient(hwnd_, &at);
        Control* over = GraphicAt(at.x, at.y);
        if (over && over->cursor_) {
          ::SetCursor(LoadCursorW(nullptr, over->cursor_));
          return TRUE;
        }
      }
      break;
    case WM_CLOSE:
      // Only forms close; DefWindowProc would destroy a panel's window.
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // The same as in WindowMessage: a key set to 0 stops here.
      if (!KeyMessage(wp)) return 0;
      break;
    case WM_SETFOCUS:
      Enter();
      break;
    case WM_KILLFOCUS:
      Exit();
      break;
    default:
      // Mouse messages, mouse leave and capture changes are handled here completely and never
      // reach DefWindowProc.
      if (IsMouseMessage(msg) || msg == WM_MOUSELEAVE || msg == WM_CAPTURECHANGED) {
        ContainerMouse(msg, wp, lp);
        return 0;
      }
      break;
  }
  return DefWindowProcW(hwnd_, msg, wp, lp);
}

// The mouse over a container: graphic children get what happens over them
// (in their own coordinates), the container the rest.
void Control::ContainerMouse(UINT msg, WPARAM wp, LPARAM lp) {
  int x = GET_X_LPARAM(lp);
  int y = GET_Y_LPARAM(lp);
  // Sends an event to a graphic child in its own coordinates (x 50 over a child whose left is 40
  // gives 10), or to the container when no child is given.
  auto local = [&](Control* c, UINT m) {
    if (c) {
      c->MouseEvent(m, wp, x - c->bounds_.left, y - c->bounds_.top);
    } else {
      MouseEvent(m, wp, x, y);
    }
  };
  switch (msg) {
    case WM_MOUSEMOVE: {
      Control* over = GraphicAt(x, y);
      // The old hot child gets its leave before the new one gets its enter.
      if (over != hot_) {
        if (hot_) hot_->MouseLeave();
        hot_ = over;
        if (hot_) hot_->MouseEnter();
      }
      // TrackMouseEvent must be asked for again after each WM_MOUSELEAVE; the flag keeps it from
      // being asked on every move.
      if (!trackingLeave_) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
        trackingLeave_ = TrackMouseEvent(&track) != 0;
      }
      // A pressed child goes on getting moves even once the pointer has left its bounds.
      local(pressed_ ? pressed_ : over, msg);
      break;
    }
    case WM_MOUSELEAVE:
      trackingLeave_ = false;
      if (hot_) hot_->MouseLeave();
      hot_ = nullptr;
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      Control* target = GraphicAt(x, y);
      // A control that takes no double-clicks sees the second press as a
      // press of its own (two quick clicks on a button are two clicks).
      if (target && !target->OnDblClick) msg = WM_LBUTTONDOWN;
      if (target) {
        pressed_ = target;
        pressedTwice_ = msg == WM_LBUTTONDBLCLK;
        // The capture keeps the release coming to this window even if the pointer leaves it.
        SetCapture(hwnd_);
        target->Pressed();
      }
      local(target, msg);
      break;
    }
    case WM_LBUTTONUP:
      if (Control* target = pressed_) {
        pressed_ = nullptr;
        ReleaseCapture();
        // Both the bounds and the point are in the container's coordinates.
        bool inside = target->bounds_.Contains(x, y);
        target->Released(inside);
        // A click needs the release inside, a press that was no double-click, and the target still
        // visible and enabled, because the press handlers may have changed these.
        if (inside && !pressedTwice_ && target->visible_ && target->enabled_) target->Clicked();
        // MouseUp reaches the target after its click.
        local(target, msg);
      } else {
        local(nullptr, msg);
      }
      break;
    case WM_CAPTURECHANGED:
      // Losing the capture to another window ends the press with Released(false) and no click; lp
      // equal to our own handle is our own capture.
      if (pressed_ && reinterpret_cast<HWND>(lp) != hwnd_) {
        Control* target = pressed_;
        pressed_ = nullptr;
        target->Released(false);
      }
      break;
    default:
      local(GraphicAt(x, y), msg);
      break;
  }
}

// A context menu request at the container: wParam is the window clicked (a
// child that did not take it, or the container itself, where a graphic
// child may be under the pointer).
bool Control::ContainerContextMenu(HWND from, LPARAM lp) {
  bool keyboard = lp == -1;
  POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  if (from != hwnd_) {
    Control* child = FromHandle(from);
    // Only direct children are answered; any other window returns false, and the message gets its
    // default handling.
    if (!child || child->parent_ != this) return false;
    if (!keyboard) ScreenToClient(from, &p);
    return child->ContextMenu(keyboard ? -1 : p.x, keyboard ? -1 : p.y);
  }
  if (keyboard) return ContextMenu(-1, -1);
  ScreenToClient(hwnd_, &p);
  RECT client;
  GetClientRect(hwnd_, &client);
  if (!PtInRect(&client, p)) return false;  // the caption: the system menu
  if (Control* graphic = GraphicAt(p.x, p.y)) {
    // A graphic child under the pointer with no handler of its own leaves the request to the
    // container, in the container's coordinates.
    if (graphic->ContextMenu(p.x - graphic->bounds_.left, p.y - graphic->bounds_.top)) return true;
  }
  return ContextMenu(p.x, p.y);
}

void Control::PaintContainer() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  RECT client;
  GetClientRect(hwnd_, &client);
  // Drawn off screen first, so labels over pictures do not flicker.
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap =
      CreateCompatibleBitmap(dc, std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1));
  HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
  PaintBackground(memory, client);
  SetBkMode(memory, TRANSPARENT);
  for (Control* child : children_) {
    // Windowed children paint themselves; only visible graphic children are drawn here, in
    // creation order, so later ones cover earlier ones.
    if (child->hwnd_ || !child->visible_) continue;
    RECT area = ToRECT(child->bounds_);
    RECT visible;
    // Children outside the area being repainted are skipped.
    if (!IntersectRect(&visible, &area, &ps.rcPaint)) continue;
    int saved = SaveDC(memory);
    // Each child is clipped to its bounds, and the DC is restored after it, so no clip or
    // selection is left over for the next child.
    IntersectClipRect(memory, area.left, area.top, area.right, area.bottom);
    child->Paint(memory);
    RestoreDC(memory, saved);
  }
  // Only the area being repainted is copied to the screen.
  BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
         ps.rcPaint.bottom - ps.rcPaint.top, memory, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
  SelectObject(memory, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(memory);
  EndPaint(hwnd_, &ps);
}

void Control::PaintBackground(HDC dc, const RECT& client) {
  FillRect(dc, &client, App().BrushHandle(GetColor()));
}

Control* Control::GraphicAt(int x, int y) const {
  // Searched from the last child created, the one painted on top; hidden or disabled graphic
  // children are passed over, and their mouse events go to the container.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    Control* child = *it;
    if (!child->hwnd_ && child->visible_ && child->enabled_ && child->bounds_.Contains(x, y)) {
      return child;
    }
  }
  return nullptr;
}

HBRUSH Control::HandleCtlColor(HDC dc) {
  // The text is greyed when this control or any ancestor is disabled.
  SetTextColor(dc, ToColorRef(Usable() ? GetFont().color : kGrayText));
  SetBkColor(dc, ToColorRef(GetColor()));
  return App().BrushHandle(GetColor());
}

void Control::SetBounds(const Rect& bounds) {
  // Unchanged bounds return early only for a windowed control; a graphic control still repaints
  // and realigns.
  if (bounds == bounds_ && hwnd_) return;
  // For a graphic control, the old area is repainted before the move and the new area after it.
  if (!hwnd_) InvalidateParentArea();
  bounds_ = bounds;
  if (hwnd_) {
    // Resized() follows from WM_SIZE for our own windows; standard controls
    // are realigned here.
    MoveWindow(hwnd_, bounds.left, bounds.top, bounds.width, bounds.height, TRUE);
    // Standard controls get no WM_SIZE through ContainerProc, so Resized is called here.
    if (!ownClass_) Resized();
  } else {
    InvalidateParentArea();
  }
  // aligning_ keeps a placement made inside Realign from starting another Realign.
  if (parent_ && align_ != Align::None && !parent_->aligning_) parent_->Realign();
}

void Control::SetAlign(Align align) {
  align_ = align;
  if (parent_) parent_->Realign();
}

void Control::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  if (hwnd_) {
    // SW_SHOWNA shows the window without activating it.
    ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
  } else {
    InvalidateParentArea();
  }
  if (parent_ && align_ != Align::None) parent_->Realign();
}

bool Control::Showing() const {
  // Showing only when this control and every ancestor are visible, judged from the flags and not
  // from the window.
  for (const Control* c = this; c; c = c->parent_) {
    if (!c->visible_) return false;
  }
  return true;
}

void Control::SetEnabled(bool enabled) {
  enabled_ = enabled;
  ApplyEnabled();
}

bool Control::Usable() const {
  for (const Control* c = this; c; c = c->parent_) {
    if (!c->enabled_) return false;
  }
  return true;
}

void Control::ApplyEnabled() {
  // A disabled parent window already keeps input from its children; each
  // child window is disabled as well so that it draws itself greyed.
  if (hwnd_) EnableWindow(hwnd_, parent_ ? Usable() : enabled_);
  Invalidate();
  // Recursive, so every descendant recomputes its state from its own ancestors.
  for (Control* child : children_) child->ApplyEnabled();
}

const Font& Control::GetFont() const {
  if (font_) return *font_;
  // A control with no font of its own takes its parent's, up to the root, which takes the default.
  return parent_ ? parent_->GetFont() : DefaultFont();
}

void Control::SetFont(const Font& font) {
  font_ = font;
  FontChanged();
}

Color Control::GetColor() const {
  if (color_) return *color_;
  // An unset colour is inherited the same way; the root's default is the button face.
  return parent_ ? parent_->GetColor() : kBtnFace;
}

void Control::SetColor(Color color) {
  color_ = color;
  Invalidate();
  for (Control* child : children_) {
    // Only the direct children that inherit the colour are invalidated here.
    if (!child->color_) child->Invalidate();
  }
}

void Control::SetFocus() {
  if (hwnd_) ::SetFocus(hwnd_);
}

bool Control::Focused() const {
  // Always false for a graphic control, which has no window.
  return hwnd_ && GetFocus() == hwnd_;
}

void Control::Invalidate() {
  if (hwnd_) {
    InvalidateRect(hwnd_, nullptr, TRUE);
  } else {
    InvalidateParentArea();
  }
}

void Control::InvalidateParentArea() {
  if (!parent_ || !parent_->hwnd_) return;
  RECT area = ToRECT(bounds_);
  // No erase is asked for, since PaintContainer fills the background itself.
  InvalidateRect(parent_->hwnd_, &area, FALSE);
}

RECT Control::AlignArea() const {
  // A control with no window yields an empty area.
  RECT client{0, 0, 0, 0};
  if (hwnd_) GetClientRect(hwnd_, &client);
  return client;
}

void Control::Resized() {
  Realign();
}

void Control::Realign() {
  if (!hwnd_ || aligning_) return;
  aligning_ = true;
  RECT area = AlignArea();
  auto place = [](Control* c, int left, int top, int width, int height) {
    // A size that the edges have used up becomes 0 rather than negative.
    c->SetBounds({left, top, std::max(width, 0), std::max(height, 0)});
  };
  // Edges first, in creation order, then what remains to the client control.
  for (Align side : {Align::Top, Align::Bottom, Align::Left, Align::Right}) {
    for (Control* c : children_) {
      if (c->align_ != side || !c->visible_) continue;
      int w = area.right - area.left;
      int h = area.bottom - area.top;
      switch (side) {
        case Align::Top:
          place(c, area.left, area.top, w, c->bounds_.height);
          // In a client area 300 high, a Top child of 20 and then a Bottom child of 30 sit at 0
          // and at 270, and the Client child gets 20 to 270, 250 high.
          area.top += c->bounds_.height;
          break;
        case Align::Bottom:
          place(c, area.left, area.bottom - c->bounds_.height, w, c->bounds_.height);
          area.bottom -= c->bounds_.height;
          break;
        case Align::Left:
          place(c, area.left, area.top, c->bounds_.width, h);
          area.left += c->bounds_.width;
          break;
        default:
          place(c, area.right - c->bounds_.width, area.top, c->bounds_.width, h);
          area.right -= c->bounds_.width;
          break;
      }
    }
  }
  for (Control* c : children_) {
    // Every visible Client child is given the same remaining area.
    if (c->align_ == Align::Client && c->visible_) {
      place(c, area.left, area.top, area.right - area.left, area.bottom - area.top);
    }
  }
  aligning_ = false;
}

void Control::FontChanged() {
  ApplyFontToWindow();
  Invalidate();
  PropagateFont();
}

void Control::ApplyFontToWindow() {
  // Only child windows are sent WM_SETFONT; a form's own font reaches only its painting and its
  // children.
  if (hwnd_ && parent_) {
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(App().FontHandle(GetFont())), TRUE);
  }
}

void Control::PropagateFont() {
  for (Control* child : children_) {
    // A child with a font of its own keeps it, and its whole subtree is left alone.
    if (!child->font_) child->FontChanged();
  }
}

}  // namespace ui
