// The main window's first page: the three-step script wizard and the direct
// NPC pick. The lines themselves are built in WizardLines; here the page's
// controls are read, and the lines are appended to the script memo.
#include <filesystem>
#include <optional>
#include <system_error>

#include "base/Big5Text.h"
#include "editor/EditMain.h"
#include "editor/FormText.h"
#include "editor/LookMap.h"
#include "editor/NpcList.h"
#include "editor/SelectNpc.h"
#include "editor/WizardData.h"
#include "editor/WizardLines.h"
#include "editor/WizardPictures.h"
#include "ui/MessageBox.h"

namespace editor {

std::string LastService;
std::vector<int32_t> NpcNameCount;
int32_t NpcItemCount = 0;
uint8_t NpcKind = 0;

namespace {

constexpr ui::Color kHeadingBack = ui::Rgb(0, 128, 192);
constexpr ui::Color kHint = ui::Rgb(128, 128, 128);
constexpr char kHeadingNext[] = " 第二步: 然后，做哪些事?";
constexpr char kNoCity[] = "必須指定回城的城市名稱";
constexpr char kBadMap[] = "非法地圖名";
constexpr char kCaution[] = "注意";
constexpr char kClearScript[] = "這會清空目前的腳本，是否繼續？";

// Lines of blanks only are nothing to lose.
bool HoldsScript(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (!base::TrimView(line).empty()) return true;
  }
  return false;
}

struct PickedMap {
  std::string id;
  std::string caption;
};

// Runs the map picker; nothing when the user closed it without a pick.
std::optional<PickedMap> PickMap() {
  if (!FrmLookMap) return std::nullopt;
  FrmLookMap->ShowModal();
  if (FrmLookMap->Picked == 0) return std::nullopt;
  return PickedMap{FrmLookMap->PickedMapId.Str(),
                   MapCaption(FrmLookMap->PickedMapName.View(), FrmLookMap->PickedNo)};
}

}  // namespace

void TFrmMain::CreateWizardPage() {
  ui::Font heading;
  heading.color = ui::kWhite;
  for (ui::Label* label : {&Label1, &lblnext2, &Label11}) {
    // A bar across the page: the constructor sized the label to its text.
    label->SetAutoSize(false);
    label->SetBounds({0, label->Top(), Panel1.Width(), 18});
    label->SetColor(kHeadingBack);
    label->SetFont(heading);
  }
  for (ui::Shape* line : {&Shape1, &Shape2}) {
    line->SetPen(ui::kWhite, 1);
    line->SetFill(ui::kWhite);
  }

  // Step 1.
  for (std::string_view city : CityBoxNames) cbCity.Add(std::string(city));
  cbCity.OnChange = [this] { cbCityChange(); };
  edtmapfile2.SetReadOnly(true);
  ui::Font hint;
  hint.color = kHint;
  Label12.SetFont(hint);
  for (ui::Image* button : {&btnCityOk, &btnmapok2, &btnsnpcok, &Image5}) {
    button->SetPicture(StepButtonPicture());
    button->SetCursor(IDC_HAND);
  }
  btnCityOk.OnClick = [this] { btnCityOkClick(); };
  btnmap2.OnClick = [this] { btnmap2Click(); };
  btnmapok2.OnClick = [this] { btnmapok2Click(); };

  // Step 2.
  cbsNpc.SetDropDownCount(12);
  cbsNpc.OnChange = [this] { cbsNpcChange(); };
  btnselectnpc.OnClick = [this] { btnselectnpcClick(); };
  cbdlgtype.SetText("交易");
  cbdlgtype.OnChange = [this] { cbdlgtypeChange(); };
  for (std::string_view item : ItemNames) cbItemName.Add(std::string(item));
  cbItemName.Add("");
  cbItemName.SetText("物品名稱");
  ShowItemControls(false);
  btnsnpcok.OnClick = [this] { btnsnpcokClick(); };

  // Step 3: the map id stands in the gap of the legend "選擇 ... 地圖.",
  // measured with the page's font.
  Label2.SetCaption("選擇");
  int gapLeft = Label2.Bounds().Right() + 2;
  Label2.SetCaption("選擇" + std::string(28, ' '));
  int gapRight = Label2.Bounds().Right() - 2;
  Label2.SetCaption("選擇" + std::string(28, ' ') + "地圖.");
  edtmapfile.SetBounds({gapLeft, Label2.Top(), gapRight - gapLeft, Label2.Height()});
  edtmapfile.SetReadOnly(true);
  cbTask.SetBounds({Label2.Bounds().Right() + 8, cbTask.Top(), cbTask.Width(), cbTask.Height()});
  cbTask.Add("開始戰斗");
  cbTask.Add("開始揀物");
  cbTask.SetItemIndex(0);
  btnmap.SetBounds(
      {cbTask.Left() + cbTask.Width() + 8, btnmap.Top(), btnmap.Width(), btnmap.Height()});
  btnmap.OnClick = [this] { btnmapClick(); };
  Image5.OnClick = [this] { Image5Click(); };
  Image1.SetPicture(FightPicture());
}

int32_t TFrmMain::FillNpcList(const std::string& mapId) {
  npcMatchText_ = mapId;
  NpcItemCount = 0;
  NpcNameCount.clear();
  // Emptying the box is no change of the NPC: the service box keeps its rows.
  cbsNpc.Clear();
  AddMatchingNpcs(true);
  npcMatchText_ = CityInteriorPrefix(mapId);
  AddMatchingNpcs(false);
  return cbsNpc.Count();
}

void TFrmMain::AddMatchingNpcs(bool exact) {
  NpcNameList list{cbsNpc.Items(), NpcNameCount};
  editor::AddMatchingNpcs(list, npcMatchText_, exact);
  for (size_t row = cbsNpc.Items().size(); row < list.Names.size(); ++row) {
    cbsNpc.Add(list.Names[row]);
  }
  NpcNameCount = list.Counts;
  NpcItemCount = static_cast<int32_t>(list.Names.size());
}

std::string TFrmMain::CityInteriorPrefix(const std::string& mapId) const {
  return std::string(editor::CityInteriorPrefix(mapId));
}

void TFrmMain::ShowItemControls(bool show) {
  txtitemNum.SetVisible(show);
  lblitemrem.SetVisible(show);
  cbItemName.SetVisible(show);
}

int32_t TFrmMain::ServiceOptionNumber(const std::string& service) const {
  return editor::ServiceOptionNumber(service, txtitemNum.Value());
}

void TFrmMain::cbCityChange() {
  int row = cbCity.ItemIndex();
  if (row >= 0) FillNpcList(std::string(CityMapIds[row]));
}

void TFrmMain::btnCityOkClick() {
  int row = cbCity.ItemIndex();
  if (row < 0) {
    ui::MsgBox(kNoCity, kCaution, ui::MsgIcon::Warning);
    return;
  }
  int32_t map = FindMapIndex(CityMapIds[row]);
  if (map < 0) {
    ui::MsgBox(kBadMap, kCaution, ui::MsgIcon::Warning);
    return;
  }
  // The script starts again with the return line; a script the user has
  // written goes only when the user says so, as there is no undo.
  if (HoldsScript(edtPrg.Lines()) && ui::MsgBox(kClearScript, kCaution, ui::MsgIcon::Warning,
                                                ui::MsgButtons::YesNo) != ui::mrYes) {
    return;
  }
  edtPrg.Clear();
  edtPrg.AddLine(ReturnLine(map));
  SetCityStepEnabled(false);
  LastNpc.clear();
}

void TFrmMain::btnmap2Click() {
  std::optional<PickedMap> map = PickMap();
  if (!map) return;
  edtmapfile2.SetText(map->id);
  lblmaprem2.SetCaption(map->caption);
  if (FillNpcList(edtmapfile2.Text()) > 0) lblnext2.SetCaption(kHeadingNext);
}

void TFrmMain::btnmapok2Click() {
  if (lblmaprem2.Caption().empty()) return;
  edtPrg.AddLine("");
  std::optional<std::string> line =
      WalkLine(edtmapfile2.Text(), edtx.Text(), edty.Text(), lblmaprem2.Caption());
  if (!line) return;  // a coordinate that is no number: the empty line stays
  edtPrg.AddLine(*line);
  LastNpc.clear();
}

void TFrmMain::cbsNpcChange() {
  ShowItemControls(false);
  // Another NPC: a count of items or an option number of the last one means
  // nothing for this one.
  txtitemNum.SetValue(1);
  NpcKind = NpcKindOther;
  cbdlgtype.Clear();
  std::string npc = cbsNpc.Text();
  lblitemrem.SetCaption("個");
  NpcServices services = ServicesForNpc(npc);
  for (std::string_view row : services.Rows) cbdlgtype.Add(std::string(row));
  NpcKind = services.Kind;
  if (NpcKind == NpcKindOther) {
    txtitemNum.Show();
    lblitemrem.Show();
    lblitemrem.SetCaption("項");
  }
  countIsOption_ = NpcKind == NpcKindOther;
  // Chosen by the program: cbdlgtypeChange does not run.
  cbdlgtype.SetItemIndex(0);
}

void TFrmMain::cbdlgtypeChange() {
  // The count field is a number of items for some services and an option
  // number for others: a value of one kind is no value of the other.
  auto countFor = [this](bool option) {
    if (countIsOption_ != option) txtitemNum.SetValue(1);
    countIsOption_ = option;
  };
  switch (FieldsForService(cbdlgtype.Text())) {
    case ServiceFields::CountAndItem:
      countFor(false);
      ShowItemControls(true);
      break;
    case ServiceFields::CountKeepItem:
      countFor(true);
      txtitemNum.Show();
      lblitemrem.Show();
      break;
    case ServiceFields::None:
      ShowItemControls(false);
      break;
  }
}

void TFrmMain::btnsnpcokClick() {
  std::string service = cbdlgtype.Text();
  std::string npc = cbsNpc.Text();
  std::string item = cbItemName.Text();
  int row = cbsNpc.ItemIndex();
  bool several = row >= 0 && row < static_cast<int>(NpcNameCount.size()) && NpcNameCount[row] > 1;
  WizardMemory memory{LastNpc, LastService};
  Step2Input input{service, npc, several, txtitemNum.Value(), cbItemName.Visible(), item};
  for (const std::string& line : Step2Lines(input, memory)) edtPrg.AddLine(line);
  LastNpc = memory.LastNpc;
  LastService = memory.LastService;
}

void TFrmMain::btnmapClick() {
  std::optional<PickedMap> map = PickMap();
  if (!map) return;
  edtmapfile.SetText(map->id);
  lblmaprem.SetCaption(map->caption);
}

void TFrmMain::Image5Click() {
  if (lblmaprem.Caption().empty()) return;
  for (const std::string& line :
       Step3Lines(edtmapfile.Text(), lblmaprem.Caption(), cbTask.ItemIndex())) {
    edtPrg.AddLine(line);
  }
}

void TFrmMain::btnselectnpcClick() {
  PickNpcDirect();
}

void TFrmMain::PickNpcDirect() {
  // The disk is asked at each click; the table is not read again.
  std::error_code error;
  if (!std::filesystem::is_regular_file(NpcsIniPath(), error)) return;
  // Freed on every way out of here; its destructor forgets FrmSelectNpc.
  ui::FormPtr<TFrmSelectNpc> dialog = ui::NewForm<TFrmSelectNpc>();
  FrmSelectNpc = dialog.get();
  dialog->ListBox1.Clear();
  for (int32_t r = 0; r < NpcCount(); ++r) dialog->AddNpcRow(NpcTable()[r]);
  dialog->ShowModal();
  if (dialog->Accepted == 0) return;
  std::string name = base::Trim(dialog->edtname.Text());
  int32_t x = base::ParseInt(base::TrimView(dialog->edtx.Text())).value_or(0);
  int32_t y = base::ParseInt(base::TrimView(dialog->edty.Text())).value_or(0);
  if (x != 0 && y != 0) cbsNpc.SetItemIndex(-1);
  // The text stands in the box as set, chosen row or not, until the user
  // chooses a row.
  cbsNpc.SetText(DirectPickText(name, x, y));
  cbsNpcChange();
}

}  // namespace editor
