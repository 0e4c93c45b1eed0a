// Windows only: the map picker created for real (hidden) in the test
// program's folder, which stands in for the product folder: start-up with and
// without the picture, hovering, both kinds of pick, the list, and the result
// fields across modal runs played by a recording responder.
#include "editor/LookMap.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "editor/MapPick.h"
#include "tests/common/SampleFolder.h"
#include "ui/Files.h"
#include "ui/RecordingResponder.h"
#include "ui/Text.h"

namespace editor {
namespace {

class Picker : public ::testing::Test {
 protected:
  void TearDown() override {
    form_.reset();
    DeleteFileW(PicturePath().c_str());
    RemoveDirectoryW((ui::ProgramFolder() / "Setting\\Default").c_str());
    RemoveDirectoryW((ui::ProgramFolder() / "Setting").c_str());
  }

  // Created at first use, so a test can put a picture in place before.
  TFrmLookMap& form() {
    if (!form_) form_ = ui::NewForm<TFrmLookMap>();
    return *form_;
  }

  static std::filesystem::path PicturePath() {
    return ui::ProgramFolder() / "Setting\\Default\\smmap.bmp";
  }
  static void PutPicture(const std::string& bytes) {
    ui::CreateDir(ui::ProgramFolder() / "Setting");
    ui::CreateDir(ui::ProgramFolder() / "Setting\\Default");
    ui::WriteFileBytes(PicturePath(), bytes);
  }

  // The fields and labels that a hover sets, in one text for comparisons.
  std::string Marked() {
    const ui::Rect& frame = form().Shape1.Bounds();
    return std::to_string(form().PickedNo) + " " + form().PickedMapId.Str() + " " +
           form().PickedMapName.Str() + " | " + form().lblcityno.Caption() + " " +
           form().lblcityname.Caption() + " " + form().lblcityrem.Caption() + " | " +
           std::to_string(frame.left) + "," + std::to_string(frame.top) + "," +
           std::to_string(frame.width) + "," + std::to_string(frame.height);
  }

  ui::RecordingResponder person_;
  ui::FormPtr<TFrmLookMap> form_;
};

TEST_F(Picker, StartsWithTheListOfOtherMapsAndNothingPicked) {
  EXPECT_EQ(FrmLookMap, &form());
  EXPECT_EQ(form().Caption(), "選擇地圖");
  EXPECT_EQ(form().ClientWidth(), 650);
  EXPECT_EQ(form().ClientHeight(), 506);
  EXPECT_EQ(form().SmMapPath, ui::ProgramFolder() / "setting\\default\\smmap.bmp");
  // No picture in the test's folder: no message, the list is filled all the same.
  EXPECT_TRUE(person_.messageBoxes.empty());
  EXPECT_EQ(form().ListBox1.Count(), 253);
  EXPECT_EQ(form().ListBox1.Items(), OtherMapsRows());
  EXPECT_FALSE(form().ListBox1.Visible());
  EXPECT_EQ(form().ListBox1.ItemHeight(), 12);
  EXPECT_EQ(form().btnother.Caption(), "點擊此處選擇其它地圖...");
  EXPECT_EQ(form().PickedNo, 0);
  EXPECT_EQ(form().Picked, 0);
  EXPECT_TRUE(form().PickedMapId.Empty());
  EXPECT_EQ(form().Shape1.Bounds(), (ui::Rect{28, 50, 40, 42}));
  EXPECT_EQ(form().lblshape.Bounds(), (ui::Rect{32, 51, 35, 40}));
  EXPECT_TRUE(form().Image1.GetPicture().Empty());
}

TEST_F(Picker, LoadsTheWorldMapPictureBesideTheProgram) {
  PutPicture(ui::ReadFileBytes(SampleFolder() / "smmap.bmp"));
  EXPECT_EQ(form().Image1.GetPicture().Width(), 650);
  EXPECT_EQ(form().Image1.GetPicture().Height(), 506);
  EXPECT_TRUE(person_.messageBoxes.empty());
  EXPECT_EQ(form().ListBox1.Count(), 253);
}

TEST_F(Picker, APictureThatCannotBeLoadedIsReportedAndLeavesTheListEmpty) {
  PutPicture("BM this is no picture");
  TFrmLookMap& picker = form();
  ASSERT_EQ(person_.messageBoxes.size(), 1u);
  EXPECT_EQ(person_.messageBoxes[0].text, "Bitmap image is not valid");
  EXPECT_EQ(person_.messageBoxes[0].caption, ui::App().Title());
  EXPECT_TRUE(picker.Image1.GetPicture().Empty());
  EXPECT_EQ(picker.ListBox1.Count(), 0);
  // The picture's areas still work.
  picker.Image1MouseMove(20, 380);
  picker.lblshapeDblClick();
  EXPECT_EQ(picker.Picked, -1);
  EXPECT_EQ(picker.PickedNo, 82);
}

TEST_F(Picker, HoverMarksTheAreaUnderThePointerAndKeepsItOutsideEveryArea) {
  struct Case {
    int x, y;
    std::string marked;
  };
  const Case cases[] = {
      // y = 44 lies in entries 1 and 2: entry 1 is marked.
      {400, 44, "1 frostpk 霜峰雪城 | 1 frostpk 霜峰雪城 | 386,2,40,42"},
      {400, 45, "2 frp_fld01 冰封雪原 | 2 frp_fld01 冰封雪原 | 386,44,40,40"},
      // Outside every area: nothing changes.
      {2, 2, "2 frp_fld01 冰封雪原 | 2 frp_fld01 冰封雪原 | 386,44,40,40"},
      // The right edge of entry 78 is outside it, its bottom edge inside.
      {640, 420, "2 frp_fld01 冰封雪原 | 2 frp_fld01 冰封雪原 | 386,44,40,40"},
      {639, 447, "78 ruins_03 廢墟之城 | 78 ruins_03 廢墟之城 | 599,406,41,41"},
      // Three areas of one map.
      {110, 130, "79 dragonspn 龍脊山脈 | 79 dragonspn 龍脊山脈 | 104,124,42,39"},
      {110, 90, "80 dragonspn 龍脊山脈 | 80 dragonspn 龍脊山脈 | 106,84,40,39"},
      {110, 50, "81 dragonspn 龍脊山脈 | 81 dragonspn 龍脊山脈 | 105,43,40,39"},
      {0, 368, "82 jadeport 翡翠港 | 82 jadeport 翡翠港 | 0,368,40,42"},
  };
  for (const Case& c : cases) {
    form().Image1MouseMove(c.x, c.y);
    EXPECT_EQ(Marked(), c.marked) << "at " << c.x << ", " << c.y;
    EXPECT_EQ(form().Picked, 0) << "hovering picks nothing";
  }
  EXPECT_EQ(form().lblshape.Bounds(), (ui::Rect{1, 369, 38, 40}));
}

void MouseAt(HWND window, UINT msg, int x, int y) {
  SendMessageW(window, msg, msg == WM_MOUSEMOVE || msg == WM_LBUTTONUP ? 0 : MK_LBUTTON,
               MAKELPARAM(x, y));
}

void DoubleClickAt(HWND window, int x, int y) {
  for (UINT msg : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}) {
    MouseAt(window, msg, x, y);
  }
}

TEST_F(Picker, ThePointerOverThePictureMovesTheFrameWhichThenKeepsIt) {
  HWND window = form().Handle();
  DoubleClickAt(window, 400, 60);  // nothing framed yet: no pick
  EXPECT_EQ(form().Picked, 0);

  MouseAt(window, WM_MOUSEMOVE, 400, 60);
  EXPECT_EQ(form().PickedNo, 2);
  EXPECT_EQ(form().lblshape.Bounds(), (ui::Rect{387, 45, 38, 38}));
  // y = 44 belongs to entry 1 as well, but the frame lies over the picture
  // there and keeps the pointer: entry 2 stays marked.
  MouseAt(window, WM_MOUSEMOVE, 400, 44);
  EXPECT_EQ(form().PickedNo, 2);
  DoubleClickAt(window, 400, 50);
  EXPECT_EQ(form().Picked, -1);
  EXPECT_EQ(form().PickedNo, 2);
  EXPECT_EQ(form().PickedMapId.View(), "frp_fld01");

  // Off the frame the picture takes the pointer again.
  MouseAt(window, WM_MOUSEMOVE, 400, 20);
  EXPECT_EQ(form().PickedNo, 1);
}

// The person's pointer, moved by the system's mouse input to a point of the
// picker's client area; the loop runs until the picker has seen it.
void MovePointerTo(TFrmLookMap& picker, int x, int y) {
  POINT at{x, y};
  ClientToScreen(picker.Handle(), &at);
  INPUT move = {};
  move.type = INPUT_MOUSE;
  move.mi.dx = MulDiv(at.x, 65536, GetSystemMetrics(SM_CXSCREEN));
  move.mi.dy = MulDiv(at.y, 65536, GetSystemMetrics(SM_CYSCREEN));
  move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &move, sizeof(INPUT));
  for (int i = 0; i < 100; ++i) {
    ui::App().ProcessMessages();
    POINT now;
    GetCursorPos(&now);
    if (now.x == at.x && now.y == at.y && i > 2) break;
    Sleep(10);
  }
  ui::App().ProcessMessages();
}

// No frame marks the empty sea before the pointer has been over an area;
// from the first hover on, the frame stays on the last area hovered.
TEST_F(Picker, TheFrameShowsOnlyOnceThePointerHasBeenOverAnArea) {
  TFrmLookMap& picker = form();
  EXPECT_FALSE(picker.Shape1.Visible());
  picker.Show();
  struct Step {
    int x, y;
    int area;  // HitTestWorldMap's answer there
    bool framed;
    int no;
  } steps[] = {
      {48, 70, -1, false, 0},  // where the frame stood before: no area
      {2, 2, -1, false, 0},    // outside every area
      {400, 60, 1, true, 2},   // entry 2
      {2, 2, -1, true, 2},     // outside again: the frame stays
  };
  for (const Step& s : steps) {
    ASSERT_EQ(HitTestWorldMap(s.x, s.y), s.area) << s.x << "," << s.y;
    MovePointerTo(picker, s.x, s.y);
    EXPECT_EQ(picker.Shape1.Visible(), s.framed) << s.x << "," << s.y;
    EXPECT_EQ(picker.PickedNo, s.no) << s.x << "," << s.y;
    if (s.framed) {
      EXPECT_EQ(picker.Shape1.Bounds(), (ui::Rect{386, 44, 40, 40}));
    }
  }
  // A double-click where the frame stood before any hover picks nothing.
  form_.reset();
  TFrmLookMap& fresh = form();
  EXPECT_FALSE(fresh.lblshape.Visible());
  fresh.lblshapeDblClick();
  EXPECT_EQ(fresh.Picked, 0);
}

TEST_F(Picker, ADoubleClickOnARowOfTheListPicksIt) {
  form().btnotherClick();
  HWND list = form().ListBox1.Handle();
  RECT row{};
  SendMessageW(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row));
  DoubleClickAt(list, row.left + 4, (row.top + row.bottom) / 2);
  EXPECT_EQ(form().Picked, -1);
  EXPECT_EQ(form().ListBox1.ItemIndex(), 2);
  OtherMapPick expected = SplitOtherMapsRow(form().ListBox1.Item(2));
  EXPECT_EQ(form().PickedMapId, expected.MapId);
  EXPECT_EQ(form().PickedMapName, expected.MapName);
}

TEST_F(Picker, DoubleClickOnTheFramePicksTheHoveredAreaOnlyAfterAHover) {
  form().lblshapeDblClick();  // before any hover
  EXPECT_EQ(form().Picked, 0);

  form().Image1MouseMove(120, 100);
  form().lblshapeDblClick();
  EXPECT_EQ(form().Picked, -1);
  EXPECT_EQ(form().PickedNo, 80);
  EXPECT_EQ(form().PickedMapId.View(), "dragonspn");
  EXPECT_EQ(form().PickedMapName.View(), "龍脊山脈");  // no parentheses
}

TEST_F(Picker, TheButtonShowsAndHidesTheListKeepingItsRow) {
  form().btnotherClick();
  EXPECT_TRUE(form().ListBox1.Visible());
  EXPECT_EQ(form().btnother.Caption(), "關閉");
  form().ListBox1.SetItemIndex(200);
  form().btnotherClick();
  EXPECT_FALSE(form().ListBox1.Visible());
  EXPECT_EQ(form().btnother.Caption(), "點擊此處選擇其它地圖...");
  form().btnotherClick();
  EXPECT_EQ(form().ListBox1.ItemIndex(), 200);
}

TEST_F(Picker, APickFromTheListCutsTheRowAndForgetsTheHoveredArea) {
  form().ListBox1DblClick();  // no row selected
  EXPECT_EQ(form().Picked, 0);

  form().Image1MouseMove(400, 10);
  const auto& rows = form().ListBox1.Items();
  int row = static_cast<int>(
      std::find(rows.begin(), rows.end(), "lostelf1 (被遺忘的精靈王國地下遺跡第1層)") -
      rows.begin());
  ASSERT_LT(row, 253);
  form().ListBox1.SetItemIndex(row);
  form().ListBox1DblClick();
  EXPECT_EQ(form().Picked, -1);
  EXPECT_EQ(form().PickedNo, 0);
  EXPECT_EQ(form().PickedMapId.View(), "lostelf1");
  // The parenthesis and 11 characters: 跡 would need bytes 24 and 25.
  EXPECT_EQ(form().PickedMapName.View(), "(被遺忘的精靈王國地下遺");
  // The frame and the labels stay on the hovered area.
  EXPECT_EQ(form().lblcityno.Caption(), "1");
  EXPECT_EQ(form().Shape1.Bounds(), (ui::Rect{386, 2, 40, 42}));

  // The frame picks nothing again until the pointer hovers an area.
  form().Picked = 0;
  form().lblshapeDblClick();
  EXPECT_EQ(form().Picked, 0);
  form().Image1MouseMove(400, 60);
  form().lblshapeDblClick();
  EXPECT_EQ(form().Picked, -1);
  EXPECT_EQ(form().PickedNo, 2);
}

TEST_F(Picker, EachModalRunStartsUnpickedAndKeepsTheRestOfTheLastRun) {
  // First run: the person hovers an area and double-clicks its frame, which
  // ends the run.
  int played = 0;
  person_.Answer<TFrmLookMap>([&](TFrmLookMap& picker) {
    ++played;
    EXPECT_TRUE(picker.InModalRun());
    EXPECT_EQ(picker.Picked, 0);
    picker.Image1MouseMove(20, 380);
    picker.lblshapeDblClick();
    EXPECT_NE(picker.ModalResult(), ui::mrNone);
  });
  form().ShowModal();
  EXPECT_EQ(form().Picked, -1);
  EXPECT_EQ(form().PickedNo, 82);

  // Second run: it starts unpicked; hovering elsewhere and the close box
  // pick nothing.
  person_.Answer<TFrmLookMap>([&](TFrmLookMap& picker) {
    ++played;
    EXPECT_EQ(picker.Picked, 0);
    picker.Image1MouseMove(120, 60);
    SendMessageW(picker.Handle(), WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(form().ShowModal(), ui::mrCancel);
  EXPECT_EQ(played, 2);
  EXPECT_EQ(form().Picked, 0);
  EXPECT_EQ(form().PickedNo, 81);  // the last hover still shows
  EXPECT_EQ(person_.modalCaptions, (std::vector<std::string>{"選擇地圖", "選擇地圖"}));
}

}  // namespace
}  // namespace editor
