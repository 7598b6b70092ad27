// A stand-in for another year's viewer: writes what it was started with to
// the file of its own path with ".txt" appended ("RS8.EXE.txt"), one item a
// line in UTF-8: the command line as the system gives it, the current folder,
// and then each parameter as the viewers split their command line, "word:"
// before each. Everything goes through the wide API, so that folders of any
// script show.
#include <windows.h>

#include "../../common/command_line.h"
#include "../../common/encoding.h"

static void Write(HANDLE file, const Text& utf8) {
  DWORD written;
  WriteFile(file, TextBytes(utf8), static_cast<DWORD>(utf8.length), &written, nullptr);
}

// A wide text as one line of UTF-8, after `label`.
static void WriteLine(HANDLE file, const char* label, TextView inner) {
  Text line{};
  TextAppend(line, label);
  AppendAsUtf8(line, inner);
  TextAppend(line, "\n");
  Write(file, line);
  TextRelease(line);
}

static Text Inner(const wchar_t* wide) {
  Text text{};
  AppendWide(text, reinterpret_cast<const uint16_t*>(wide), lstrlenW(wide));
  return text;
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  wchar_t path[MAX_PATH * 2 + 8];
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH * 2);
  lstrcpyW(path + length, L".txt");
  HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;

  Text commandLine = Inner(GetCommandLineW());
  WriteLine(file, "", ViewOf(commandLine));
  wchar_t folder[MAX_PATH * 2];
  GetCurrentDirectoryW(MAX_PATH * 2, folder);
  Text current = Inner(folder);
  WriteLine(file, "", ViewOf(current));
  path[length] = 0;
  Text ownPath = Inner(path);
  const char* cursor = SkipProgramName(TextBytes(commandLine), TextBytes(ownPath));
  Parameter word;
  while (NextParameter(cursor, word)) WriteLine(file, "word:", TextView{word.bytes, word.length});
  CloseHandle(file);
  return 0;
}
