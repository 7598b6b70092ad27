// The installer's own platform calls on Windows. Paths and texts cross to the
// system through the wide API, so that folders and user names outside the
// system's code page survive.
#include <windows.h>
#include <winternl.h>
// The shell-link and persist-file interfaces need windows.h first.
#include <objidl.h>
#include <shellapi.h>
#include <shlobj.h>

#include "../common/win32_text.h"
#include "platform.h"
#include "win32_access.h"

// The shell-link object and its two interfaces.
static const GUID ShellLinkClass = {0x00021401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
static const GUID ShellLinkInterface = {0x000214F9, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
static const GUID PersistFileInterface = {0x0000010B, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

static HANDLE AsFile(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

static HKEY AsKey(RegistryKey key) { return reinterpret_cast<HKEY>(key); }

// --- Process

void EndProgram(int exitCode) { ExitProcess(static_cast<UINT>(exitCode)); }

SystemHandle StartProgramInheriting(const char* commandLine, const char* currentFolder) {
  STARTUPINFOW startup;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process;
  WideText writable(commandLine), folder(currentFolder);
  BOOL started = CreateProcessW(nullptr, writable.units, nullptr, nullptr, TRUE,
                                CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS, nullptr, folder.units, &startup, &process);
  if (!started) return 0;
  CloseHandle(process.hThread);
  return reinterpret_cast<SystemHandle>(process.hProcess);
}

bool WaitForProcessEnd(SystemHandle process, uint32_t& exitCode) {
  HANDLE handle = reinterpret_cast<HANDLE>(process);
  DWORD code = 0;
  bool ended = WaitForSingleObject(handle, INFINITE) == WAIT_OBJECT_0 && GetExitCodeProcess(handle, &code);
  CloseHandle(handle);
  exitCode = code;
  return ended;
}

void CloseSystemHandle(SystemHandle handle) { CloseHandle(reinterpret_cast<HANDLE>(handle)); }

bool SetCurrentFolder(const char* path) {
  WideText widePath(path);
  return SetCurrentDirectoryW(widePath.units) != FALSE;
}

// The process's token, for reading; null when it can't be opened.
static HANDLE OwnToken() {
  HANDLE token = nullptr;
  return OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token) ? token : nullptr;
}

bool RunsElevated() {
  HANDLE token = OwnToken();
  if (!token) return false;
  // Where the system knows elevation, its answer; before it, whether the
  // user is one of the administrators.
  TOKEN_ELEVATION elevation = {};
  DWORD size = 0;
  bool elevated;
  if (GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size)) {
    elevated = elevation.TokenIsElevated != 0;
  } else {
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    BOOL member = FALSE;
    if (AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                 &administrators)) {
      if (!CheckTokenMembership(nullptr, administrators, &member)) member = FALSE;
      FreeSid(administrators);
    }
    elevated = member != FALSE;
  }
  CloseHandle(token);
  return elevated;
}

ElevatedRun RunElevated(const char* program, const char* parameters, uint32_t& exitCode) {
  exitCode = 0;
  WideText wideProgram(program), wideParameters(parameters);
  SHELLEXECUTEINFOW run;
  ZeroMemory(&run, sizeof run);
  run.cbSize = sizeof run;
  run.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  run.lpVerb = L"runas";
  run.lpFile = wideProgram.units;
  run.lpParameters = wideParameters.units;
  run.nShow = SW_SHOWNORMAL;
  // The shell may hand the start to COM objects of its own.
  HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  BOOL started = ShellExecuteExW(&run);
  DWORD error = started ? 0 : GetLastError();
  if (SUCCEEDED(com)) CoUninitialize();
  if (!started) return error == ERROR_CANCELLED ? ElevationDeclined : ElevatedRunFailed;
  if (!run.hProcess) return ElevatedRunFailed;
  return WaitForProcessEnd(reinterpret_cast<SystemHandle>(run.hProcess), exitCode) ? ElevatedRunEnded
                                                                                   : ElevatedRunFailed;
}

void RandomBytes(unsigned char* bytes, size_t count) {
  // The system's generator (RtlGenRandom), looked up at run time; where it
  // is missing, the clocks and the process's numbers mixed.
  typedef BOOLEAN(WINAPI * GenerateFunction)(PVOID, ULONG);
  HMODULE advapi = GetModuleHandleW(L"advapi32.dll");
  GenerateFunction generate = advapi ? reinterpret_cast<GenerateFunction>(
                                           reinterpret_cast<void (*)()>(GetProcAddress(advapi, "SystemFunction036")))
                                     : nullptr;
  if (generate && generate(bytes, static_cast<ULONG>(count))) return;
  LARGE_INTEGER counter = {};
  QueryPerformanceCounter(&counter);
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  unsigned long long mixed = static_cast<unsigned long long>(counter.QuadPart) ^
                             (static_cast<unsigned long long>(now.dwHighDateTime) << 32 | now.dwLowDateTime) ^
                             (static_cast<unsigned long long>(GetCurrentProcessId()) << 20) ^ GetTickCount();
  for (size_t i = 0; i < count; ++i) {
    mixed = mixed * 6364136223846793005ULL + 1442695040888963407ULL;
    bytes[i] = static_cast<unsigned char>(mixed >> 56);
  }
}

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

bool CopyFileNew(const char* source, const char* destination) {
  WideText from(source), to(destination);
  return CopyFileW(from.units, to.units, TRUE) != FALSE;
}

bool MoveFileNamed(const char* source, const char* destination) {
  WideText from(source), to(destination);
  return MoveFileExW(from.units, to.units, 0) != FALSE;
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

FileHandle OpenFileHeld(const char* path) {
  WideText widePath(path);
  HANDLE file = CreateFileW(widePath.units, GENERIC_READ | DELETE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  return file == INVALID_HANDLE_VALUE ? 0 : reinterpret_cast<FileHandle>(file);
}

bool DeleteHeldFile(FileHandle file) {
  FILE_DISPOSITION_INFO disposition = {TRUE};
  return SetFileInformationByHandle(AsFile(file), FileDispositionInfo, &disposition, sizeof disposition) != FALSE;
}

uint64_t FolderFilesSize(const char* folder) {
  Text pattern{};
  TextAppend(pattern, folder);
  TextAppend(pattern, "\\*");
  WideText widePattern(TextBytes(pattern));
  TextRelease(pattern);
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(widePattern.units, &found);
  uint64_t size = 0;
  if (search == INVALID_HANDLE_VALUE) return 0;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      size += static_cast<uint64_t>(found.nFileSizeHigh) << 32 | found.nFileSizeLow;
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return size;
}

bool IsReparsePoint(const char* path) {
  WideText widePath(path);
  DWORD attributes = GetFileAttributesW(widePath.units);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// The SID of the process's user, in memory the caller frees with LocalFree;
// null when it can't be read.
static PSID OwnUserSid() {
  HANDLE token = OwnToken();
  if (!token) return nullptr;
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  PSID copy = nullptr;
  TOKEN_USER* user = size ? static_cast<TOKEN_USER*>(LocalAlloc(LPTR, size)) : nullptr;
  if (user && GetTokenInformation(token, TokenUser, user, size, &size)) {
    DWORD length = GetLengthSid(user->User.Sid);
    copy = LocalAlloc(LPTR, length);
    if (copy && !CopySid(length, copy, user->User.Sid)) {
      LocalFree(copy);
      copy = nullptr;
    }
  }
  if (user) LocalFree(user);
  CloseHandle(token);
  return copy;
}

// The folder's access list: who, what, inherited by its files and folders.
// True when `acl` (LocalFree) holds it.
static bool PrivateAccessList(bool elevated, ACL*& acl) {
  acl = nullptr;
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY, creator = SECURITY_CREATOR_SID_AUTHORITY;
  PSID administrators = nullptr, system = nullptr, ownerRights = nullptr;
  PSID user = OwnUserSid();
  bool listed = false;
  if (user &&
      AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                               &administrators) &&
      AllocateAndInitializeSid(&nt, 1, SECURITY_LOCAL_SYSTEM_RID, 0, 0, 0, 0, 0, 0, 0, &system) &&
      // OWNER RIGHTS (S-1-3-4): what the owner may do beyond its entries,
      // here no more than read, so that owning the folder gives no right to
      // change its access list.
      AllocateAndInitializeSid(&creator, 1, 4, 0, 0, 0, 0, 0, 0, 0, &ownerRights)) {
    const DWORD Inherited = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
    const DWORD ReadAndExecute = FILE_GENERIC_READ | FILE_GENERIC_EXECUTE;
    DWORD size = sizeof(ACL) + 4 * (sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD)) + GetLengthSid(administrators) +
                 GetLengthSid(system) + GetLengthSid(user) + GetLengthSid(ownerRights);
    acl = static_cast<ACL*>(LocalAlloc(LPTR, size));
    listed = acl && InitializeAcl(acl, size, ACL_REVISION);
    if (elevated)
      listed = listed && AddAccessAllowedAceEx(acl, ACL_REVISION, Inherited, FILE_ALL_ACCESS, administrators) &&
               AddAccessAllowedAceEx(acl, ACL_REVISION, Inherited, FILE_ALL_ACCESS, system) &&
               AddAccessAllowedAceEx(acl, ACL_REVISION, Inherited, ReadAndExecute, user) &&
               AddAccessAllowedAceEx(acl, ACL_REVISION, Inherited, ReadAndExecute, ownerRights);
    else
      listed = listed && AddAccessAllowedAceEx(acl, ACL_REVISION, Inherited, FILE_ALL_ACCESS, user);
  }
  if (ownerRights) FreeSid(ownerRights);
  if (system) FreeSid(system);
  if (administrators) FreeSid(administrators);
  if (user) LocalFree(user);
  if (!listed && acl) {
    LocalFree(acl);
    acl = nullptr;
  }
  return listed;
}

bool PrivateFolderDescriptor(bool elevated, SECURITY_DESCRIPTOR& descriptor, ACL*& acl) {
  // Protected: nothing is taken over from the list of the folder above.
  return PrivateAccessList(elevated, acl) && InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) &&
         SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE) &&
         SetSecurityDescriptorControl(&descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
}

SystemHandle MakePrivateFolder(const char* path, bool elevated) {
  ACL* acl = nullptr;
  SECURITY_DESCRIPTOR descriptor;
  bool described = PrivateFolderDescriptor(elevated, descriptor, acl);
  // The folder is made and opened in one call, so that the handle is that of
  // the new folder and not of one another program put in its place; the
  // file system's own name for the path is "\??\" and the path (UNC paths
  // "\??\UNC\" and the path after its "\\").
  typedef LONG(NTAPI * CreateFunction)(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK, PLARGE_INTEGER,
                                       ULONG, ULONG, ULONG, ULONG, PVOID, ULONG);
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  CreateFunction create =
      ntdll ? reinterpret_cast<CreateFunction>(reinterpret_cast<void (*)()>(GetProcAddress(ntdll, "NtCreateFile")))
            : nullptr;
  HANDLE folder = nullptr;
  if (described && create) {
    WideText widePath(path);
    bool unc = widePath.units[0] == L'\\' && widePath.units[1] == L'\\';
    const wchar_t* prefix = unc ? L"\\??\\UNC" : L"\\??\\";
    const wchar_t* rest = unc ? widePath.units + 1 : widePath.units;
    size_t length = lstrlenW(prefix) + lstrlenW(rest);
    wchar_t* name = static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, (length + 1) * sizeof(wchar_t)));
    if (name && length * sizeof(wchar_t) < 0xFFFF) {
      lstrcpyW(name, prefix);
      lstrcatW(name, rest);
      UNICODE_STRING ntName = {static_cast<USHORT>(length * sizeof(wchar_t)),
                               static_cast<USHORT>((length + 1) * sizeof(wchar_t)), name};
      OBJECT_ATTRIBUTES object;
      InitializeObjectAttributes(&object, &ntName, OBJ_CASE_INSENSITIVE | OBJ_INHERIT, nullptr, &descriptor);
      IO_STATUS_BLOCK status = {};
      // Shared for reading and writing, not for deletion: renaming or
      // deleting the folder needs that, as long as a handle is open.
      if (create(&folder, FILE_LIST_DIRECTORY | READ_CONTROL | WRITE_DAC | SYNCHRONIZE, &object, &status, nullptr,
                 FILE_ATTRIBUTE_NORMAL, FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_CREATE,
                 FILE_DIRECTORY_FILE | FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_REPARSE_POINT, nullptr, 0) < 0)
        folder = nullptr;
    }
    if (name) HeapFree(GetProcessHeap(), 0, name);
    // The list once more through the handle, for a system that took none at
    // the making (Wine keeps only what it can express as Unix rights there).
    if (folder && !SetKernelObjectSecurity(folder, DACL_SECURITY_INFORMATION, &descriptor)) {
      CloseHandle(folder);
      RemoveDirectoryW(widePath.units);
      folder = nullptr;
    }
  }
  if (acl) LocalFree(acl);
  return reinterpret_cast<SystemHandle>(folder);
}

// A wide path of `length` units in `buffer`; 0 and an empty text when there
// is none or it does not fit whole.
static size_t CopyWholePath(const wchar_t* wide, size_t length, char* buffer, size_t size) {
  buffer[0] = 0;
  if (length == 0) return 0;
  Text whole{};
  AppendWideUnits(whole, wide, length);
  size_t copied = whole.length < size ? CopyCut(whole, buffer, size) : 0;
  TextRelease(whole);
  if (copied == 0) buffer[0] = 0;
  return copied;
}

size_t WindowsFolder(char* buffer, size_t size) {
  wchar_t wide[MAX_PATH];
  UINT length = GetWindowsDirectoryW(wide, MAX_PATH);
  return CopyWholePath(wide, length < MAX_PATH ? length : 0, buffer, size);
}

size_t SystemWindowsFolder(char* buffer, size_t size) {
  wchar_t wide[MAX_PATH];
  UINT length = GetSystemWindowsDirectoryW(wide, MAX_PATH);
  return CopyWholePath(wide, length < MAX_PATH ? length : 0, buffer, size);
}

// The known folders, and the older shell's numbers for the same folders
// where the known-folder API is missing; the user's program folder has no
// number, and lies in the local application data there.
struct KnownFolder {
  GUID id;
  int number;
  const wchar_t* below;
};
// In the order of ShellFolder.
static const KnownFolder KnownFolders[] = {
    // FOLDERID_CommonPrograms, FOLDERID_CommonStartup, FOLDERID_Programs, FOLDERID_Startup
    {{0x0139D44E, 0x6AFE, 0x49F2, {0x86, 0x90, 0x3D, 0xAF, 0xCA, 0xE6, 0xFF, 0xB8}}, CSIDL_COMMON_PROGRAMS, nullptr},
    {{0x82A5EA35, 0xD9CD, 0x47C5, {0x96, 0x29, 0xE1, 0x5D, 0x2F, 0x71, 0x4E, 0x6E}}, CSIDL_COMMON_STARTUP, nullptr},
    {{0xA77F5D77, 0x2E2B, 0x44C3, {0xA6, 0xA2, 0xAB, 0xA6, 0x01, 0x05, 0x4A, 0x51}}, CSIDL_PROGRAMS, nullptr},
    {{0xB97D20BB, 0xF46A, 0x4C97, {0xBA, 0x10, 0x5E, 0x36, 0x08, 0x43, 0x08, 0x54}}, CSIDL_STARTUP, nullptr},
    // FOLDERID_UserProgramFiles
    {{0x5CD7AEE2, 0x2219, 0x4A67, {0xB8, 0x5D, 0x6C, 0x9C, 0xE1, 0x56, 0x60, 0xCB}},
     CSIDL_LOCAL_APPDATA,
     L"\\Programs"},
};

static_assert(sizeof KnownFolders / sizeof *KnownFolders == UserProgramFilesFolder + 1, "a known folder each");

size_t KnownFolderPath(ShellFolder folder, char* buffer, size_t size) {
  const KnownFolder& known = KnownFolders[folder];
  bool create = folder == UserProgramFilesFolder;
  typedef HRESULT(WINAPI * KnownFolderFunction)(REFGUID, DWORD, HANDLE, PWSTR*);
  HMODULE shell = GetModuleHandleW(L"shell32.dll");
  KnownFolderFunction knownFolderPath = shell ? reinterpret_cast<KnownFolderFunction>(reinterpret_cast<void (*)()>(
                                                    GetProcAddress(shell, "SHGetKnownFolderPath")))
                                              : nullptr;
  PWSTR path = nullptr;
  if (knownFolderPath && knownFolderPath(known.id, create ? DWORD{KF_FLAG_CREATE} : 0, nullptr, &path) == S_OK) {
    size_t copied = CopyWholePath(path, lstrlenW(path), buffer, size);
    CoTaskMemFree(path);
    return copied;
  }
  if (path) CoTaskMemFree(path);
  // Before the known-folder API, or before it knew the folder.
  wchar_t wide[MAX_PATH + 16];
  if (SHGetFolderPathW(nullptr, known.number | (create ? CSIDL_FLAG_CREATE : 0), nullptr, SHGFP_TYPE_CURRENT, wide) !=
      S_OK)
    return CopyWholePath(wide, 0, buffer, size);
  if (known.below) {
    lstrcatW(wide, known.below);
    if (create) CreateDirectoryW(wide, nullptr);
  }
  return CopyWholePath(wide, lstrlenW(wide), buffer, size);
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

static HKEY RootKey(RegistryRoot root) { return root == MachineRoot ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }

bool CreateRegistryKey(RegistryRoot root, const char* subkey, RegistryKey& key) {
  WideText wideSubkey(subkey);
  HKEY handle = nullptr;
  LONG result = RegCreateKeyExW(RootKey(root), wideSubkey.units, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                                nullptr, &handle, nullptr);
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

void CloseRegistryKey(RegistryKey key) { RegCloseKey(AsKey(key)); }

bool DeleteRegistryKey(RegistryRoot root, const char* subkey) {
  WideText wideSubkey(subkey);
  return RegDeleteKeyW(RootKey(root), wideSubkey.units) == ERROR_SUCCESS;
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
