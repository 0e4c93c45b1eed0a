// Windows only: the map picker.
#include "editor/LookMap.h"

#include "ui/Files.h"

namespace editor {

TFrmLookMap* FrmLookMap = nullptr;

namespace {

constexpr char kOtherMapsCaption[] = "點擊此處選擇其它地圖...";
constexpr char kCloseCaption[] = "關閉";

// The picker's font is 12 pixels from the top of its cell to the bottom
// (positive height), so a row of the list, 12 pixels high, holds a whole line
// descenders included.
constexpr int kFontHeight = 12;

ui::Font Coloured(ui::Color color, int height = kFontHeight) {
  ui::Font font;
  font.height = height;
  font.color = color;
  return font;
}

// A label of the size the form gives it, whatever its text.
void KeepSize(ui::Label& label, const ui::Rect& bounds) {
  label.SetAutoSize(false);
  label.SetBounds(bounds);
}

}  // namespace

TFrmLookMap::TFrmLookMap()
    : Image1(this, {0, 0, 650, 506}),
      Shape1(this, {28, 50, 40, 42}),
      lblshape(this, {}),
      lblcityno(this, {}),
      lblcityrem(this, {}),
      lblcityname(this, {}),
      Label1(this, {191, 37, 0, 0}),
      Label3(this, {488, 24, 0, 0}),
      Label2(this, {8, 352, 0, 0}),
      Shape2(this, {448, 48, 169, 24}),
      btnother(this, {448, 48, 169, 24}, kOtherMapsCaption),
      ListBox1(this, {424, 80, 218, 321}, false) {
  FrmLookMap = this;

  SetCaption("選擇地圖");
  SetFont(Coloured(ui::kWindowText));  // 新細明體, Big5 character set
  SetColor(ui::kBlack);
  SetBorderStyle(ui::BorderStyle::Single);
  SetBorderIcons(false, false);
  SetClientSize(650, 506);
  SetPosition(ui::FormPosition::OwnerFormCenter);  // over the main window

  // The picture lies at the client area's top-left corner, so the image's
  // coordinates are the picture's.
  Image1.OnMouseMove = [this](ui::ShiftState, int x, int y) { Image1MouseMove(x, y); };

  Shape1.SetPen(ui::Rgb(255, 0, 0));
  Shape1.SetFill(std::nullopt);
  KeepSize(lblshape, {32, 51, 35, 40});
  lblshape.SetTransparent(true);
  lblshape.OnDblClick = [this] { lblshapeDblClick(); };
  // Nothing is marked before the first hover: a frame there would point at
  // no map, and its label would keep the pointer from the picture below.
  Shape1.Hide();
  lblshape.Hide();

  KeepSize(lblcityno, {22, 6, 41, 21});
  KeepSize(lblcityrem, {72, 8, 145, 13});
  KeepSize(lblcityname, {72, 24, 129, 17});
  lblcityrem.SetFont(Coloured(ui::kWhite));
  lblcityname.SetFont(Coloured(ui::kWhite));
  lblcityno.SetFont(Coloured(ui::kWhite, 13));
  lblcityno.SetAlignment(ui::TextAlign::Right);

  Label1.SetTransparent(true);
  Label1.SetFont(Coloured(ui::Rgb(255, 0, 0)));
  Label1.SetCaption("紅色圖號表示有主動攻擊怪物");
  Label3.SetFont(Coloured(ui::Rgb(192, 192, 192)));
  Label3.SetCaption("雙擊地圖表示選中");
  Label2.SetFont(Coloured(ui::kWhite));
  Label2.SetCaption(std::string(WestRegionName));

  Shape2.SetPen(ui::Rgb(255, 128, 64));
  Shape2.SetFill(ui::kBlack);
  btnother.SetFlat(true);
  btnother.SetFont(Coloured(ui::Rgb(255, 255, 128)));
  btnother.OnClick = [this] { btnotherClick(); };

  ListBox1.SetColor(ui::kBlack);
  ListBox1.SetFont(Coloured(ui::kWhite));
  ListBox1.SetItemHeight(12);
  ListBox1.OnDblClick = [this] { ListBox1DblClick(); };

  OnCreate = [this] { FormCreate(); };
  OnShow = [this] { FormShow(); };
}

TFrmLookMap::~TFrmLookMap() {
  if (FrmLookMap == this) FrmLookMap = nullptr;
}

void TFrmLookMap::FormCreate() {
  SmMapPath = ui::ProgramFolder() / "setting\\default\\smmap.bmp";
  // Without the picture the black ground shows and the areas work the same.
  // A picture that cannot be loaded raises here: the application shows the
  // error and the list stays empty for the whole run.
  if (ui::FileExists(SmMapPath)) Image1.SetPicture(ui::Picture::FromFile(SmMapPath));
  FillOtherMapsList();
}

void TFrmLookMap::FormShow() {
  Picked = 0;
}

void TFrmLookMap::FillOtherMapsList() {
  ListBox1.Clear();
  for (const std::string& row : OtherMapsRows()) ListBox1.Add(row);
}

void TFrmLookMap::Image1MouseMove(int x, int y) {
  int32_t k = HitTestWorldMap(x, y);
  // Outside every area the frame and the labels stay on the last one.
  if (k < 0) return;
  PickedMapName = MapNameText();
  PickedNo = k + 1;
  PickedMapId = MapIdText(WorldMapIds[k]);
  lblcityno.SetCaption(std::to_string(PickedNo));
  lblcityname.SetCaption(PickedMapId.Str());
  lblcityrem.SetCaption({});
  int32_t j = FindMapIndex(PickedMapId.View());
  if (j >= 0) {
    lblcityrem.SetCaption(std::string(MapNames[j]));
    PickedMapName = CutMapName(MapNames[j]);
  }
  const WorldMapRect& r = WorldMapRects[k];
  Shape1.SetBounds({r.Left, r.Top, r.Width, r.Height});
  lblshape.SetBounds({r.Left + 1, r.Top + 1, r.Width - 2, r.Height - 2});
  Shape1.Show();
  lblshape.Show();
}

void TFrmLookMap::lblshapeDblClick() {
  // Nothing is framed before the first hover, nor after a pick from the list.
  if (PickedNo <= 0) return;
  Picked = -1;
  Close();
}

void TFrmLookMap::btnotherClick() {
  ListBox1.SetVisible(!ListBox1.Visible());
  btnother.SetCaption(ListBox1.Visible() ? kCloseCaption : kOtherMapsCaption);
}

void TFrmLookMap::ListBox1DblClick() {
  int row = ListBox1.ItemIndex();
  if (row < 0) return;
  OtherMapPick pick = SplitOtherMapsRow(ListBox1.Item(row));
  PickedNo = 0;
  PickedMapId = pick.MapId;
  PickedMapName = pick.MapName;
  Picked = -1;
  Close();
}

}  // namespace editor
