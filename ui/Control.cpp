// Windows only: the base of every control, and the window procedure of the
// toolkit's own container windows (forms, panels, tab sheets).
#include "ui/Control.h"

#include <windowsx.h>

#include <algorithm>

#include "ui/Application.h"

namespace ui {

namespace {

constexpr wchar_t kControlProp[] = L"ZubUiControl";

RECT ToRECT(const Rect& r) {
  return RECT{r.left, r.top, r.Right(), r.Bottom()};
}

const Font& DefaultFont() {
  static const Font font;
  return font;
}

}  // namespace

COLORREF ToColorRef(Color color) {
  if (color & 0x80000000u) return GetSysColor(static_cast<int>(color & 0xFF));
  return static_cast<COLORREF>(color);
}

Control::Control(Control* parent, const Rect& bounds, bool visible)
    : parent_(parent), bounds_(bounds), visible_(visible) {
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
    if (parent_->hot_ == this) parent_->hot_ = nullptr;
    if (parent_->pressed_ == this) parent_->pressed_ = nullptr;
    if (!hwnd_) InvalidateParentArea();
  }
  if (hwnd_) {
    // The window must not reach this half-destroyed object any more.
    RemovePropW(hwnd_, kControlProp);
    DestroyWindow(hwnd_);
  }
}

Control* Control::FromHandle(HWND hwnd) {
  return hwnd ? static_cast<Control*>(GetPropW(hwnd, kControlProp)) : nullptr;
}

void Control::CreateHandle(DWORD exStyle, const wchar_t* className, DWORD style,
                           const std::wstring& text) {
  App().Initialize();
  HWND parentWindow = parent_ ? parent_->hwnd_ : nullptr;
  if (parentWindow) style |= WS_CHILD;
  if (visible_) style |= WS_VISIBLE;
  hwnd_ = CreateWindowExW(exStyle, className, text.c_str(), style, bounds_.left, bounds_.top,
                          bounds_.width, bounds_.height, parentWindow, nullptr, App().Instance(),
                          nullptr);
  SetPropW(hwnd_, kControlProp, this);
  ApplyFontToWindow();
  if (parent_ && align_ != Align::None) parent_->Realign();
}

void Control::CreateContainer(DWORD exStyle, DWORD style, const wchar_t* className) {
  App().Initialize();
  HWND parentWindow = parent_ ? parent_->hwnd_ : nullptr;
  if (parentWindow) style |= WS_CHILD;
  if (visible_ && parentWindow) style |= WS_VISIBLE;
  style |= WS_CLIPCHILDREN;
  ownClass_ = true;
  // The property is set in WM_NCCREATE, so even the first messages find us.
  CreateWindowExW(exStyle, className ? className : kContainerClass, L"", style, bounds_.left,
                  bounds_.top, bounds_.width, bounds_.height, parentWindow, nullptr,
                  App().Instance(), this);
}

void Control::RegisterWindowClasses(HINSTANCE instance) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = ContainerProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = kContainerClass;
  RegisterClassExW(&wc);
  wc.lpszClassName = kFormClass;
  wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  if (!wc.hIcon) wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  RegisterClassExW(&wc);
}

LRESULT CALLBACK Control::ContainerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* self = static_cast<Control*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetPropW(hwnd, kControlProp, self);
  }
  Control* self = FromHandle(hwnd);
  if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
  if (msg == WM_NCDESTROY) {
    RemovePropW(hwnd, kControlProp);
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
      if (Control* child = FromHandle(reinterpret_cast<HWND>(lp))) {
        return reinterpret_cast<LRESULT>(child->HandleCtlColor(reinterpret_cast<HDC>(wp)));
      }
      break;
    case WM_MOUSEMOVE: {
      Control* over = GraphicAt(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      if (over != hot_) {
        if (hot_) hot_->MouseLeave();
        hot_ = over;
        if (hot_) hot_->MouseEnter();
      }
      if (!trackingLeave_) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
        trackingLeave_ = TrackMouseEvent(&track) != 0;
      }
      return 0;
    }
    case WM_MOUSELEAVE:
      trackingLeave_ = false;
      if (hot_) hot_->MouseLeave();
      hot_ = nullptr;
      return 0;
    case WM_LBUTTONDOWN:
      if (Control* target = GraphicAt(GET_X_LPARAM(lp), GET_Y_LPARAM(lp))) {
        pressed_ = target;
        SetCapture(hwnd_);
        target->MouseDown();
      }
      return 0;
    case WM_LBUTTONUP:
      if (Control* target = pressed_) {
        pressed_ = nullptr;
        ReleaseCapture();
        bool inside = target->bounds_.Contains(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        target->MouseUp(inside);
        if (inside && target->visible_ && target->enabled_) target->Clicked();
      }
      return 0;
    case WM_CAPTURECHANGED:
      if (pressed_ && reinterpret_cast<HWND>(lp) != hwnd_) {
        Control* target = pressed_;
        pressed_ = nullptr;
        target->MouseUp(false);
      }
      return 0;
  }
  return DefWindowProcW(hwnd_, msg, wp, lp);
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
    if (child->hwnd_ || !child->visible_) continue;
    RECT area = ToRECT(child->bounds_);
    RECT visible;
    if (!IntersectRect(&visible, &area, &ps.rcPaint)) continue;
    int saved = SaveDC(memory);
    IntersectClipRect(memory, area.left, area.top, area.right, area.bottom);
    child->Paint(memory);
    RestoreDC(memory, saved);
  }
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
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    Control* child = *it;
    if (!child->hwnd_ && child->visible_ && child->enabled_ && child->bounds_.Contains(x, y)) {
      return child;
    }
  }
  return nullptr;
}

HBRUSH Control::HandleCtlColor(HDC dc) {
  SetTextColor(dc, ToColorRef(GetFont().color));
  SetBkColor(dc, ToColorRef(GetColor()));
  return App().BrushHandle(GetColor());
}

void Control::SetBounds(const Rect& bounds) {
  if (bounds == bounds_ && hwnd_) return;
  if (!hwnd_) InvalidateParentArea();
  bounds_ = bounds;
  if (hwnd_) {
    // Resized() follows from WM_SIZE for our own windows; standard controls
    // are realigned here.
    MoveWindow(hwnd_, bounds.left, bounds.top, bounds.width, bounds.height, TRUE);
    if (!ownClass_) Resized();
  } else {
    InvalidateParentArea();
  }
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
    ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
  } else {
    InvalidateParentArea();
  }
  if (parent_ && align_ != Align::None) parent_->Realign();
}

bool Control::Showing() const {
  for (const Control* c = this; c; c = c->parent_) {
    if (!c->visible_) return false;
  }
  return true;
}

void Control::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (hwnd_) EnableWindow(hwnd_, enabled);
  Invalidate();
}

const Font& Control::GetFont() const {
  if (font_) return *font_;
  return parent_ ? parent_->GetFont() : DefaultFont();
}

void Control::SetFont(const Font& font) {
  font_ = font;
  FontChanged();
}

Color Control::GetColor() const {
  if (color_) return *color_;
  return parent_ ? parent_->GetColor() : kBtnFace;
}

void Control::SetColor(Color color) {
  color_ = color;
  Invalidate();
  for (Control* child : children_) {
    if (!child->color_) child->Invalidate();
  }
}

void Control::SetFocus() {
  if (hwnd_) ::SetFocus(hwnd_);
}

bool Control::Focused() const {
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
  InvalidateRect(parent_->hwnd_, &area, FALSE);
}

RECT Control::AlignArea() const {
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
  if (hwnd_ && parent_) {
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(App().FontHandle(GetFont())), TRUE);
  }
}

void Control::PropagateFont() {
  for (Control* child : children_) {
    if (!child->font_) child->FontChanged();
  }
}

}  // namespace ui
