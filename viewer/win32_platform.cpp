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

// The reminder file's places: whether a path names nothing, and the user's
// Documents folder.

#include <shlobj.h>
#include <stdlib.h>

#include "../common/encoding.h"

bool FileIsMissing(const char* path) {
  uint16_t* wide = NewWide(path);
  DWORD attributes = GetFileAttributesW(reinterpret_cast<const wchar_t*>(wide));
  DWORD error = GetLastError();
  free(wide);
  return attributes == INVALID_FILE_ATTRIBUTES && (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND);
}

bool DocumentsFolder(Text& path) {
  // SHGetFolderPathW rather than SHGetKnownFolderPath: it is in every
  // shell32 the programs run on.
  wchar_t folder[MAX_PATH];
  if (SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, folder) != S_OK) return false;
  AppendWide(path, reinterpret_cast<const uint16_t*>(folder), MAX_PATH);
  return true;
}
