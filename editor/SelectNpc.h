// The NPC pick dialog: every NPC of the NPC list, all maps together, with a
// name and a point to pick from the list or type. Created for each use and
// freed by the code that runs it (TFrmMain::PickNpcDirect), which reads
// Accepted and the three edits after the modal run.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/NpcList.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/HeaderStrip.h"
#include "ui/Label.h"
#include "ui/ListBox.h"
#include "ui/Panel.h"

namespace editor {

class TFrmSelectNpc : public ui::Form {
 public:
  TFrmSelectNpc();
  ~TFrmSelectNpc() override;

  ui::Panel Panel1;  // the top panel
  ui::Label Label1;
  ui::Edit edtname;
  ui::Label Label2;
  ui::Edit edtx;
  ui::Label Label3;
  ui::Edit edty;
  ui::Button btnok;
  ui::Button Button2;
  ui::HeaderStrip Header1;
  ui::ListBox ListBox1;

  // -1 once the user accepted with "确定", else 0.
  int32_t Accepted = 0;

  // Appends the list row of one NPC record; a click on the row copies this
  // record's name and point.
  void AddNpcRow(const NpcRecord& npc);

  void ListBox1Click();
  void ListBox1DblClick();
  void btnokClick();
  void Button2Click();

 private:
  std::vector<NpcRecord> rows_;
};

// The dialog while TFrmMain::PickNpcDirect runs it; null otherwise.
extern TFrmSelectNpc* FrmSelectNpc;

}  // namespace editor
