// The product in the Windows shell: logged shortcut files, the entry in the
// list of installed programs, and the shell's folders they go in.
#pragma once

#include <stdint.h>

#include "platform.h"
#include "short_text.h"

// The platform's CreateShortcut with empty arguments when none are given, no description and
// no icon; records "F" and the link path when it was saved.
bool CreateShortcutLogged(const char* linkPath, const char* targetPath, const char* arguments);

// Writes "DisplayName", "UninstallString", "NoModify" and "NoRepair" into the
// key `keyName` under the Uninstall key of `root`, in this order, stopping at
// the first failure. The two texts are each cut at 254 characters.
bool RegisterUninstall(RegistryRoot root, const char* keyName, const char* displayName, const char* uninstallCommand);

// Deletes the key `keyName` under the Uninstall key of `root`.
bool UnregisterUninstall(RegistryRoot root, const char* keyName);

// The shell folder's path (FindShellFolder) followed by "\"; empty when there
// is none.
void ShellFolderPath(ShellFolder folder, ShortText& path);

// The folder `subfolder` inside that shell folder, followed by "\". Made (and
// logged) when nothing of that name exists; empty when the shell folder can't
// be read or the subfolder can't be made.
void ShellSubfolderPath(ShellFolder shellFolder, const char* subfolder, ShortText& path);
