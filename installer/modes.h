// The installer's start-up: the mode chosen from the command line.
#pragma once

#include "install_kind.h"

enum InstallMode { InstallProcedureMode, UninstallWorkerMode, UninstallLauncherMode };

// What a command line asks for. The mode comes from the first parameter:
// "/INSTALL" or "/REMOVE", exactly; no parameter at all installs too, unless
// the program is an installed launcher (a log of its own lies beside it, or
// it is "REMOVE.EXE"); anything else is the launcher. The switches follow,
// in any order, each written exactly so: after "/INSTALL", "/CURRENTUSER"
// (an installation for the current user), "/S" (silent) and "/STARTUP" (the
// Startup shortcut, without asking); after "/REMOVE", "/CURRENTUSER" and
// "/S"; for the launcher, "/S" and "/ELEVATED" (its own run again with
// administrator rights), in any place. Other words are ignored.
struct InstallRequest {
  InstallMode mode;
  bool currentUser;
  bool silent;
  bool startup;
  bool restartedElevated;
};

// `ownPath` is the running program file's full path, `logBeside` whether
// the log of that name lies beside it.
InstallRequest ReadInstallRequest(const char* commandLine, const char* ownPath, bool logBeside);

// One whole run of the program: the mode of the process's command line.
// Returns the exit code, the run's outcome.
int RunInstaller();
