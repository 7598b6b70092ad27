#include "shell_integration.h"

#include <string.h>

#include "install_kind.h"
#include "platform.h"
#include "removal_log.h"

static const char UninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

bool CreateShortcutLogged(const char* linkPath, const char* targetPath, const char* arguments) {
  bool saved = CreateShortcut(linkPath, targetPath, arguments ? arguments : "", nullptr, nullptr, 0) == ResultOk;
  if (saved) LogEntry('F', linkPath);
  return saved;
}

static void UninstallKeyPath(const char* keyName, ShortText& path) {
  Assign(path, UninstallKey);
  Append(path, keyName);
}

// The text and its zero, which must fit a 255-character string.
static void RegistryText255(const char* value, char (&data)[ShortTextLimit], uint32_t& size) {
  size_t length = strlen(value);
  if (length > ShortTextLimit - 1) length = ShortTextLimit - 1;
  memcpy(data, value, length);
  data[length] = 0;
  size = static_cast<uint32_t>(length + 1);
}

bool RegisterUninstall(RegistryRoot root, const char* keyName, const char* displayName, const char* uninstallCommand) {
  char name[ShortTextLimit], command[ShortTextLimit];
  uint32_t nameSize, commandSize;
  RegistryText255(displayName, name, nameSize);
  RegistryText255(uninstallCommand, command, commandSize);
  ShortText keyPath;
  UninstallKeyPath(keyName, keyPath);
  RegistryKey key;
  if (!CreateRegistryKey(root, keyPath.bytes, key)) return false;
  const uint32_t one = 1;
  bool written = SetRegistryValue(key, "DisplayName", RegistryText, name, nameSize) &&
                 SetRegistryValue(key, "UninstallString", RegistryText, command, commandSize) &&
                 SetRegistryValue(key, "NoModify", RegistryNumber, &one, sizeof one) &&
                 SetRegistryValue(key, "NoRepair", RegistryNumber, &one, sizeof one);
  CloseRegistryKey(key);
  return written;
}

bool UnregisterUninstall(RegistryRoot root, const char* keyName) {
  ShortText keyPath;
  UninstallKeyPath(keyName, keyPath);
  return DeleteRegistryKey(root, keyPath.bytes);
}

void ShellFolderPath(ShellFolder folder, ShortText& path) {
  FindShellFolder(folder, path);
  if (Length(path) > 0) Append(path, "\\");
}

void ShellSubfolderPath(ShellFolder shellFolder, const char* subfolder, ShortText& path) {
  ShortText folder;
  ShellFolderPath(shellFolder, folder);
  Assign(path, "");
  if (Length(folder) == 0) return;
  Append(folder, subfolder);
  // Anything of that name counts as present, a file too.
  if (PathExists(folder.bytes) || MakeFolderLogged(folder.bytes)) {
    Assign(path, folder.bytes);
    Append(path, "\\");
  }
}
