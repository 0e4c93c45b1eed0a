// Windows only: the input controls on a real form: the combo box in its three
// uses, the edit, the spin edit, the push button, the link label, the header
// strip, and a disabled panel greying what it holds.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it builds on.
#include <commctrl.h>

#include <string>
#include <vector>

#include "tests/common/ShownForm.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/HeaderStrip.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/LinkLabel.h"
#include "ui/Panel.h"
#include "ui/SpinEdit.h"

namespace {

LPARAM KeyData(WORD key, bool up) {
  // Same layout as a real keystroke: repeat count 1 and the scan code from bit 16. A release also
  // sets bits 30 and 31.
  LPARAM data = 1 | (static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16);
  return up ? data | 0xC0000000 : data;
}

// A key pressed in a window, as the keyboard would deliver it.
void PressKey(HWND window, WORD key) {
  // Sent straight to the window, skipping the queue. ProcessMessages then handles whatever the key
  // caused to be posted.
  SendMessageW(window, WM_KEYDOWN, key, KeyData(key, false));
  SendMessageW(window, WM_KEYUP, key, KeyData(key, true));
  ui::App().ProcessMessages();
}

void TypeChar(HWND window, wchar_t c) {
  // lParam 1 is a repeat count of one. A wchar_t carries each Chinese character as one UTF-16
  // unit.
  SendMessageW(window, WM_CHAR, c, 1);
}

HWND ComboEdit(const ui::ComboBox& combo) {
  // The edit child exists only for the editable style. For the others this gives null.
  return FindWindowExW(combo.Handle(), nullptr, L"EDIT", nullptr);
}

// The pixels of a window's area as the screen shows them.
int DarkPixels(HWND window, RECT area) {
  HDC dc = GetDC(window);
  int dark = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      COLORREF c = GetPixel(dc, x, y);
      // A pixel counts as dark when R+G+B < 200. Black text (0,0,0) counts; a light grey
      // (192,192,192), which sums to 576, does not. CLR_INVALID points are skipped.
      if (c != CLR_INVALID && GetRValue(c) + GetGValue(c) + GetBValue(c) < 200) ++dark;
    }
  }
  ReleaseDC(window, dc);
  return dark;
}

using InputControls = ShownFormTest;

TEST_F(InputControls, AChoiceOnlyListChangesOnlyWhenTheUserChooses) {
  ui::ComboBox combo(&form, {10, 10, 150, 20}, ui::ComboStyle::List);
  int changes = 0;
  std::string seen;
  combo.OnChange = [&] {
    ++changes;
    seen = combo.Text();
  };
  for (const char* row : {"開始戰斗", "開始揀物"}) combo.Add(row);
  EXPECT_EQ(combo.ItemIndex(), -1);
  EXPECT_EQ(combo.Text(), "");
  // Setting the index from code shows the row's text but must not call OnChange.
  combo.SetItemIndex(0);
  EXPECT_EQ(combo.Text(), "開始戰斗");
  EXPECT_EQ(changes, 0) << "a choice made by the program fires nothing";

  // Down moves the choice from row 0 to row 1, as a user would. That is one change, and the
  // handler already sees the new row's text.
  PressKey(combo.Handle(), VK_DOWN);
  EXPECT_EQ(combo.ItemIndex(), 1);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(seen, "開始揀物");
  // On this style SetText selects the row with equal text. Text with no such row leaves nothing
  // selected (-1).
  combo.SetText("開始戰斗");
  EXPECT_EQ(combo.ItemIndex(), 0);
  combo.SetText("no such row");
  EXPECT_EQ(combo.ItemIndex(), -1);
  combo.Clear();
  EXPECT_EQ(combo.Count(), 0);

  // Moved, it still opens to its rows.
  for (int i = 0; i < 10; ++i) combo.Add("row");
  combo.SetBounds({20, 12, 140, 20});
  RECT open;
  SendMessageW(combo.Handle(), CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&open));
  int row = static_cast<int>(SendMessageW(combo.Handle(), CB_GETITEMHEIGHT, 0, 0));
  // With row height h and DropDownCount n, the dropped rect must be at least h*n tall after the
  // move.
  EXPECT_GE(open.bottom - open.top, row * combo.DropDownCount());
}

TEST_F(InputControls, AnEditableComboReportsTypingAndChoosingWithTheNewText) {
  ui::ComboBox combo(&form, {10, 40, 150, 20}, ui::ComboStyle::Editable);
  std::vector<std::string> seen;
  combo.OnChange = [&] { seen.push_back(combo.Text()); };
  combo.SetText("交易");
  EXPECT_EQ(combo.Text(), "交易");
  EXPECT_TRUE(seen.empty()) << "a text set by the program fires nothing";

  // Empty first, so the handler sees only the typed characters.
  combo.SetText("");
  HWND edit = ComboEdit(combo);
  ASSERT_NE(edit, nullptr);
  TypeChar(edit, L'購');
  TypeChar(edit, L'買');
  // One change per WM_CHAR, each with the full text so far.
  EXPECT_EQ(seen, (std::vector<std::string>{"購", "購買"}));

  seen.clear();
  combo.Add("自動賣物");
  combo.Add("賣掉");
  PressKey(combo.Handle(), VK_DOWN);
  ASSERT_FALSE(seen.empty());
  // The handler runs after the choice, so it sees the chosen row's text, not the old one.
  EXPECT_EQ(seen.back(), combo.Items()[combo.ItemIndex()]) << "the handler sees the chosen row";
  EXPECT_EQ(combo.Text(), seen.back());
  combo.Clear();
  EXPECT_EQ(combo.Text(), "");
}

TEST_F(InputControls, AListWithTextShowsTheProgramsTextUntilARowIsChosen) {
  ui::ComboBox combo(&form, {10, 70, 150, 20}, ui::ComboStyle::ListWithText);
  combo.SetDropDownCount(12);
  // Measured inside creation with the font it gets.
  EXPECT_GT(SendMessageW(combo.Handle(), CB_GETITEMHEIGHT, 0, 0), 12);
  int changes = 0;
  combo.OnChange = [&] { ++changes; };
  for (const char* row : {"王都衛兵", "道具商人"}) combo.Add(row);
  combo.SetItemIndex(1);
  combo.SetText("傳送師");
  EXPECT_EQ(combo.Text(), "傳送師");
  // Text set from code replaces what shows but leaves the chosen row as it is.
  EXPECT_EQ(combo.ItemIndex(), 1) << "the chosen row stays chosen";
  combo.SetItemIndex(-1);
  combo.SetText("傳送師(150,96)");
  EXPECT_EQ(combo.Text(), "傳送師(150,96)");
  EXPECT_EQ(changes, 0);

  // The field is drawn by us: the text shows, and goes with Clear().
  RECT field;
  GetClientRect(combo.Handle(), &field);
  // The drop button's width plus 2 pixels is cut off the right edge, so only the text field is
  // checked.
  field.right -= GetSystemMetrics(SM_CXVSCROLL) + 2;
  UpdateWindow(combo.Handle());
  // More than 20 dark pixels means the text the program set was drawn.
  EXPECT_GT(DarkPixels(combo.Handle(), field), 20);

  PressKey(combo.Handle(), VK_DOWN);
  // Choosing with the keyboard fires once, and the shown text becomes that row's.
  EXPECT_EQ(changes, 1);
  ASSERT_GE(combo.ItemIndex(), 0);
  EXPECT_EQ(combo.Text(), combo.Items()[combo.ItemIndex()]);

  combo.Clear();
  EXPECT_EQ(combo.Text(), "");
  UpdateWindow(combo.Handle());
  // No dark pixel left: Clear removed the drawn text.
  EXPECT_EQ(DarkPixels(combo.Handle(), field), 0);
}

TEST_F(InputControls, EditsReadOnlyWithOrWithoutBorder) {
  ui::Edit framed(&form, {10, 100, 100, 20}, "0");
  // The fourth argument false makes the edit without the client-edge border.
  ui::Edit bare(&form, {120, 100, 100, 20}, "地圖文件名", false);
  int changes = 0;
  framed.OnChange = [&] { ++changes; };
  EXPECT_EQ(framed.Text(), "0");
  EXPECT_EQ(bare.Text(), "地圖文件名");
  EXPECT_TRUE(GetWindowLongW(framed.Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  EXPECT_FALSE(GetWindowLongW(bare.Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  // Caret after the "0", so the typed '5' makes "05".
  SendMessageW(framed.Handle(), EM_SETSEL, 1, 1);
  TypeChar(framed.Handle(), L'5');
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(framed.Text(), "05");
  bare.SetReadOnly(true);
  EXPECT_TRUE(bare.ReadOnly());
  EXPECT_TRUE(GetWindowLongW(bare.Handle(), GWL_STYLE) & ES_READONLY);
  // ES_READONLY makes the edit ignore the typed character.
  TypeChar(bare.Handle(), L'x');
  EXPECT_EQ(bare.Text(), "地圖文件名");
}

TEST_F(InputControls, ASpinEditHoldsItsValueInItsRange) {
  // Range 1 to 1000, starting value 1.
  ui::SpinEdit spin(&form, {10, 130, 60, 20}, 1, 1000, 1);
  EXPECT_EQ(spin.Value(), 1);
  ASSERT_NE(spin.UpDownHandle(), nullptr);
  // The arrows share the bounds with the field.
  RECT field, arrows;
  GetWindowRect(spin.Handle(), &field);
  GetWindowRect(spin.UpDownHandle(), &arrows);
  // The arrows sit right of the field, overlapping it by at most 2 pixels, and both fit within the
  // 60-pixel width.
  EXPECT_GE(arrows.left, field.right - 2);
  EXPECT_LE(arrows.right - field.left, 60);
  EXPECT_GT(field.right - field.left, 30);

  // One step of 1 upward, from 1 to 2.
  PressKey(spin.Handle(), VK_UP);
  EXPECT_EQ(spin.Value(), 2);
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {{" 12 ", 12}, {"0", 1}, {"5000", 1000}, {"-4", 1},
               {"abc", 1},   {"", 1},  {"1000", 1000}};
  // Text is read back clamped to 1..1000. " 12 " gives 12 without its spaces; "0" and "-4" rise to
  // 1; "5000" falls to 1000; "abc" and "" give the minimum, 1.
  for (const Case& c : cases) {
    spin.SetText(c.text);
    EXPECT_EQ(spin.Value(), c.value) << c.text;
  }
  // The value is clamped to 1000 before its text is written.
  spin.SetValue(2000);
  EXPECT_EQ(spin.Text(), "1000");
  spin.Hide();
  // Hiding and showing the spin edit carries over to its arrows' window.
  EXPECT_FALSE(IsWindowVisible(spin.UpDownHandle()));
  spin.Show();
  EXPECT_TRUE(IsWindowVisible(spin.UpDownHandle()));
}

TEST_F(InputControls, AButtonClickReachesItsHandler) {
  ui::Button ok(&form, {10, 160, 60, 24}, "确定");
  int clicks = 0;
  ok.OnClick = [&] { ++clicks; };
  EXPECT_EQ(ok.Caption(), "确定");
  SendMessageW(ok.Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(clicks, 1);
  // Click() from code reaches the same handler as BM_CLICK.
  ok.Click();
  EXPECT_EQ(clicks, 2);
}

TEST_F(InputControls, ALinkIsBlueUnderlinedClickableAndShowsTheHand) {
  ui::Panel panel(&form, {200, 130, 200, 60});
  ui::LinkLabel link(&panel, {10, 10, 0, 0}, "選擇地圖");
  int clicks = 0;
  link.OnClick = [&] { ++clicks; };
  EXPECT_EQ(link.GetFont().color, ui::kBlue);
  EXPECT_TRUE(link.GetFont().underline);
  EXPECT_GT(link.Width(), 0);
  // Sent to the panel, which passes clicks on to the link: (12,12) lies inside the link placed at
  // (10,10).
  SendMessageW(panel.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 12));
  SendMessageW(panel.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(12, 12));
  EXPECT_EQ(clicks, 1);

  POINT over{12, 12};
  ClientToScreen(panel.Handle(), &over);
  // Puts the real cursor on the point that was clicked before the panel is asked to set the
  // cursor.
  SetCursorPos(over.x, over.y);
  SendMessageW(panel.Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(panel.Handle()),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
}

TEST_F(InputControls, ADisabledPanelDisablesAndGreysWhatItHolds) {
  ui::Panel panel(&form, {10, 190, 300, 60});
  ui::Label label(&panel, {4, 4, 0, 0}, "回城");
  ui::ComboBox combo(&panel, {40, 4, 100, 20}, ui::ComboStyle::List);
  ui::Edit edit(&panel, {150, 4, 60, 20}, "0");
  ui::SpinEdit spin(&panel, {220, 4, 60, 20}, 1, 10, 1);
  ui::Image image(&panel, {4, 30, 20, 20});
  ui::Edit ownOff(&panel, {40, 30, 60, 20});
  ownOff.SetEnabled(false);

  panel.SetEnabled(false);
  EXPECT_FALSE(panel.Enabled());
  // Enabled reports the control's own flag. Usable, checked next, also takes the disabled parent
  // into account.
  EXPECT_TRUE(label.Enabled()) << "each control keeps its own state";
  for (const ui::Control* c :
       std::initializer_list<const ui::Control*>{&label, &combo, &edit, &image}) {
    EXPECT_FALSE(c->Usable());
  }
  EXPECT_FALSE(IsWindowEnabled(panel.Handle()));
  EXPECT_FALSE(IsWindowEnabled(combo.Handle()));
  EXPECT_FALSE(IsWindowEnabled(edit.Handle()));
  // Disabling the panel reaches the spin edit's separate arrows window too.
  EXPECT_FALSE(IsWindowEnabled(spin.UpDownHandle()));

  panel.SetEnabled(true);
  EXPECT_TRUE(label.Usable());
  EXPECT_TRUE(IsWindowEnabled(combo.Handle()));
  EXPECT_TRUE(IsWindowEnabled(edit.Handle()));
  EXPECT_TRUE(IsWindowEnabled(spin.UpDownHandle()));
  // Turning the panel back on does not enable a control that was disabled on its own.
  EXPECT_FALSE(IsWindowEnabled(ownOff.Handle())) << "disabled on its own, it stays so";
}

TEST_F(InputControls, AHeaderStripShowsItsCaptions) {
  ui::HeaderStrip header(&form, {0, 260, 410, 17});
  const char* captions[] = {"地圖文件", "服務NPC", "x", "y", "地圖"};
  int widths[] = {84, 132, 30, 30, 130};
  // Five sections with their widths, read back one by one below.
  for (int i = 0; i < 5; ++i) header.AddSection(captions[i], widths[i]);
  // HDM_GETITEMCOUNT asks the header window itself, not the wrapper.
  EXPECT_EQ(SendMessageW(header.Handle(), HDM_GETITEMCOUNT, 0, 0), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(header.SectionCaption(i), captions[i]);
    EXPECT_EQ(header.SectionWidth(i), widths[i]);
  }
}

}  // namespace
