// Windows only: the events every control gets from the toolkit: keys with
// their shift state, double-clicks, the mouse over graphic controls,
// owner-drawn items and scroll requests routed by id, context menu requests,
// Tab between controls in the message loop. Messages are posted or sent as
// Win32 would deliver them, and go the real road through the wrappers.
#include <gtest/gtest.h>
#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "tests/common/ShownForm.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Memo.h"
#include "ui/Panel.h"

namespace {

// A plain LISTBOX, owner-drawn when asked; stands for the list wrappers to come.
class TestList : public ui::Control {
 public:
  // The handle is made inside the constructor, so an owner-drawn list is measured while this
  // constructor is still running; the test at 212-213 relies on that.
  TestList(ui::Control* parent, const ui::Rect& bounds, bool ownerDrawn = false)
      : Control(parent, bounds) {
    // LBS_NOTIFY makes the list tell its parent about selection changes and double clicks.
    // LBS_OWNERDRAWFIXED gives every row the one height that MeasureItem reports.
    CreateHandle(WS_EX_CLIENTEDGE, L"LISTBOX",
                 WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS |
                     (ownerDrawn ? LBS_OWNERDRAWFIXED : 0));
  }
  void Add(const wchar_t* text) {
    SendMessageW(Handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  // LB_GETCURSEL gives LB_ERR (-1) when no row is selected.
  int Selected() const { return static_cast<int>(SendMessageW(Handle(), LB_GETCURSEL, 0, 0)); }
  // The rect is in the list's client coordinates. It stays all zero if the index has no row.
  RECT ItemRect(int index) const {
    RECT r{};
    SendMessageW(Handle(), LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
    return r;
  }

  // Counts MeasureItem calls. It is 1 after an owner-drawn creation.
  int measured = 0;
  // Set on every MeasureItem call, so it reflects the latest one.
  bool measuredBeforeCreateReturned = false;
  // Item ids in the order DrawItem got them. One paint may draw a row more than once.
  std::vector<int> drawn;
  // (scroll code, position) pairs, taken only from WM_VSCROLL.
  std::vector<std::pair<WORD, int>> scrolls;

 protected:
  bool MeasureItem(MEASUREITEMSTRUCT& item) override {
    ++measured;
    measuredBeforeCreateReturned = Handle() == nullptr;
    // 18 is read back through LB_GETITEMHEIGHT, which shows the value reached the window.
    item.itemHeight = 18;
    return true;
  }
  bool DrawItem(const DRAWITEMSTRUCT& item) override {
    drawn.push_back(static_cast<int>(item.itemID));
    // Paints the row so the list counts it as drawn. The colour does not matter to the test.
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_WINDOW));
    return true;
  }
  bool HandleScroll(UINT message, WORD code, int position) override {
    // Returning false leaves other scroll messages to the default handling.
    if (message != WM_VSCROLL) return false;
    scrolls.emplace_back(code, position);
    return true;
  }
};

// A control whose window class does not exist.
class Impossible : public ui::Control {
 public:
  explicit Impossible(ui::Control* parent) : Control(parent, {0, 0, 10, 10}) {
    // No class of this name is registered, so window creation fails inside the constructor. The
    // test expects ui::EWindowError naming the class.
    CreateHandle(0, L"ZubNoSuchClass", 0);
  }
};

LPARAM At(int x, int y) {
  // Mouse messages carry client x in the low word and y in the high word. For example, At(110, 60)
  // is read back as x 110, y 60.
  return MAKELPARAM(x, y);
}

LPARAM KeyData(WORD key, bool up) {
  // Repeat count 1 goes in bits 0-15 and the scan code from bit 16. A release also sets bit 30
  // (key was down) and bit 31 (being released) through 0xC0000000.
  LPARAM data = 1 | (static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16);
  return up ? data | 0xC0000000 : data;
}

// A key pressed and released in the window that has the focus, delivered
// through the application's message loop.
void PressKey(WORD key) {
  HWND focus = GetFocus();
  // Posted rather than sent, so both messages go through the queue and the application's message
  // loop, as real keystrokes do.
  PostMessageW(focus, WM_KEYDOWN, key, KeyData(key, false));
  PostMessageW(focus, WM_KEYUP, key, KeyData(key, true));
  // Handles the posted pair before PressKey returns, so the caller can check the effect at once.
  ui::App().ProcessMessages();
}

// Holds keys down in this thread's key state (what GetKeyState reads)
// for as long as it lives.
class HeldKeys {
 public:
  explicit HeldKeys(std::initializer_list<int> keys) {
    // Saves all 256 entries so the destructor can put back exactly what was there.
    GetKeyboardState(saved_);
    BYTE state[256];
    std::copy(std::begin(saved_), std::end(saved_), state);
    // The high bit 0x80 marks a key as down for GetKeyState. Callers pass both the generic and the
    // left-hand code, such as VK_CONTROL with VK_LCONTROL.
    for (int key : keys) state[key] |= 0x80;
    SetKeyboardState(state);
  }
  // The tests scope each HeldKeys in a block, so the keys count as released before the next
  // assertions and presses.
  ~HeldKeys() { SetKeyboardState(saved_); }
  // Not copyable: a copy's destructor would restore the saved state a second time.
  HeldKeys(const HeldKeys&) = delete;
  HeldKeys& operator=(const HeldKeys&) = delete;

 private:
  BYTE saved_[256] = {};
};

class ShownForm : public ShownFormTest {
 protected:
  // The form is shared between tests. Without this reset, a later test would still see the key
  // preview and handler that 305 installs.
  void TearDown() override {
    form.SetKeyPreview(false);
    form.OnKeyDown = nullptr;
  }
};

TEST_F(ShownForm, AKeyDownWithCtrlHeldReachesTheMemosHandlerBeforeTheMemo) {
  ui::Memo memo(&form, {0, 0, 200, 100});
  memo.SetText("abc");
  memo.SetFocus();
  // Caret at the start: a Delete that reaches the memo removes the 'a'.
  SendMessageW(memo.Handle(), EM_SETSEL, 0, 0);
  std::vector<std::pair<WORD, ui::ShiftState>> seen;
  memo.OnKeyDown = [&](WORD& key, ui::ShiftState shift) {
    seen.emplace_back(key, shift);
    // Selecting everything from the handler proves the handler ran before the memo handled the
    // key.
    if (key == 'A' && (shift & ui::ssCtrl)) SendMessageW(memo.Handle(), EM_SETSEL, 0, -1);
    if (key == VK_DELETE) key = 0;  // the memo never sees it
  };
  {
    HeldKeys ctrl({VK_CONTROL, VK_LCONTROL});
    PressKey('A');
  }
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].first, 'A');
  EXPECT_EQ(seen[0].second, ui::ssCtrl);
  DWORD start = 0, end = 0;
  SendMessageW(memo.Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  // After the handler's select-all, EM_GETSEL gives start 0 and end 3 for "abc".
  EXPECT_EQ(end - start, 3u) << "the handler selected the whole text";

  SendMessageW(memo.Handle(), EM_SETSEL, 0, 0);
  PressKey(VK_DELETE);
  EXPECT_EQ(memo.Text(), "abc");
  ASSERT_EQ(seen.size(), 2u);
  // No key is held here, so the shift state is 0.
  EXPECT_EQ(seen[1], (std::pair<WORD, ui::ShiftState>(VK_DELETE, 0)));
  memo.OnKeyDown = nullptr;
  PressKey(VK_DELETE);
  // With the handler gone, Delete reaches the memo and removes the character after the caret at 0,
  // leaving "bc".
  EXPECT_EQ(memo.Text(), "bc");
}

TEST_F(ShownForm, ADoubleClickOnAListComesAfterTheListSelectedTheRow) {
  TestList list(&form, {10, 10, 150, 100});
  list.Add(L"first");
  list.Add(L"second");
  RECT row = list.ItemRect(1);
  // Five pixels in from the left edge of row 1, halfway down it.
  LPARAM at = At(row.left + 5, (row.top + row.bottom) / 2);
  std::vector<int> doubleClicks;
  int downs = 0;
  // Records the selection at the moment of the double click. {1} shows the list's own press had
  // already selected row 1.
  list.OnDblClick = [&] { doubleClicks.push_back(list.Selected()); };
  list.OnMouseDown = [&](ui::MouseButton button, ui::ShiftState, int, int) {
    downs += button == ui::MouseButton::Left;
  };
  // The second press of a double-click arrives as WM_LBUTTONDBLCLK.
  for (UINT msg : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}) {
    // MK_LBUTTON goes with the two presses, and 0 with the releases, when the button is up.
    PostMessageW(list.Handle(), msg, msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, at);
  }
  ui::App().ProcessMessages();
  EXPECT_EQ(doubleClicks, std::vector<int>{1});
  // Both the first press and the WM_LBUTTONDBLCLK press count as left-button downs.
  EXPECT_EQ(downs, 2);
}

TEST_F(ShownForm, GraphicControlsGetTheMouseMoveInTheirOwnCoordinatesAndDoubleClicks) {
  ui::Panel panel(&form, {0, 0, 400, 200});
  ui::Image image(&panel, {100, 50, 80, 60});
  ui::Label plain(&panel, {10, 150, 0, 0}, "x");
  std::vector<std::pair<int, int>> moves;
  std::vector<std::string> events;
  image.OnMouseMove = [&](ui::ShiftState, int x, int y) { moves.emplace_back(x, y); };
  image.OnClick = [&] { events.push_back("click"); };
  image.OnDblClick = [&] { events.push_back("double"); };
  image.OnMouseDown = [&](ui::MouseButton button, ui::ShiftState shift, int x, int y) {
    events.push_back((button == ui::MouseButton::Right ? "right " : "left ") + std::to_string(x) +
                     "," + std::to_string(y) + (shift & ui::ssDouble ? " twice" : ""));
  };
  int plainClicks = 0;
  plain.OnClick = [&] { ++plainClicks; };

  // Sent to the panel, which passes moves to the image after subtracting its left/top. (110,60)
  // minus (100,50) gives (10,10).
  SendMessageW(panel.Handle(), WM_MOUSEMOVE, 0, At(110, 60));
  // (179,109) is the image's last pixel, and comes out as (79,59).
  SendMessageW(panel.Handle(), WM_MOUSEMOVE, 0, At(179, 109));
  SendMessageW(panel.Handle(), WM_MOUSEMOVE, 0, At(300, 10));  // over no control
  EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{10, 10}, {79, 59}}));

  for (UINT msg : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}) {
    // (120,70) is (20,20) in the image. The first release gives the one click. The double-click
    // press gives "double", then a mouse-down marked ssDouble. The last release adds no second
    // click.
    SendMessageW(panel.Handle(), msg, msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, At(120, 70));
  }
  // (101,51) minus the image's origin gives (1,1).
  SendMessageW(panel.Handle(), WM_RBUTTONDOWN, MK_RBUTTON, At(101, 51));
  EXPECT_EQ(events, (std::vector<std::string>{"left 20,20", "click", "double", "left 20,20 twice",
                                              "right 1,1"}));

  // A control without a double-click handler takes the second press as a click.
  for (UINT msg : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}) {
    SendMessageW(panel.Handle(), msg, msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, At(12, 155));
  }
  // One click from the first press pair and one from the double-click pair.
  EXPECT_EQ(plainClicks, 2);
}

TEST_F(ShownForm, AnOwnerDrawnListIsMeasuredInsideCreationAndDrawnThroughTheRoute) {
  ui::Panel panel(&form, {0, 0, 400, 200});
  TestList list(&panel, {10, 10, 150, 100}, true);
  // Measured exactly once, during creation, before any row was added.
  EXPECT_EQ(list.measured, 1);
  EXPECT_TRUE(list.measuredBeforeCreateReturned);
  EXPECT_EQ(SendMessageW(list.Handle(), LB_GETITEMHEIGHT, 0, 0), 18);
  // Owner-draw messages name the control by its id, and a WM_MEASUREITEM with id 0 stands for a
  // menu, so the list needs a nonzero id.
  EXPECT_NE(list.Id(), 0);
  list.Add(L"one");
  list.Add(L"two");
  list.Add(L"three");
  // Adding rows may already have drawn some, so only the repaint below is counted.
  list.drawn.clear();
  InvalidateRect(list.Handle(), nullptr, TRUE);
  // UpdateWindow paints at once, so DrawItem has run before the check.
  UpdateWindow(list.Handle());
  std::sort(list.drawn.begin(), list.drawn.end());
  // Sorted and deduplicated, because a row drawn twice must not fail the test.
  list.drawn.erase(std::unique(list.drawn.begin(), list.drawn.end()), list.drawn.end());
  EXPECT_EQ(list.drawn, (std::vector<int>{0, 1, 2}));

  // Scroll requests from a child reach it too; the panel's own do not.
  SendMessageW(panel.Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 7),
               reinterpret_cast<LPARAM>(list.Handle()));
  // lParam 0 means the panel's own scroll bar. No child is named, so the list must not record it.
  SendMessageW(panel.Handle(), WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
  EXPECT_EQ(list.scrolls, (std::vector<std::pair<WORD, int>>{{SB_THUMBTRACK, 7}}));
}

TEST_F(ShownForm, AContextMenuRequestReachesTheControlItConcerns) {
  ui::Panel panel(&form, {0, 0, 400, 200});
  TestList list(&panel, {10, 10, 150, 100});
  ui::Image image(&panel, {200, 50, 80, 60});
  std::vector<std::string> seen;
  auto record = [&](const char* who) {
    // Captures `who` by value, so each handler keeps its own name after `record` returns.
    return [&seen, who](int x, int y) {
      seen.push_back(std::string(who) + " " + std::to_string(x) + "," + std::to_string(y));
    };
  };
  list.OnContextMenu = record("list");
  image.OnContextMenu = record("image");
  panel.OnContextMenu = record("panel");
  auto screen = [&](const ui::Control& c, int x, int y) {
    POINT p{x, y};
    // WM_CONTEXTMENU carries screen coordinates, so the client point is converted first.
    ClientToScreen(c.Handle(), &p);
    return MAKELPARAM(p.x, p.y);
  };

  // A right click in the list: its window asks for the menu on the button's release.
  PostMessageW(list.Handle(), WM_RBUTTONDOWN, MK_RBUTTON, At(5, 6));
  // The right-button release makes the list's default handling ask for the menu. The handler gets
  // (5,6) back in the list's own coordinates.
  PostMessageW(list.Handle(), WM_RBUTTONUP, 0, At(5, 6));
  ui::App().ProcessMessages();
  // As a list view asks: at its parent, naming itself.
  SendMessageW(panel.Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.Handle()),
               screen(list, 7, 8));
  // Over a graphic control, over the panel itself, and from the keyboard.
  SendMessageW(panel.Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(panel.Handle()),
               screen(panel, 210, 55));
  // (210,55) lies in the image at (200,50), giving "image 10,5". (300,150) is over no child, so
  // the panel itself gets it.
  SendMessageW(panel.Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(panel.Handle()),
               screen(panel, 300, 150));
  // An lParam of -1 is a request from the keyboard, with no point. The handler gets -1,-1
  // unconverted.
  SendMessageW(list.Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.Handle()), -1);
  EXPECT_EQ(seen, (std::vector<std::string>{"list 5,6", "list 7,8", "image 10,5", "panel 300,150",
                                            "list -1,-1"}));
}

TEST_F(ShownForm, TabMovesTheFocusAndEnterAndEscapeStayWithTheControl) {
  ui::Memo first(&form, {0, 0, 200, 60});
  ui::Panel panel(&form, {0, 60, 400, 100});
  ui::Memo inPanel(&panel, {0, 0, 200, 60});
  ui::Memo last(&form, {0, 200, 200, 60});
  first.SetFocus();
  std::vector<std::string> focus;
  first.OnExit = [&] { focus.push_back("first exit"); };
  inPanel.OnEnter = [&] { focus.push_back("panel memo enter"); };
  // Tab leaves the first memo and goes into the memo inside the panel, firing the exit handler
  // before the enter handler.
  PressKey(VK_TAB);
  EXPECT_TRUE(inPanel.Focused()) << "Tab from a memo into a panel";
  EXPECT_EQ(focus, (std::vector<std::string>{"first exit", "panel memo enter"}));
  PressKey(VK_TAB);
  EXPECT_TRUE(last.Focused());
  {
    // Both the generic and the left-hand shift codes are held, for whichever one the code reads.
    HeldKeys shift({VK_SHIFT, VK_LSHIFT});
    PressKey(VK_TAB);
  }
  EXPECT_TRUE(inPanel.Focused()) << "Shift+Tab goes back";
  // Tab and Shift+Tab only moved the focus; none of them was typed into a memo.
  EXPECT_EQ(first.Text() + inPanel.Text() + last.Text(), "");

  // Enter and Escape are the memo's: a line break, and nothing closes.
  PressKey(VK_RETURN);
  PressKey(VK_ESCAPE);
  // Enter gave the memo a line break. Escape added nothing and, as the next checks show, hid
  // nothing.
  EXPECT_EQ(inPanel.Text(), "\r\n");
  EXPECT_TRUE(form.Visible());
  EXPECT_TRUE(IsWindowVisible(panel.Handle()));

  // A memo that wants tabs keeps them as text.
  last.SetWantTabs(true);
  last.SetFocus();
  // With SetWantTabs(true), Tab is typed into the memo and the focus stays.
  PressKey(VK_TAB);
  EXPECT_TRUE(last.Focused());
  EXPECT_EQ(last.Text(), "\t");
}

TEST_F(ShownForm, AFormThatPreviewsKeysSeesEnterAndEscapeFirst) {
  ui::Memo memo(&form, {0, 0, 200, 60});
  memo.SetFocus();
  std::vector<WORD> previewed;
  form.SetKeyPreview(true);
  form.OnKeyDown = [&](WORD& key, ui::ShiftState) {
    previewed.push_back(key);
    // Zeroing the key keeps Enter from the memo. Escape is left as it is and passes on.
    if (key == VK_RETURN) key = 0;
  };
  PressKey(VK_RETURN);
  PressKey(VK_ESCAPE);
  EXPECT_EQ(previewed, (std::vector<WORD>{VK_RETURN, VK_ESCAPE}));
  // Text stays empty: the form took Enter, and Escape types nothing into a memo.
  EXPECT_EQ(memo.Text(), "") << "the form took Enter";
}

TEST(Control, AWindowThatCannotBeMadeRaisesAClearError) {
  ui::Form form;
  try {
    Impossible control(&form);
    // Reached only if the constructor did not throw.
    FAIL() << "no error";
  } catch (const ui::EWindowError& e) {
    EXPECT_NE(std::string(e.what()).find("ZubNoSuchClass"), std::string::npos) << e.what();
  }
  // A control whose window failed leaves nothing behind in the form's list of controls.
  EXPECT_TRUE(form.Controls().empty());
}

}  // namespace
