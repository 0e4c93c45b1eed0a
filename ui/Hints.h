// Windows only: hints: the small tooltip a control shows while the mouse
// rests on it. One tooltip window per form serves all its controls; a
// graphic control (a glyph-only speed button) is a rectangle of its parent.
#pragma once

#include <string>

#include "ui/Control.h"

namespace ui {

void SetHint(Control& control, const std::string& text);
// The hint the tooltip holds for the control; empty when it has none.
std::string GetHint(const Control& control);

}  // namespace ui
