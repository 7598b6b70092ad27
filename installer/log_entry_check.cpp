/*
 * Decides whether a removal-log line names something the installer makes, and how much of its path
 * the scope itself vouches for. FindRemovalScope gathers the folders. IsProductEntry tries the
 * install folder first and falls back to IsShellItem. ReachedThroughLink tests, from a given
 * position on, each folder of a path for a link.
 */
#include "log_entry_check.h"

#include <string.h>

#include "path_compare.h"
#include "platform.h"

void FindRemovalScope(InstallKind kind, RemovalScope& scope) {
  FindInstallFolder(kind, scope.installFolder);
  FindShellFolder(ProgramsFolderOf(kind), scope.programsFolder);
  FindShellFolder(StartupFolderOf(kind), scope.startupFolder);
  scope.earlierShellItems = kind == ForAllUsers;
}

// Whether `path` is `name` directly inside `folder`; `trusted` is then the
// folder's length.
static bool IsNamedIn(const char* path, const ShortText& folder, const char* name, size_t& trusted) {
  size_t inside;
  if (!LiesInside(path, folder.bytes, inside) || !SamePath(path + inside, name)) return false;
  // Here path + inside is where the name starts, one past the "\" after the folder, so trusted is
  // the folder's own length. For example, folder "C:\P" gives inside 5 and trusted 4.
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
    // Only the programs folder is named by the scope, so the "Ranoslov" subfolder between it and
    // the shortcut stays outside the trusted part.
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
  // Only the drive, as in "C:\", is vouched for, since an earlier version's shell folders are not
  // known.
  trusted = 3;
  if (marker == 'D') return SameName(last, lastLength, "Ranoslov");
  if (marker != 'F') return false;
  if (SameName(last, lastLength, "Ranoslov.lnk")) return true;
  bool menuShortcut = SameName(last, lastLength, " Ranoslov.lnk") || SameName(last, lastLength, "Něco jako manuál.lnk");
  return menuShortcut && SameName(parent, parentLength, "Ranoslov");
}

bool IsProductEntry(const char* line, const RemovalScope& scope, size_t& trusted) {
  trusted = 0;
  // An empty line carries no path and removes nothing, so it never makes a log foreign.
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
