// Windows only: the list box and the shape on a real (hidden) form: rows,
// clicks and double-clicks coming back from the LISTBOX, colours and row
// height as drawn, and the shape's outline and fill.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "ui/Form.h"
#include "ui/ListBox.h"
#include "ui/Shape.h"

namespace {

// A 32-bit bitmap to draw into and read back, top-down rows.
class Canvas {
 public:
  Canvas(int width, int height) : width_(width) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ =
        CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
    RECT all{0, 0, width, height};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC Dc() const { return dc_; }
  // As a COLORREF (0x00BBGGRR), the way ui::Rgb makes colours.
  COLORREF At(int x, int y) const {
    GdiFlush();
    uint32_t p = bits_[y * width_ + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  int CountInRow(int y, int fromX, int toX, COLORREF colour) const {
    int n = 0;
    for (int x = fromX; x < toX; ++x) n += At(x, y) == colour;
    return n;
  }

 private:
  int width_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
  uint32_t* bits_ = nullptr;
};

class ListForm : public ::testing::Test {
 protected:
  void SetUp() override { form.SetClientSize(400, 300); }
  ui::Form form;
};

RECT RowRect(const ui::ListBox& list, int row) {
  RECT r{};
  SendMessageW(list.Handle(), LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r));
  return r;
}

TEST_F(ListForm, RowsComeBackByteForByteInTheOrderAdded) {
  ui::ListBox list(&form, {10, 10, 200, 100});
  // A name cut inside a double-byte character keeps its lone lead byte.
  const std::vector<std::string> rows = {"zeta (末)", "alpha (翡翠海岸)", "cut (\xB3"};
  for (const auto& row : rows) list.Add(row);
  EXPECT_EQ(list.Items(), rows);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(SendMessageW(list.Handle(), LB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(list.Item(1), "alpha (翡翠海岸)");
  EXPECT_EQ(list.ItemIndex(), -1);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(SendMessageW(list.Handle(), LB_GETCOUNT, 0, 0), 0);
}

TEST_F(ListForm, ClicksAndDoubleClicksOnARowReachTheHandlers) {
  ui::ListBox list(&form, {10, 10, 200, 100});
  for (const char* row : {"a (一)", "b (二)", "c (三)"}) list.Add(row);
  std::vector<std::string> events;
  list.OnClick = [&] { events.push_back("click " + std::to_string(list.ItemIndex())); };
  list.OnDblClick = [&] { events.push_back("dblclick " + std::to_string(list.ItemIndex())); };

  RECT row = RowRect(list, 1);
  LPARAM at = MAKELPARAM(row.left + 5, (row.top + row.bottom) / 2);
  // A double-click as Win32 delivers it: down, up, double-click, up.
  SendMessageW(list.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(list.Handle(), WM_LBUTTONUP, 0, at);
  SendMessageW(list.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  SendMessageW(list.Handle(), WM_LBUTTONUP, 0, at);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), "click 1");
  EXPECT_EQ(events.back(), "dblclick 1");

  // Selecting from code is no click.
  events.clear();
  list.SetItemIndex(2);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(list.ItemIndex(), 2);
}

TEST_F(ListForm, SelectionAndScrollPositionSurviveHiding) {
  ui::ListBox list(&form, {10, 10, 200, 100}, false);
  list.SetItemHeight(12);
  for (int i = 0; i < 60; ++i) list.Add("row" + std::to_string(i) + " (地圖)");
  list.Show();
  list.SetItemIndex(40);
  list.SetTopIndex(30);
  list.Hide();
  list.Show();
  EXPECT_EQ(list.ItemIndex(), 40);
  EXPECT_EQ(list.TopIndex(), 30);
}

TEST_F(ListForm, RowsAreDrawnInTheListsColoursAtTheirFixedHeight) {
  ui::ListBox list(&form, {10, 10, 200, 100});
  ui::Font font;
  font.height = -12;
  font.color = ui::kWhite;
  list.SetColor(ui::kBlack);
  list.SetItemHeight(12);
  list.SetFont(font);  // after the height: a new font must not undo it
  list.Add("ABCDEFGHIJ (翡翠海岸)");
  list.Add("KLMNOPQRST (翡翠海岸)");
  EXPECT_EQ(list.ItemHeight(), 12);
  EXPECT_EQ(RowRect(list, 1).top, 12);

  RECT client;
  GetClientRect(list.Handle(), &client);
  Canvas canvas(client.right, client.bottom);
  SendMessageW(list.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
  // Black below the rows, white text on black in each row.
  EXPECT_EQ(canvas.At(client.right - 3, client.bottom - 3), RGB(0, 0, 0));
  for (int row = 0; row < 2; ++row) {
    int white = 0, black = 0;
    for (int y = row * 12; y < row * 12 + 12; ++y) {
      white += canvas.CountInRow(y, 0, 150, RGB(255, 255, 255));
      black += canvas.CountInRow(y, 0, 150, RGB(0, 0, 0));
    }
    EXPECT_GT(white, 20) << "row " << row;
    EXPECT_GT(black, white) << "row " << row;
  }
}

// The shape draws into whatever DC its parent hands it.
struct PaintableShape : ui::Shape {
  using ui::Shape::Paint;
  using ui::Shape::Shape;
};

TEST_F(ListForm, AShapeDrawsItsOutlineInThePenAndFillsOrLeavesTheInside) {
  PaintableShape frame(&form, {10, 10, 40, 42});
  frame.SetPen(ui::Rgb(255, 0, 0));
  frame.SetFill(std::nullopt);
  Canvas canvas(100, 100);
  frame.Paint(canvas.Dc());
  const COLORREF red = RGB(255, 0, 0), grey = canvas.At(0, 0);
  EXPECT_EQ(canvas.At(10, 10), red);  // corners of the bounds
  EXPECT_EQ(canvas.At(49, 51), red);
  EXPECT_EQ(canvas.At(30, 10), red);  // the edges
  EXPECT_EQ(canvas.At(10, 30), red);
  EXPECT_EQ(canvas.At(30, 30), grey);  // no fill: the parent shows
  EXPECT_EQ(canvas.At(50, 30), grey);  // nothing outside the bounds
  EXPECT_EQ(canvas.At(30, 52), grey);

  PaintableShape button(&form, {0, 0, 60, 24});
  button.SetPen(ui::Rgb(255, 128, 64), 2);
  button.SetFill(ui::kBlack);
  Canvas second(100, 100);
  button.Paint(second.Dc());
  EXPECT_EQ(second.At(30, 12), RGB(0, 0, 0));
  EXPECT_EQ(second.At(0, 12), RGB(255, 128, 64));
  EXPECT_EQ(second.At(1, 12), RGB(255, 128, 64));  // two pixels wide
  EXPECT_EQ(second.At(59, 12), RGB(255, 128, 64));
  EXPECT_EQ(second.At(60, 12), second.At(99, 99));

  // A dotted outline: its gaps show what lies beneath, the fill stays whole.
  PaintableShape legend(&form, {10, 10, 60, 20});
  legend.SetPen(ui::Rgb(255, 0, 0), 1, ui::PenStyle::Dot);
  legend.SetFill(ui::kWhite);
  Canvas third(100, 100);
  legend.Paint(third.Dc());
  for (int y : {10, 29}) {
    int dots = third.CountInRow(y, 10, 70, red), gaps = third.CountInRow(y, 10, 70, grey);
    EXPECT_GT(dots, 10) << "row " << y;
    EXPECT_GT(gaps, 10) << "row " << y;
    EXPECT_EQ(dots + gaps, 60) << "row " << y;
  }
  EXPECT_EQ(third.CountInRow(20, 11, 69, RGB(255, 255, 255)), 58);
}

}  // namespace
