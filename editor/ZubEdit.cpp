// Windows only: the editor's program start: the application, the main
// window (which loads the NPC list as it is created), the map picker (which
// loads the world-map picture and its list of other maps), the notice popup,
// the message loop.
#include <windows.h>

#include <exception>

#include "editor/EditMain.h"
#include "editor/LookMap.h"
#include "editor/msgbox.h"
#include "ui/Application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  ui::Application& app = ui::App();
  app.Initialize();
  try {
    app.CreateForm<editor::TFrmMain>();
    // Lives until the program ends; each use shows it modally again.
    app.CreateForm<editor::TFrmLookMap>();
    // The notice popup, hidden until the advanced editor shows a notice.
    app.CreateForm<editor::TFrmMsg>();
    app.Run();
  } catch (...) {
    app.HandleException(std::current_exception());
  }
  return 0;
}
