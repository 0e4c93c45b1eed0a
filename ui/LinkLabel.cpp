// Windows only: a label shown as a link.
#include "ui/LinkLabel.h"

namespace ui {

LinkLabel::LinkLabel(Control* parent, const Rect& bounds, const std::string& caption)
    : Label(parent, bounds, caption) {
  Font font = GetFont();
  font.color = kBlue;
  font.underline = true;
  SetFont(font);
  SetCursor(IDC_HAND);
}

}  // namespace ui
