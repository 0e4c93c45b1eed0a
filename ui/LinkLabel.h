// Windows only: a label shown as a link: blue, underlined, the hand cursor
// over it, and a click event (the Label's).
#pragma once

#include <string>

#include "ui/Label.h"

namespace ui {

class LinkLabel : public Label {
 public:
  LinkLabel(Control* parent, const Rect& bounds, const std::string& caption);
};

}  // namespace ui
