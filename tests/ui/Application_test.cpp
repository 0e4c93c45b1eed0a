// Windows only: the application object: the uncaught-error road, the
// responder, modal runs (answered and real) and message processing.
#include "ui/Application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "base/Big5Wide.h"
#include "ui/FileDialog.h"
#include "ui/Form.h"
#include "ui/MessageBox.h"
#include "ui/RecordingResponder.h"
#include "ui/Timer.h"

namespace {

// The responder lives until the end of the test and records message boxes instead of showing them.
// CallHandler catches what the handler throws. With no handler installed, one box is expected:
// what() as its text, the application title as its caption, an Error icon and an Ok button. The
// last line pins that title to "ui_tests".
TEST(Application, AHandlerErrorGoesToTheDefaultErrorBox) {
  ui::RecordingResponder person;
  std::function<void()> failing = [] { throw std::runtime_error("Cannot open file a.zub"); };
  ui::CallHandler(failing);
  ASSERT_EQ(person.messageBoxes.size(), 1u);
  EXPECT_EQ(person.messageBoxes[0].text, "Cannot open file a.zub");
  EXPECT_EQ(person.messageBoxes[0].caption, ui::App().Title());
  EXPECT_EQ(person.messageBoxes[0].icon, ui::MsgIcon::Error);
  EXPECT_EQ(person.messageBoxes[0].buttons, ui::MsgButtons::Ok);
  EXPECT_EQ(ui::App().Title(), "ui_tests");
}

// App() is the same object in every test, so the handler installed here is cleared again before
// the checks. That keeps later tests on the default box road. While it is installed, both errors
// reach it and no box is recorded.
TEST(Application, AnInstalledErrorHandlerTakesOver) {
  ui::RecordingResponder person;
  std::vector<std::string> seen;
  ui::App().SetExceptionHandler([&](const std::exception& e) { seen.push_back(e.what()); });
  ui::CallHandler(std::function<void()>([] { throw std::runtime_error("first"); }));
  // The thrown int is not a std::exception, yet it still reaches the handler, as an exception
  // whose what() is "Unknown exception".
  ui::CallHandler(std::function<void()>([] { throw 42; }));
  ui::App().SetExceptionHandler(nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "Unknown exception"}));
  EXPECT_TRUE(person.messageBoxes.empty());
}

TEST(Application, MessageBoxesAreAnsweredAndRecorded) {
  ui::RecordingResponder person;
  // Answers are taken in order. The first box gets mrNo. The queue is then empty, so the second
  // box, left with its default buttons, is expected to give mrOk.
  person.messageBoxAnswers = {ui::mrNo};
  EXPECT_EQ(ui::MsgBox("要保存嗎", "注意", ui::MsgIcon::Question, ui::MsgButtons::YesNo), ui::mrNo);
  EXPECT_EQ(ui::MsgBox("找不到", "异常", ui::MsgIcon::Error), ui::mrOk);
  ASSERT_EQ(person.messageBoxes.size(), 2u);
  EXPECT_EQ(person.messageBoxes[1].text, "找不到");
  EXPECT_EQ(person.messageBoxes[1].caption, "异常");
}

// While the inner responder lives, it takes the boxes in place of the outer one. When it is
// destroyed the outer one is restored, so "c" is the only box the outer one ever sees.
TEST(Application, RespondersNestAndRestore) {
  ui::RecordingResponder outer;
  {
    ui::RecordingResponder inner;
    ui::MsgBox("a", "b", ui::MsgIcon::None);
    EXPECT_EQ(inner.messageBoxes.size(), 1u);
  }
  ui::MsgBox("c", "d", ui::MsgIcon::None);
  EXPECT_EQ(outer.messageBoxes.size(), 1u);
  EXPECT_EQ(outer.messageBoxes[0].text, "c");
}

// One save-dialog case: the initial folder, the name the responder answers with, and the full path
// FileName() must give afterwards.
struct DialogCase {
  std::filesystem::path dir;
  const char* typed;  // Big5, as the person typed it
  std::filesystem::path want;
};

TEST(FileDialog, ATypedNameIsCompletedAsTheRealDialogWould) {
  // Names without an extension get ".zub" added. "mine.txt" and "地圖(3號地圖).zub" keep theirs, so
  // nothing is doubled. A trailing backslash on the folder is not doubled either. "D:\x\y" and
  // "\x.v1\y" ignore the folder. In "\x.v1\y" the dot lies in a folder name, so it does not count
  // as an extension.
  const DialogCase cases[] = {
      {"C:\\s\\Script", "mine", "C:\\s\\Script\\mine.zub"},
      {"C:\\s\\Script\\", "mine.txt", "C:\\s\\Script\\mine.txt"},
      {"C:\\s\\Script", "地圖(3號地圖).zub", base::Big5Path("C:\\s\\Script\\地圖(3號地圖).zub")},
      {"C:\\s\\Script", "那么", base::Big5Path("C:\\s\\Script\\那么.zub")},
      // The folder ends in a character whose second byte is 0x5C in Big5.
      {base::Big5Path("C:\\那么"), "a", base::Big5Path("C:\\那么\\a.zub")},
      // A folder named with characters Big5 lacks stays as it is.
      {L"C:\\Caf\u00e9\\\u4e0b\u8f7d", "地圖", L"C:\\Caf\u00e9\\\u4e0b\u8f7d\\\u5730\u5716.zub"},
      {"C:\\s", "D:\\x\\y", "D:\\x\\y.zub"},
      {"C:\\s", "\\x.v1\\y", "\\x.v1\\y.zub"},
  };
  for (const DialogCase& c : cases) {
    // Each case gets a fresh responder, so its single queued answer is used by this case's Execute
    // and no other.
    ui::RecordingResponder person;
    person.fileDialogAnswers = {base::Big5Path(c.typed)};
    ui::SaveDialog dialog;
    dialog.SetInitialDir(c.dir);
    dialog.SetDefaultExt("zub");
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), c.want) << c.typed;
  }
}

// No answer is queued, so Execute returns false and the name set before the call is kept. The
// recorded call must carry the dialog's kind and every setting as given, including the Big5 text
// in the filter.
TEST(FileDialog, TheCallCarriesTheDialogsSettingsAndCancelKeepsTheName) {
  ui::RecordingResponder person;
  ui::OpenDialog dialog;
  dialog.SetFilter("Velmora腳本(*.zub)|*.zub");
  dialog.SetDefaultExt("zub");
  dialog.SetInitialDir(L"C:\\s");
  dialog.SetFileName(L".zub");
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), ".zub");
  ASSERT_EQ(person.fileDialogs.size(), 1u);
  const ui::FileDialogCall& call = person.fileDialogs[0];
  EXPECT_EQ(call.kind, ui::FileDialogKind::Open);
  EXPECT_EQ(call.filter, "Velmora腳本(*.zub)|*.zub");
  EXPECT_EQ(call.defaultExt, "zub");
  EXPECT_EQ(call.initialDir, "C:\\s");
  EXPECT_EQ(call.fileName, ".zub");
}

// Raises OnCreate from its constructor, so OnCreate must be assigned before FireCreate. step shows
// how far the handler ran: 1 if it threw between the two assignments, 2 if it ran to the end.
class CreatingForm : public ui::Form {
 public:
  explicit CreatingForm(bool fail) {
    SetCaption("建立");
    OnCreate = [this, fail] {
      step = 1;
      if (fail) throw std::runtime_error("Cannot open file npcs.ini");
      step = 2;
    };
    FireCreate();
  }
  int step = 0;
};

// The error thrown while the form is built goes to the responder as a box. The form is still
// returned, with a window handle, and step stays at 1. The good form adds no box, so the count
// stays at 1.
TEST(Form, AnErrorInTheCreationHandlerIsShownAndTheFormStays) {
  ui::RecordingResponder person;
  auto form = ui::NewForm<CreatingForm>(true);
  EXPECT_EQ(form->step, 1);
  ASSERT_EQ(person.messageBoxes.size(), 1u);
  EXPECT_EQ(person.messageBoxes[0].text, "Cannot open file npcs.ini");
  EXPECT_NE(form->Handle(), nullptr);
  auto good = ui::NewForm<CreatingForm>(false);
  EXPECT_EQ(good->step, 2);
  EXPECT_EQ(person.messageBoxes.size(), 1u);
}

// OnDestroy is raised once by hand. The form is then freed at the end of the scope, and the count
// must still be 1 afterwards.
TEST(Form, DestroyRunsOnceWhenTheCreatorFreesIt) {
  int destroyed = 0;
  {
    auto form = ui::NewForm<ui::Form>();
    form->OnDestroy = [&] { ++destroyed; };
    form->FireDestroy();
  }
  EXPECT_EQ(destroyed, 1);
}

TEST(Form, AModalRunIsAnsweredByTheResponder) {
  ui::RecordingResponder person;
  // The responder stands in for the person during the modal run. It renames the form and sets
  // mrOk, which ShowModal returns. modalCaptions holds the caption from before the callback ran.
  person.onModal = [](ui::Form& form) {
    form.SetCaption("played");
    form.SetModalResult(ui::mrOk);
  };
  ui::Form form;
  form.SetCaption("選擇地圖");
  EXPECT_EQ(form.ShowModal(), ui::mrOk);
  EXPECT_EQ(person.modalCaptions, std::vector<std::string>{"選擇地圖"});
  EXPECT_EQ(form.Caption(), "played");
  EXPECT_FALSE(form.Visible());
}

// A timer callback gets no context pointer, so the form and the observation pass through these
// globals.
ui::Form* running = nullptr;
bool sawItShowing = false;
// Runs from inside the modal loop. It records whether the form is both in its run and visible at
// that moment, then sets mrYes, which ends the loop.
void CALLBACK AnswerTheModalRun(HWND, UINT, UINT_PTR, DWORD) {
  sawItShowing = running->InModalRun() && IsWindowVisible(running->Handle());
  running->SetModalResult(ui::mrYes);
}

TEST(Form, TheRealModalLoopRunsUntilAResultIsSet) {
  // No responder: the form is shown and the loop runs until a timer, as a
  // person would, sets the result; then the form is hidden again.
  ui::Form form;
  form.SetBounds({0, 0, 200, 100});
  running = &form;
  // A thread timer (no window) firing every 10 ms. ShowModal's own message loop dispatches its
  // WM_TIMER, so the timer has to exist before the run starts.
  UINT_PTR timer = SetTimer(nullptr, 0, 10, AnswerTheModalRun);
  EXPECT_EQ(form.ShowModal(), ui::mrYes);
  KillTimer(nullptr, timer);
  EXPECT_TRUE(sawItShowing);
  EXPECT_FALSE(form.InModalRun());
  EXPECT_FALSE(IsWindowVisible(form.Handle()));
}

// During a real run every other shown form is disabled until it ends, except
// one that stays usable in modal runs.
TEST(Form, TheRealModalLoopDisablesTheOtherShownFormsForItsTime) {
  ui::Form other, floating, modal;
  floating.SetUsableInModalRuns(true);
  other.Show();
  floating.Show();
  ui::Timer person(modal, 10);
  // The starting values are the opposite of the expected ones, so the checks fail if the timer
  // never fires during the run.
  BOOL otherEnabled = TRUE, floatingEnabled = FALSE;
  // Reads both enabled states while the run is still going, then ends it. After ShowModal returns,
  // both forms must be enabled again.
  person.OnTimer = [&] {
    otherEnabled = IsWindowEnabled(other.Handle());
    floatingEnabled = IsWindowEnabled(floating.Handle());
    modal.SetModalResult(ui::mrOk);
  };
  EXPECT_EQ(modal.ShowModal(), ui::mrOk);
  EXPECT_FALSE(otherEnabled);
  EXPECT_TRUE(floatingEnabled);
  EXPECT_TRUE(IsWindowEnabled(other.Handle()));
  EXPECT_TRUE(IsWindowEnabled(floating.Handle()));
}

TEST(Form, ClosingAModalFormEndsItsRunWithCancel) {
  ui::Form form;
  bool asked = false;
  form.OnClose = [&](ui::CloseAction&) { asked = true; };
  // The WM_CLOSE is posted before the run starts and waits in the queue until the modal loop picks
  // it up. OnClose is then asked, and the run ends with mrCancel and the form hidden.
  PostMessageW(form.Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(form.ShowModal(), ui::mrCancel);
  EXPECT_TRUE(asked);
  EXPECT_FALSE(form.Visible());
}

TEST(Form, CloseActionNoneKeepsTheFormOpen) {
  ui::Form form;
  form.Show();
  // Setting the action to None makes the first Close leave the form shown. With the handler
  // cleared, the second Close hides it.
  form.OnClose = [](ui::CloseAction& action) { action = ui::CloseAction::None; };
  form.Close();
  EXPECT_TRUE(form.Visible());
  form.OnClose = nullptr;
  form.Close();
  EXPECT_FALSE(form.Visible());
}

int ticks = 0;
// A global counter for the same reason: a timer callback has no context argument.
void CALLBACK CountTick(HWND, UINT, UINT_PTR, DWORD) {
  ++ticks;
}

TEST(Application, ProcessMessagesHandlesWhatIsWaiting) {
  ui::Form form;
  // A 1 ms timer and a 30 ms sleep make sure a WM_TIMER is due before ProcessMessages runs.
  // ProcessMessages must dispatch it, return, and not mark the application terminated.
  UINT_PTR timer = SetTimer(nullptr, 0, 1, CountTick);
  Sleep(30);
  ui::App().ProcessMessages();
  KillTimer(nullptr, timer);
  EXPECT_GE(ticks, 1);
  EXPECT_FALSE(ui::App().Terminated());
}

}  // namespace
