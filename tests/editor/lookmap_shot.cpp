// Windows only: the map picker as a player sees it in use, for
// scripts/shots/lookmap.sh: the pointer has hovered the capital's area and
// the list of other maps is open with a row selected. It runs until ended.
#include <windows.h>

#include "editor/LookMap.h"
#include "ui/Application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  ui::Application& app = ui::App();
  app.Initialize();
  editor::TFrmLookMap& picker = app.CreateForm<editor::TFrmLookMap>();
  picker.SetPosition(ui::FormPosition::ScreenCenter);
  picker.btnotherClick();
  picker.ListBox1.SetItemIndex(3);
  picker.Show();
  // The pointer itself rests on the area, so the hover is the real one.
  picker.Image1MouseMove(280, 210);
  POINT over{280, 210};
  ClientToScreen(picker.Handle(), &over);
  SetCursorPos(over.x, over.y);
  app.Run();
  return 0;
}
