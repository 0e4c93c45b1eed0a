// Windows only: a picture from the program's resources.
#include "ui/ResourcePicture.h"

#include <windows.h>

#include <vector>

namespace ui {

Picture LoadResourcePicture(const std::wstring& name) {
  HBITMAP bitmap = static_cast<HBITMAP>(
      LoadImageW(GetModuleHandleW(nullptr), name.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (!bitmap) return {};
  BITMAP info{};
  GetObjectW(bitmap, sizeof info, &info);
  const int width = info.bmWidth;
  const int height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
  // Whatever the resource's depth (8 bits with a palette), read it back as
  // 32-bit pixels from the top row down.
  BITMAPINFO want{};
  want.bmiHeader.biSize = sizeof want.bmiHeader;
  want.bmiHeader.biWidth = width;
  want.bmiHeader.biHeight = -height;
  want.bmiHeader.biPlanes = 1;
  want.bmiHeader.biBitCount = 32;
  want.bmiHeader.biCompression = BI_RGB;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  HDC dc = GetDC(nullptr);
  int rows =
      GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(), &want, DIB_RGB_COLORS);
  ReleaseDC(nullptr, dc);
  DeleteObject(bitmap);
  if (rows != height) return {};
  for (uint32_t& p : pixels) p |= 0xFF000000u;  // opaque
  return Picture::FromPixels(width, height, pixels);
}

}  // namespace ui
