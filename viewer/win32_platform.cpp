// The viewer's own platform calls on Windows.
#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include "../common/win32_text.h"
#include "platform.h"

LocalTime ReadLocalTime() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return LocalTime{now.wYear, now.wMonth, now.wDay, now.wDayOfWeek};
}

WindowHandle FindShellWindow() { return reinterpret_cast<WindowHandle>(FindWindowW(L"Progman", nullptr)); }

bool WindowExists(WindowHandle window) { return IsWindow(reinterpret_cast<HWND>(window)) != FALSE; }

bool OpenWebAddress(const char* address) {
  WideText wideAddress(address);
  HINSTANCE result = ShellExecuteW(nullptr, nullptr, wideAddress.units, nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}
