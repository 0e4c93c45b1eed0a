// Windows only: the editor's program start: the application, the main
// window (which loads the NPC list as it is created), the message loop.
#include <windows.h>

#include <exception>

#include "editor/EditMain.h"
#include "ui/Application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  ui::Application& app = ui::App();
  app.Initialize();
  try {
    app.CreateForm<editor::TFrmMain>();
    app.Run();
  } catch (...) {
    app.HandleException(std::current_exception());
  }
  return 0;
}
