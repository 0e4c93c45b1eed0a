// Windows only: the main window with the wizard filled half-way, for
// scripts/shots/wizard.sh: a city chosen and its return line written, a
// merchant and a purchase chosen and written. With the argument "npc" the
// NPC pick dialog stands open over it, a row clicked; with "max" the main
// window is maximised, which keeps it as wide as it may be. It runs until
// ended.
#include <windows.h>

#include <cstring>

#include "editor/EditMain.h"
#include "editor/NpcList.h"
#include "editor/SelectNpc.h"
#include "ui/Application.h"

namespace {

HWND dialogWindow = nullptr;

// Once the message loop runs and the main window is up, the dialog comes to
// the front, as a modal dialog would stand.
void CALLBACK BringDialogUp(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  SetWindowPos(dialogWindow, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(dialogWindow);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  ui::Application& app = ui::App();
  app.Initialize();
  editor::TFrmMain& main = app.CreateForm<editor::TFrmMain>();
  main.cbCity.SetItemIndex(1);
  main.cbCityChange();
  main.btnCityOkClick();
  main.cbsNpc.SetItemIndex(1);
  main.cbsNpcChange();
  main.cbdlgtype.SetItemIndex(1);
  main.cbdlgtypeChange();
  main.txtitemNum.SetValue(20);
  main.cbItemName.SetItemIndex(0);
  main.btnsnpcokClick();

  if (commandLine && std::strstr(commandLine, "max")) {
    main.Show();
    ShowWindow(main.Handle(), SW_MAXIMIZE);
  }
  ui::FormPtr<editor::TFrmSelectNpc> dialog;
  if (commandLine && std::strstr(commandLine, "npc")) {
    main.Show();
    dialog = ui::NewForm<editor::TFrmSelectNpc>();
    for (const editor::NpcRecord& npc : editor::NpcTable()) dialog->AddNpcRow(npc);
    dialog->ListBox1.SetItemIndex(5);
    dialog->ListBox1Click();
    dialog->Show();
    dialogWindow = dialog->Handle();
    SetTimer(nullptr, 0, 300, BringDialogUp);
  }
  app.Run();
  return 0;
}
