// Windows only: where the person's keys go in the editor: the main window
// (shown, its script memo focused) opens the map picker, the NPC pick dialog
// and the advanced editor through its real handlers, each run modally for
// real; a person types through the system's input queue once the run has
// begun and then closes the form. The notice popup comes up over the
// advanced editor without taking the keys from it.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "editor/EditMain.h"
#include "editor/EditZub.h"
#include "editor/LookMap.h"
#include "editor/NpcList.h"
#include "editor/SelectNpc.h"
#include "editor/msgbox.h"
#include "tests/common/PersonInput.h"
#include "tests/common/RemoveTree.h"
#include "tests/common/SampleFolder.h"
#include "ui/Files.h"
#include "ui/RecordingResponder.h"
#include "ui/Timer.h"

namespace editor {
namespace {

class Focus : public ::testing::Test {
 protected:
  void SetUp() override {
    exeDir_ = ui::ProgramFolder();
    RemoveTree(exeDir_ / "Script");
    RemoveTree(exeDir_ / "Setting");
    ui::CreateDir(exeDir_ / "Setting");
    ui::CreateDir(exeDir_ / "Setting\\Default");
    ui::WriteFileBytes(exeDir_ / "Setting\\Default\\npcs.ini",
                       ui::ReadFileBytes(SampleFolder() / "npcs.ini"));
    main_ = ui::NewForm<TFrmMain>();
    picker_ = ui::NewForm<TFrmLookMap>();
    main_->Show();
    main_->edtPrg.SetFocus();
    person::Settle();
  }
  void TearDown() override {
    if (FrmMsg) FrmMsg->Hide();
    picker_.reset();
    main_.reset();
    RemoveTree(exeDir_ / "Script");
    RemoveTree(exeDir_ / "Setting");
    ClearNpcTable();
    LastNpc.clear();
  }

  // Runs `open` (a handler of the main window that runs a form modally) for
  // real; once the run has begun, `act` plays the person in the form that
  // `running` names, and then that form closes.
  void RunModally(const std::function<void()>& open, const std::function<ui::Form*()>& running,
                  const std::function<void(ui::Form&)>& act) {
    ui::Responder* responder = ui::App().SetResponder(nullptr);
    ui::Timer timer(*main_, 50);
    timer.OnTimer = [&] {
      ui::Form* form = running();
      if (!form || !form->InModalRun()) return;
      timer.SetEnabled(false);
      act(*form);
      form->Close();
    };
    open();
    ui::App().SetResponder(responder);
  }

  // The form that has the keyboard focus, if any of the program's.
  static HWND FocusedForm() {
    HWND focus = GetFocus();
    return focus ? GetAncestor(focus, GA_ROOT) : nullptr;
  }

  std::filesystem::path exeDir_;
  ui::RecordingResponder person_;  // message boxes; the modal runs are real
  ui::FormPtr<TFrmMain> main_;
  ui::FormPtr<TFrmLookMap> picker_;
};

TEST_F(Focus, TheNpcPickDialogTakesTheTypedNameInItsNameBox) {
  std::string typed;
  HWND focused = nullptr;
  RunModally([&] { main_->btnselectnpcClick(); }, [] { return FrmSelectNpc; },
             [&](ui::Form& form) {
               person::Press({'1', '2'});
               typed = static_cast<TFrmSelectNpc&>(form).edtname.Text();
               focused = FocusedForm();
             });
  EXPECT_EQ(typed, "12");
  EXPECT_NE(focused, main_->Handle());
  EXPECT_EQ(main_->edtPrg.Text(), "");
  // Back in the main window, the keys go where they went before.
  person::Press({'4'});
  EXPECT_EQ(main_->edtPrg.Text(), "4");
}

TEST_F(Focus, TheAdvancedEditorTakesTheTypedKeysInItsScriptView) {
  std::string typed;
  RunModally([&] { main_->btnlookClick(); }, [] { return FrmEditZub; },
             [&](ui::Form& form) {
               person::Press({'1', '2'});
               typed = static_cast<TFrmEditZub&>(form).ScrMemo1.Text();
             });
  EXPECT_EQ(typed, "12");
}

TEST_F(Focus, TheMapPickerTakesTheKeysWithItsListShownOrNot) {
  struct Case {
    const char* what;
    bool listShown;
  };
  for (const Case& c : {Case{"list hidden", false}, Case{"list shown", true}}) {
    if (picker_->ListBox1.Visible() != c.listShown) picker_->btnotherClick();
    picker_->ListBox1.SetItemIndex(-1);
    HWND focused = nullptr;
    int row = -1;
    RunModally([&] { main_->btnmapClick(); }, [] { return FrmLookMap; },
               [&](ui::Form&) {
                 // Wine's list answers the first key after it had no row
                 // selected by selecting its focus row; the second End goes
                 // to the end.
                 person::Press({VK_END, VK_END});
                 focused = FocusedForm();
                 row = picker_->ListBox1.ItemIndex();
               });
    EXPECT_EQ(focused, picker_->Handle()) << c.what;
    EXPECT_EQ(row, c.listShown ? picker_->ListBox1.Count() - 1 : -1) << c.what;
  }
}

// The notice of a successful check comes up in front of the editor, and the
// person types on in the script view.
TEST_F(Focus, TheNoticeComesToTheFrontWithoutTakingTheKeys) {
  main_->edtPrg.SetText("10 自動戰斗\r\n20 飛\r\n");
  bool noticeShown = false;
  HWND focusedAfterNotice = nullptr;
  std::string view;
  RunModally([&] { main_->btnlookClick(); }, [] { return FrmEditZub; },
             [&](ui::Form& form) {
               auto& e = static_cast<TFrmEditZub&>(form);
               e.ScrMemo1.SetFocus();
               // A click on the check button, as the person does it.
               const ui::Rect& check = e.btnexec.Bounds();
               person::Click(e.Panel1, check.left + check.width / 2, check.top + check.height / 2);
               // The window manager's answer to a new window comes in its time.
               Sleep(300);
               person::Settle();
               noticeShown = FrmMsg && FrmMsg->Visible() && IsWindowVisible(FrmMsg->Handle());
               focusedAfterNotice = FocusedForm();
               person::Press({'3'});
               view = e.ScrMemo1.Text();
             });
  EXPECT_TRUE(noticeShown);
  EXPECT_NE(focusedAfterNotice, FrmMsg ? FrmMsg->Handle() : nullptr);
  EXPECT_NE(view.find('3'), std::string::npos) << view;
}

}  // namespace
}  // namespace editor
