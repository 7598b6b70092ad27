// The platform calls both programs make, on Windows, and the hardening
// both do first.
#include <windows.h>

#include "dll_search.h"
#include "platform.h"

void RestrictDllSearch() {
  typedef BOOL(WINAPI * SetDefaultDllDirectoriesFunction)(DWORD);
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  if (!kernel) return;
  // Looked up at run time so that older systems still start the program.
  SetDefaultDllDirectoriesFunction setDefaultDllDirectories = reinterpret_cast<SetDefaultDllDirectoriesFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
  if (setDefaultDllDirectories) setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

const char* ProcessCommandLine() { return GetCommandLineA(); }

size_t ProgramFileName(char* buffer, size_t size) {
  // Older systems leave a cut name without its zero.
  GetModuleFileNameA(nullptr, buffer, static_cast<DWORD>(size));
  buffer[size - 1] = 0;
  return lstrlenA(buffer);
}

int ShowMessageBox(WindowHandle owner, const char* text, const char* caption, unsigned type) {
  return MessageBoxA(reinterpret_cast<HWND>(owner), text, caption, type);
}

FileHandle OpenFileForReading(const char* path) {
  HANDLE file =
      CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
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
  STARTUPINFOA startup;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process;
  // CreateProcessA may write into the command line, so it gets a copy of
  // whatever length.
  size_t length = lstrlenA(commandLine);
  char* writable = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, length + 1));
  if (!writable) return false;
  CopyMemory(writable, commandLine, length + 1);
  BOOL started = CreateProcessA(nullptr, writable, nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS,
                                nullptr, currentFolder, &startup, &process);
  HeapFree(GetProcessHeap(), 0, writable);
  if (!started) return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}
