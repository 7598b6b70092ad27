// The installer's start-up: the mode chosen from the command line.
#pragma once

#include "install_kind.h"

enum InstallMode { InstallProcedureMode, UninstallWorkerMode, UninstallLauncherMode };

// What a command line asks for. The mode comes from the first parameter:
// "/INSTALL" or "/REMOVE", exactly; no parameter at all installs too, unless
// the program is an installed launcher (a log of its own lies beside it, or
// it is "REMOVE.EXE"); anything else is the launcher. "/CURRENTUSER" after
// the mode's word asks for an installation or removal for the current user.
// A launcher restarted with administrator rights has "/ELEVATED" first.
struct InstallRequest {
  InstallMode mode;
  bool currentUser;
  bool restartedElevated;
};

// `ownPath` is the running program file's full path, `logBeside` whether
// the log of that name lies beside it.
InstallRequest ReadInstallRequest(const char* commandLine, const char* ownPath, bool logBeside);

// One whole run of the program: the mode of the process's command line.
void RunInstaller();
