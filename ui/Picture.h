// Windows only: a picture for images and buttons: a 32-bit bitmap with an
// alpha channel, so it blends onto whatever colour it is drawn over.
#pragma once

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Errors.h"

namespace ui {

// A file that holds no picture the platform can read.
class EInvalidGraphic : public base::Error {
 public:
  using base::Error::Error;
};

class Picture {
 public:
  Picture() = default;
  // Pixels row by row from the top, 0xAARRGGBB, not premultiplied.
  static Picture FromPixels(int width, int height, const std::vector<uint32_t>& argb);
  // A small drawing as text: one character per pixel, looked up in the
  // palette (0xAARRGGBB); characters missing from it are transparent.
  static Picture FromCharGrid(const std::vector<std::string_view>& rows,
                              const std::vector<std::pair<char, uint32_t>>& palette);
  // A bitmap file (.bmp, any colour depth), opaque. Raises EFOpenError when
  // the file cannot be opened and EInvalidGraphic ("Bitmap image is not
  // valid") when it is no bitmap.
  static Picture FromFile(const std::filesystem::path& path);
  // The pixels of a bitmap of any depth, opaque; an empty picture when they
  // cannot be read. The bitmap stays the caller's.
  static Picture FromBitmap(HBITMAP bitmap);

  bool Empty() const { return !bitmap_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Draws the picture scaled into the rectangle; `faded` draws it half
  // transparent (disabled buttons).
  void Draw(HDC dc, int x, int y, int width, int height, bool faded = false) const;
  void Draw(HDC dc, int x, int y) const { Draw(dc, x, y, width_, height_); }

 private:
  std::shared_ptr<std::remove_pointer_t<HBITMAP>> bitmap_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace ui
