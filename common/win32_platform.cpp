// The platform calls both programs make, on Windows, and the hardening both
// do first. Texts cross to the system through the wide API, so that they
// and the paths survive whatever code page the system uses for programs
// that are not Unicode.
#include <windows.h>

#include "dll_search.h"
#include "platform.h"
#include "win32_text.h"

void RestrictDllSearch() {
  typedef BOOL(WINAPI * SetDefaultDllDirectoriesFunction)(DWORD);
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  if (!kernel) return;
  // Looked up at run time so that older systems still start the program.
  SetDefaultDllDirectoriesFunction setDefaultDllDirectories = reinterpret_cast<SetDefaultDllDirectoriesFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
  if (setDefaultDllDirectories) setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

size_t CopyCut(const Text& text, char* buffer, size_t size) {
  size_t length = CutLength(ViewOf(text), size - 1);
  CopyMemory(buffer, TextBytes(text), length);
  buffer[length] = 0;
  return length;
}

const char* ProcessCommandLine() {
  // Converted once; the text lives as long as the process.
  static Text commandLine;
  static bool converted;
  if (!converted) {
    const wchar_t* wide = GetCommandLineW();
    AppendWideUnits(commandLine, wide, lstrlenW(wide));
    converted = true;
  }
  return TextBytes(commandLine);
}

size_t ProgramFileName(char* buffer, size_t size) {
  // The buffer grows until the whole path fits: paths may be longer than
  // MAX_PATH.
  DWORD capacity = MAX_PATH;
  wchar_t* wide = nullptr;
  DWORD length = 0;
  for (;;) {
    wide = static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, capacity * sizeof(wchar_t)));
    if (!wide) break;
    length = GetModuleFileNameW(nullptr, wide, capacity);
    if (length < capacity || capacity >= 32768) break;
    HeapFree(GetProcessHeap(), 0, wide);
    wide = nullptr;
    capacity *= 2;
  }
  Text path{};
  if (wide) {
    AppendWideUnits(path, wide, length < capacity ? length : 0);
    HeapFree(GetProcessHeap(), 0, wide);
  }
  size_t copied = CopyCut(path, buffer, size);
  TextRelease(path);
  return copied;
}

int ShowMessageBox(WindowHandle owner, const char* text, const char* caption, unsigned type) {
  WideText wideText(text), wideCaption(caption);
  return MessageBoxW(reinterpret_cast<HWND>(owner), wideText.units, wideCaption.units, type);
}

FileHandle OpenFileForReading(const char* path) {
  WideText widePath(path);
  HANDLE file = CreateFileW(widePath.units, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  return file == INVALID_HANDLE_VALUE ? 0 : reinterpret_cast<FileHandle>(file);
}

bool ReadFromFile(FileHandle file, char* buffer, size_t size, size_t& read) {
  DWORD count = 0;
  BOOL done = ReadFile(reinterpret_cast<HANDLE>(file), buffer, static_cast<DWORD>(size), &count, nullptr);
  read = count;
  return done != FALSE;
}

bool CloseFile(FileHandle file) { return CloseHandle(reinterpret_cast<HANDLE>(file)) != FALSE; }

bool StartProgram(const char* commandLine, const char* currentFolder) {
  STARTUPINFOW startup;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process;
  // CreateProcessW may write into the command line: it gets a copy of its
  // own, of whatever length.
  WideText writable(commandLine), folder(currentFolder);
  BOOL started = CreateProcessW(nullptr, writable.units, nullptr, nullptr, FALSE,
                                CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS, nullptr, folder.units, &startup, &process);
  if (!started) return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}
