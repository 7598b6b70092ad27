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

// --- Process

// Waits without using the processor.
void Pause(uint32_t milliseconds);

// Ends the process at once, with exit code 1.
[[noreturn]] void EndProgram();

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
bool DeleteFileNamed(const char* path);                               // DeleteFileA
bool MakeFolder(const char* path);                                    // CreateDirectoryA, default security
bool RemoveFolder(const char* path);                                  // RemoveDirectoryA

// Whether a file or folder of that name exists (FindFirstFileA, FindClose).
bool PathExists(const char* path);

// The Windows directory, zero-ended in `buffer`; returns its length, 0 when
// the call fails or the path does not fit.
size_t WindowsFolder(char* buffer, size_t size);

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

// RegCreateKeyExA under HKEY_LOCAL_MACHINE, non-volatile, KEY_WRITE.
bool CreateMachineKey(const char* subkey, RegistryKey& key);
// RegOpenKeyExA under HKEY_CURRENT_USER with KEY_READ.
bool OpenUserKey(const char* subkey, RegistryKey& key);
bool SetRegistryValue(RegistryKey key, const char* name, uint32_t type, const void* data, uint32_t size);
// RegQueryValueExA without type: `size` holds the buffer's size before and the
// data's size after the call.
bool QueryRegistryValue(RegistryKey key, const char* name, void* data, uint32_t& size);
void CloseRegistryKey(RegistryKey key);
// RegDeleteKeyA under HKEY_LOCAL_MACHINE.
bool DeleteMachineKey(const char* subkey);

// --- Shortcuts

// Saves a shortcut file at `linkPath` through the shell-link object: the
// target `targetPath`, `arguments` only when present (an empty text is
// present), `description` and the icon (each may be null), and no working
// directory. COM is started and ended within the call. Returns the COM result: ResultFail when the object can't be
// made, lacks IPersistFile or the link path does not fit the shell's 260
// wide characters, otherwise what saving returned.
int32_t CreateShortcut(const char* linkPath, const char* targetPath, const char* arguments, const char* description,
                       const char* iconPath, int iconIndex);
