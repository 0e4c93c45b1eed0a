// Windows only: Update.exe, the updater. One window, TFrmMain; the run ends
// when it closes.
#include <windows.h>

#include "ui/Application.h"
#include "updater/uMain.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  ui::App().Initialize();
  ui::App().CreateForm<updater::TFrmMain>();
  ui::App().Run();
  return 0;
}
