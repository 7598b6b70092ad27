// The product in the Windows shell: logged shortcut files, the entry in the
// list of installed programs, and the shell's folders they go in.
#pragma once

#include <stdint.h>

#include "platform.h"
#include "short_text.h"

// The platform's CreateShortcut with empty arguments when none are given, no description and
// no icon; records "F" and the link path when it was saved.
bool CreateShortcutLogged(const char* linkPath, const char* targetPath, const char* arguments);

// What the list of installed programs shows of the product, and how it
// removes it.
struct UninstallEntry {
  const char* displayName;
  const char* uninstallCommand;
  const char* quietUninstallCommand;  // the removal without boxes
  const char* displayIcon;            // the program whose icon stands for the product
  const char* displayVersion;
  const char* publisher;
  const char* installLocation;
  const char* aboutAddress;
};

// Writes "DisplayName", "UninstallString", "NoModify" and "NoRepair" (both
// 1), "QuietUninstallString", "DisplayIcon", "DisplayVersion", "Publisher",
// "InstallLocation" and "URLInfoAbout" into the key `keyName` under the
// Uninstall key of `root`, in this order, stopping at the first failure. The
// texts are each cut at 254 characters.
bool RegisterUninstall(RegistryRoot root, const char* keyName, const UninstallEntry& entry);

// Writes "EstimatedSize", the installed files' size in KiB, into that key.
bool RegisterInstalledSize(RegistryRoot root, const char* keyName, uint32_t kibibytes);

// Deletes the key `keyName` under the Uninstall key of `root`.
bool UnregisterUninstall(RegistryRoot root, const char* keyName);

// The shell folder's path (FindShellFolder) followed by "\"; empty when there
// is none.
void ShellFolderPath(ShellFolder folder, ShortText& path);

// The folder `subfolder` inside that shell folder, followed by "\". Made (and
// logged) when nothing of that name exists; empty when the shell folder can't
// be read or the subfolder can't be made.
void ShellSubfolderPath(ShellFolder shellFolder, const char* subfolder, ShortText& path);
