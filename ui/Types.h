// Windows only: the small value types every control of the toolkit shares.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace ui {

// A colour as Win32 draws it, or a system colour (the high bit set, the
// COLOR_* index below it) that follows the desktop's scheme.
using Color = uint32_t;
constexpr Color Rgb(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<Color>(r) | (static_cast<Color>(g) << 8) | (static_cast<Color>(b) << 16);
}
constexpr Color SystemColor(int index) {
  return 0x80000000u | static_cast<Color>(index);
}
constexpr Color kBtnFace = SystemColor(COLOR_BTNFACE);
constexpr Color kWindow = SystemColor(COLOR_WINDOW);
constexpr Color kWindowText = SystemColor(COLOR_WINDOWTEXT);
constexpr Color kGrayText = SystemColor(COLOR_GRAYTEXT);
constexpr Color kWhite = Rgb(255, 255, 255);
constexpr Color kBlack = Rgb(0, 0, 0);
constexpr Color kBlue = Rgb(0, 0, 255);
COLORREF ToColorRef(Color color);

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int Right() const { return left + width; }
  int Bottom() const { return top + height; }
  bool Contains(int x, int y) const { return x >= left && x < Right() && y >= top && y < Bottom(); }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Which modifier keys and mouse buttons were held during a key or mouse
// event, as flags: `shift & ssCtrl`. ssDouble marks the second press of a
// double-click.
using ShiftState = unsigned;
enum ShiftFlag : ShiftState {
  ssShift = 1,
  ssAlt = 2,
  ssCtrl = 4,
  ssLeft = 8,
  ssRight = 16,
  ssMiddle = 32,
  ssDouble = 64,
};
enum class MouseButton { Left, Right, Middle };

// How a control fills its parent: stacked along an edge in creation order,
// or taking what the edge-aligned ones leave over.
enum class Align { None, Top, Bottom, Left, Right, Client };

// A font as the forms describe it; the name is Big5 like every text.
// A negative height is the character height in pixels, as Win32 takes it.
struct Font {
  std::string name = "新細明體";
  int height = -12;
  bool bold = false;
  bool underline = false;
  uint8_t charset = CHINESEBIG5_CHARSET;
  Color color = kWindowText;
  friend bool operator==(const Font&, const Font&) = default;
};

// The results of modal runs and message boxes; the values are Win32's IDOK...
enum ModalResult : int {
  mrNone = 0,
  mrOk = IDOK,
  mrCancel = IDCANCEL,
  mrAbort = IDABORT,
  mrRetry = IDRETRY,
  mrIgnore = IDIGNORE,
  mrYes = IDYES,
  mrNo = IDNO,
};

enum class MsgIcon { None, Error, Warning, Information, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };

}  // namespace ui
