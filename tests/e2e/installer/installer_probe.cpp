// Runs single operations of the installer's own code against the real system,
// and reads back what they made through the system's own interfaces, for the
// end-to-end tests. Texts are taken and printed as Windows-1250 bytes: each
// result is one line "name=hex bytes".
//
//   installer_probe shortcut LOG LINK TARGET     CreateShortcutLogged, the log open
//   installer_probe read-shortcut LINK           the shortcut as the shell reads it
//   installer_probe make-folder LOG PATH         MakeFolderLogged, the log open
//   installer_probe register ROOT KEY NAME COMMAND  RegisterUninstall under ROOT, machine or user, with
//                                                COMMAND for every text but the name
//   installer_probe unregister ROOT KEY          UnregisterUninstall
//   installer_probe read-uninstall KEY           the entry's texts under HKLM, read with RegQueryValueExA
//   installer_probe shell-folder NAME            ShellFolderPath of common-programs, common-startup,
//                                                programs, startup or user-program-files
//   installer_probe delete-at-restart PATH       DeleteAtRestart
//   installer_probe is-link PATH                 IsReparsePoint
//   installer_probe private-folder PATH          MakePrivateFolder, elevated as the probe runs
//   installer_probe access-list PATH             a folder's owner and access list (SDDL), and
//                                                whether it lets the user write without elevation
//   installer_probe watch-hand-over TEMP SECONDS  as another program of the user during a removal:
//                                                waits for a hand-over folder "~RS*" in TEMP and
//                                                tries to rename it away; tells whether the old
//                                                fixed names "~REMOVE.*" came up in TEMP
//   installer_probe hand-over-access-list elevated|user
//                                                the same of the list MakePrivateFolder gives
//
// Exit code 0 when the command ran, 1 on bad usage.
#include <windows.h>
// The shell-link and persist-file interfaces need windows.h first.
#include <objidl.h>
#include <sddl.h>
#include <shlobj.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "../../../installer/deferred_deletion.h"
#include "../../../installer/platform.h"
#include "../../../installer/removal_log.h"
#include "../../../installer/shell_integration.h"
#include "../../../installer/win32_access.h"

static void Print(const char* name, const char* bytes, size_t length) {
  printf("%s=", name);
  for (size_t i = 0; i < length; ++i) printf("%02x", static_cast<unsigned char>(bytes[i]));
  printf("\n");
}

static void Print(const char* name, const char* text) { Print(name, text, strlen(text)); }

static void PrintFlag(const char* name, bool value) { Print(name, value ? "1" : "0"); }

static int ReadShortcut(const char* link) {
  CoInitialize(nullptr);
  IShellLinkA* shellLink = nullptr;
  IPersistFile* file = nullptr;
  HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                    reinterpret_cast<void**>(&shellLink));
  if (SUCCEEDED(result)) result = shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
  WCHAR wideLink[MAX_PATH];
  MultiByteToWideChar(CP_ACP, 0, link, -1, wideLink, MAX_PATH);
  if (SUCCEEDED(result)) result = file->Load(wideLink, STGM_READ);
  PrintFlag("loaded", SUCCEEDED(result));
  if (SUCCEEDED(result)) {
    char text[1024] = "";
    WIN32_FIND_DATAA found;
    shellLink->GetPath(text, sizeof text, &found, SLGP_RAWPATH);
    Print("path", text);
    text[0] = 0;
    shellLink->GetArguments(text, sizeof text);
    Print("arguments", text);
    text[0] = 0;
    shellLink->GetWorkingDirectory(text, sizeof text);
    Print("working_folder", text);
  }
  if (file) file->Release();
  if (shellLink) shellLink->Release();
  CoUninitialize();
  return 0;
}

static RegistryRoot RootNamed(const char* name) { return strcmp(name, "user") == 0 ? UserRoot : MachineRoot; }

static int ReadUninstall(const char* keyName) {
  char path[512] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
  strncat(path, keyName, sizeof path - strlen(path) - 1);
  HKEY key;
  bool opened = RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) == ERROR_SUCCESS;
  PrintFlag("exists", opened);
  if (!opened) return 0;
  static const char* const Names[] = {"DisplayName", "UninstallString"};
  for (const char* name : Names) {
    char data[1024];
    DWORD size = sizeof data, type = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size) == ERROR_SUCCESS)
      Print(name, data, size);  // with its zero, as stored
  }
  RegCloseKey(key);
  return 0;
}

// The token's user and groups, but not Administrators: who the user is
// without elevation.
static bool IsUsersOwn(PSID sid, HANDLE token) {
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  TOKEN_USER* user = static_cast<TOKEN_USER*>(LocalAlloc(LPTR, size));
  bool own = GetTokenInformation(token, TokenUser, user, size, &size) && EqualSid(sid, user->User.Sid);
  LocalFree(user);
  if (own) return true;
  size = 0;
  GetTokenInformation(token, TokenGroups, nullptr, 0, &size);
  TOKEN_GROUPS* groups = static_cast<TOKEN_GROUPS*>(LocalAlloc(LPTR, size));
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  PSID administrators = nullptr;
  AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                           &administrators);
  if (GetTokenInformation(token, TokenGroups, groups, size, &size))
    for (DWORD i = 0; i < groups->GroupCount && !own; ++i)
      own = EqualSid(sid, groups->Groups[i].Sid) && !EqualSid(sid, administrators);
  FreeSid(administrators);
  LocalFree(groups);
  return own;
}

// A descriptor's owner and list as SDDL, and the rights its allowing
// entries give the user without elevation: the entries of the user and of
// its groups but Administrators, and as the owner (a descriptor without
// owner counts as the user's) those of OWNER RIGHTS, or where there is none
// the owner's implicit right to change the list.
static void PrintAccess(PSECURITY_DESCRIPTOR descriptor) {
  const SECURITY_INFORMATION Parts = OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
  char* sddl = nullptr;
  ConvertSecurityDescriptorToStringSecurityDescriptorA(descriptor, SDDL_REVISION_1, Parts, &sddl, nullptr);
  Print("sddl", sddl ? sddl : "");
  if (sddl) LocalFree(sddl);
  HANDLE token = nullptr;
  OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
  PSID owner = nullptr, ownerRights = nullptr;
  BOOL defaulted = FALSE, present = FALSE;
  PACL acl = nullptr;
  GetSecurityDescriptorOwner(descriptor, &owner, &defaulted);
  GetSecurityDescriptorDacl(descriptor, &present, &acl, &defaulted);
  SID_IDENTIFIER_AUTHORITY creator = SECURITY_CREATOR_SID_AUTHORITY;
  AllocateAndInitializeSid(&creator, 1, 4, 0, 0, 0, 0, 0, 0, 0, &ownerRights);
  bool userOwns = !owner || IsUsersOwn(owner, token);
  DWORD rights = 0;
  bool ownerRightsListed = false;
  for (DWORD i = 0; present && acl && i < acl->AceCount; ++i) {
    ACE_HEADER* header = nullptr;
    if (!GetAce(acl, i, reinterpret_cast<void**>(&header)) || header->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
    ACCESS_ALLOWED_ACE* ace = reinterpret_cast<ACCESS_ALLOWED_ACE*>(header);
    PSID sid = &ace->SidStart;
    if (EqualSid(sid, ownerRights)) {
      ownerRightsListed = true;
      if (userOwns) rights |= ace->Mask;
    } else if (IsUsersOwn(sid, token)) {
      rights |= ace->Mask;
    }
  }
  if (userOwns && !ownerRightsListed) rights |= WRITE_DAC | READ_CONTROL;
  if (!present || !acl) rights = GENERIC_ALL;
  const DWORD Writing = FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_WRITE_EA | FILE_DELETE_CHILD |
                        FILE_WRITE_ATTRIBUTES | DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;
  char mask[16];
  snprintf(mask, sizeof mask, "%08lx", static_cast<unsigned long>(rights));
  Print("user_rights", mask);
  PrintFlag("user_may_write", (rights & Writing) != 0);
  FreeSid(ownerRights);
  CloseHandle(token);
}

// The access list of a folder as the system gives it.
static int FolderAccess(const char* path) {
  WCHAR widePath[MAX_PATH];
  MultiByteToWideChar(1250, 0, path, -1, widePath, MAX_PATH);
  DWORD needed = 0;
  const SECURITY_INFORMATION Parts = OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
  GetFileSecurityW(widePath, Parts, nullptr, 0, &needed);
  PSECURITY_DESCRIPTOR descriptor = LocalAlloc(LPTR, needed ? needed : 1);
  bool read = needed && GetFileSecurityW(widePath, Parts, descriptor, needed, &needed);
  PrintFlag("read", read);
  if (read) PrintAccess(descriptor);
  LocalFree(descriptor);
  return 0;
}

// The access list the installer's code gives a hand-over folder.
static int HandOverAccess(bool elevated) {
  SECURITY_DESCRIPTOR descriptor;
  ACL* acl = nullptr;
  bool made = PrivateFolderDescriptor(elevated, descriptor, acl);
  PrintFlag("made", made);
  if (made) PrintAccess(&descriptor);
  if (acl) LocalFree(acl);
  return 0;
}

// Whether TEMP holds an item matching `pattern`; its name into `found`.
static bool FindIn(const WCHAR* temporary, const WCHAR* pattern, WCHAR* found) {
  WCHAR search[MAX_PATH];
  lstrcpyW(search, temporary);
  lstrcatW(search, pattern);
  WIN32_FIND_DATAW data;
  HANDLE handle = FindFirstFileW(search, &data);
  if (handle == INVALID_HANDLE_VALUE) return false;
  if (found) lstrcpyW(found, data.cFileName);
  FindClose(handle);
  return true;
}

static int WatchHandOver(const char* temporaryPath, int seconds) {
  WCHAR temporary[MAX_PATH];
  MultiByteToWideChar(1250, 0, temporaryPath, -1, temporary, MAX_PATH);
  bool fixedBefore = FindIn(temporary, L"~REMOVE.*", nullptr);
  bool seen = false, fixedNames = false;
  DWORD renameError = 0;
  WCHAR name[MAX_PATH];
  for (DWORD start = GetTickCount(); !seen && GetTickCount() - start < static_cast<DWORD>(seconds) * 1000;) {
    fixedNames = fixedNames || (!fixedBefore && FindIn(temporary, L"~REMOVE.*", nullptr));
    if (FindIn(temporary, L"~RS*", name)) {
      seen = true;
      WCHAR from[MAX_PATH], to[MAX_PATH];
      lstrcpyW(from, temporary);
      lstrcatW(from, name);
      lstrcpyW(to, from);
      lstrcatW(to, L".away");
      // Renamed away, another folder could take its place.
      if (MoveFileW(from, to)) {
        MoveFileW(to, from);
      } else {
        renameError = GetLastError();
      }
    } else {
      Sleep(1);
    }
  }
  PrintFlag("seen", seen);
  PrintFlag("fixed_names", fixedNames);
  char error[16];
  snprintf(error, sizeof error, "%lu", static_cast<unsigned long>(renameError));
  Print("rename_error", error);
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const char* command = argv[1];
  if (strcmp(command, "shortcut") == 0 && argc == 5) {
    OpenRemovalLog(argv[2], true);
    PrintFlag("saved", CreateShortcutLogged(argv[3], argv[4], nullptr));
    CloseRemovalLog();
  } else if (strcmp(command, "read-shortcut") == 0 && argc == 3) {
    return ReadShortcut(argv[2]);
  } else if (strcmp(command, "make-folder") == 0 && argc == 4) {
    PrintFlag("log_open", OpenRemovalLog(argv[2], true));
    PrintFlag("made", MakeFolderLogged(argv[3]));
    CloseRemovalLog();
  } else if (strcmp(command, "register") == 0 && argc == 6) {
    // The other texts of the entry: the command's.
    const char* text = argv[5];
    UninstallEntry entry = {argv[4], text, text, text, text, text, text, text};
    PrintFlag("registered", RegisterUninstall(RootNamed(argv[2]), argv[3], entry));
  } else if (strcmp(command, "unregister") == 0 && argc == 4) {
    PrintFlag("unregistered", UnregisterUninstall(RootNamed(argv[2]), argv[3]));
  } else if (strcmp(command, "read-uninstall") == 0 && argc == 3) {
    return ReadUninstall(argv[2]);
  } else if (strcmp(command, "shell-folder") == 0 && argc == 3) {
    static const char* const Names[] = {"common-programs", "common-startup", "programs", "startup",
                                        "user-program-files"};
    size_t folder = 0;
    while (folder < sizeof Names / sizeof *Names && strcmp(Names[folder], argv[2]) != 0) ++folder;
    if (folder == sizeof Names / sizeof *Names) return 1;
    ShortText path;
    ShellFolderPath(static_cast<ShellFolder>(folder), path);
    Print("path", path.bytes);
  } else if (strcmp(command, "delete-at-restart") == 0 && argc == 3) {
    PrintFlag("scheduled", DeleteAtRestart(argv[2]));
  } else if (strcmp(command, "private-folder") == 0 && argc == 3) {
    bool elevated = RunsElevated();
    PrintFlag("elevated", elevated);
    SystemHandle held = MakePrivateFolder(argv[2], elevated);
    PrintFlag("made", held != 0);
    if (held) CloseSystemHandle(held);
  } else if (strcmp(command, "watch-hand-over") == 0 && argc == 4) {
    return WatchHandOver(argv[2], atoi(argv[3]));
  } else if (strcmp(command, "is-link") == 0 && argc == 3) {
    PrintFlag("link", IsReparsePoint(argv[2]));
  } else if (strcmp(command, "access-list") == 0 && argc == 3) {
    return FolderAccess(argv[2]);
  } else if (strcmp(command, "hand-over-access-list") == 0 && argc == 3) {
    return HandOverAccess(strcmp(argv[2], "elevated") == 0);
  } else {
    return 1;
  }
  return 0;
}
