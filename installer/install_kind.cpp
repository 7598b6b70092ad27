/*
 * Maps each install kind to the places it uses, and works back from a program's path to the kind
 * whose install folder holds it. That check rebuilds both install folders with FindInstallFolder
 * and compares paths, so both directions agree.
 */
#include "install_kind.h"

#include <string.h>

#include "path_compare.h"

static const char ProductFolderName[] = "Ranoslov";

InstallKind ChooseInstallKind(bool currentUserAsked, bool elevated) {
  return currentUserAsked || !elevated ? ForCurrentUser : ForAllUsers;
}

void FindInstallFolder(InstallKind kind, ShortText& installFolder) {
  Assign(installFolder, "");
  ShortText base;
  if (kind == ForCurrentUser) {
    FindShellFolder(UserProgramFilesFolder, base);
    if (Length(base) == 0) return;
    Append(base, "\\");
  } else {
    // The drive part of the Windows folder, up to and including its first "\".
    WindowsFolder(base.bytes, ShortTextLimit);
    char* separator = strchr(base.bytes, '\\');
    if (!separator) return;
    // Cutting just after the first "\" keeps "C:\" of "C:\Windows", which then becomes "C:\Program
    // Files\Ranoslov".
    separator[1] = 0;
    Append(base, "Program Files\\");
  }
  Assign(installFolder, base.bytes);
  Append(installFolder, ProductFolderName);
}

void FindShellFolder(ShellFolder folder, ShortText& path) {
  if (KnownFolderPath(folder, path.bytes, ShortTextLimit) == 0 || !IsPlainLocalPath(path.bytes)) Assign(path, "");
}

ShellFolder ProgramsFolderOf(InstallKind kind) {
  return kind == ForAllUsers ? CommonProgramsFolder : UserProgramsFolder;
}

ShellFolder StartupFolderOf(InstallKind kind) { return kind == ForAllUsers ? CommonStartupFolder : UserStartupFolder; }

RegistryRoot UninstallRootOf(InstallKind kind) { return kind == ForAllUsers ? MachineRoot : UserRoot; }

bool KindOfInstalledProgram(const char* programPath, InstallKind& kind) {
  static const InstallKind kinds[] = {ForAllUsers, ForCurrentUser};
  ShortText folder;
  Assign(folder, programPath);
  char* name = strrchr(folder.bytes, '\\');
  if (!name) return false;
  *name = 0;
  for (InstallKind candidate : kinds) {
    ShortText installFolder;
    FindInstallFolder(candidate, installFolder);
    if (Length(installFolder) > 0 && SamePath(folder.bytes, installFolder.bytes)) {
      kind = candidate;
      return true;
    }
  }
  return false;
}
