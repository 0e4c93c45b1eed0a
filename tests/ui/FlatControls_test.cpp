// The updater's flat controls on a real (hidden) form: the gauge's range and
// percentage, the check list's rows, the flat edit's text, the timer's event.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "ui/Application.h"
#include "ui/CheckListBox.h"
#include "ui/FlatEdit.h"
#include "ui/Form.h"
#include "ui/Gauge.h"
#include "ui/SpeedButton.h"
#include "ui/Timer.h"

namespace {

class FlatControls : public ::testing::Test {
 protected:
  void SetUp() override { form.SetClientSize(420, 300); }
  ui::Form form;
};

// The expected values show rounding to the nearest percent with halves going up: 1 of 0..200 is
// 0.5 and gives 1, 2 of 0..3 is 66.7 and gives 67, and 12640 of 12641 is 99.99 and gives 100. An
// empty range gives 0, and progress outside the range clamps to 0 or 100.
TEST_F(FlatControls, GaugeShowsTheRoundedClampedPercentage) {
  ui::Gauge gauge(&form, {3, 214, 407, 18});
  struct Case {
    // These are 64-bit so that a range beyond 32-bit int can be checked: 1500000000 of 3000000000
    // gives 50.
    int64_t min, max, progress;
    int percent;
  } cases[] = {
      {0, 100, 0, 0},         {0, 100, 50, 50},
      {0, 100, 100, 100},     {0, 100, 150, 100},
      {0, 100, -5, 0},        {0, 3, 1, 33},
      {0, 3, 2, 67},          {0, 200, 1, 1},
      {0, 1, 0, 0},           {0, 0, 0, 0},
      {0, 0, 5, 0},           {10, 20, 15, 50},
      {0, 12641, 12640, 100}, {0, 3000000000LL, 1500000000LL, 50},
  };
  for (const Case& c : cases) {
    gauge.SetMinValue(c.min);
    gauge.SetMaxValue(c.max);
    gauge.SetProgress(c.progress);
    EXPECT_EQ(gauge.PercentDone(), c.percent) << c.min << ".." << c.max << " at " << c.progress;
    // The text is the percentage, a space and a percent sign, such as "33 %".
    EXPECT_EQ(gauge.Text(), std::to_string(c.percent) + " %") << c.progress;
  }
  // Hiding the text empties Text even though the progress stays set.
  gauge.SetShowText(false);
  EXPECT_EQ(gauge.Text(), "");
}

TEST_F(FlatControls, CheckListBoxKeepsRowsAndTicks) {
  ui::CheckListBox list(&form, {3, 16, 407, 151});
  list.SetItemHeight(19);
  EXPECT_EQ(list.ItemHeight(), 19);
  // AddItem returns the new row's index, counting from 0.
  EXPECT_EQ(list.AddItem("a.dat第一個"), 0);
  EXPECT_EQ(list.AddItem("資料\\許功.dat"), 1);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Item(1), "資料\\許功.dat");
  EXPECT_FALSE(list.Checked(0));
  list.SetChecked(1, true);
  EXPECT_TRUE(list.Checked(1));
  list.SetEnabled(false);
  EXPECT_FALSE(IsWindowEnabled(list.Handle()));
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(FlatControls, DisabledFlatEditShowsWhatTheProgramWrites) {
  ui::FlatEdit edit(&form, {3, 180, 407, 16});
  edit.SetEnabled(false);
  edit.SetColorFlat(ui::kBtnFace);
  // The leading blanks must come back unchanged from Text.
  const std::string text = "            共3個文件!正在下載第2個文件更新到資料\\許功.dat";
  edit.SetText(text);
  EXPECT_EQ(edit.Text(), text);
  // The flat edit holds an inner edit window as its child, and disabling the control disables that
  // inner window too.
  EXPECT_FALSE(IsWindowEnabled(edit.EditHandle()));
  EXPECT_EQ(GetParent(edit.EditHandle()), edit.Handle());
}

TEST_F(FlatControls, TimerFiresFromTheMessageLoopUntilDisabled) {
  ui::Timer timer(form, 1, true);
  int ticks = 0;
  timer.OnTimer = [&] {
    ++ticks;
    timer.SetEnabled(false);  // a one-shot start, as the updater uses it
  };
  // The timer fires only through the message loop, so this polls for up to about one second and
  // stops at the first tick.
  for (int i = 0; i < 200 && ticks == 0; ++i) {
    ui::App().ProcessMessages();
    Sleep(5);
  }
  EXPECT_EQ(ticks, 1);
  // A further 50 ms of message processing shows that the disabled timer stays silent.
  for (int i = 0; i < 10; ++i) {
    ui::App().ProcessMessages();
    Sleep(5);
  }
  EXPECT_EQ(ticks, 1);
  EXPECT_FALSE(timer.Enabled());
}

TEST_F(FlatControls, DisabledSpeedButtonTakesNoClick) {
  ui::SpeedButton button(&form, {47, 244, 68, 21}, "更新");
  int clicks = 0;
  button.OnClick = [&] { ++clicks; };
  button.SetEnabled(false);
  // The mouse messages go to the form at a point inside the button's rectangle (47..115 by
  // 244..265), so the click reaches the button through the form.
  SendMessageW(form.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 250));
  SendMessageW(form.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(60, 250));
  EXPECT_EQ(clicks, 0);
  button.SetEnabled(true);
  SendMessageW(form.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 250));
  SendMessageW(form.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(60, 250));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
