#include "log_entry_check.h"

#include <string.h>

#include "../common/encoding.h"
#include "path_compare.h"
#include "platform.h"

// A drive letter, ":", "\" and names separated by single "\", each neither
// empty nor ending in "." or blank; only characters a name may hold, none of
// them in escaped form when it has a plain one (the system would see a
// separator or a dot the check did not).
static bool IsPlainLocalPath(const char* path) {
  size_t length = strlen(path);
  bool drive = length > 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
               path[1] == ':' && path[2] == '\\';
  if (!drive) return false;
  const char* end = path + length;
  const char* name = path + 3;
  for (const char* cursor = name; cursor < end;) {
    const char* character = cursor;
    uint16_t unit = NextUnit(cursor, end);
    if (*character == UnitEscape && cursor - character == static_cast<ptrdiff_t>(EscapedUnitLength) && unit < 0x80)
      return false;
    if (unit < 0x20 || (unit < 0x80 && strchr("/:*?<>\"|", static_cast<char>(unit)) != nullptr)) return false;
    if (unit == '\\' || cursor == end) {
      const char* nameEnd = unit == '\\' ? character : end;
      if (nameEnd == name || nameEnd[-1] == '.' || nameEnd[-1] == ' ') return false;
      name = cursor;
    }
  }
  return true;
}

void FindRemovalScope(InstallKind kind, RemovalScope& scope) {
  FindInstallFolder(kind, scope.installFolder);
  KnownFolderPath(ProgramsFolderOf(kind), scope.programsFolder.bytes, ShortTextLimit);
  KnownFolderPath(StartupFolderOf(kind), scope.startupFolder.bytes, ShortTextLimit);
  scope.earlierShellItems = kind == ForAllUsers;
}

// Whether `path` is `name` directly inside `folder`; `trusted` is then the
// folder's length.
static bool IsNamedIn(const char* path, const ShortText& folder, const char* name, size_t& trusted) {
  size_t inside;
  if (!LiesInside(path, folder.bytes, inside) || !SamePath(path + inside, name)) return false;
  trusted = inside - 1;
  return true;
}

// The shell items the installer makes, in the scope's own folders or, for
// an earlier version's, by their names alone.
static bool IsShellItem(char marker, const char* path, const RemovalScope& scope, size_t& trusted) {
  ShortText menu;
  Assign(menu, scope.programsFolder.bytes);
  Append(menu, "\\Ranoslov");
  bool menuKnown = Length(scope.programsFolder) > 0;
  if (marker == 'D' && menuKnown && IsNamedIn(path, scope.programsFolder, "Ranoslov", trusted)) return true;
  if (marker == 'F' && menuKnown &&
      (IsNamedIn(path, menu, " Ranoslov.lnk", trusted) || IsNamedIn(path, menu, "Něco jako manuál.lnk", trusted))) {
    trusted = Length(scope.programsFolder);
    return true;
  }
  if (marker == 'F' && Length(scope.startupFolder) > 0 && IsNamedIn(path, scope.startupFolder, "Ranoslov.lnk", trusted))
    return true;
  if (!scope.earlierShellItems) return false;

  // The last name, and the one before it (the drive when there is none).
  const char* last = strrchr(path, '\\') + 1;
  size_t lastLength = strlen(last);
  const char* parentEnd = last - 1;
  const char* parent = parentEnd;
  while (parent > path && parent[-1] != '\\') --parent;
  size_t parentLength = static_cast<size_t>(parentEnd - parent);
  trusted = 3;
  if (marker == 'D') return SameName(last, lastLength, "Ranoslov");
  if (marker != 'F') return false;
  if (SameName(last, lastLength, "Ranoslov.lnk")) return true;
  bool menuShortcut = SameName(last, lastLength, " Ranoslov.lnk") || SameName(last, lastLength, "Něco jako manuál.lnk");
  return menuShortcut && SameName(parent, parentLength, "Ranoslov");
}

bool IsProductEntry(const char* line, const RemovalScope& scope, size_t& trusted) {
  trusted = 0;
  if (*line == 0) return true;
  const char* path = line + 1;
  if (!IsPlainLocalPath(path)) return false;
  size_t inside;
  if (SamePath(path, scope.installFolder.bytes) || LiesInside(path, scope.installFolder.bytes, inside)) {
    trusted = Length(scope.installFolder);
    return true;
  }
  return IsShellItem(line[0], path, scope, trusted);
}

bool ReachedThroughLink(const char* path, size_t from) {
  size_t length = strlen(path);
  for (size_t end = from; end < length; ++end) {
    if (path[end] != '\\') continue;
    ShortText folder;
    Assign(folder, "");
    AppendBytes(folder, path, end);
    if (IsReparsePoint(folder.bytes)) return true;
  }
  return false;
}
