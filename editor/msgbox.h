// Windows only: the notice popup: a small window without border or caption
// that stays on top and shows a short message without blocking anyone; its
// two buttons hide it, and it keeps its text for the next notice.
#pragma once

#include "ui/Form.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Shape.h"
#include "ui/SpeedButton.h"

namespace editor {

class TFrmMsg : public ui::Form {
 public:
  TFrmMsg();
  ~TFrmMsg() override;

  // Components, bottom to top.
  ui::Shape Shape1;  // the frame
  ui::Image Image1;  // the background picture
  ui::Label Label1;  // the message
  ui::SpeedButton btnok;
  ui::Label Label2;  // the title strip
  ui::SpeedButton SpeedButton1;

  void FormCreate();
  void btnokClick();
  void SpeedButton1Click();
  // Shows the popup in front of every window, or brings it there again.
  void BringToFront();
};

// The popup, created at start-up after the map picker; it lives until the
// program ends.
extern TFrmMsg* FrmMsg;

// FrmMsg, created first (without an owner) when it does not exist yet.
TFrmMsg& NoticePopup();

}  // namespace editor
