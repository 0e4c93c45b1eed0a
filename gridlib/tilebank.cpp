// Windows only: the start-up of tilebank.dll.
//
// Loading and unloading the library run no code of the grid unit: the module
// state starts out zero in the image, the grid bytes live in the image's
// resource, and the unit finds its own module by address when `inidata`
// asks for them. So the entry point only says yes.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE /*instance*/, DWORD /*reason*/, LPVOID /*reserved*/) {
  return TRUE;
}
