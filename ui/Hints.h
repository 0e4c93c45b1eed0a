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

// The tooltip that serves the hints of a form's window; nullptr when none.
HWND HintWindow(HWND form);
// Destroys the tooltip of a form's window and forgets it. A form calls it as
// it goes, before its controls: a tooltip that outlives the windows it
// watches keeps what it holds for them, and a later form whose window gets
// the same handle would find it.
void DropHints(HWND form);

}  // namespace ui
