// Windows only: the map picker. The player hovers an area of the world-map
// picture and double-clicks its frame, or opens the list of the maps the
// picture does not show and double-clicks a row. One instance lives from
// start-up to the end of the program and is shown modally on each use; the
// caller tests Picked afterwards and, when it is -1, reads the other fields.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "editor/MapPick.h"
#include "ui/Form.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/ListBox.h"
#include "ui/Shape.h"
#include "ui/SpeedButton.h"

namespace editor {

class TFrmLookMap : public ui::Form {
 public:
  TFrmLookMap();
  ~TFrmLookMap() override;

  // Components, from the bottom of the pile to its top.
  ui::Image Image1;
  ui::Shape Shape1;    // the hover frame
  ui::Label lblshape;  // inside the frame: takes its double-click
  ui::Label lblcityno;
  ui::Label lblcityrem;
  ui::Label lblcityname;
  ui::Label Label1;
  ui::Label Label3;
  ui::Label Label2;
  ui::Shape Shape2;
  ui::SpeedButton btnother;
  ui::ListBox ListBox1;

  // The choice. PickedNo: the world-map entry (from 1) the frame marks after
  // the last hover; 0 before the first hover and after a pick from the list.
  int32_t PickedNo = 0;
  MapIdText PickedMapId;
  // The hovered map's display name, or after a pick from the list the row's
  // text from its opening parenthesis on; cut to 24 bytes either way.
  MapNameText PickedMapName;
  // -1 once a map was picked in the current modal run, else 0.
  int32_t Picked = 0;

  // The full path of the world-map picture, set at creation.
  std::filesystem::path SmMapPath;

  void FormCreate();
  // Each modal run starts with nothing picked; everything else carries over.
  void FormShow();
  void FillOtherMapsList();
  // The pointer moved over the picture; x and y in pixels of the picture.
  void Image1MouseMove(int x, int y);
  void lblshapeDblClick();
  void btnotherClick();
  void ListBox1DblClick();
};

// The picker, from start-up to the end of the program.
extern TFrmLookMap* FrmLookMap;

}  // namespace editor
