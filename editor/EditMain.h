// Windows only: the editor's main window: the script wizard page, the browse
// page, the script memo edtPrg below them, and the bottom bar that checks,
// saves, opens and clears the script.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/FileDialog.h"
#include "ui/Form.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/LinkLabel.h"
#include "ui/Memo.h"
#include "ui/PageControl.h"
#include "ui/Panel.h"
#include "ui/Shape.h"
#include "ui/SpeedButton.h"
#include "ui/SpinEdit.h"

namespace editor {

// The program's folder, with its trailing backslash; set by FormCreate.
extern std::filesystem::path ExeDir;
// The NPC text of the last step-2 click with an option number; "清空" and
// the step-1 lines empty it.
extern std::string LastNpc;
// The service text of the last option line the wizard wrote; kept for the run.
extern std::string LastService;
// One entry per row of the NPC box: how many NPC records of the listed maps
// bear that row's name; NpcItemCount is the number of rows.
extern std::vector<int32_t> NpcNameCount;
extern int32_t NpcItemCount;
// The kind of the NPC text while cbsNpcChange runs: 1 storage, 2 merchant, 3 other.
extern uint8_t NpcKind;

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
  // Step 1: back to a city, or on to another map.
  ui::Label Label1{
      &Panel1, {0, 0, 429, 18}, " 第一步: 如果戰死(或超重、缺藥)則回城 ,或者指定其他地圖"};
  ui::Panel pnlcity;
  ui::Label lblcity;
  ui::ComboBox cbCity{&pnlcity, {40, 4, 150, 20}, ui::ComboStyle::List};
  ui::Image btnCityOk{&pnlcity, {198, 4, 48, 20}};
  ui::Label Label5{&pnlcity, {8, 33, 0, 0}, "走到其它地圖 "};
  ui::Edit edtmapfile2{&pnlcity, {88, 29, 76, 20}};
  ui::LinkLabel btnmap2{&pnlcity, {168, 33, 0, 0}, "選擇地圖"};
  ui::Label lblmaprem2{&pnlcity, {224, 33, 0, 0}};
  ui::Label Label9{&pnlcity, {8, 60, 0, 0}, "X"};
  ui::Edit edtx{&pnlcity, {20, 56, 44, 20}, "0"};
  ui::Label Label10{&pnlcity, {70, 60, 0, 0}, "Y"};
  ui::Edit edty{&pnlcity, {82, 56, 44, 20}, "0"};
  ui::Image btnmapok2{&pnlcity, {134, 56, 48, 20}};
  ui::Label Label12{&pnlcity, {188, 60, 0, 0}, "(x,y 也可以不填，表示進入該地圖就行)"};
  ui::Shape Shape1{&Panel1, {0, 107, 429, 1}};
  // Step 2: an NPC and its service.
  ui::Label lblnext2{&Panel1, {0, 109, 429, 18}, " 第二步: 回城后，做哪些事?"};
  ui::Label Label6{&Panel1, {8, 137, 0, 0}, "找到"};
  ui::ComboBox cbsNpc{&Panel1, {36, 133, 150, 20}, ui::ComboStyle::ListWithText};
  ui::Label Label7{&Panel1, {192, 137, 0, 0}, "并与之對話"};
  ui::SpeedButton btnselectnpc{&Panel1, {262, 132, 96, 22}, "指定NPC >>"};
  ui::Label Label8{&Panel1, {8, 165, 0, 0}, "然后"};
  ui::ComboBox cbdlgtype{&Panel1, {36, 161, 88, 20}, ui::ComboStyle::Editable};
  ui::SpinEdit txtitemNum{&Panel1, {128, 161, 56, 20}, 1, 1000, 1};
  ui::Label lblitemrem{&Panel1, {188, 165, 0, 0}, "個"};
  ui::ComboBox cbItemName{&Panel1, {204, 161, 120, 20}, ui::ComboStyle::Editable};
  ui::Image btnsnpcok{&Panel1, {330, 161, 48, 20}};
  ui::Shape Shape2{&Panel1, {0, 189, 429, 1}};
  // Step 3: the target map and the task.
  ui::Label Label11{&Panel1, {0, 191, 429, 18}, " 第三步： 走到目標地圖，開始任務!  "};
  ui::Label Label2{&Panel1, {8, 219, 0, 0}};
  ui::Edit edtmapfile{&Panel1, {0, 219, 0, 14}, "地圖文件名", false};
  ui::ComboBox cbTask{&Panel1, {0, 215, 88, 20}, ui::ComboStyle::List};
  ui::LinkLabel btnmap{&Panel1, {0, 219, 0, 0}, "選擇地圖"};
  ui::Label lblmaprem;
  ui::Image Image5{&Panel1, {8, 268, 48, 20}};
  ui::Image Image1{&Panel1, {345, 222, 72, 72}};
  ui::TabSheet page2;
  ui::Label Label3;
  ui::Memo Memo1;
  ui::Memo edtPrg;
  ui::SaveDialog SaveDialog1;
  ui::OpenDialog OpenDialog1;

  // The folder for script files, without a trailing backslash.
  std::filesystem::path ScriptDir;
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
  // Closing the window (close box, Alt+F4) with unsaved changes asks first.
  void FormClose(ui::CloseAction& action);
  // True when the script's lines differ from those of the last open or save
  // (none at start), on the browse page included. Whatever brought them there
  // (typing, the wizard, "清空", the advanced editor's hand-back) counts; lines
  // that came back to what was saved count as none.
  bool ScriptModified() const;

  // The wizard (EditMainWizard.cpp).
  void cbCityChange();
  void btnCityOkClick();
  void btnmap2Click();
  void btnmapok2Click();
  void cbsNpcChange();
  void cbdlgtypeChange();
  void btnsnpcokClick();
  void btnmapClick();
  void Image5Click();
  void btnselectnpcClick();
  // Empties the NPC box and fills it with the names of the map's NPCs (and,
  // for a city, of its indoor maps); the number of rows.
  int32_t FillNpcList(const std::string& mapId);
  // One pass of FillNpcList over the NPC table with its match text.
  void AddMatchingNpcs(bool exact);
  std::string CityInteriorPrefix(const std::string& mapId) const;
  void ShowItemControls(bool show);
  int32_t ServiceOptionNumber(const std::string& service) const;
  void btnlookClick();
  // Runs the advanced editor on the script; when it closes, the script
  // becomes what the editor shows (its trigger lines, then its view's), or
  // stays as it was when the editor shows it unchanged.
  void OpenAdvancedEditor();
  // Step 1 of the wizard usable or locked.
  void SetCityStepEnabled(bool enabled);
  // The direct NPC pick: runs the NPC dialog and puts its result into the NPC box.
  void PickNpcDirect();

 private:
  void CreateWizardPage();
  // Asks whether unsaved changes may go; true when there are none.
  bool MayDiscardChanges();
  // The text FillNpcList matches the NPC table's map ids with.
  std::string npcMatchText_;
  // The script's lines as last opened or saved.
  std::vector<std::string> cleanLines_;
  // Whether the count field last stood for an option number rather than a
  // number of items.
  bool countIsOption_ = false;
};

// The main window, from its creation to the end of the program.
extern TFrmMain* FrmMain;

}  // namespace editor
