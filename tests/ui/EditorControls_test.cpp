// Windows only: the controls of the advanced editor on a real (hidden) form:
// the list-view grid and its clicks, the popup menu, radio buttons, the
// splitter, hints and the bevel.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "ui/Application.h"
#include "ui/BevelLine.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/Hints.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/PopupMenu.h"
#include "ui/RadioButton.h"
#include "ui/SpeedButton.h"
#include "ui/Splitter.h"
#include "ui/StringGrid.h"

namespace {

class EditorControls : public ::testing::Test {
 protected:
  void SetUp() override { form.SetClientSize(400, 300); }
  ui::Form form;
};

// A point in the middle of a grid row (1 onward), in the list's client area.
LPARAM RowPoint(const ui::StringGrid& grid, int row) {
  RECT r{};
  r.left = LVIR_BOUNDS;
  SendMessageW(grid.Handle(), LVM_GETITEMRECT, row - 1, reinterpret_cast<LPARAM>(&r));
  return MAKELPARAM(20, (r.top + r.bottom) / 2);
}

TEST_F(EditorControls, GridHoldsAHeaderRowAndTextRows) {
  ui::StringGrid grid(&form, {0, 0, 300, 200});
  grid.SetColWidth(0, 200);
  grid.SetColWidth(1, 68);
  grid.SetRowCount(4);
  grid.SetCell(0, 0, "行走指令");
  grid.SetCell(0, 1, "走到地圖[地圖名]");
  grid.SetCell(0, 3, "回到[地圖名]");
  EXPECT_EQ(grid.RowCount(), 4);
  EXPECT_EQ(SendMessageW(grid.Handle(), LVM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_EQ(grid.Cell(0, 0), "行走指令");
  EXPECT_EQ(grid.Cell(0, 3), "回到[地圖名]");
  EXPECT_EQ(grid.Cell(1, 3), "");
  EXPECT_EQ(grid.ColWidth(0), 200);
  EXPECT_EQ(grid.ColWidth(1), 68);
  EXPECT_EQ(grid.Row(), 1);  // the current row starts at the first text row
  // Rows are 18 pixels high.
  RECT r{};
  r.left = LVIR_BOUNDS;
  SendMessageW(grid.Handle(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.bottom - r.top, 18);
  wchar_t header[32] = {};
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT;
  column.pszText = header;
  column.cchTextMax = 32;
  SendMessageW(grid.Handle(), LVM_GETCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
  EXPECT_EQ(std::wstring(header), L"行走指令");
}

TEST_F(EditorControls, GridClicksReachTheFormAndMoveTheCurrentRow) {
  form.Show();
  ui::StringGrid grid(&form, {0, 0, 300, 200});
  grid.SetRowCount(6);
  for (int row = 1; row < 6; ++row) grid.SetCell(0, row, "row " + std::to_string(row));
  int clicks = 0, doubleClicks = 0, clickRow = 0, doubleRow = 0;
  grid.OnClick = [&] { ++clicks, clickRow = grid.Row(); };
  grid.OnDblClick = [&] { ++doubleClicks, doubleRow = grid.Row(); };

  PostMessageW(grid.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, RowPoint(grid, 3));
  PostMessageW(grid.Handle(), WM_LBUTTONUP, 0, RowPoint(grid, 3));
  ui::App().ProcessMessages();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(clickRow, 3);

  // A double-click as the mouse makes it: a click, then the second press.
  for (UINT msg : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}) {
    PostMessageW(grid.Handle(), msg, msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, RowPoint(grid, 4));
  }
  ui::App().ProcessMessages();
  EXPECT_EQ(doubleClicks, 1);
  EXPECT_EQ(doubleRow, 4);

  // On the header row too, on the current row; the header takes double-
  // clicks as the mouse makes them.
  HWND header = reinterpret_cast<HWND>(SendMessageW(grid.Handle(), LVM_GETHEADER, 0, 0));
  EXPECT_TRUE(GetClassLongPtrW(header, GCL_STYLE) & CS_DBLCLKS);
  for (UINT msg : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}) {
    PostMessageW(header, msg, msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(20, 8));
  }
  ui::App().ProcessMessages();
  EXPECT_EQ(doubleClicks, 2);
  EXPECT_EQ(doubleRow, 4);

  // A click below the last row clears the list's selection, not the row.
  PostMessageW(grid.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 190));
  PostMessageW(grid.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(20, 190));
  ui::App().ProcessMessages();
  EXPECT_EQ(grid.Row(), 4);

  // A right-click makes the row under the pointer current.
  PostMessageW(grid.Handle(), WM_RBUTTONDOWN, MK_RBUTTON, RowPoint(grid, 2));
  PostMessageW(grid.Handle(), WM_RBUTTONUP, 0, RowPoint(grid, 2));
  ui::App().ProcessMessages();
  EXPECT_EQ(grid.Row(), 2);
  form.Hide();
}

TEST_F(EditorControls, PopupMenuHoldsItemsAndSeparators) {
  ui::PopupMenu menu;
  int clicked = 0;
  ui::MenuItem& first = menu.AddItem("并且...");
  menu.AddSeparator();
  ui::MenuItem& last = menu.AddItem("根据當前條件生成触發器");
  first.OnClick = [&] { clicked = 1; };
  last.OnClick = [&] { clicked = 3; };
  EXPECT_EQ(menu.Count(), 3);
  EXPECT_EQ(GetMenuItemCount(menu.Handle()), 3);
  EXPECT_TRUE(menu.Item(1).IsSeparator());
  wchar_t text[64] = {};
  GetMenuStringW(menu.Handle(), 2, text, 64, MF_BYPOSITION);
  EXPECT_EQ(std::wstring(text), L"根据當前條件生成触發器");
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE;
  GetMenuItemInfoW(menu.Handle(), 1, TRUE, &info);
  EXPECT_TRUE(info.fType & MFT_SEPARATOR);
  last.Click();
  EXPECT_EQ(clicked, 3);
}

TEST_F(EditorControls, RadioButtonsOfOneParentAreOneGroup) {
  ui::Panel page(&form, {0, 0, 300, 200});
  ui::RadioButton chkif(&page, {8, 8, 200, 17}, "各語句進入\"那么..\"狀態");
  ui::RadioButton chkelse(&page, {8, 40, 200, 17}, "各語句進入\"否則..\"狀態");
  ui::RadioButton chknormal(&page, {8, 72, 200, 17}, "各語句進入正常狀態");
  chknormal.SetChecked(true);
  int clicks = 0;
  chkif.OnClick = [&] { ++clicks; };
  // A click as the button reports it to its parent.
  SendMessageW(chkif.Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(chkif.Checked());
  EXPECT_FALSE(chknormal.Checked());
  chkelse.SetChecked(true);  // code checks one: the others go out
  EXPECT_FALSE(chkif.Checked());
  EXPECT_TRUE(chkelse.Checked());
  EXPECT_EQ(clicks, 1);
}

TEST_F(EditorControls, SplitterDragResizesTheControlBeforeIt) {
  ui::Panel left(&form, {0, 0, 217, 100});
  left.SetAlign(ui::Align::Left);
  ui::Splitter bar(&form, {0, 0, 3, 100});
  bar.SetAlign(ui::Align::Left);
  ui::Panel rest(&form, {0, 0, 10, 10});
  rest.SetAlign(ui::Align::Client);
  EXPECT_EQ(bar.Neighbour(), &left);
  EXPECT_EQ(bar.Left(), 217);
  SendMessageW(bar.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 10));
  SendMessageW(bar.Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(31, 10));
  SendMessageW(bar.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(31, 10));
  EXPECT_EQ(left.Width(), 247);
  EXPECT_EQ(bar.Left(), 247);
  EXPECT_EQ(rest.Left(), 250);

  ui::Panel top(&rest, {0, 0, 10, 145});
  top.SetAlign(ui::Align::Top);
  ui::Splitter across(&rest, {0, 0, 10, 3});
  across.SetAlign(ui::Align::Top);
  across.MoveBy(-45);
  EXPECT_EQ(top.Height(), 100);
  EXPECT_EQ(across.Top(), 100);
}

TEST_F(EditorControls, HintsBelongToGlyphButtonsAndWindows) {
  ui::Panel bar(&form, {0, 0, 400, 34});
  ui::SpeedButton save(&bar, {4, 4, 25, 25});
  ui::SpeedButton open(&bar, {30, 4, 25, 25});
  ui::SetHint(save, "保存");
  ui::SetHint(open, "讀取");
  EXPECT_EQ(ui::GetHint(save), "保存");
  EXPECT_EQ(ui::GetHint(open), "讀取");
  ui::SetHint(open, "");
  EXPECT_EQ(ui::GetHint(open), "");
  ui::BevelLine line(&bar, {0, 30, 400, 2});
  EXPECT_EQ(line.Shape(), ui::BevelShape::TopLine);
  EXPECT_EQ(line.Handle(), nullptr);  // painted by its parent
}

// A form's tooltip goes when the form goes, before the controls it watches,
// and nothing of it is kept under the form's window handle.
TEST(Hints, GoWithTheirFormBeforeItsControls) {
  struct HintedForm : ui::Form {
    ui::Edit name{this, {0, 0, 100, 20}};
    ui::SpeedButton save{this, {0, 30, 25, 25}};
    HWND tip = nullptr;
    BOOL* tipWithControls = nullptr;
    ~HintedForm() override { *tipWithControls = IsWindow(tip); }
  };
  BOOL tipWithControls = TRUE;
  auto form = ui::NewForm<HintedForm>();
  ui::SetHint(form->name, "名稱");
  ui::SetHint(form->save, "保存");
  const HWND window = form->Handle();
  form->tip = ui::HintWindow(window);
  form->tipWithControls = &tipWithControls;
  ASSERT_TRUE(IsWindow(form->tip));
  form.reset();
  EXPECT_FALSE(tipWithControls);
  EXPECT_EQ(ui::HintWindow(window), nullptr);
}

TEST_F(EditorControls, AWrappedLabelBreaksChineseTextWithoutBlanks) {
  ui::Label one(&form, {0, 0, 120, 0});
  one.SetWordWrap(true);
  one.SetWidth(120);
  one.SetCaption("短");
  ui::Label label(&form, {0, 0, 120, 0});
  label.SetWordWrap(true);
  label.SetWidth(120);
  label.SetCaption("觸發器用來根据指定的條件激活腳本一旦條件滿足就啟動腳本");
  // Autosized: as many lines as the width makes of it, each a line high.
  EXPECT_GE(label.Height(), 3 * one.Height());
  EXPECT_EQ(label.Width(), 120);
}

}  // namespace
