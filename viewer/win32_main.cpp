// The viewer's entry point on Windows.
#include <windows.h>

#include "../common/dll_search.h"
#include "viewer.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  RestrictDllSearch();
  RunViewer();
  return 0;
}
