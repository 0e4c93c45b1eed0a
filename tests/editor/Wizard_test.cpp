// Windows only: the wizard page and the NPC pick dialog on the real main
// window (hidden), with the sample NPC list in the product folder, the real
// map picker, and a responder that plays the person in each modal run. Every
// step goes through the handlers the controls are bound to.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "base/Big5Text.h"
#include "editor/EditMain.h"
#include "editor/FormText.h"
#include "editor/LookMap.h"
#include "editor/MapPick.h"
#include "editor/NpcList.h"
#include "editor/SelectNpc.h"
#include "editor/TurnZub.h"
#include "editor/WizardData.h"
#include "editor/WizardLines.h"
#include "tests/common/RemoveTree.h"
#include "tests/common/SampleFolder.h"
#include "tests/common/WholeBig5.h"
#include "ui/Files.h"
#include "ui/RecordingResponder.h"
#include "ui/Text.h"

namespace editor {
namespace {

using Lines = std::vector<std::string>;

class Wizard : public ::testing::Test {
 protected:
  // The folders are wiped and the sample NPC list is copied in before either form is created. The
  // count check comes only after both forms exist, so it sees the NPC table as their construction
  // left it.
  void SetUp() override {
    exeDir_ = ui::ProgramFolder();
    // Deleting Script and Setting first means files left behind by an earlier run that aborted
    // cannot reach this test.
    RemoveTree(exeDir_ / "Script");
    RemoveTree(exeDir_ / "Setting");
    // The parent folder is created before its child, because Setting must exist before
    // Setting\Default can be made.
    ui::CreateDir(exeDir_ / "Setting");
    ui::CreateDir(exeDir_ / "Setting\\Default");
    ui::WriteFileBytes(NpcListPath(), ui::ReadFileBytes(SampleFolder() / "npcs.ini"));
    // The responder calls this hook for each modal form it runs. The result is whatever
    // ModalResult the callback left, so a callback that does nothing closes the form with its
    // initial result. Forms other than the map picker and the NPC dialog pass through untouched.
    person_.onModal = [this](ui::Form& form) {
      if (auto* picker = dynamic_cast<TFrmLookMap*>(&form)) {
        if (onPicker_) onPicker_(*picker);
      } else if (auto* dialog = dynamic_cast<TFrmSelectNpc*>(&form)) {
        // The count goes up before the callback runs, so a test can tell that the dialog opened
        // even when it set no callback.
        ++npcDialogs_;
        if (onNpcDialog_) onNpcDialog_(*dialog);
      }
      return form.ModalResult();
    };
    form_ = ui::NewForm<TFrmMain>();
    // This picker is never shown modally. Tests read its list rows to learn every map the picker
    // offers.
    picker_ = ui::NewForm<TFrmLookMap>();
    // An ASSERT that fails in SetUp stops the test body, so no test runs against a list that is
    // not the 61-row sample.
    ASSERT_EQ(NpcCount(), 61);
  }
  // The forms are released before their folders are deleted. The NPC table, LastNpc and
  // LastService are shared state outside the fixture, and they are cleared here so one test's last
  // NPC or service cannot shape the lines the next test writes.
  void TearDown() override {
    picker_.reset();
    form_.reset();
    RemoveTree(exeDir_ / "Script");
    RemoveTree(exeDir_ / "Setting");
    ClearNpcTable();
    LastNpc.clear();
    LastService.clear();
  }

  std::filesystem::path NpcListPath() const { return exeDir_ / "Setting\\Default\\npcs.ini"; }
  TFrmMain& f() { return *form_; }

  // The person picks a map in the picker's list of other maps.
  void PickFromList(const std::string& mapId) {
    // mapId is captured by value, so the callback outlives the argument. The loop does not stop at
    // a match, so the last matching row wins. The " (" suffix keeps an id from matching a longer
    // id that starts with it. If no row matches, the index stays where it was and the double-click
    // still runs.
    onPicker_ = [mapId](TFrmLookMap& picker) {
      for (int i = 0; i < picker.ListBox1.Count(); ++i) {
        if (picker.ListBox1.Item(i).starts_with(mapId + " (")) picker.ListBox1.SetItemIndex(i);
      }
      picker.ListBox1DblClick();
    };
  }
  // The person hovers area `entry` (counted from 0) of the picture and double-clicks it.
  void PickOnPicture(int entry) {
    onPicker_ = [entry](TFrmLookMap& picker) {
      // A point of the area that no earlier, overlapping area takes.
      const WorldMapRect& r = WorldMapRects[entry];
      for (int y = r.Top; y <= r.Top + r.Height; ++y) {
        for (int x = r.Left; x < r.Left + r.Width; ++x) {
          if (HitTestWorldMap(x, y) != entry) continue;
          picker.Image1MouseMove(x, y);
          picker.lblshapeDblClick();
          return;
        }
      }
      // Reached only when every scanned point belongs to another area. The picker then closes
      // without a pick.
      ADD_FAILURE() << "area " << entry << " cannot be hovered";
    };
  }
  void CloseWithoutPick() {
    // With nothing done inside the modal run, the picker closes with its own result and the map
    // fields keep their previous values.
    onPicker_ = [](TFrmLookMap&) {};
  }

  // Each Choose helper sets the control and then calls the change handler itself, as the bound
  // event does for a user's change. The keyboard test checks that binding separately.
  void ChooseCity(int row) {
    f().cbCity.SetItemIndex(row);
    f().cbCityChange();
  }
  void ChooseNpc(const std::string& name) {
    // When several rows carry the same name, the last one is chosen. The ASSERT returns only from
    // this helper, and the calling test goes on.
    int row = -1;
    for (int i = 0; i < f().cbsNpc.Count(); ++i) {
      if (f().cbsNpc.Item(i) == name) row = i;
    }
    ASSERT_GE(row, 0) << name;
    f().cbsNpc.SetItemIndex(row);
    f().cbsNpcChange();
  }
  void ChooseService(const std::string& service) {
    const std::vector<std::string>& rows = f().cbdlgtype.Items();
    auto at = std::find(rows.begin(), rows.end(), service);
    ASSERT_NE(at, rows.end()) << service;
    // The row index is the iterator's distance from the start. For example, "購買" in {"自動賣物", "購買",
    // "買夠", "賣掉"} gives row 1.
    f().cbdlgtype.SetItemIndex(static_cast<int>(at - rows.begin()));
    f().cbdlgtypeChange();
  }
  void TypeService(const std::string& service) {
    // Only the text is set and no row is chosen, so the handler sees free text, just as it does
    // when the user types.
    f().cbdlgtype.SetText(service);
    f().cbdlgtypeChange();
  }
  // No handler runs here. The item box is read when the step-2 button is clicked.
  void ChooseItem(int row) { f().cbItemName.SetItemIndex(row); }
  Lines Script() { return f().edtPrg.Lines(); }
  // The lines the wizard appended since `before` lines.
  Lines Added(size_t before) {
    Lines all = Script();
    // std::min keeps the start inside the script. For example, before = 9 against a 5-line script
    // gives an empty result instead of running past the end.
    return Lines(all.begin() + std::min(before, all.size()), all.end());
  }

  std::filesystem::path exeDir_;
  // person_ records every message box and file dialog and answers them from its queues,
  // messageBoxAnswers and fileDialogAnswers.
  ui::RecordingResponder person_;
  std::function<void(TFrmLookMap&)> onPicker_;
  std::function<void(TFrmSelectNpc&)> onNpcDialog_;
  // npcDialogs_ is never reset inside a test, so it counts every NPC dialog opened since SetUp.
  int npcDialogs_ = 0;
  ui::FormPtr<TFrmMain> form_;
  ui::FormPtr<TFrmLookMap> picker_;
};

// The initial page is checked: captions, colours, starting values, the fixed 26-row item box and
// the layout geometry of both panels.
TEST_F(Wizard, ThePageStartsAsDesigned) {
  EXPECT_EQ(f().Label1.Caption(), " 第一步: 如果戰死(或超重、缺藥)則回城 ,或者指定其他地圖");
  EXPECT_EQ(f().lblnext2.Caption(), " 第二步: 回城后，做哪些事?");
  EXPECT_EQ(f().Label11.Caption(), " 第三步： 走到目標地圖，開始任務!  ");
  for (const ui::Label* heading : {&f().Label1, &f().lblnext2, &f().Label11}) {
    EXPECT_EQ(heading->GetColor(), ui::Rgb(0, 128, 192));
    EXPECT_EQ(heading->GetFont().color, ui::kWhite);
    EXPECT_EQ(heading->Width(), f().Panel1.Width());
  }
  EXPECT_EQ(f().Panel1.GetColor(), ui::Rgb(234, 241, 242));
  EXPECT_EQ(f().lblcity.Caption(), "回城");
  EXPECT_EQ(f().cbCity.Items(), Lines(CityBoxNames.begin(), CityBoxNames.end()));
  EXPECT_EQ(f().cbCity.ItemIndex(), -1);
  EXPECT_EQ(f().Label5.Caption(), "走到其它地圖 ");
  EXPECT_EQ(f().Label12.Caption(), "(x,y 也可以不填，表示進入該地圖就行)");
  EXPECT_TRUE(f().edtmapfile2.ReadOnly());
  EXPECT_EQ(f().edtmapfile2.Text(), "");
  EXPECT_EQ(f().edtx.Text(), "0");
  EXPECT_EQ(f().edty.Text(), "0");
  EXPECT_EQ(f().lblmaprem2.Caption(), "");
  for (const ui::LinkLabel* link : {&f().btnmap2, &f().btnmap}) {
    EXPECT_EQ(link->Caption(), "選擇地圖");
    EXPECT_EQ(link->GetFont().color, ui::kBlue);
    EXPECT_TRUE(link->GetFont().underline);
  }
  EXPECT_EQ(f().cbsNpc.Count(), 0);
  EXPECT_EQ(f().cbsNpc.DropDownCount(), 12);
  EXPECT_EQ(f().btnselectnpc.Caption(), "指定NPC >>");
  EXPECT_EQ(f().cbdlgtype.Text(), "交易");
  EXPECT_EQ(f().cbdlgtype.Count(), 0);
  EXPECT_FALSE(f().txtitemNum.Visible());
  EXPECT_EQ(f().txtitemNum.Value(), 1);
  EXPECT_EQ(f().txtitemNum.MinValue(), 1);
  EXPECT_EQ(f().txtitemNum.MaxValue(), 1000);
  EXPECT_FALSE(f().lblitemrem.Visible());
  EXPECT_EQ(f().lblitemrem.Caption(), "個");
  EXPECT_FALSE(f().cbItemName.Visible());
  EXPECT_EQ(f().cbItemName.Text(), "物品名稱");
  // The item box holds ItemNames followed by one empty last row, 26 rows in all.
  ASSERT_EQ(f().cbItemName.Count(), 26);
  EXPECT_EQ(f().cbItemName.Item(0), ItemNames[0]);
  EXPECT_EQ(f().cbItemName.Item(25), "");
  // The 28 spaces leave the gap in the legend where the target map's id box stands. The checks at
  // the end of this test depend on it.
  EXPECT_EQ(f().Label2.Caption(), "選擇" + std::string(28, ' ') + "地圖.");
  EXPECT_EQ(f().edtmapfile.Text(), "地圖文件名");
  EXPECT_TRUE(f().edtmapfile.ReadOnly());
  EXPECT_EQ(f().cbTask.Items(), (Lines{"開始戰斗", "開始揀物"}));
  EXPECT_EQ(f().cbTask.ItemIndex(), 0);
  EXPECT_EQ(f().lblmaprem.Caption(), "");
  for (const ui::Image* button :
       {&f().btnCityOk, &f().btnmapok2, &f().btnsnpcok, &f().Image5, &f().Image1}) {
    EXPECT_FALSE(button->GetPicture().Empty());
  }
  EXPECT_TRUE(f().pnlcity.Enabled());
  // Every control has a size, lies inside its container and clear of the
  // others (hidden ones included: they show later), except the target map's
  // id, which stands inside the legend's gap, clear of its words.
  for (const ui::Control* box : {static_cast<const ui::Control*>(&f().Panel1),
                                 static_cast<const ui::Control*>(&f().pnlcity)}) {
    // Each pair of controls is compared once (j > i). Two rectangles count as apart when one lies
    // fully left, right, above or below the other, and edges that only touch count as apart.
    const std::vector<ui::Control*>& kids = box->Controls();
    for (size_t i = 0; i < kids.size(); ++i) {
      const ui::Rect& a = kids[i]->Bounds();
      auto* label = dynamic_cast<const ui::Label*>(kids[i]);
      // Labels with empty captions have no text to place yet, so they are skipped until a pick
      // fills them.
      if (label && label->Caption().empty()) continue;  // the map captions, until a pick
      EXPECT_GT(a.width, 0) << i;
      EXPECT_GT(a.height, 0) << i;
      EXPECT_GE(a.left, 0) << i;
      EXPECT_LE(a.Right(), box->Width()) << i;
      EXPECT_LE(a.Bottom(), box->Height()) << i;
      for (size_t j = i + 1; j < kids.size(); ++j) {
        const ui::Rect& b = kids[j]->Bounds();
        bool apart = a.Right() <= b.left || b.Right() <= a.left || a.Bottom() <= b.top ||
                     b.Bottom() <= a.top;
        // Label2 and edtmapfile are the one pair allowed to overlap, whichever of the two comes
        // first in the list.
        bool gap = (kids[i] == &f().Label2 && kids[j] == &f().edtmapfile) ||
                   (kids[j] == &f().Label2 && kids[i] == &f().edtmapfile);
        EXPECT_TRUE(apart || gap) << "controls " << i << " and " << j << " overlap";
      }
    }
  }
  // The longest map caption the picker can give fits beside the link.
  size_t longest = 0;
  // Name lengths are capped at 24 bytes, matching the substr below. Every name that reaches the
  // longest capped length is tried with a two-digit map number suffix.
  for (std::string_view name : MapNames)
    longest = std::max(longest, std::min<size_t>(name.size(), 24));
  for (std::string_view name : MapNames) {
    if (std::min<size_t>(name.size(), 24) != longest) continue;
    f().lblmaprem2.SetCaption(std::string(name.substr(0, 24)) + "(95號地圖)");
    EXPECT_LE(f().lblmaprem2.Bounds().Right(), f().pnlcity.Width()) << name;
  }
  // The caption is emptied again so the label is back in its starting state.
  f().lblmaprem2.SetCaption("");
  // The id box must sit more than 20 pixels inside the legend on both sides, so it stays clear of
  // the words around the gap.
  EXPECT_GT(f().edtmapfile.Left(), f().Label2.Left() + 20);
  EXPECT_LT(f().edtmapfile.Left() + f().edtmapfile.Width(),
            f().Label2.Left() + f().Label2.Width() - 20);
}

// The controls' own events reach the handlers: a city chosen with the
// keyboard, a service typed into the service box, a click on a link.
TEST_F(Wizard, TheControlsAreBoundToTheirHandlers) {
  // A down arrow with nothing chosen selects row 0, so city 0's nine NPCs fill the NPC box only if
  // the combo's own change event reaches cbCityChange.
  SendMessageW(f().cbCity.Handle(), WM_KEYDOWN, VK_DOWN, 1);
  EXPECT_EQ(f().cbCity.ItemIndex(), 0);
  EXPECT_EQ(f().cbsNpc.Count(), 9) << "cbCityChange filled the NPC box";
  // The first NPC of city 0 offers only the option row, so seeing that row proves cbsNpcChange
  // ran.
  SendMessageW(f().cbsNpc.Handle(), WM_KEYDOWN, VK_DOWN, 1);
  EXPECT_EQ(f().cbdlgtype.Items(), Lines{"選擇第"}) << "cbsNpcChange ran";

  // Typing goes to the combo's inner EDIT child, one WM_CHAR at a time, so the control raises its
  // own text-change event instead of the test calling a setter.
  HWND edit = FindWindowExW(f().cbdlgtype.Handle(), nullptr, L"EDIT", nullptr);
  ASSERT_NE(edit, nullptr);
  SetWindowTextW(edit, L"");
  for (wchar_t c : std::wstring(L"購買")) SendMessageW(edit, WM_CHAR, c, 1);
  EXPECT_EQ(f().cbdlgtype.Text(), "購買");
  EXPECT_TRUE(f().cbItemName.Visible()) << "cbdlgtypeChange ran on typing";

  int picks = 0;
  // The picker opens once per link click, so a count of 2 shows that both links reach their
  // handlers.
  onPicker_ = [&picks](TFrmLookMap&) { ++picks; };
  f().btnmap.Click();
  f().btnmap2.Click();
  EXPECT_EQ(picks, 2);
}

// A city, a merchant and a target map, written and saved.
TEST_F(Wizard, TheExampleScriptLineByLineAndAsTheSavedFile) {
  ChooseCity(1);  // 鐵壁要塞
  // Steps run in page order: the return line, then the NPC and service lines, then the target map
  // and task.
  f().btnCityOkClick();
  ChooseNpc("礦石商人");
  ChooseService("購買");
  EXPECT_TRUE(f().cbItemName.Visible());
  f().txtitemNum.SetValue(5);
  ChooseItem(7);
  f().btnsnpcokClick();
  // Maps picked on the picture are numbered from 1. Entry 20 gives "21號地圖", while a pick from the
  // list gives 0, as the step-one walk test shows.
  PickOnPicture(20);
  f().btnmapClick();
  f().Image5Click();

  const std::string id(WorldMapIds[20]);
  std::string caption = std::string(MapNames[FindMapIndex(id)]) + "(21號地圖)";
  EXPECT_EQ(f().lblmaprem.Caption(), caption);
  EXPECT_EQ(f().edtmapfile.Text(), id);
  Lines expected = {"回到[ironhold] 鐵壁要塞",
                    "",
                    "找到礦石商人",
                    "",
                    "對話后選擇第1項服務",
                    "購買5個" + std::string(ItemNames[7]),
                    "",
                    "走到地圖[" + id + "]" + caption,
                    "",
                    "自動戰斗"};
  EXPECT_EQ(Script(), expected);

  const std::filesystem::path saved = exeDir_ / "Script\\example.zub";
  // The answer must be queued before the click, because the save dialog runs modally inside
  // btnsaveClick.
  person_.fileDialogAnswers.push_back(saved);
  f().btnsaveClick();
  EXPECT_TRUE(person_.messageBoxes.empty());
  ASSERT_EQ(person_.fileDialogs.size(), 1u);
  // The proposed file name is the step-3 caption with ".zub" appended, passed through
  // base::Big5Path.
  EXPECT_EQ(person_.fileDialogs[0].fileName, base::Big5Path(caption + ".zub"));
  std::string bytes;
  // Each line, the last included, ends in CR LF in the saved bytes.
  for (const std::string& line : expected) bytes += line + "\r\n";
  EXPECT_EQ(ui::ReadFileBytes(saved), bytes);
}

TEST_F(Wizard, TheNpcBoxFollowsTheCityAndRepeatedNamesFindTheNearest) {
  ChooseCity(0);  // 維爾摩拉王都: its own names, then those only indoors
  EXPECT_EQ(f().cbsNpc.Items(), (Lines{"城門衛兵", "道具商人", "武器商人", "Morvane 倉庫", "傳送師",
                                       "王宮總管", "騎士團長", "大祭司", "冒險者公會櫃台"}));
  // NpcNameCount holds one count per box row. A count of 2 makes step 2 write the "nearest" form
  // of the NPC line, and a count of 1 writes the plain form, as the two script checks below show.
  EXPECT_EQ(NpcNameCount, (std::vector<int32_t>{2, 2, 2, 2, 1, 1, 1, 1, 1}));
  EXPECT_EQ(NpcItemCount, 9);
  ChooseNpc("道具商人");
  EXPECT_EQ(NpcKind, 2);
  EXPECT_EQ(f().cbdlgtype.Items(), (Lines{"自動賣物", "購買", "買夠", "賣掉"}));
  EXPECT_EQ(f().cbdlgtype.Text(), "自動賣物");
  f().btnsnpcokClick();
  EXPECT_EQ(Script(), (Lines{"", "找到最近的道具商人", "", "對話后選擇第2項服務", "自動賣物"}));
  ChooseNpc("傳送師");
  EXPECT_EQ(NpcKind, 3);
  EXPECT_TRUE(f().txtitemNum.Visible());
  EXPECT_EQ(f().lblitemrem.Caption(), "項");
  f().txtitemNum.SetValue(3);
  f().btnsnpcokClick();
  // The first click left 5 lines, so Added(5) holds only what the second NPC's click wrote.
  EXPECT_EQ(Added(5), (Lines{"", "找到傳送師", "", "對話后選擇第3項服務"}));
  f().txtitemNum.SetValue(4);
  f().btnsnpcokClick();
  // The script stays at 5 + 4 = 9 lines.
  EXPECT_EQ(Script().size(), 9u) << "選擇第 twice for one NPC writes nothing";

  // Another city refills the NPC box; the service box keeps its rows until
  // an NPC is chosen, and the step-2 button then sees no NPC.
  ChooseCity(3);
  EXPECT_EQ(f().cbsNpc.Text(), "");
  EXPECT_EQ(f().cbdlgtype.Items(), Lines{"選擇第"});
  ChooseNpc("Morvane倉庫員");
  EXPECT_EQ(NpcKind, 1);
  EXPECT_EQ(f().cbdlgtype.Items(), (Lines{"自動存物", "取出", "取夠", "存入"}));
  // Both words: the storage rows, then the merchant rows, the first chosen.
  ChooseCity(4);
  ChooseNpc("Morvane旅行商人");
  EXPECT_EQ(NpcKind, 2);
  EXPECT_EQ(f().cbdlgtype.Items(),
            (Lines{"自動存物", "取出", "取夠", "存入", "自動賣物", "購買", "買夠", "賣掉"}));
  EXPECT_EQ(f().cbdlgtype.Text(), "自動存物");
}

TEST_F(Wizard, StepOneLocksUntilClearAndTheTwoMessages) {
  // With no city chosen, the click must show only the warning, even though the script has text.
  f().edtPrg.SetText("自動戰斗\r\n");
  f().btnCityOkClick();
  ASSERT_EQ(person_.messageBoxes.size(), 1u);
  EXPECT_EQ(person_.messageBoxes[0].text, "必須指定回城的城市名稱");
  EXPECT_EQ(person_.messageBoxes[0].caption, "注意");
  EXPECT_EQ(person_.messageBoxes[0].icon, ui::MsgIcon::Warning);
  EXPECT_EQ(f().edtPrg.Text(), "自動戰斗\r\n") << "a refused click keeps the script";
  EXPECT_TRUE(f().pnlcity.Enabled());

  // LastNpc is set so the test can show that writing the return line clears it.
  LastNpc = "傳送師";
  ChooseCity(2);
  // The script is not empty, so the click asks first, and the queued Yes lets it write.
  person_.messageBoxAnswers = {ui::mrYes};
  f().btnCityOkClick();
  EXPECT_EQ(Script(), Lines{"回到[jadeport] 翡翠港"});
  EXPECT_EQ(LastNpc, "");
  EXPECT_FALSE(f().pnlcity.Enabled());
  EXPECT_FALSE(f().lblcity.Enabled());
  // Every step-one control is checked, both through the wrapper and, for the city box, through the
  // native window, so the lock is real and not only a flag.
  for (const ui::Control* c : std::initializer_list<const ui::Control*>{
           &f().cbCity, &f().edtx, &f().edty, &f().edtmapfile2, &f().btnmap2, &f().btnCityOk,
           &f().btnmapok2}) {
    EXPECT_FALSE(c->Usable());
  }
  EXPECT_FALSE(IsWindowEnabled(f().cbCity.Handle()));
  // Steps 2 and 3 and opening a script leave the lock.
  ChooseNpc("船長");
  f().btnsnpcokClick();
  EXPECT_FALSE(f().pnlcity.Enabled());

  // SpeedButton1Click empties the script and lifts the lock but keeps the controls' values. The
  // next click then writes again without asking, since the script is empty.
  f().SpeedButton1Click();
  EXPECT_TRUE(f().pnlcity.Enabled());
  EXPECT_TRUE(f().lblcity.Enabled());
  EXPECT_TRUE(IsWindowEnabled(f().cbCity.Handle()));
  EXPECT_EQ(f().edtPrg.Text(), "");
  EXPECT_EQ(f().cbCity.ItemIndex(), 2) << "清空 keeps the controls' content";
  f().btnCityOkClick();
  EXPECT_EQ(Script(), Lines{"回到[jadeport] 翡翠港"});
}

// The return line starts the script again: a script the user has written
// goes only after a Yes, and a refused click loses nothing.
TEST_F(Wizard, TheCityArrowAsksBeforeItEmptiesAScriptAndARefusedClickKeepsIt) {
  std::string opened;
  // The script is 17 numbered battle lines, enough that losing it would matter.
  for (int i = 1; i <= 17; ++i) opened += std::to_string(i * 10) + " 自動戰斗\r\n";
  const Lines returnLine = {"回到[jadeport] 翡翠港"};
  // Each case gives the starting script, the city row (-1 for none), the queued answer, the
  // expected message and whether the return line replaced the script.
  struct Case {
    std::string memo;
    int city;
    int answer;  // 0: no question expected
    std::string message;
    bool written;
  } cases[] = {
      // No city: the message only, the script stays.
      {opened, -1, 0, "必須指定回城的城市名稱", false},
      {opened, 2, ui::mrNo, "這會清空目前的腳本，是否繼續？", false},
      {opened, 2, ui::mrYes, "這會清空目前的腳本，是否繼續？", true},
      {"*  註解\r\n", 2, ui::mrNo, "這會清空目前的腳本，是否繼續？", false},
      // Nothing to lose: no question.
      {"", 2, 0, "", true},
      {"\r\n  \r\n\t\r\n", 2, 0, "", true},
  };
  for (const Case& c : cases) {
    const std::string at = "memo \"" + c.memo.substr(0, 12) + "\", city " + std::to_string(c.city);
    // Each case starts from a cleared and unlocked page, so the lock left by an earlier case
    // cannot block this one.
    f().SpeedButton1Click();
    f().edtPrg.SetText(c.memo);
    // Only the index is set and cbCityChange is not called. The click reads the chosen row itself.
    f().cbCity.SetItemIndex(c.city);
    person_.messageBoxes.clear();
    // Nothing is queued when no question is expected. A plain message box is then expected to
    // offer only OK, as the buttons check below requires.
    if (c.answer) person_.messageBoxAnswers = {c.answer};
    f().btnCityOkClick();
    if (c.message.empty()) {
      EXPECT_TRUE(person_.messageBoxes.empty()) << at;
    } else {
      ASSERT_EQ(person_.messageBoxes.size(), 1u) << at;
      EXPECT_EQ(person_.messageBoxes[0].text, c.message) << at;
      EXPECT_EQ(person_.messageBoxes[0].caption, "注意") << at;
      EXPECT_EQ(person_.messageBoxes[0].buttons,
                c.answer ? ui::MsgButtons::YesNo : ui::MsgButtons::Ok)
          << at;
    }
    if (c.written) {
      EXPECT_EQ(Script(), returnLine) << at;
    } else {
      EXPECT_EQ(f().edtPrg.Text(), c.memo) << at;
    }
    // The lock follows the outcome: written means locked, and refused or warned means still open.
    EXPECT_EQ(f().pnlcity.Enabled(), !c.written) << at;
  }
}

// Every map the picker offers, from its list or its picture, reaches the map
// captions and the lines of steps 1 and 3 in whole characters, and the save
// proposal is the caption as it stands.
TEST_F(Wizard, EveryPickedMapWritesWholeCharacters) {
  // One onPicker_ serves both map links, so steps 1 and 3 receive the same map. Clearing first
  // keeps each map's lines separate from the last map's.
  auto check = [&](const std::string& map) {
    f().SpeedButton1Click();
    f().btnmap2Click();
    f().btnmapok2Click();
    f().btnmapClick();
    f().Image5Click();
    for (const std::string& text : {f().lblmaprem2.Caption(), f().lblmaprem.Caption()}) {
      // WholeBig5 checks that the text holds no cut-off double-byte character, so however a
      // caption is shortened, it must end on a character boundary.
      EXPECT_TRUE(WholeBig5(text)) << map << ": " << text;
      EXPECT_EQ(ProposedSaveName(text), text + ".zub") << map;
    }
    for (const std::string& line : Script()) EXPECT_TRUE(WholeBig5(line)) << map << ": " << line;
  };
  const Lines rows = picker_->ListBox1.Items();
  ASSERT_EQ(rows.size(), 253u);
  for (const std::string& row : rows) {
    // A list row starts with the map id followed by " (", so the text before " (" is the id
    // PickFromList expects.
    PickFromList(row.substr(0, row.find(" (")));
    check(row);
  }
  for (int entry = 0; entry < WorldMapCount; ++entry) {
    PickOnPicture(entry);
    check("entry " + std::to_string(entry + 1));
  }
}

TEST_F(Wizard, AnotherMapInStepOneAndItsWalkLines) {
  // The picker closes with no pick, the map field stays empty and the OK arrow then writes
  // nothing.
  CloseWithoutPick();
  f().btnmap2Click();
  EXPECT_EQ(f().edtmapfile2.Text(), "");
  f().btnmapok2Click();
  EXPECT_EQ(f().edtPrg.Text(), "") << "no map picked: nothing";

  // A map from the list: number 0, and its NPCs fill the box.
  PickFromList("palace_01");
  f().btnmap2Click();
  EXPECT_EQ(f().edtmapfile2.Text(), "palace_01");
  const std::string caption = "(維爾摩拉王宮)(0號地圖)";
  EXPECT_EQ(f().lblmaprem2.Caption(), caption);
  EXPECT_EQ(f().cbsNpc.Items(), Lines{"王宮總管"});
  EXPECT_EQ(f().lblnext2.Caption(), " 第二步: 然后，做哪些事?");

  struct Case {
    std::string x, y;
    Lines added;
  } cases[] = {
      {"0", "5", {"", "走到地圖[palace_01]" + caption}},
      {"-3", "5", {"", "走到地圖坐標[palace_01,-3,5]" + caption}},
      {" 40 ", "35", {"", "走到地圖坐標[palace_01,40,35]" + caption}},
      {"", "5", {""}},
      {"四", "5", {""}},
  };
  for (const Case& c : cases) {
    // LastNpc is set before each click so the check below can show which outcomes clear it.
    LastNpc = "王宮總管";
    size_t before = Script().size();
    f().edtx.SetText(c.x);
    f().edty.SetText(c.y);
    f().btnmapok2Click();
    EXPECT_EQ(Added(before), c.added) << c.x << "," << c.y;
    // Only a written walk line, meaning more than the blank line, clears LastNpc.
    EXPECT_EQ(LastNpc, c.added.size() > 1 ? "" : "王宮總管") << c.x << "," << c.y;
  }
  EXPECT_TRUE(f().pnlcity.Enabled()) << "the walk line sets no lock";

  // A map without NPCs keeps the heading and empties the box.
  PickFromList("vmr_tomb2");
  f().btnmap2Click();
  EXPECT_EQ(f().cbsNpc.Count(), 0);
  EXPECT_EQ(f().lblnext2.Caption(), " 第二步: 然后，做哪些事?");
}

TEST_F(Wizard, ServicesTypedOrChosenAndWhatStepTwoWrites) {
  ChooseCity(0);
  ChooseNpc("傳送師");
  // Typed services show their fields as soon as the text is a service.
  TypeService("購");
  EXPECT_FALSE(f().cbItemName.Visible());
  TypeService("購買");
  EXPECT_TRUE(f().txtitemNum.Visible() && f().lblitemrem.Visible() && f().cbItemName.Visible());
  // Text that contains 選擇 leaves all the fields as they were, so the item box stays visible from
  // the previous text.
  TypeService("請選擇");
  EXPECT_TRUE(f().txtitemNum.Visible());
  EXPECT_TRUE(f().cbItemName.Visible()) << "a text with 選擇 keeps the item box as it was";
  f().btnsnpcokClick();
  EXPECT_TRUE(Script().empty()) << "no option number: nothing";
  TypeService("交易");
  EXPECT_FALSE(f().txtitemNum.Visible() || f().cbItemName.Visible());

  // The item never chosen: the item box's first text.
  ChooseNpc("道具商人");
  ChooseService("購買");
  f().btnsnpcokClick();
  // With no item chosen, the item box's own first text takes the item's place in the line.
  EXPECT_EQ(Script().back(), "購買1個物品名稱");
  // Same NPC and service: one more service line; another service: its option.
  ChooseItem(0);
  f().txtitemNum.SetValue(20);
  f().btnsnpcokClick();
  // The first click wrote 5 lines. The same NPC and service add only the service line.
  EXPECT_EQ(Added(5), Lines{"購買20個紅色藥水"});
  ChooseService("賣掉");
  f().btnsnpcokClick();
  // A new service writes its option line again, followed by the service line with the current
  // count and item.
  EXPECT_EQ(Added(6), (Lines{"", "對話后選擇第2項服務", "賣掉20個紅色藥水"}));

  // Step 3 keeps LastNpc: the next step-2 click for that NPC writes no NPC line.
  PickOnPicture(0);
  f().btnmapClick();
  // Task row 1 writes "自動揀物" instead of the battle line.
  f().cbTask.SetItemIndex(1);
  f().Image5Click();
  EXPECT_EQ(Script().back(), "自動揀物");
  size_t before = Script().size();
  ChooseService("買夠");
  f().btnsnpcokClick();
  // Option 1 for this service differs from option 2 above, so the option number comes from the
  // service's position in the rows.
  EXPECT_EQ(Added(before), (Lines{"", "對話后選擇第1項服務", "買夠20個紅色藥水"}));
}

// The count field is a number of items for buying and storing, and the
// option number for "選擇第": a value of one meaning never becomes the other,
// and a new NPC starts from 1.
TEST_F(Wizard, AnotherNpcOrKindOfServiceStartsTheCountAgain) {
  ChooseCity(0);
  // Each step names an NPC to choose, a service to choose or type, a count to set (0 means leave
  // it) and the value the count field must show just before the click.
  struct Step {
    std::string npc;      // chosen when not empty
    std::string service;  // chosen from the rows, or typed when not among them
    int count;            // set before the click when not 0
    int32_t shown;        // the count field's value before the click
    Lines added;
  } steps[] = {
      {"道具商人",
       "購買",
       20,
       20,
       {"", "找到最近的道具商人", "", "對話后選擇第1項服務", "購買20個物品名稱"}},
      {"", "賣掉", 0, 20, {"", "對話后選擇第2項服務", "賣掉20個物品名稱"}},
      // Another NPC: its option, not the old count.
      {"傳送師", "選擇第", 0, 1, {"", "找到傳送師", "", "對話后選擇第1項服務"}},
      {"", "選擇第", 3, 3, {}},
      // Back to a merchant: one item, not option 3.
      {"道具商人",
       "購買",
       0,
       1,
       {"", "找到最近的道具商人", "", "對話后選擇第1項服務", "購買1個物品名稱"}},
      // A typed option on the same NPC: option 1, not 12 items.
      {"", "購買", 12, 12, {"購買12個物品名稱"}},
      {"", "選擇第", 0, 1, {"", "對話后選擇第1項服務"}},
  };
  for (const Step& s : steps) {
    const std::string at = s.npc + "/" + s.service;
    if (!s.npc.empty()) ChooseNpc(s.npc);
    const Lines& rows = f().cbdlgtype.Items();
    // A service that is one of the box's rows is chosen, so the row handler runs. Anything else is
    // typed as free text.
    if (std::find(rows.begin(), rows.end(), s.service) != rows.end()) {
      ChooseService(s.service);
    } else {
      TypeService(s.service);
    }
    if (s.count) f().txtitemNum.SetValue(s.count);
    // Checking before the click shows whether a change of NPC or service reset the field to 1 or
    // kept the old value.
    EXPECT_EQ(f().txtitemNum.Value(), s.shown) << at;
    size_t before = Script().size();
    f().btnsnpcokClick();
    EXPECT_EQ(Added(before), s.added) << at;
  }
}

// ---- The NPC pick dialog ----

int RowOf(const TFrmSelectNpc& dialog, const std::string& prefix) {
  for (int i = 0; i < dialog.ListBox1.Count(); ++i) {
    if (dialog.ListBox1.Item(i).starts_with(prefix)) return i;
  }
  return -1;
}

TEST_F(Wizard, TheDialogListsEveryNpcAndAClickCopiesTheRowsRecord) {
  // Everything here runs inside the modal run, while the dialog is open. Cancelling at the end
  // leaves the main window untouched.
  onNpcDialog_ = [](TFrmSelectNpc& d) {
    EXPECT_EQ(d.Caption(), "直接指定某個NPC");
    EXPECT_EQ(d.Width(), 427);
    EXPECT_EQ(d.Height(), 422);
    LONG style = GetWindowLongW(d.Handle(), GWL_STYLE);
    // The dialog can be resized and has a system menu, but no minimize or maximize box.
    EXPECT_TRUE((style & WS_SYSMENU) && (style & WS_THICKFRAME));
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    EXPECT_EQ(d.Panel1.Height(), 57);
    EXPECT_EQ(d.Header1.Height(), 17);
    // The header sits flush with the bottom of the 57-pixel panel.
    EXPECT_EQ(d.Header1.Top() + d.Header1.Height(), 57);
    Lines captions;
    for (int i = 0; i < d.Header1.SectionCount(); ++i)
      captions.push_back(d.Header1.SectionCaption(i));
    EXPECT_EQ(captions, (Lines{"地圖文件", "服務NPC", "x", "y", "地圖"}));
    EXPECT_EQ(d.btnok.Caption(), "确定");
    EXPECT_EQ(d.Button2.Caption(), "取消");
    EXPECT_EQ(d.edtname.Text(), "");
    EXPECT_EQ(d.edtx.Text(), "0");
    EXPECT_EQ(d.edty.Text(), "0");
    EXPECT_EQ(d.Accepted, 0);
    ASSERT_EQ(d.ListBox1.Count(), NpcCount());
    EXPECT_EQ(d.ListBox1.ItemIndex(), -1);
    // Each row is built from fixed-width columns: map file, NPC, x, y and map name.
    EXPECT_EQ(d.ListBox1.Item(0),
              "velmora       城門衛兵                156  189   維爾摩拉王都        ");

    int row = RowOf(d, "starwatch     傳送師");
    ASSERT_GE(row, 0);
    d.ListBox1.SetItemIndex(row);
    // A single click copies the row's name and point into the three edit boxes without closing the
    // dialog.
    d.ListBox1Click();
    EXPECT_EQ(d.edtname.Text(), "傳送師");
    EXPECT_EQ(d.edtx.Text(), "160");
    EXPECT_EQ(d.edty.Text(), "130");
    d.Button2Click();
  };
  f().btnselectnpcClick();
  EXPECT_EQ(npcDialogs_, 1);
  // After the modal run the global dialog pointer is back to null, so the dialog is not kept
  // between uses.
  EXPECT_EQ(FrmSelectNpc, nullptr);
  EXPECT_EQ(f().cbsNpc.Text(), "") << "取消 changes nothing";
  EXPECT_EQ(f().cbdlgtype.Text(), "交易");
}

TEST_F(Wizard, ADoubleClickAcceptsANameWithItsPoint) {
  ChooseCity(0);
  ChooseNpc("城門衛兵");
  onNpcDialog_ = [](TFrmSelectNpc& d) {
    d.ListBox1.SetItemIndex(RowOf(d, "velmora       道具商人"));
    d.ListBox1Click();
    d.ListBox1DblClick();
    // A double-click accepts the dialog and sets Accepted to -1.
    EXPECT_EQ(d.Accepted, -1);
  };
  f().btnselectnpcClick();
  // The accepted name carries its point in the box's text. Since no row holds that text, no row is
  // chosen. NpcKind still follows the bare name.
  EXPECT_EQ(f().cbsNpc.Text(), "道具商人(140,120)");
  EXPECT_EQ(f().cbsNpc.ItemIndex(), -1) << "a name with a point leaves no row chosen";
  EXPECT_EQ(NpcKind, 2);
  EXPECT_EQ(f().cbdlgtype.Items().size(), 4u);
  ChooseService("購買");
  f().btnsnpcokClick();
  // With a point, step 2 writes the explicit NPC form, not the "nearest" form, even though the
  // name appears twice in the city.
  EXPECT_EQ(Script(), (Lines{"", "找到NPC[道具商人](140,120)", "", "對話后選擇第1項服務",
                             "購買1個物品名稱"}));
  TScriptClause clause;
  // Each written line must pass the script parser, the same check the random test applies.
  for (const std::string& line : Script()) EXPECT_TRUE(ParseScriptLine(line, clause)) << line;

  // Choosing a row replaces the program's text.
  ChooseNpc("傳送師");
  EXPECT_EQ(f().cbsNpc.Text(), "傳送師");
}

TEST_F(Wizard, TypedNamesAndPointsInTheDialog) {
  ChooseCity(0);
  ChooseNpc("城門衛兵");
  // Each case holds what is typed into the dialog, whether OK accepts it, the NPC box's text
  // afterwards and the row left chosen.
  struct Case {
    const char* what;
    std::string name, x, y;
    bool accepted;
    std::string npcText;  // after the dialog
    int row;              // the NPC box's chosen row after it
  } cases[] = {
      {"x 0: the bare name, the row stays chosen", "  無名氏 ", "0", "5", true, "無名氏", 0},
      {"blanks around the point", "傳送師", " 12 ", "\t40 ", true, "傳送師(12,40)", -1},
      {"letters in the point", "傳送師", "1a", "5", false, "", 0},
      {"a name of blanks only", "   ", "1", "5", false, "", 0},
  };
  for (const Case& c : cases) {
    // Every case starts from the same chosen row, so the row check shows what the dialog changed.
    ChooseNpc("城門衛兵");
    person_.messageBoxes.clear();
    std::string nameAfterOk;
    onNpcDialog_ = [&](TFrmSelectNpc& d) {
      d.edtname.SetText(c.name);
      d.edtx.SetText(c.x);
      d.edty.SetText(c.y);
      // OK trims the name box in place even when it refuses, which is what nameAfterOk checks.
      d.btnokClick();
      nameAfterOk = d.edtname.Text();
      if (!c.accepted) {
        EXPECT_EQ(d.Accepted, 0) << c.what;
        // A refused OK leaves the dialog open, so the case closes it with Cancel.
        d.Button2Click();
      }
    };
    f().btnselectnpcClick();
    EXPECT_EQ(nameAfterOk, base::Trim(c.name)) << c.what;
    // Only the "1a" case gives a coordinate message. A name made only of blanks is refused with no
    // message.
    bool letters = std::string(c.x) == "1a";
    ASSERT_EQ(person_.messageBoxes.size(), letters ? 1u : 0u) << c.what;
    if (letters) {
      EXPECT_EQ(person_.messageBoxes[0].text, "坐標值有誤");
      EXPECT_EQ(person_.messageBoxes[0].caption, "注意");
    }
    EXPECT_EQ(f().cbsNpc.Text(), c.accepted ? c.npcText : "城門衛兵") << c.what;
    EXPECT_EQ(f().cbsNpc.ItemIndex(), c.row) << c.what;
  }
}

TEST_F(Wizard, WithoutTheNpcFileTheButtonDoesNothing) {
  // The NPC list file is removed after SetUp has already loaded the table.
  ASSERT_TRUE(DeleteFileW(NpcListPath().c_str()));
  f().btnselectnpcClick();
  EXPECT_EQ(npcDialogs_, 0);
  // The click neither opens the dialog nor shows an error.
  EXPECT_TRUE(person_.messageBoxes.empty());
  EXPECT_GT(NpcCount(), 0) << "the table itself stays";
}

// ---- Whatever the user clicks ----

TEST_F(Wizard, RandomClicksWriteOnlyLinesTheCheckerAccepts) {
  // A fixed seed makes every run the same, so a failing run and step can be replayed.
  std::mt19937 random(1214);
  // Values lie in 0 to n - 1. pick(2) serves as a coin toss.
  auto pick = [&random](size_t n) { return static_cast<size_t>(random() % n); };
  const Lines typed = {"購買", "選擇", "選擇第", "交易", "存入"};
  const Lines numbers = {"0", "7", "-3", " 12 ", "", "x"};
  // Fewer on the 32-bit build, which runs under emulation.
  const int runs = sizeof(void*) == 8 ? 12 : 3;
  TScriptClause clause;
  size_t written = 0;
  for (int run = 0; run < runs; ++run) {
    f().SpeedButton1Click();
    for (int step = 0; step < 30; ++step) {
      // Twelve kinds of action. Action 11, the default, clears the page. Actions on step-one
      // controls are skipped while the panel is locked, as a user could not reach them.
      switch (pick(12)) {
        case 0:
          if (f().pnlcity.Enabled()) ChooseCity(static_cast<int>(pick(CityCount)));
          break;
        case 1:
          if (!f().pnlcity.Enabled()) break;
          // Over a script the person answers the question either way.
          person_.messageBoxAnswers = {pick(2) ? ui::mrYes : ui::mrNo};
          f().btnCityOkClick();
          // Any answer left unused is dropped, so it cannot answer a later question meant for
          // another click.
          person_.messageBoxAnswers.clear();
          break;
        case 2:
          if (!f().pnlcity.Enabled()) break;
          if (pick(2)) {
            PickOnPicture(static_cast<int>(pick(WorldMapCount)));
          } else {
            PickFromList(std::string(MapIds[pick(MapCount)]));
          }
          f().btnmap2Click();
          break;
        case 3:
          if (!f().pnlcity.Enabled()) break;
          f().edtx.SetText(numbers[pick(numbers.size())]);
          f().edty.SetText(numbers[pick(numbers.size())]);
          f().btnmapok2Click();
          break;
        case 4:
          if (f().cbsNpc.Count() > 0)
            ChooseNpc(f().cbsNpc.Item(static_cast<int>(pick(f().cbsNpc.Count()))));
          break;
        case 5: {
          // Any row of the NPC table may be chosen, not only the current city's NPCs.
          int row = static_cast<int>(pick(NpcCount()));
          bool withPoint = pick(2);
          onNpcDialog_ = [row, withPoint](TFrmSelectNpc& d) {
            d.ListBox1.SetItemIndex(row);
            d.ListBox1Click();
            // Setting x to 0 makes OK accept the bare name instead of the name with its point.
            if (!withPoint) d.edtx.SetText("0");
            d.btnokClick();
          };
          f().btnselectnpcClick();
          break;
        }
        case 6:
          if (f().cbdlgtype.Count() > 0)
            ChooseService(f().cbdlgtype.Item(static_cast<int>(pick(f().cbdlgtype.Count()))));
          break;
        case 7:
          TypeService(typed[pick(typed.size())]);
          break;
        case 8:
          // Counts are drawn from 1 to 1000, the field's whole range, and the item row from all
          // 26, the empty last row included.
          f().txtitemNum.SetValue(static_cast<int32_t>(1 + pick(1000)));
          ChooseItem(static_cast<int>(pick(26)));
          break;
        case 9:
          f().btnsnpcokClick();
          break;
        case 10:
          PickOnPicture(static_cast<int>(pick(WorldMapCount)));
          f().btnmapClick();
          f().cbTask.SetItemIndex(static_cast<int>(pick(2)));
          f().Image5Click();
          break;
        default:
          f().SpeedButton1Click();
          break;
      }
      // Every line is checked after every step, so a bad line is reported at the step that wrote
      // it. The ASSERT ends the test there.
      for (const std::string& line : Script()) {
        ASSERT_TRUE(ParseScriptLine(line, clause))
            << "run " << run << ", step " << step << ": " << line;
      }
    }
    // The final script of each run is added up, so a walk that never wrote a line fails below.
    written += Script().size();
  }
  EXPECT_GT(written, 0u);
  // The only message boxes the random clicks may produce are the missing-city warning and the
  // clear-script question.
  for (const ui::MessageBoxCall& shown : person_.messageBoxes) {
    EXPECT_TRUE(shown.text == "必須指定回城的城市名稱" ||
                shown.text == "這會清空目前的腳本，是否繼續？")
        << shown.text;
  }
}

}  // namespace
}  // namespace editor
