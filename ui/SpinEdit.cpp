// Windows only: a number field with up and down arrows.
#include "ui/SpinEdit.h"

#include <commctrl.h>

#include <string>

#include "base/Big5Text.h"
#include "ui/Application.h"

namespace ui {

SpinEdit::SpinEdit(Control* parent, const Rect& bounds, int32_t minValue, int32_t maxValue,
                   int32_t value)
    : Edit(parent, bounds, std::to_string(value)), min_(minValue), max_(maxValue) {
  SetValue(value);
  // UDS_ALIGNRIGHT narrows the edit by the arrows' width and puts them in
  // the room it frees, so the pair keeps the bounds given.
  upDown_ = CreateWindowExW(0, UPDOWN_CLASSW, L"",
                            WS_CHILD | (Visible() ? WS_VISIBLE : 0) | UDS_ALIGNRIGHT |
                                UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
                            0, 0, 0, 0, GetParent(Handle()), nullptr, App().Instance(), nullptr);
  SendMessageW(upDown_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(Handle()), 0);
  SendMessageW(upDown_, UDM_SETRANGE32, minValue, maxValue);
  SendMessageW(upDown_, UDM_SETPOS32, 0, Value());
}

SpinEdit::~SpinEdit() {
  if (upDown_ && IsWindow(upDown_)) DestroyWindow(upDown_);
}

int32_t SpinEdit::Clamp(int32_t value) const {
  return value < min_ ? min_ : value > max_ ? max_ : value;
}

int32_t SpinEdit::Value() const {
  std::optional<int32_t> value = base::ParseInt(base::TrimView(Text()));
  return value ? Clamp(*value) : min_;
}

void SpinEdit::SetValue(int32_t value) {
  SetText(std::to_string(Clamp(value)));
  if (upDown_) SendMessageW(upDown_, UDM_SETPOS32, 0, Clamp(value));
}

void SpinEdit::SetVisible(bool visible) {
  Edit::SetVisible(visible);
  if (upDown_) ShowWindow(upDown_, visible ? SW_SHOWNA : SW_HIDE);
}

void SpinEdit::ApplyEnabled() {
  Edit::ApplyEnabled();
  if (upDown_) EnableWindow(upDown_, Usable());
}

}  // namespace ui
