// The two kinds of installation: for all users (administrator rights, the
// machine's folders and registry) and for the current user alone (the user's
// own folders and registry, no elevation). Both make the same items in the
// same order and log them alike; only the places differ.
#pragma once

#include "platform.h"
#include "short_text.h"

enum InstallKind { ForAllUsers, ForCurrentUser };

// The parameter that asks for the current user's kind, after "/INSTALL"
// (and after "/REMOVE" in the worker's command line).
const char CurrentUserSwitch[] = "/CURRENTUSER";

// The parameter of a launcher that started itself again with administrator
// rights.
const char ElevatedSwitch[] = "/ELEVATED";

// A run without boxes, and the Startup shortcut made without asking.
const char SilentSwitch[] = "/S";
const char StartupSwitch[] = "/STARTUP";

// The uninstall launcher in the install folder.
const char LauncherName[] = "REMOVE.EXE";

// For the current user when asked to or when the installer runs without
// administrator rights; otherwise for all users.
InstallKind ChooseInstallKind(bool currentUserAsked, bool elevated);

// The folder the product goes in, without a trailing "\": for all users
// "Program Files\Ranoslov" on the drive of the Windows folder, for the
// current user "Ranoslov" in the user's own folder for programs. Empty when
// the system names no such folder.
void FindInstallFolder(InstallKind kind, ShortText& installFolder);

// The shell folder's path, without a trailing "\"; empty when the system
// names none, or one that is no plain local path (what was made in it could
// not be removed again).
void FindShellFolder(ShellFolder folder, ShortText& path);

// The kind's Start-menu Programs and Startup folders, and the registry root
// of its Uninstall entry.
ShellFolder ProgramsFolderOf(InstallKind kind);
ShellFolder StartupFolderOf(InstallKind kind);
RegistryRoot UninstallRootOf(InstallKind kind);

// The kind of the installation whose install folder holds the program file
// `programPath`; false when it lies in neither.
bool KindOfInstalledProgram(const char* programPath, InstallKind& kind);
