// The NPC pick dialog.
#include "editor/SelectNpc.h"

#include <string>

#include "base/Big5Text.h"
#include "editor/WizardLines.h"
#include "ui/MessageBox.h"

namespace editor {

TFrmSelectNpc* FrmSelectNpc = nullptr;

TFrmSelectNpc::TFrmSelectNpc()
    : Panel1(this, {0, 0, 419, 57}),
      Label1(&Panel1, {8, 14, 0, 0}, "名字"),
      edtname(&Panel1, {36, 10, 112, 21}),
      Label2(&Panel1, {156, 14, 0, 0}, "X"),
      edtx(&Panel1, {168, 10, 44, 21}, "0"),
      Label3(&Panel1, {220, 14, 0, 0}, "Y"),
      edty(&Panel1, {232, 10, 44, 21}, "0"),
      btnok(&Panel1, {286, 8, 60, 25}, "确定"),
      Button2(&Panel1, {352, 8, 60, 25}, "取消"),
      Header1(&Panel1, {0, 40, 419, 17}),
      ListBox1(this, {0, 57, 419, 331}) {
  SetCaption("直接指定某個NPC");
  SetFont(ui::Font{});  // 新細明體, height -12, Big5 character set
  // A dialog: the system menu and the close button, nothing to minimise or maximise.
  SetResizable(true);
  SetBorderIcons(false, false);
  SetBounds({0, 0, 427, 422});
  SetPosition(ui::FormPosition::ScreenCenter);

  Panel1.SetAlign(ui::Align::Top);
  Header1.SetAlign(ui::Align::Bottom);
  // The list's columns are bytes of a proportional font, so the captions
  // line up with them only roughly.
  const std::pair<const char*, int> sections[] = {
      {"地圖文件", 64}, {"服務NPC", 98}, {"x", 24}, {"y", 26}, {"地圖", 200}};
  for (const auto& [caption, width] : sections) Header1.AddSection(caption, width);
  ListBox1.SetAlign(ui::Align::Client);
  ListBox1.OnClick = [this] { ListBox1Click(); };
  ListBox1.OnDblClick = [this] { ListBox1DblClick(); };
  btnok.OnClick = [this] { btnokClick(); };
  Button2.OnClick = [this] { Button2Click(); };
}

TFrmSelectNpc::~TFrmSelectNpc() {
  if (FrmSelectNpc == this) FrmSelectNpc = nullptr;
}

void TFrmSelectNpc::AddNpcRow(const NpcRecord& npc) {
  rows_.push_back(npc);
  ListBox1.Add(NpcPickRow(npc.MapId.View(), npc.Name.View(), npc.X, npc.Y));
}

void TFrmSelectNpc::ListBox1Click() {
  int row = ListBox1.ItemIndex();
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  // The row's own record, so a long map id cannot shift what is copied.
  const NpcRecord& npc = rows_[row];
  edtname.SetText(base::Trim(npc.Name.View()));
  edtx.SetText(std::to_string(npc.X));
  edty.SetText(std::to_string(npc.Y));
}

void TFrmSelectNpc::ListBox1DblClick() {
  btnokClick();
}

void TFrmSelectNpc::btnokClick() {
  std::string name = base::Trim(edtname.Text());
  edtname.SetText(name);
  if (name.empty()) return;
  if (!base::ParseInt(base::TrimView(edtx.Text())) ||
      !base::ParseInt(base::TrimView(edty.Text()))) {
    ui::MsgBox("坐標值有誤", "注意", ui::MsgIcon::Warning);
    return;
  }
  Accepted = -1;
  Close();
}

void TFrmSelectNpc::Button2Click() {
  Accepted = 0;
  Close();
}

}  // namespace editor
