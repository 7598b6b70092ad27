// The installer's entry point on Windows.
#include <windows.h>

#include "../common/dll_search.h"
#include "modes.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  RestrictDllSearch();
  return RunInstaller();
}
