// Windows only: the advanced editor's command palette as a user sees it, for
// scripts/shots/palette.sh: a few statements inserted from the palette, the
// page named by the argument (walk, dlg, if, ctrl, other) shown with one row
// chosen and its help in the memo below; beside the condition grid the
// conditions page with its legend. It runs until ended.
#include <windows.h>

#include <string>

#include "editor/EditZub.h"
#include "ui/Application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR command, int) {
  ui::Application& app = ui::App();
  app.Initialize();
  editor::TFrmEditZub& e = app.CreateForm<editor::TFrmEditZub>();
  e.SetPosition(ui::FormPosition::ScreenCenter);

  const struct {
    ui::StringGrid& grid;
    int row;
  } script[] = {{e.WalkGrid, 2}, {e.OtherGrid, 1}, {e.ifGrid, 1}, {e.OtherGrid, 2},
                {e.ctrlGrid, 1}, {e.DlgGrid, 1},   {e.DlgGrid, 3}};
  for (const auto& step : script) {
    step.grid.SetRow(step.row);
    step.grid.DblClick();
  }

  const std::string page = command;
  const struct {
    const char* name;
    ui::TabSheet& sheet;
    ui::StringGrid& grid;
    int row;
  } pages[] = {{"walk", e.pgwalk, e.WalkGrid, 2},
               {"dlg", e.pgdlg, e.DlgGrid, 2},
               {"if", e.pgif, e.ifGrid, 4},
               {"ctrl", e.pgctrl, e.ctrlGrid, 4},
               {"other", e.pgother, e.OtherGrid, 10}};
  for (const auto& p : pages) {
    if (page != p.name) continue;
    e.pgct.SetActivePage(&p.sheet);
    e.pgctChange();
    p.grid.SetRow(p.row);
    p.grid.Click();
    if (&p.sheet == &e.pgif) e.pt2.SetActivePage(&e.pageif);
  }
  app.Run();
  return 0;
}
