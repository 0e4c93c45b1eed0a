// Windows only: a picture for images and buttons.
#include "ui/Picture.h"

#include <algorithm>

#include "ui/Text.h"

namespace ui {

Picture Picture::FromPixels(int width, int height, const std::vector<uint32_t>& argb) {
  Picture picture;
  // Non-positive sizes or too few pixels give an empty picture, and pixels beyond width*height are
  // ignored.
  if (width <= 0 || height <= 0 || argb.size() < static_cast<size_t>(width) * height) {
    return picture;
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height makes row 0 the top row, the same order as argb.
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return picture;
  auto* out = static_cast<uint32_t*>(bits);
  // AlphaBlend wants premultiplied colour.
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
    uint32_t p = argb[i];
    uint32_t a = p >> 24;
    // Each channel is scaled by alpha. For example, 0x80FF0000 gives a=128 and r=255*128/255=128,
    // which is stored as 0x80800000.
    uint32_t r = ((p >> 16) & 0xFF) * a / 255;
    uint32_t g = ((p >> 8) & 0xFF) * a / 255;
    uint32_t b = (p & 0xFF) * a / 255;
    out[i] = (a << 24) | (r << 16) | (g << 8) | b;
  }
  // bitmap_ takes ownership with a deleter that frees the GDI object, so copies of the picture
  // share one bitmap until the last copy is gone.
  picture.bitmap_.reset(bitmap, [](HBITMAP b) { DeleteObject(b); });
  picture.width_ = width;
  picture.height_ = height;
  return picture;
}

Picture Picture::FromCharGrid(const std::vector<std::string_view>& rows,
                              const std::vector<std::pair<char, uint32_t>>& palette) {
  int height = static_cast<int>(rows.size());
  int width = 0;
  // The width is that of the longest row. Shorter rows, and characters missing from the palette,
  // stay 0, which is fully transparent.
  for (auto row : rows) width = std::max(width, static_cast<int>(row.size()));
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
      for (const auto& [c, colour] : palette) {
        // When a character appears more than once in the palette, the later entry wins.
        if (c == rows[y][x]) pixels[static_cast<size_t>(y) * width + x] = colour;
      }
    }
  }
  // No rows, or only empty rows, give a zero size, and FromPixels then returns an empty picture.
  return FromPixels(width, height, pixels);
}

Picture Picture::FromFile(const std::filesystem::path& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  // Opening the file first separates a missing or unreadable file (EFOpenError) from a file that
  // is not a valid bitmap (EInvalidGraphic).
  if (file == INVALID_HANDLE_VALUE) throw base::EFOpenError(path);
  CloseHandle(file);
  auto* loaded = static_cast<HBITMAP>(
      LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  Picture picture = FromBitmap(loaded);
  // FromBitmap copies the pixels, so the loaded bitmap is released here whether or not the copy
  // succeeded.
  if (loaded) DeleteObject(loaded);
  if (picture.Empty()) throw EInvalidGraphic("Bitmap image is not valid");
  return picture;
}

Picture Picture::FromBitmap(HBITMAP bitmap) {
  BITMAP info{};
  if (!bitmap || !GetObjectW(bitmap, sizeof info, &info) || info.bmWidth <= 0 ||
      info.bmHeight == 0) {
    return {};
  }
  // Whatever its depth, the pixels as 32-bit rows from the top.
  int width = info.bmWidth;
  // A negative bmHeight marks a top-down bitmap, and its absolute value is the row count.
  int height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
  BITMAPINFO want{};
  want.bmiHeader.biSize = sizeof want.bmiHeader;
  want.bmiHeader.biWidth = width;
  want.bmiHeader.biHeight = -height;
  want.bmiHeader.biPlanes = 1;
  want.bmiHeader.biBitCount = 32;
  want.bmiHeader.biCompression = BI_RGB;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  HDC screen = GetDC(nullptr);
  int rows =
      GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), pixels.data(), &want, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  if (rows != height) return {};
  // The top byte is forced to full opacity so that FromPixels' premultiplication leaves the
  // colours unchanged.
  for (uint32_t& p : pixels) p |= 0xFF000000u;  // a bitmap has no transparency
  return FromPixels(width, height, pixels);
}

void Picture::Draw(HDC dc, int x, int y, int width, int height, bool faded) const {
  if (!bitmap_) return;
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, bitmap_.get());
  BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(faded ? 96 : 255), AC_SRC_ALPHA};
  // The whole stored picture is scaled into width by height at (x, y). AC_SRC_ALPHA blends per
  // pixel with the premultiplied alpha, and when faded a lower constant alpha makes the picture
  // partly see-through.
  AlphaBlend(dc, x, y, width, height, source, 0, 0, width_, height_, blend);
  SelectObject(source, old);
  DeleteDC(source);
}

}  // namespace ui
