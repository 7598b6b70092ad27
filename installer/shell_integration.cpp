/*
 * Records the product's traces in the shell through the platform calls. Shortcut files, and
 * folders made for them, go into the removal log only after they succeed. Uninstall registry
 * values are not logged; they are deleted by key name. Shell folder paths come back ending in "\"
 * or empty, so callers can append a name directly.
 */
#include "shell_integration.h"

#include <string.h>

#include "install_kind.h"
#include "platform.h"
#include "removal_log.h"

static const char UninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

bool CreateShortcutLogged(const char* linkPath, const char* targetPath, const char* arguments) {
  // A null `arguments` becomes "", which the platform treats as present, so every shortcut gets an
  // arguments field.
  bool saved = CreateShortcut(linkPath, targetPath, arguments ? arguments : "", nullptr, nullptr, 0) == ResultOk;
  if (saved) LogEntry('F', linkPath);
  return saved;
}

static void UninstallKeyPath(const char* keyName, ShortText& path) {
  Assign(path, UninstallKey);
  Append(path, keyName);
}

// Writes the text with its zero, cut at 254 characters so that both fit a
// 255-character string.
static bool SetText(RegistryKey key, const char* name, const char* value) {
  char data[ShortTextLimit];
  size_t length = strlen(value);
  // `data` holds 255 bytes, so at most 254 characters plus the zero fit: a 300-character value is
  // written as 254 characters and its zero, size 255.
  if (length > ShortTextLimit - 1) length = ShortTextLimit - 1;
  memcpy(data, value, length);
  data[length] = 0;
  return SetRegistryValue(key, name, RegistryText, data, static_cast<uint32_t>(length + 1));
}

static bool SetNumber(RegistryKey key, const char* name, uint32_t value) {
  return SetRegistryValue(key, name, RegistryNumber, &value, sizeof value);
}

// Opens (or creates) the key `keyName` under the Uninstall key of `root`.
static bool OpenUninstallKey(RegistryRoot root, const char* keyName, RegistryKey& key) {
  ShortText keyPath;
  UninstallKeyPath(keyName, keyPath);
  return CreateRegistryKey(root, keyPath.bytes, key);
}

bool RegisterUninstall(RegistryRoot root, const char* keyName, const UninstallEntry& entry) {
  RegistryKey key;
  if (!OpenUninstallKey(root, keyName, key)) return false;
  // The && chain stops at the first failed write; the values already written stay in the key.
  bool written = SetText(key, "DisplayName", entry.displayName) &&
                 SetText(key, "UninstallString", entry.uninstallCommand) && SetNumber(key, "NoModify", 1) &&
                 SetNumber(key, "NoRepair", 1) && SetText(key, "QuietUninstallString", entry.quietUninstallCommand) &&
                 SetText(key, "DisplayIcon", entry.displayIcon) &&
                 SetText(key, "DisplayVersion", entry.displayVersion) && SetText(key, "Publisher", entry.publisher) &&
                 SetText(key, "InstallLocation", entry.installLocation) &&
                 SetText(key, "URLInfoAbout", entry.aboutAddress);
  // Closed whether or not every write succeeded.
  CloseRegistryKey(key);
  return written;
}

bool RegisterInstalledSize(RegistryRoot root, const char* keyName, uint32_t kibibytes) {
  RegistryKey key;
  if (!OpenUninstallKey(root, keyName, key)) return false;
  bool written = SetNumber(key, "EstimatedSize", kibibytes);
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
  // The "\" is added only when a path was found, so a missing folder stays empty for the Length
  // test of callers.
  if (Length(path) > 0) Append(path, "\\");
}

void ShellSubfolderPath(ShellFolder shellFolder, const char* subfolder, ShortText& path) {
  ShortText folder;
  ShellFolderPath(shellFolder, folder);
  Assign(path, "");
  // A subfolder whose path would be cut would be another folder.
  if (Length(folder) == 0 || !Fits(folder, subfolder)) return;
  Append(folder, subfolder);
  // Anything of that name counts as present, a file too.
  if (PathExists(folder.bytes) || MakeFolderLogged(folder.bytes)) {
    Assign(path, folder.bytes);
    Append(path, "\\");
  }
}
