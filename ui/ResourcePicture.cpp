// Windows only: a picture from the program's resources.
#include "ui/ResourcePicture.h"

#include <windows.h>

namespace ui {

Picture LoadResourcePicture(const std::wstring& name) {
  HBITMAP bitmap = static_cast<HBITMAP>(
      LoadImageW(GetModuleHandleW(nullptr), name.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  Picture picture = Picture::FromBitmap(bitmap);
  if (bitmap) DeleteObject(bitmap);
  return picture;
}

}  // namespace ui
