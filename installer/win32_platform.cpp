// The installer's own platform calls on Windows. Paths and texts cross to the
// system through the wide API, so that folders and user names outside the
// system's code page survive.
#include <windows.h>
// The shell-link and persist-file interfaces need windows.h first.
#include <objidl.h>
#include <shlobj.h>

#include "../common/win32_text.h"
#include "platform.h"

// The shell-link object and its two interfaces.
static const GUID ShellLinkClass = {0x00021401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
static const GUID ShellLinkInterface = {0x000214F9, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
static const GUID PersistFileInterface = {0x0000010B, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

static HANDLE AsFile(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

static HKEY AsKey(RegistryKey key) { return reinterpret_cast<HKEY>(key); }

// The wide text in `buffer`, zero-ended and cut to size - 1 bytes of the
// inner encoding; returns its length.
static size_t CopyWide(const wchar_t* wide, size_t length, char* buffer, size_t size) {
  Text text{};
  AppendWideUnits(text, wide, length);
  size_t copied = CopyCut(text, buffer, size);
  TextRelease(text);
  return copied;
}

// --- Process

void Pause(uint32_t milliseconds) { Sleep(milliseconds); }

void EndProgram() { ExitProcess(1); }

// --- Files and folders

FileHandle OpenFileForAppending(const char* path) {
  WideText widePath(path);
  HANDLE file =
      CreateFileW(widePath.units, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  LARGE_INTEGER start = {};
  if (!SetFilePointerEx(file, start, nullptr, FILE_END)) {
    CloseHandle(file);
    return 0;
  }
  return reinterpret_cast<FileHandle>(file);
}

FileHandle OpenFileForWriting(const char* path) {
  WideText widePath(path);
  HANDLE file = CreateFileW(widePath.units, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  return file == INVALID_HANDLE_VALUE ? 0 : reinterpret_cast<FileHandle>(file);
}

bool WriteToFile(FileHandle file, const char* bytes, size_t length) {
  DWORD written = 0;
  BOOL done = WriteFile(AsFile(file), bytes, static_cast<DWORD>(length), &written, nullptr);
  return done && written == length;
}

bool CopyFileReplacing(const char* source, const char* destination) {
  WideText from(source), to(destination);
  return CopyFileW(from.units, to.units, FALSE) != FALSE;
}

bool DeleteFileNamed(const char* path) {
  WideText widePath(path);
  return DeleteFileW(widePath.units) != FALSE;
}

bool MakeFolder(const char* path) {
  WideText widePath(path);
  return CreateDirectoryW(widePath.units, nullptr) != FALSE;
}

bool RemoveFolder(const char* path) {
  WideText widePath(path);
  return RemoveDirectoryW(widePath.units) != FALSE;
}

bool PathExists(const char* path) {
  WideText widePath(path);
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(widePath.units, &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

size_t WindowsFolder(char* buffer, size_t size) {
  wchar_t wide[MAX_PATH];
  UINT length = GetWindowsDirectoryW(wide, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) {
    buffer[0] = 0;
    return 0;
  }
  size_t copied = CopyWide(wide, length, buffer, size);
  // A path that does not fit is no path.
  Text whole{};
  AppendWideUnits(whole, wide, length);
  bool fits = whole.length == copied;
  TextRelease(whole);
  if (!fits) buffer[0] = 0;
  return fits ? copied : 0;
}

size_t TemporaryFolder(char* buffer, size_t size) {
  wchar_t wide[MAX_PATH + 1];
  DWORD length = GetTempPathW(MAX_PATH + 1, wide);
  if (length == 0 || length > MAX_PATH) return length;
  Text path{};
  AppendWideUnits(path, wide, length);
  // Like the system's call: the count it needs when the path does not fit,
  // and then the buffer is not filled.
  size_t needed = path.length;
  if (needed < size) CopyCut(path, buffer, size);
  TextRelease(path);
  return needed < size ? needed : needed + 1;
}

// --- Deletion at the next start

bool ScheduleDeletion(const char* path) {
  WideText widePath(path);
  return MoveFileExW(widePath.units, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING) != FALSE;
}

uint32_t LastErrorCode() { return GetLastError(); }

// The section's items ("key=value", each zero-ended, and one more zero) in
// the inner encoding; the count leaves out the last zero, and a list that
// does not fit is cut like the system cuts it.
uint32_t ReadIniSection(const char* section, const char* file, char* buffer, uint32_t size) {
  const DWORD WideSize = 32767;
  wchar_t* wide = static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, WideSize * sizeof(wchar_t)));
  if (!wide || size < 2) {
    if (wide) HeapFree(GetProcessHeap(), 0, wide);
    if (size > 0) buffer[0] = 0;
    return 0;
  }
  WideText wideSection(section), wideFile(file);
  DWORD length = GetPrivateProfileSectionW(wideSection.units, wide, WideSize, wideFile.units);
  Text items{};
  for (DWORD start = 0; start < length;) {
    DWORD end = start;
    while (end < length && wide[end] != 0) ++end;
    AppendWideUnits(items, wide + start, end - start);
    char zero = 0;
    TextAppend(items, &zero, 1);
    start = end + 1;
  }
  HeapFree(GetProcessHeap(), 0, wide);
  uint32_t count;
  if (items.length + 1 > size) {
    CopyMemory(buffer, TextBytes(items), size - 2);
    buffer[size - 2] = buffer[size - 1] = 0;
    count = size - 2;
  } else {
    CopyMemory(buffer, TextBytes(items), items.length);
    buffer[items.length] = 0;
    count = static_cast<uint32_t>(items.length);
  }
  TextRelease(items);
  return count;
}

bool WriteIniSection(const char* section, const char* file, const char* list) {
  // The list item by item in UTF-16, with the zeros between them.
  Text all{};
  for (const char* item = list; *item; item += lstrlenA(item) + 1) {
    uint16_t* units = NewWide(item);
    size_t length = 0;
    while (units[length]) ++length;
    TextAppend(all, reinterpret_cast<const char*>(units), (length + 1) * sizeof(uint16_t));
    free(units);
  }
  const wchar_t end = 0;
  TextAppend(all, reinterpret_cast<const char*>(&end), sizeof end);
  WideText wideSection(section), wideFile(file);
  BOOL written =
      WritePrivateProfileSectionW(wideSection.units, reinterpret_cast<const wchar_t*>(TextBytes(all)), wideFile.units);
  TextRelease(all);
  return written != FALSE;
}

// --- Registry

bool CreateMachineKey(const char* subkey, RegistryKey& key) {
  WideText wideSubkey(subkey);
  HKEY handle = nullptr;
  LONG result = RegCreateKeyExW(HKEY_LOCAL_MACHINE, wideSubkey.units, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                                nullptr, &handle, nullptr);
  key = reinterpret_cast<RegistryKey>(handle);
  return result == ERROR_SUCCESS;
}

bool OpenUserKey(const char* subkey, RegistryKey& key) {
  WideText wideSubkey(subkey);
  HKEY handle = nullptr;
  LONG result = RegOpenKeyExW(HKEY_CURRENT_USER, wideSubkey.units, 0, KEY_READ, &handle);
  key = reinterpret_cast<RegistryKey>(handle);
  return result == ERROR_SUCCESS;
}

bool SetRegistryValue(RegistryKey key, const char* name, uint32_t type, const void* data, uint32_t size) {
  WideText wideName(name);
  if (type != RegistryText)
    return RegSetValueExW(AsKey(key), wideName.units, 0, type, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
  // A text goes in as UTF-16, with its zero.
  WideText wideValue(static_cast<const char*>(data));
  DWORD bytes = static_cast<DWORD>((lstrlenW(wideValue.units) + 1) * sizeof(wchar_t));
  return RegSetValueExW(AsKey(key), wideName.units, 0, REG_SZ, reinterpret_cast<const BYTE*>(wideValue.units), bytes) ==
         ERROR_SUCCESS;
}

bool QueryRegistryValue(RegistryKey key, const char* name, void* data, uint32_t& size) {
  WideText wideName(name);
  DWORD type = 0, bytes = 0;
  if (RegQueryValueExW(AsKey(key), wideName.units, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS) return false;
  BYTE* raw = static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), 0, bytes + sizeof(wchar_t)));
  if (!raw) return false;
  bool read = RegQueryValueExW(AsKey(key), wideName.units, nullptr, &type, raw, &bytes) == ERROR_SUCCESS;
  Text value{};
  if (read && (type == REG_SZ || type == REG_EXPAND_SZ)) {
    // Texts come out in the inner encoding, with their zero.
    AppendWideUnits(value, reinterpret_cast<const wchar_t*>(raw), bytes / sizeof(wchar_t));
    char zero = 0;
    TextAppend(value, &zero, 1);
  } else if (read) {
    TextAppend(value, reinterpret_cast<const char*>(raw), bytes);
  }
  HeapFree(GetProcessHeap(), 0, raw);
  bool fits = read && value.length <= size;
  if (fits) CopyMemory(data, TextBytes(value), value.length);
  size = static_cast<uint32_t>(value.length);
  TextRelease(value);
  return fits;
}

void CloseRegistryKey(RegistryKey key) { RegCloseKey(AsKey(key)); }

bool DeleteMachineKey(const char* subkey) {
  WideText wideSubkey(subkey);
  return RegDeleteKeyW(HKEY_LOCAL_MACHINE, wideSubkey.units) == ERROR_SUCCESS;
}

// --- Shortcuts

int32_t CreateShortcut(const char* linkPath, const char* targetPath, const char* arguments, const char* description,
                       const char* iconPath, int iconIndex) {
  HRESULT result = E_FAIL;
  CoInitialize(nullptr);
  IShellLinkW* link = nullptr;
  // Only S_OK counts as made; an object given with another code is still
  // released.
  if (CoCreateInstance(ShellLinkClass, nullptr, CLSCTX_INPROC_SERVER, ShellLinkInterface,
                       reinterpret_cast<void**>(&link)) == S_OK) {
    WideText target(targetPath), wideArguments(arguments), wideDescription(description), icon(iconPath),
        widePath(linkPath);
    link->SetPath(target.units);
    if (arguments) link->SetArguments(wideArguments.units);
    link->SetDescription(wideDescription.units);
    link->SetIconLocation(icon.units, iconIndex);
    IPersistFile* file = nullptr;
    if (link->QueryInterface(PersistFileInterface, reinterpret_cast<void**>(&file)) == S_OK) {
      // A link path beyond the shell's buffer is not saved under a cut name.
      if (lstrlenW(widePath.units) < MAX_PATH) result = file->Save(widePath.units, TRUE);
      file->Release();
    }
  }
  if (link) link->Release();
  CoUninitialize();
  return result;
}
