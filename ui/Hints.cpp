// Windows only: hints through the platform's tooltip control.
#include "ui/Hints.h"

#include <commctrl.h>

#include <map>

#include "ui/Application.h"
#include "ui/Text.h"

namespace ui {

namespace {

HWND RootWindow(const Control& control) {
  const Control* c = &control;
  while (c->Parent()) c = c->Parent();
  return c->Handle();
}

// The tooltip of each form's window, owned by the form; DropHints removes
// it as the form goes.
std::map<HWND, HWND>& Tooltips() {
  static std::map<HWND, HWND> tips;
  return tips;
}

HWND TooltipFor(HWND root, bool create) {
  auto& tips = Tooltips();
  auto it = tips.find(root);
  if (it != tips.end() && IsWindow(it->second)) return it->second;
  if (!create) return nullptr;
  HWND tip =
      CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                      WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, root, nullptr, App().Instance(), nullptr);
  tips[root] = tip;
  return tip;
}

// A windowed control is its own tool; a graphic one is a rectangle of the
// window it is painted on.
TTTOOLINFOW ToolOf(const Control& control) {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  if (control.Handle()) {
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = control.Parent() ? control.Parent()->Handle() : control.Handle();
    tool.uId = reinterpret_cast<UINT_PTR>(control.Handle());
  } else {
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = control.Parent() ? control.Parent()->Handle() : nullptr;
    tool.uId = reinterpret_cast<UINT_PTR>(&control);
    const Rect& b = control.Bounds();
    tool.rect = {b.left, b.top, b.Right(), b.Bottom()};
  }
  return tool;
}

}  // namespace

void SetHint(Control& control, const std::string& text) {
  App().Initialize();
  HWND tip = TooltipFor(RootWindow(control), true);
  if (!tip) return;
  TTTOOLINFOW tool = ToolOf(control);
  SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  if (text.empty()) return;
  std::wstring wide = Widen(text);
  tool.lpszText = wide.data();
  SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

std::string GetHint(const Control& control) {
  HWND tip = TooltipFor(RootWindow(control), false);
  if (!tip) return {};
  TTTOOLINFOW tool = ToolOf(control);
  wchar_t buffer[512] = {};
  tool.lpszText = buffer;
  // Without the tool the buffer stays empty.
  SendMessageW(tip, TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&tool));
  return Narrow(buffer);
}

HWND HintWindow(HWND form) {
  auto it = Tooltips().find(form);
  return it == Tooltips().end() ? nullptr : it->second;
}

void DropHints(HWND form) {
  auto it = Tooltips().find(form);
  if (it == Tooltips().end()) return;
  if (IsWindow(it->second)) DestroyWindow(it->second);
  Tooltips().erase(it);
}

}  // namespace ui
