// Windows only: the keyboard as a person uses it in the toolkit's forms,
// through the system's input queue: Enter on a push button, Tab into a
// one-line edit, and where the keys go when a form is run modally.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>

#include "tests/common/PersonInput.h"
#include "tests/common/ShownForm.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/Timer.h"

namespace {

class Keyboard : public ShownFormTest {
 protected:
  void SetUp() override {
    // Each test starts with the shared form in front, as a person sees it.
    SetForegroundWindow(form.Handle());
    person::Settle();
  }
};

TEST_F(Keyboard, EnterClicksTheFocusedPushButtonAsSpaceDoes) {
  ui::Edit edit(&form, {10, 10, 100, 21}, "0");
  ui::Button button(&form, {10, 40, 80, 25}, "确定");
  int clicks = 0;
  button.OnClick = [&] { ++clicks; };
  struct Case {
    const char* what;
    ui::Control* focus;
    WORD key;
    bool formTakesEnter;
    bool buttonTakesEnter;
    int clicks;
  };
  const Case cases[] = {
      {"Enter on the button", &button, VK_RETURN, false, false, 1},
      {"Space on the button", &button, VK_SPACE, false, false, 1},
      {"Enter in an edit", &edit, VK_RETURN, false, false, 0},
      {"Enter taken by the form's key preview", &button, VK_RETURN, true, false, 0},
      {"Enter taken by the button's key-down", &button, VK_RETURN, false, true, 0},
  };
  for (const Case& c : cases) {
    clicks = 0;
    form.SetKeyPreview(c.formTakesEnter);
    form.OnKeyDown = [](WORD& key, ui::ShiftState) {
      if (key == VK_RETURN) key = 0;
    };
    button.OnKeyDown = [&c](WORD& key, ui::ShiftState) {
      if (c.buttonTakesEnter && key == VK_RETURN) key = 0;
    };
    c.focus->SetFocus();
    person::Press({c.key});
    EXPECT_EQ(clicks, c.clicks) << c.what;
    EXPECT_EQ(edit.Text(), "0") << c.what;
  }
  form.SetKeyPreview(false);
  form.OnKeyDown = nullptr;
}

TEST_F(Keyboard, TabIntoAOneLineEditSelectsItsWholeText) {
  ui::Edit first(&form, {10, 10, 100, 21}, "0");
  ui::Edit second(&form, {10, 40, 100, 21}, "0");
  first.SetFocus();
  person::Press({VK_TAB});
  ASSERT_TRUE(second.Focused());
  person::Press({'3'});
  EXPECT_EQ(second.Text(), "3") << "Tab forward";
  person::Press({VK_TAB}, {VK_SHIFT});
  ASSERT_TRUE(first.Focused());
  person::Press({'5'});
  EXPECT_EQ(first.Text(), "5") << "Shift+Tab back";
  // Each arrival selects anew, after the text changed too.
  person::Press({VK_TAB, '7', '8'});
  EXPECT_EQ(second.Text(), "78") << "Tab forward again";
}

TEST_F(Keyboard, AClickInAnEditPutsTheCaretWhereClickedAndSelectsNothing) {
  ui::Edit first(&form, {10, 10, 100, 21}, "12");
  ui::Edit second(&form, {10, 40, 100, 21}, "12");
  first.SetFocus();
  // Right of the text: the caret goes to its end.
  person::Click(second, second.Width() - 10, second.Height() / 2);
  ASSERT_TRUE(second.Focused());
  person::Press({'3'});
  EXPECT_EQ(second.Text(), "123");
}

// A form run modally, with a person who types two digits once the run has
// begun and then closes the form.
class TypingPerson {
 public:
  explicit TypingPerson(ui::Form& modal) : timer_(modal, 50) {
    timer_.OnTimer = [this, &modal] {
      timer_.SetEnabled(false);
      person::Press({'1', '2'});
      HWND focus = GetFocus();
      focusInForm = focus && GetAncestor(focus, GA_ROOT) == modal.Handle();
      focusOnForm = focus == modal.Handle();
      modal.Close();
    };
  }
  bool focusInForm = false;
  bool focusOnForm = false;

 private:
  ui::Timer timer_;
};

TEST_F(Keyboard, AFormRunModallyTakesTheFocusIntoItsControl) {
  // Before the run the keys would go to an edit of the shared form.
  ui::Edit outside(&form, {10, 10, 100, 21});
  struct Case {
    const char* what;
    bool withEdits;
    bool namesSecond;
    bool secondDisabled;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {"the first control in tab order", true, false, false, "12", ""},
      {"the control the form names", true, true, false, "", "12"},
      {"a named control that cannot take it", true, true, true, "12", ""},
      {"no control: the form itself", false, false, false, "", ""},
  };
  for (const Case& c : cases) {
    outside.SetText("");
    outside.SetFocus();
    ui::Form modal;
    modal.SetBounds({100, 100, 300, 200});
    ui::Label label(&modal, {10, 70, 100, 15}, "名字");
    std::optional<ui::Edit> first, second;
    if (c.withEdits) {
      first.emplace(&modal, ui::Rect{10, 10, 100, 21});
      second.emplace(&modal, ui::Rect{10, 40, 100, 21});
      if (c.namesSecond) modal.SetActiveControl(&*second);
      if (c.secondDisabled) second->SetEnabled(false);
    }
    TypingPerson person(modal);
    modal.ShowModal();
    EXPECT_TRUE(person.focusInForm) << c.what;
    EXPECT_EQ(person.focusOnForm, !c.withEdits) << c.what;
    EXPECT_EQ(outside.Text(), "") << c.what;
    if (c.withEdits) {
      EXPECT_EQ(first->Text(), c.first) << c.what;
      EXPECT_EQ(second->Text(), c.second) << c.what;
    }
  }
}

TEST_F(Keyboard, AfterAModalRunTheKeysGoBackWhereTheyWent) {
  ui::Edit first(&form, {10, 10, 100, 21}, "ab");
  ui::Edit second(&form, {10, 40, 100, 21}, "ab");
  second.SetFocus();
  person::Press({VK_END});
  ui::Form modal;
  modal.SetBounds({100, 100, 300, 200});
  ui::Edit inModal(&modal, {10, 10, 100, 21});
  TypingPerson person(modal);
  modal.ShowModal();
  ASSERT_EQ(inModal.Text(), "12");
  // The same control, its caret where it was: nothing selected anew.
  person::Press({'C'});
  EXPECT_EQ(first.Text(), "ab");
  EXPECT_EQ(second.Text(), "abc");
}

}  // namespace
