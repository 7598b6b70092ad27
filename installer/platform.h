// The installer's own platform calls; those both programs make are in
// common/platform.h. win32_platform.cpp implements them with the Win32 API
// ("A" functions, Windows-1250 bytes unchanged); the host tests link a fake
// instead.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "../common/platform.h"

typedef uintptr_t RegistryKey;  // 0: no key

// COM result codes.
const int32_t ResultOk = 0;
const int32_t ResultFail = static_cast<int32_t>(0x80004005);

// Registry value types.
const uint32_t RegistryText = 1;    // REG_SZ
const uint32_t RegistryNumber = 4;  // REG_DWORD

const uint32_t ErrorCallNotImplemented = 120;

typedef uintptr_t SystemHandle;  // a process or folder handle; 0: none

// --- Process

// Ends the process at once, with `exitCode`.
[[noreturn]] void EndProgram(int exitCode);

// Starts a program like StartProgram, but the program inherits this
// process's inheritable handles. Returns a handle of the new process, good
// for waiting on its end; 0 when no process started.
SystemHandle StartProgramInheriting(const char* commandLine, const char* currentFolder);

// Waits, without using the processor, until the process of `process` has
// ended, and closes the handle. True, with the process's exit code, when it
// ended.
bool WaitForProcessEnd(SystemHandle process, uint32_t& exitCode);

// Closes a handle this process holds.
void CloseSystemHandle(SystemHandle handle);

// Makes `path` the process's current folder.
bool SetCurrentFolder(const char* path);

// Whether the process runs with administrator rights (elevated, where the
// system has elevation).
bool RunsElevated();

enum ElevatedRun { ElevatedRunEnded, ElevationDeclined, ElevatedRunFailed };

// Runs the program `program` with `parameters` with administrator rights,
// the system asking the user for an administrator's consent or password,
// and waits for its end: ElevatedRunEnded with its exit code, or
// ElevationDeclined when the user said no.
ElevatedRun RunElevated(const char* program, const char* parameters, uint32_t& exitCode);

// Fills `bytes` with numbers nobody can foresee.
void RandomBytes(unsigned char* bytes, size_t count);

// --- Files and folders

// Opens a file for writing at its end, creating it when missing; a missing
// folder is not created. Returns 0 when it can't.
FileHandle OpenFileForAppending(const char* path);

// Opens a file for writing from its start, creating it or emptying it. Returns
// 0 when it can't.
FileHandle OpenFileForWriting(const char* path);

// Writes all `length` bytes; false on any error.
bool WriteToFile(FileHandle file, const char* bytes, size_t length);

bool CopyFileReplacing(const char* source, const char* destination);  // CopyFileA, fail-if-exists false
bool CopyFileNew(const char* source, const char* destination);        // CopyFileA, fail-if-exists true
bool MoveFileNamed(const char* source, const char* destination);      // MoveFileExA on one volume, no replacing
bool DeleteFileNamed(const char* path);                               // DeleteFileA
bool MakeFolder(const char* path);                                    // CreateDirectoryA, default security
bool RemoveFolder(const char* path);                                  // RemoveDirectoryA

// Whether a file or folder of that name exists (FindFirstFileA, FindClose).
bool PathExists(const char* path);

// Opens an existing file for reading and, through the handle, for deletion;
// shared with readers only, so that nobody can write, rename or delete it
// while it is open. Returns 0 when it can't.
FileHandle OpenFileHeld(const char* path);

// Marks a file opened by OpenFileHeld for deletion: the file read through
// the handle goes when the handle is closed, whatever lies at its path then.
bool DeleteHeldFile(FileHandle file);

// The size in bytes of the files directly in `folder` (not in its folders).
uint64_t FolderFilesSize(const char* folder);

// Whether the item at `path` is a reparse point (a junction or a symbolic
// link); false when there is none.
bool IsReparsePoint(const char* path);

// Creates a folder that must not exist yet, with an access list of its own
// that its files inherit and that takes nothing from the folder above it:
// full control for Administrators and SYSTEM and, when `elevated`, read and
// execute for the process's user (who then, as the folder's owner, gets no
// more); otherwise full control for the user alone. Returns a handle of the
// new folder, made in the same step, which keeps anybody from renaming or
// deleting the folder while it is open, in this process or in a program that
// inherits it (the handle is inheritable). 0 when the folder exists or the
// access list can't be made or set.
SystemHandle MakePrivateFolder(const char* path, bool elevated);

// The Windows directory, zero-ended in `buffer`; returns its length, 0 when
// the call fails or the path does not fit.
size_t WindowsFolder(char* buffer, size_t size);

// The Windows folder of the system itself (%SystemRoot%), which no user can
// change or have redirected for them; zero-ended in `buffer`, returns its
// length, 0 when the call fails or the path does not fit.
size_t SystemWindowsFolder(char* buffer, size_t size);

// The shell's folders the installer puts its shortcuts and its files in.
enum ShellFolder {
  CommonProgramsFolder,    // the Start menu's Programs of all users
  CommonStartupFolder,     // Startup of all users
  UserProgramsFolder,      // the user's own Programs
  UserStartupFolder,       // the user's own Startup
  UserProgramFilesFolder,  // the user's own folder for programs (made when missing)
};

// The folder's path as the known-folder API gives it, without a trailing
// "", zero-ended in `buffer`; returns its length, 0 when the system has no
// such folder or the path does not fit.
size_t KnownFolderPath(ShellFolder folder, char* buffer, size_t size);

// GetTempPathA: returns its count, which exceeds `size` when the path does not
// fit (the buffer is then not filled).
size_t TemporaryFolder(char* buffer, size_t size);

// --- Deletion at the next start

// MoveFileExA(path, no new name, MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING).
bool ScheduleDeletion(const char* path);

// GetLastError.
uint32_t LastErrorCode();

// GetPrivateProfileSectionA and WritePrivateProfileSectionA; `list` is items
// "key=value", each ended by a zero byte, with one more zero byte after the last.
uint32_t ReadIniSection(const char* section, const char* file, char* buffer, uint32_t size);
bool WriteIniSection(const char* section, const char* file, const char* list);

// --- Registry

enum RegistryRoot { MachineRoot, UserRoot };  // HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER

// RegCreateKeyExA under the root, non-volatile, KEY_WRITE.
bool CreateRegistryKey(RegistryRoot root, const char* subkey, RegistryKey& key);
bool SetRegistryValue(RegistryKey key, const char* name, uint32_t type, const void* data, uint32_t size);
void CloseRegistryKey(RegistryKey key);
// RegDeleteKeyA under the root.
bool DeleteRegistryKey(RegistryRoot root, const char* subkey);

// --- Shortcuts

// Saves a shortcut file at `linkPath` through the shell-link object: the
// target `targetPath`, `arguments` only when present (an empty text is
// present), `description` and the icon (each may be null), and no working
// directory. COM is started and ended within the call. Returns the COM result: ResultFail when the object can't be
// made, lacks IPersistFile or the link path does not fit the shell's 260
// wide characters, otherwise what saving returned.
int32_t CreateShortcut(const char* linkPath, const char* targetPath, const char* arguments, const char* description,
                       const char* iconPath, int iconIndex);
