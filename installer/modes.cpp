/*
 * Picks the installer's mode from its command line and from where the program lies, then runs that
 * mode and returns its outcome as the exit code. A run without parameters is the uninstall
 * launcher when a removal log lies beside the program or the program is named REMOVE.EXE, and an
 * install otherwise. "/INSTALL" and "/REMOVE" choose a mode explicitly; any other first word is
 * read again as one of the launcher's switches.
 */
#include "modes.h"

#include <string.h>

#include "../common/command_line.h"
#include "install_procedure.h"
#include "messages.h"
#include "path_compare.h"
#include "platform.h"
#include "removal_log.h"
#include "uninstall_launcher.h"
#include "uninstall_worker.h"

static bool IsWord(const Parameter& word, const char* expected) {
  return word.length == strlen(expected) && memcmp(word.bytes, expected, word.length) == 0;
}

// Whether the program is the launcher an installation put in its folder.
static bool IsInstalledLauncher(const char* ownPath, bool logBeside) {
  const char* name = strrchr(ownPath, '\\');
  return logBeside || SamePath(name ? name + 1 : ownPath, LauncherName);
}

InstallRequest ReadInstallRequest(const char* commandLine, const char* ownPath, bool logBeside) {
  const char* cursor = SkipProgramName(commandLine, ownPath);
  InstallRequest request = {UninstallLauncherMode, false, false, false, false};
  Parameter word;
  if (!NextParameter(cursor, word))
    request.mode = IsInstalledLauncher(ownPath, logBeside) ? UninstallLauncherMode : InstallProcedureMode;
  else if (IsWord(word, "/INSTALL"))
    request.mode = InstallProcedureMode;
  else if (IsWord(word, "/REMOVE"))
    request.mode = UninstallWorkerMode;
  else
    cursor = SkipProgramName(commandLine, ownPath);  // the launcher's switches may stand first
  // Each switch counts only in the modes it belongs to. /CURRENTUSER is never read for the
  // launcher, /STARTUP only when installing, /ELEVATED only for the launcher, and /S in every
  // mode. For example, "/REMOVE /CURRENTUSER /S" gives the worker for the current user, silently.
  bool launcher = request.mode == UninstallLauncherMode;
  while (NextParameter(cursor, word)) {
    request.silent = request.silent || IsWord(word, SilentSwitch);
    request.currentUser = request.currentUser || (!launcher && IsWord(word, CurrentUserSwitch));
    request.startup = request.startup || (request.mode == InstallProcedureMode && IsWord(word, StartupSwitch));
    request.restartedElevated = request.restartedElevated || (launcher && IsWord(word, ElevatedSwitch));
  }
  return request;
}

int RunInstaller() {
  ShortText ownPath, logPath;
  OwnProgramPath(ownPath);
  LogPathOf(ownPath.bytes, logPath);
  InstallRequest request = ReadInstallRequest(ProcessCommandLine(), ownPath.bytes, PathExists(logPath.bytes));
  SetSilentRun(request.silent);
  switch (request.mode) {
    case InstallProcedureMode:
      return InstallProcedure(ChooseInstallKind(request.currentUser, RunsElevated()), request.startup);
    case UninstallWorkerMode:
      return UninstallWorker(request.currentUser ? ForCurrentUser : ForAllUsers);
    case UninstallLauncherMode:
      break;
  }
  return UninstallLauncher(request.restartedElevated);
}
