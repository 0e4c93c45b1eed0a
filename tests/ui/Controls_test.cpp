// Windows only: the controls on a real (hidden) form: alignment, the mouse
// reaching graphic controls, pages, memos and their lines.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it builds on.
#include <commctrl.h>

#include <string>
#include <vector>

#include "ui/Form.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Memo.h"
#include "ui/PageControl.h"
#include "ui/Panel.h"
#include "ui/RecordingResponder.h"
#include "ui/SpeedButton.h"

namespace {

// Packs client coordinates the way mouse messages carry them: x in the low word and y in the high
// word.
LPARAM At(int x, int y) {
  return MAKELPARAM(x, y);
}

// A press and release of the left button at a point of a container, as
// Win32 delivers them.
void ClickAt(const ui::Control& container, int x, int y) {
  // SendMessageW delivers each message synchronously, so any click handler has already run by the
  // time ClickAt returns.
  SendMessageW(container.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
  SendMessageW(container.Handle(), WM_LBUTTONUP, 0, At(x, y));
}

// Every test gets a fresh form whose client area is 400 by 300, set before any control is made.
class HostForm : public ::testing::Test {
 protected:
  void SetUp() override { form.SetClientSize(400, 300); }
  ui::Form form;
};

// Top-aligned controls stack in creation order: top takes y 0 to 40, and second takes 40 to 70
// even though client was created before it. Bottom takes 300-25=275 to 300. Client fills the rest:
// y 70 with height 205. Every width becomes 400, whatever width was given.
TEST_F(HostForm, AlignedControlsShareTheClientAreaInCreationOrder) {
  ui::Panel top(&form, {0, 0, 10, 40});
  ui::Panel bottom(&form, {0, 0, 10, 25});
  ui::Panel client(&form, {0, 0, 10, 10});
  ui::Panel second(&form, {0, 0, 10, 30});
  top.SetAlign(ui::Align::Top);
  bottom.SetAlign(ui::Align::Bottom);
  client.SetAlign(ui::Align::Client);
  second.SetAlign(ui::Align::Top);
  EXPECT_EQ(top.Bounds(), (ui::Rect{0, 0, 400, 40}));
  EXPECT_EQ(second.Bounds(), (ui::Rect{0, 40, 400, 30}));
  EXPECT_EQ(bottom.Bounds(), (ui::Rect{0, 275, 400, 25}));
  EXPECT_EQ(client.Bounds(), (ui::Rect{0, 70, 400, 205}));

  // A hidden aligned control gives its room away; a resize realigns.
  second.Hide();
  // With second hidden, client runs from 40 to 275, so its height is 235. After the resize to 300
  // by 200, bottom sits at 200-25=175 and client has 175-40=135.
  EXPECT_EQ(client.Bounds(), (ui::Rect{0, 40, 400, 235}));
  form.SetClientSize(300, 200);
  EXPECT_EQ(client.Bounds(), (ui::Rect{0, 40, 300, 135}));
  EXPECT_EQ(bottom.Bounds(), (ui::Rect{0, 175, 300, 25}));
}

TEST_F(HostForm, FontsAndColoursComeFromTheParentUnlessSet) {
  ui::Font big5;
  big5.height = -12;
  form.SetFont(big5);
  form.SetColor(ui::Rgb(0, 128, 192));
  // The label has no colour or font of its own, so it takes them through the panel from the form.
  // Only the height was set on big5, yet the face name and the Big5 charset are expected, so they
  // come from ui::Font's defaults.
  ui::Panel panel(&form, {0, 0, 100, 100});
  ui::Label label(&panel, {0, 0, 0, 0}, "自動戰斗腳本");
  EXPECT_EQ(label.GetColor(), ui::Rgb(0, 128, 192));
  EXPECT_EQ(label.GetFont().name, "新細明體");
  EXPECT_EQ(label.GetFont().charset, CHINESEBIG5_CHARSET);
  panel.SetColor(ui::Rgb(234, 241, 242));
  EXPECT_EQ(label.GetColor(), ui::Rgb(234, 241, 242));
  ui::Font bold = big5;
  bold.bold = true;
  bold.height = -16;
  int plainHeight = label.Height();
  // A font set on the label stays with the label: the panel's font does not turn bold.
  label.SetFont(bold);
  EXPECT_TRUE(label.GetFont().bold);
  EXPECT_GT(label.Height(), plainHeight);  // autosize follows the font
  EXPECT_FALSE(panel.GetFont().bold);
}

// With an empty caption the width is 0, but the height is already above 0. After
// SetAutoSize(false), a shorter caption leaves the last width in place.
TEST_F(HostForm, ALabelSizesItselfToItsCaption) {
  ui::Label label(&form, {5, 5, 0, 0});
  EXPECT_EQ(label.Width(), 0);
  EXPECT_GT(label.Height(), 0);
  label.SetCaption("可手動修改");
  int shortWidth = label.Width();
  EXPECT_GT(shortWidth, 0);
  label.SetCaption("可手動修改，但一定要注意符合原有語法格式");
  EXPECT_GT(label.Width(), shortWidth);
  label.SetAutoSize(false);
  label.SetCaption("x");
  EXPECT_GT(label.Width(), shortWidth);
}

TEST_F(HostForm, ClicksReachTheGraphicControlUnderTheMouse) {
  ui::Panel bar(&form, {0, 0, 400, 25});
  ui::SpeedButton save(&bar, {100, 1, 66, 23}, "保存");
  ui::Image image(&bar, {200, 0, 20, 20});
  ui::Label link(&bar, {300, 5, 0, 0}, "選擇地圖");
  std::vector<std::string> clicks;
  save.OnClick = [&] { clicks.push_back("save"); };
  image.OnClick = [&] { clicks.push_back("image"); };
  link.OnClick = [&] { clicks.push_back("link"); };

  // Each point falls inside one child's bounds on the bar: 110 inside save (100 to 166), 205
  // inside image (200 to 220), 302 inside the autosized link that starts at 300. The bar's own
  // mouse messages must reach these windowless controls.
  ClickAt(bar, 110, 10);
  ClickAt(bar, 205, 5);
  ClickAt(bar, 302, 8);
  ClickAt(bar, 50, 10);  // nothing there
  EXPECT_EQ(clicks, (std::vector<std::string>{"save", "image", "link"}));

  // Released outside: no click. Hidden or disabled: no click either.
  clicks.clear();
  // The press lands on save but the release lands at (10, 10), outside it, so no click is raised.
  SendMessageW(bar.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(110, 10));
  SendMessageW(bar.Handle(), WM_LBUTTONUP, 0, At(10, 10));
  save.Hide();
  ClickAt(bar, 110, 10);
  save.Show();
  save.SetEnabled(false);
  ClickAt(bar, 110, 10);
  EXPECT_TRUE(clicks.empty());
  save.SetEnabled(true);
  ClickAt(bar, 110, 10);
  EXPECT_EQ(clicks, std::vector<std::string>{"save"});
}

TEST_F(HostForm, AClickHandlersErrorGoesToTheApplication) {
  ui::RecordingResponder person;
  ui::SpeedButton button(&form, {0, 0, 50, 20}, "讀取");
  button.OnClick = [] { throw std::runtime_error("Cannot open file x"); };
  // Two throws: one reached through a mouse click and one through Click() directly. Each must give
  // its own box, so two are expected.
  ClickAt(form, 5, 5);
  button.Click();
  ASSERT_EQ(person.messageBoxes.size(), 2u);
  EXPECT_EQ(person.messageBoxes[0].text, "Cannot open file x");
}

TEST_F(HostForm, PagesShowOneAtATimeAndTheUsersTurnRaisesOnChange) {
  // Both sheets take pages as their parent. The first one added becomes the active page, and the
  // Bottom position must set TCS_BOTTOM on the tab control.
  ui::PageControl pages(&form, {0, 0, 400, 300}, ui::TabPosition::Bottom);
  ui::TabSheet first(&pages, "自動戰斗");
  ui::TabSheet second(&pages, "瀏覽腳本");
  ui::Panel onFirst(&first, {0, 0, 10, 10});
  int changes = 0;
  pages.OnChange = [&] { ++changes; };

  EXPECT_EQ(pages.PageCount(), 2);
  EXPECT_EQ(pages.ActivePage(), &first);
  EXPECT_TRUE(first.Visible());
  EXPECT_FALSE(second.Visible());
  EXPECT_NE(GetWindowLongW(pages.Handle(), GWL_STYLE) & TCS_BOTTOM, 0);
  // The sheets fill the display area, inside the tab control.
  EXPECT_GT(first.Width(), 300);
  // The sheet height is expected to be between 200 and 300, because the tabs take part of the
  // 300-pixel control.
  EXPECT_GT(first.Height(), 200);
  EXPECT_LT(first.Height(), 300);

  // onFirst is still Visible itself, but Showing is false because its sheet is now hidden.
  pages.SetActivePage(&second);  // from code: no event
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(first.Visible());
  EXPECT_FALSE(onFirst.Showing());
  EXPECT_TRUE(second.Visible());
  EXPECT_EQ(SendMessageW(pages.Handle(), TCM_GETCURSEL, 0, 0), 1);

  // The user's turn arrives as TCN_SELCHANGE at the tab control's parent.
  SendMessageW(pages.Handle(), TCM_SETCURSEL, 0, 0);
  // The fields are the window the notification comes from, its id (0), and the notification code.
  NMHDR header{pages.Handle(), 0, static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageW(form.Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(pages.ActivePage(), &first);
  EXPECT_EQ(pages.ActivePageIndex(), 0);
  EXPECT_TRUE(first.Visible());
  EXPECT_FALSE(second.Visible());
  EXPECT_EQ(second.PageIndex(), 1);
}

// The text put into the memo, and the lines Lines() must split it into.
struct LinesCase {
  std::string text;
  std::vector<std::string> lines;
};

TEST_F(HostForm, MemoLinesAreTheCrLfPartsWithoutTheOneAfterAFinalBreak) {
  ui::Memo memo(&form, {0, 0, 200, 100}, ui::ScrollBars::Both);
  // "" gives no lines. A final CRLF does not start a new line: "a\r\n" is just "a". A lone "\r\n"
  // is one empty line. Text() must give back the exact string that was set.
  const LinesCase cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"\r\n", {""}},
      {"\r\n\r\n", {"", ""}},
      {"回到[a] 城\r\n\r\n*  註\r\n", {"回到[a] 城", "", "*  註"}},
  };
  for (const LinesCase& c : cases) {
    memo.SetText(c.text);
    EXPECT_EQ(memo.Text(), c.text);
    EXPECT_EQ(memo.Lines(), c.lines) << c.text;
    EXPECT_EQ(memo.LineCount(), static_cast<int>(c.lines.size()));
    for (size_t i = 0; i < c.lines.size(); ++i)
      EXPECT_EQ(memo.Line(static_cast<int>(i)), c.lines[i]);
  }
}

TEST_F(HostForm, MemoAddLineAppendsANewLastLine) {
  ui::Memo memo(&form, {0, 0, 200, 100}, ui::ScrollBars::Both);
  // Each AddLine appends the line followed by a CRLF, so Text() ends with a break and an empty
  // line counts as a line.
  memo.AddLine("回到[a] 城");
  memo.AddLine("");
  memo.AddLine("找到商人");
  EXPECT_EQ(memo.Text(), "回到[a] 城\r\n\r\n找到商人\r\n");
  EXPECT_EQ(memo.LineCount(), 3);
  memo.SetText("typed");  // an unfinished last line stays a line of its own
  // "typed" has no break at the end, so AddLine must end that line first; otherwise the result
  // would be "typednext".
  memo.AddLine("next");
  EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"typed", "next"}));
  memo.Clear();
  EXPECT_EQ(memo.LineCount(), 0);
  // Long scripts are not cut at the edit control's default limit.
  std::string big(40000, 'x');
  memo.SetText(big);
  // The size is compared, so a single character cut from the end would show.
  EXPECT_EQ(memo.Text().size(), big.size());
}

// A memo a few lines high keeps the newest line in sight, even read-only.
TEST_F(HostForm, MemoAddLineScrollsTheNewLineIntoView) {
  // At 50 pixels high only a few lines are in view. After 30 lines, a first visible line above 20
  // shows the view followed the new lines down.
  ui::Memo memo(&form, {0, 0, 200, 50}, ui::ScrollBars::Vertical);
  memo.SetReadOnly(true);
  for (int i = 0; i < 30; ++i) memo.AddLine("line " + std::to_string(i));
  EXPECT_EQ(memo.LineCount(), 30);
  EXPECT_EQ(memo.Line(29), "line 29");
  const auto first = SendMessageW(memo.Handle(), EM_GETFIRSTVISIBLELINE, 0, 0);
  EXPECT_GT(first, 20) << "the last lines are out of sight";
}

TEST_F(HostForm, MemoReportsLosingTheFocus) {
  // The form is shown so that the memos can take the focus. OnExit is expected only when the focus
  // moves to another control, not when the memo gains it.
  form.Show();
  ui::Memo memo(&form, {0, 0, 200, 100});
  ui::Memo other(&form, {0, 100, 200, 100});
  int exits = 0;
  memo.OnExit = [&] { ++exits; };
  memo.SetFocus();
  ASSERT_TRUE(memo.Focused());
  EXPECT_EQ(exits, 0);
  other.SetFocus();
  EXPECT_TRUE(other.Focused());
  EXPECT_EQ(exits, 1);
  form.Hide();
}

}  // namespace
