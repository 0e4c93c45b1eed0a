// Windows only: a strip of column captions above a list (WC_HEADER), each
// section of a given width; only shown, never clicked.
#pragma once

#include <string>
#include <vector>

#include "ui/Control.h"

namespace ui {

class HeaderStrip : public Control {
 public:
  HeaderStrip(Control* parent, const Rect& bounds);

  void AddSection(const std::string& caption, int width);
  int SectionCount() const { return static_cast<int>(captions_.size()); }
  const std::string& SectionCaption(int index) const { return captions_[index]; }
  // The width Win32 gives the section now.
  int SectionWidth(int index) const;

 private:
  std::vector<std::string> captions_;
};

}  // namespace ui
