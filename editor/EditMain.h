// Windows only: the editor's main window: the script wizard page, the browse
// page, the script memo edtPrg below them, and the bottom bar that checks,
// saves, opens and clears the script.
#pragma once

#include <string>

#include "ui/FileDialog.h"
#include "ui/Form.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Memo.h"
#include "ui/PageControl.h"
#include "ui/Panel.h"
#include "ui/SpeedButton.h"

namespace editor {

// The program's folder, with its trailing backslash; set by FormCreate.
extern std::string ExeDir;
// The NPC text of the last step-2 click with an option number; "清空" and
// the step-1 lines empty it.
extern std::string LastNpc;

class TFrmMain : public ui::Form {
 public:
  TFrmMain();
  ~TFrmMain() override;

  // Components, parents before their children.
  ui::Panel Panel2;  // the banner
  ui::Image Image2;
  ui::Label lbltitle;
  ui::PageControl PageControl1;
  ui::TabSheet TabSheet1;
  ui::Panel Panel3;  // the bottom bar of the wizard page
  ui::SpeedButton btnlook;
  ui::SpeedButton btnsave;
  ui::SpeedButton btnopen;
  ui::SpeedButton SpeedButton1;
  ui::Panel Panel1;  // the wizard's steps
  ui::Panel pnlcity;
  ui::Label lblcity;
  ui::Label lblmaprem;
  ui::TabSheet page2;
  ui::Label Label3;
  ui::Memo Memo1;
  ui::Memo edtPrg;
  ui::SaveDialog SaveDialog1;
  ui::OpenDialog OpenDialog1;

  // The folder for script files, without a trailing backslash.
  std::string ScriptDir;
  // The file name the last save proposed.
  std::string SaveName;

  void FormCreate();
  void btnsaveClick();
  void btnopenClick();
  void SpeedButton1Click();
  void PageControl1Change();
  void Memo1Exit();
  // True when every line of the script passes the checker; otherwise shows
  // the first failing line with the checker's message.
  bool ValidateScript();
  // Step 1 of the wizard usable or locked.
  void SetCityStepEnabled(bool enabled);
};

// The main window, from its creation to the end of the program.
extern TFrmMain* FrmMain;

}  // namespace editor
