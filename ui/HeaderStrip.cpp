// Windows only: a strip of column captions.
#include "ui/HeaderStrip.h"

#include <commctrl.h>

#include "ui/Text.h"

namespace ui {

HeaderStrip::HeaderStrip(Control* parent, const Rect& bounds) : Control(parent, bounds) {
  // Created without HDS_BUTTONS, so the sections behave as static captions rather than pushable
  // buttons.
  CreateHandle(0, WC_HEADERW, HDS_HORZ);
}

void HeaderStrip::AddSection(const std::string& caption, int width) {
  std::wstring wide = Widen(caption);
  HDITEMW item{};
  item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
  item.pszText = wide.data();
  item.cxy = width;
  item.fmt = HDF_LEFT | HDF_STRING;
  // Inserting at the current caption count appends the section, which keeps item i of the control
  // in step with captions_[i].
  SendMessageW(Handle(), HDM_INSERTITEMW, captions_.size(), reinterpret_cast<LPARAM>(&item));
  captions_.push_back(caption);
}

int HeaderStrip::SectionWidth(int index) const {
  HDITEMW item{};
  item.mask = HDI_WIDTH;
  // Returns -1 when the control has no section at that index.
  if (!SendMessageW(Handle(), HDM_GETITEMW, index, reinterpret_cast<LPARAM>(&item))) return -1;
  return item.cxy;
}

}  // namespace ui
