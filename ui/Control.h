// Windows only: the base of every control. A control is either windowed (it
// has its own HWND: panels, memos, page controls, forms) or graphic (it has
// none and its windowed parent paints it and routes the mouse to it: labels,
// images, speed buttons). Graphic controls are what lets a label stand
// transparently over a picture.
//
// Each control kind is one small class of the same shape: a constructor
// taking the parent and the bounds, properties as Get/Set pairs, events as
// public std::function members that the form binds to its handler methods,
// and next to each event a public method that fires it (Click(), DblClick(),
// KeyDown(...)) the way the real event would, so tests take the same road.
//
// The events every control has, and where they come from:
// - windowed controls made with CreateHandle get an id of their own among
//   their siblings and are subclassed, so their key-down (before the window
//   itself sees the key: set the key to 0 and the window never gets it),
//   mouse down/up/move, double-click, focus enter/exit and context menu
//   request reach the wrapper. Mouse events fire after the window has
//   handled the message (a list has moved its selection by then).
// - graphic controls get the same mouse events (x, y relative to the
//   control) and the double-click from their container; one without an
//   OnDblClick handler takes a quick second press as another click. The
//   container gets the mouse events of the area no graphic control covers.
// - the container (forms, panels, tab sheets) routes what Win32 sends to a
//   parent to the child it concerns: WM_COMMAND, WM_NOTIFY, WM_CTLCOLOR*,
//   WM_HSCROLL/WM_VSCROLL (HandleScroll), WM_MEASUREITEM/WM_DRAWITEM by
//   control id (MeasureItem/DrawItem; the first WM_MEASUREITEM of an owner-
//   drawn list arrives inside CreateWindowEx, so anything MeasureItem reads
//   must be set before CreateHandle) and WM_CONTEXTMENU.
// - Tab and Shift+Tab move the focus between WS_TABSTOP controls of a form
//   in every message loop (Application::Dispatch); Enter and Escape go to the
//   focused control like any key, unless the form previews keys (Form).
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "ui/Application.h"
#include "ui/Types.h"

namespace ui {

// Raised when Win32 cannot make a control's window; the message names the
// window class and the system's reason.
class EWindowError : public base::Error {
 public:
  using base::Error::Error;
};

class Control {
 public:
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  Control* Parent() const { return parent_; }
  HWND Handle() const { return hwnd_; }
  const std::vector<Control*>& Controls() const { return children_; }

  // Position and size in the parent's client area (forms: on the screen,
  // outer size).
  const Rect& Bounds() const { return bounds_; }
  void SetBounds(const Rect& bounds);
  int Left() const { return bounds_.left; }
  int Top() const { return bounds_.top; }
  int Width() const { return bounds_.width; }
  int Height() const { return bounds_.height; }
  void SetHeight(int height) { SetBounds({bounds_.left, bounds_.top, bounds_.width, height}); }
  void SetWidth(int width) { SetBounds({bounds_.left, bounds_.top, width, bounds_.height}); }

  Align GetAlign() const { return align_; }
  void SetAlign(Align align);

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible here and in every parent.
  bool Showing() const;

  bool Enabled() const { return enabled_; }
  // Disabling a container disables and greys everything it holds; each
  // control keeps its own Enabled() and is usable again with its container.
  virtual void SetEnabled(bool enabled);
  // Enabled here and in every parent: what the user can reach.
  bool Usable() const;

  // The mouse cursor over the control (IDC_HAND...); unless set, the arrow
  // over a graphic control and the window class's own over a windowed one.
  void SetCursor(LPCWSTR cursor) { cursor_ = cursor; }

  // Without a font or colour of its own a control takes its parent's.
  const Font& GetFont() const;
  void SetFont(const Font& font);
  Color GetColor() const;
  void SetColor(Color color);

  void SetFocus();
  bool Focused() const;
  void Invalidate();

  // A control that takes Tab as text (a memo that wants tabs); by default
  // Tab moves the focus on.
  bool WantTabs() const { return wantTabs_; }
  void SetWantTabs(bool wantTabs) { wantTabs_ = wantTabs; }
  // The control's id among its siblings (0 for forms and graphic controls).
  int Id() const { return id_; }

  // Events every control has (see the top of this file for where they come
  // from). Mouse coordinates are in the control's own client area. The key
  // code may be changed or set to 0 (the control then never sees the key).
  // A context menu asked for from the keyboard has x = y = -1.
  std::function<void(WORD& key, ShiftState shift)> OnKeyDown;
  std::function<void(MouseButton button, ShiftState shift, int x, int y)> OnMouseDown;
  std::function<void(MouseButton button, ShiftState shift, int x, int y)> OnMouseUp;
  std::function<void(ShiftState shift, int x, int y)> OnMouseMove;
  std::function<void()> OnDblClick;
  std::function<void()> OnEnter;
  std::function<void()> OnExit;
  std::function<void(int x, int y)> OnContextMenu;

  void KeyDown(WORD& key, ShiftState shift) { CallHandler(OnKeyDown, key, shift); }
  void MouseDown(MouseButton button, ShiftState shift, int x, int y) {
    CallHandler(OnMouseDown, button, shift, x, y);
  }
  void MouseUp(MouseButton button, ShiftState shift, int x, int y) {
    CallHandler(OnMouseUp, button, shift, x, y);
  }
  void MouseMove(ShiftState shift, int x, int y) { CallHandler(OnMouseMove, shift, x, y); }
  void DblClick() { CallHandler(OnDblClick); }
  void Enter() { CallHandler(OnEnter); }
  void Exit() { CallHandler(OnExit); }
  // True when a handler took the request (a control without one leaves it
  // to its window's own menu, or to its parent).
  bool ContextMenu(int x, int y);

  // The modifier keys held now, as Win32's key state gives them.
  static ShiftState KeyShiftState();
  // Gives the focus to a window as Tab does: a one-line edit reached so has
  // its whole text selected, so typing replaces it (a click places the caret
  // instead, by the edit itself).
  static void FocusFromKeyboard(HWND window);

  static Control* FromHandle(HWND hwnd);
  // The toolkit's own window classes (forms and containers), once per process.
  static void RegisterWindowClasses(HINSTANCE instance);

 protected:
  Control(Control* parent, const Rect& bounds, bool visible = true);

  // Windowed controls make their window with these, once, in their
  // constructor (so the derived class's overrides already answer the
  // messages that arrive inside creation). Containers use the toolkit's own
  // window class. CreateHandle raises EWindowError when there is no window.
  void CreateHandle(DWORD exStyle, const wchar_t* className, DWORD style,
                    const std::wstring& text = {});
  void CreateContainer(DWORD exStyle, DWORD style, const wchar_t* className = nullptr);
  // Replaces the window made by CreateHandle with a new, empty one of the
  // same place and font (the focus stays with the control). Under Wine this
  // is the one cheap way to drop a rich edit's large content: deleting it
  // takes seconds and grows with every refill.
  void RecreateHandle(DWORD exStyle, const wchar_t* className, DWORD style);
  // Routes the key, mouse and focus messages of a window inside this
  // control (the edit of an editable combo box) to this wrapper too. Focus
  // moving between windows of one wrapper is no enter or exit.
  void HookWindow(HWND window);

  // Graphic controls draw themselves into their parent's DC at Bounds().
  virtual void Paint(HDC) {}
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}
  // The left button went down on a graphic control, and up again.
  virtual void Pressed() {}
  virtual void Released(bool /*inside*/) {}
  // A completed click on a graphic control.
  virtual void Clicked() {}

  // A key the control's own window ignores but a dialog gives a meaning
  // (Enter on a push button); it comes after OnKeyDown let the key pass.
  // True when handled: the window then never sees the key.
  virtual bool HandleDialogKey(WORD /*key*/) { return false; }

  // Notifications that Win32 sends to the parent, handed to the child.
  virtual bool HandleCommand(WORD /*code*/) { return false; }
  virtual bool HandleNotify(const NMHDR& /*header*/, LRESULT& /*result*/) { return false; }
  virtual HBRUSH HandleCtlColor(HDC dc);
  // WM_HSCROLL / WM_VSCROLL from a scroll bar, track bar or up-down control:
  // `message` tells which, `code` is the SB_* request.
  virtual bool HandleScroll(UINT /*message*/, WORD /*code*/, int /*position*/) { return false; }
  // Owner-drawn controls: true when handled. MeasureItem may come before
  // CreateHandle returns.
  virtual bool MeasureItem(MEASUREITEMSTRUCT& /*item*/) { return false; }
  virtual bool DrawItem(const DRAWITEMSTRUCT& /*item*/) { return false; }

  // Containers: any message first; true when handled.
  virtual bool HandleMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }
  virtual void PaintBackground(HDC dc, const RECT& client);
  // The part of the client area that aligned children share.
  virtual RECT AlignArea() const;
  virtual void Resized();
  virtual void FontChanged();
  // Brings the window (and the children) in line with Usable().
  virtual void ApplyEnabled();
  void Realign();
  void InvalidateParentArea();
  // Keeps the recorded bounds in step with a window Win32 moved.
  void SetBoundsField(const Rect& bounds) { bounds_ = bounds; }

 private:
  static LRESULT CALLBACK ContainerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                       DWORD_PTR self);
  LRESULT ContainerMessage(UINT msg, WPARAM wp, LPARAM lp);
  LRESULT WindowMessage(HWND window, UINT msg, WPARAM wp, LPARAM lp);
  void ContainerMouse(UINT msg, WPARAM wp, LPARAM lp);
  bool ContainerContextMenu(HWND from, LPARAM lp);
  void MouseEvent(UINT msg, WPARAM wp, int x, int y);
  bool KeyMessage(WPARAM& wp);
  bool OwnsWindow(HWND window) const;
  Control* ChildById(UINT id) const;
  void PaintContainer();
  Control* GraphicAt(int x, int y) const;
  void ApplyFontToWindow();
  void PropagateFont();

  Control* parent_;
  HWND hwnd_ = nullptr;
  Rect bounds_;
  Align align_ = Align::None;
  bool visible_ = true;
  bool enabled_ = true;
  bool aligning_ = false;
  std::optional<Font> font_;
  std::optional<Color> color_;
  std::vector<Control*> children_;
  Control* hot_ = nullptr;
  Control* pressed_ = nullptr;
  bool trackingLeave_ = false;
  bool pressedTwice_ = false;
  bool ownClass_ = false;
  bool wantTabs_ = false;
  LPCWSTR cursor_ = nullptr;
  int id_ = 0;
  int nextChildId_ = 1000;  // clear of IDOK, IDCANCEL and the other dialog ids
  std::vector<HWND> hooked_;
};

}  // namespace ui
