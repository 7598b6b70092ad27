// The installer's own platform calls on Windows.
#include <windows.h>
// The shell-link and persist-file interfaces need windows.h first.
#include <objidl.h>
#include <shlobj.h>

#include "platform.h"

// The shell-link object and its two interfaces.
static const GUID ShellLinkClass = {0x00021401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
static const GUID ShellLinkInterface = {0x000214EE, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
static const GUID PersistFileInterface = {0x0000010B, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

static HANDLE AsFile(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

static HKEY AsKey(RegistryKey key) { return reinterpret_cast<HKEY>(key); }

// --- Process

void Pause(uint32_t milliseconds) { Sleep(milliseconds); }

void EndProgram() { ExitProcess(1); }

// --- Files and folders

FileHandle OpenFileForAppending(const char* path) {
  HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  LARGE_INTEGER start = {};
  if (!SetFilePointerEx(file, start, nullptr, FILE_END)) {
    CloseHandle(file);
    return 0;
  }
  return reinterpret_cast<FileHandle>(file);
}

bool WriteToFile(FileHandle file, const char* bytes, size_t length) {
  DWORD written = 0;
  BOOL done = WriteFile(AsFile(file), bytes, static_cast<DWORD>(length), &written, nullptr);
  return done && written == length;
}

bool CopyFileReplacing(const char* source, const char* destination) {
  return CopyFileA(source, destination, FALSE) != FALSE;
}

bool DeleteFileNamed(const char* path) { return DeleteFileA(path) != FALSE; }

bool MakeFolder(const char* path) { return CreateDirectoryA(path, nullptr) != FALSE; }

bool RemoveFolder(const char* path) { return RemoveDirectoryA(path) != FALSE; }

bool PathExists(const char* path) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(path, &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

size_t WindowsFolder(char* buffer, size_t size) {
  UINT length = GetWindowsDirectoryA(buffer, static_cast<UINT>(size));
  if (length == 0 || length >= size) {
    buffer[0] = 0;
    return 0;
  }
  return length;
}

size_t TemporaryFolder(char* buffer, size_t size) { return GetTempPathA(static_cast<DWORD>(size), buffer); }

// --- Deletion at the next start

bool ScheduleDeletion(const char* path) {
  return MoveFileExA(path, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING) != FALSE;
}

uint32_t LastErrorCode() { return GetLastError(); }

uint32_t ReadIniSection(const char* section, const char* file, char* buffer, uint32_t size) {
  return GetPrivateProfileSectionA(section, buffer, size, file);
}

bool WriteIniSection(const char* section, const char* file, const char* list) {
  return WritePrivateProfileSectionA(section, list, file) != FALSE;
}

// --- Registry

bool CreateMachineKey(const char* subkey, RegistryKey& key) {
  HKEY handle = nullptr;
  LONG result = RegCreateKeyExA(HKEY_LOCAL_MACHINE, subkey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                                &handle, nullptr);
  key = reinterpret_cast<RegistryKey>(handle);
  return result == ERROR_SUCCESS;
}

bool OpenUserKey(const char* subkey, RegistryKey& key) {
  HKEY handle = nullptr;
  LONG result = RegOpenKeyExA(HKEY_CURRENT_USER, subkey, 0, KEY_READ, &handle);
  key = reinterpret_cast<RegistryKey>(handle);
  return result == ERROR_SUCCESS;
}

bool SetRegistryValue(RegistryKey key, const char* name, uint32_t type, const void* data, uint32_t size) {
  return RegSetValueExA(AsKey(key), name, 0, type, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
}

bool QueryRegistryValue(RegistryKey key, const char* name, void* data, uint32_t& size) {
  DWORD length = size;
  LONG result = RegQueryValueExA(AsKey(key), name, nullptr, nullptr, static_cast<BYTE*>(data), &length);
  size = length;
  return result == ERROR_SUCCESS;
}

void CloseRegistryKey(RegistryKey key) { RegCloseKey(AsKey(key)); }

bool DeleteMachineKey(const char* subkey) { return RegDeleteKeyA(HKEY_LOCAL_MACHINE, subkey) == ERROR_SUCCESS; }

// --- Shortcuts

// Room for a shortcut's file name in UTF-16, the zero included.
static const int WidePathSize = MAX_PATH;

int32_t CreateShortcut(const char* linkPath, const char* targetPath, const char* arguments, const char* description,
                       const char* iconPath, int iconIndex) {
  HRESULT result = E_FAIL;
  CoInitialize(nullptr);
  IShellLinkA* link = nullptr;
  // Only S_OK counts as made; an object given with another code is still
  // released.
  if (CoCreateInstance(ShellLinkClass, nullptr, CLSCTX_INPROC_SERVER, ShellLinkInterface,
                       reinterpret_cast<void**>(&link)) == S_OK) {
    link->SetPath(targetPath);
    if (arguments) link->SetArguments(arguments);
    link->SetDescription(description);
    link->SetIconLocation(iconPath, iconIndex);
    IPersistFile* file = nullptr;
    if (link->QueryInterface(PersistFileInterface, reinterpret_cast<void**>(&file)) == S_OK) {
      WCHAR widePath[WidePathSize];
      // A link path that does not fit is not saved under a cut name.
      if (MultiByteToWideChar(CP_ACP, 0, linkPath, -1, widePath, WidePathSize) > 0) result = file->Save(widePath, TRUE);
      file->Release();
    }
  }
  if (link) link->Release();
  CoUninitialize();
  return result;
}
