// Windows only: the base of every control. A control is either windowed (it
// has its own HWND: panels, memos, page controls, forms) or graphic (it has
// none and its windowed parent paints it and routes the mouse to it: labels,
// images, speed buttons). Graphic controls are what lets a label stand
// transparently over a picture.
//
// Each control kind is one small class of the same shape: a constructor
// taking the parent and the bounds, properties as Get/Set pairs, events as
// public std::function members that the form binds to its handler methods.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/Types.h"

namespace ui {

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
  virtual void SetEnabled(bool enabled);

  // Without a font or colour of its own a control takes its parent's.
  const Font& GetFont() const;
  void SetFont(const Font& font);
  Color GetColor() const;
  void SetColor(Color color);

  void SetFocus();
  bool Focused() const;
  void Invalidate();

  static Control* FromHandle(HWND hwnd);
  // The toolkit's own window classes (forms and containers), once per process.
  static void RegisterWindowClasses(HINSTANCE instance);

 protected:
  Control(Control* parent, const Rect& bounds, bool visible = true);

  // Windowed controls make their window with these, once, in their
  // constructor. Containers use the toolkit's own window class.
  void CreateHandle(DWORD exStyle, const wchar_t* className, DWORD style,
                    const std::wstring& text = {});
  void CreateContainer(DWORD exStyle, DWORD style, const wchar_t* className = nullptr);

  // Graphic controls draw themselves into their parent's DC at Bounds().
  virtual void Paint(HDC) {}
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}
  virtual void MouseDown() {}
  virtual void MouseUp(bool /*inside*/) {}
  // A completed click on a graphic control.
  virtual void Clicked() {}

  // Notifications that Win32 sends to the parent, handed to the child.
  virtual bool HandleCommand(WORD /*code*/) { return false; }
  virtual bool HandleNotify(const NMHDR& /*header*/, LRESULT& /*result*/) { return false; }
  virtual HBRUSH HandleCtlColor(HDC dc);

  // Containers: any message first; true when handled.
  virtual bool HandleMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }
  virtual void PaintBackground(HDC dc, const RECT& client);
  // The part of the client area that aligned children share.
  virtual RECT AlignArea() const;
  virtual void Resized();
  virtual void FontChanged();
  void Realign();
  void InvalidateParentArea();
  // Keeps the recorded bounds in step with a window Win32 moved.
  void SetBoundsField(const Rect& bounds) { bounds_ = bounds; }

 private:
  static LRESULT CALLBACK ContainerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT ContainerMessage(UINT msg, WPARAM wp, LPARAM lp);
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
  bool ownClass_ = false;
};

}  // namespace ui
