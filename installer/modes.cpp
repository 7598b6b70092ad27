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
  Parameter first;
  InstallRequest request = {UninstallLauncherMode, false, false};
  if (!NextParameter(cursor, first))
    request.mode = IsInstalledLauncher(ownPath, logBeside) ? UninstallLauncherMode : InstallProcedureMode;
  else if (IsWord(first, "/INSTALL"))
    request.mode = InstallProcedureMode;
  else if (IsWord(first, "/REMOVE"))
    request.mode = UninstallWorkerMode;
  else
    request.restartedElevated = IsWord(first, ElevatedSwitch);
  for (Parameter word; request.mode != UninstallLauncherMode && NextParameter(cursor, word);)
    request.currentUser = request.currentUser || IsWord(word, CurrentUserSwitch);
  return request;
}

void RunInstaller() {
  ShortText ownPath, logPath;
  OwnProgramPath(ownPath);
  LogPathOf(ownPath.bytes, logPath);
  InstallRequest request = ReadInstallRequest(ProcessCommandLine(), ownPath.bytes, PathExists(logPath.bytes));
  switch (request.mode) {
    case InstallProcedureMode:
      InstallProcedure(ChooseInstallKind(request.currentUser, RunsElevated()));
      break;
    case UninstallWorkerMode:
      UninstallWorker(request.currentUser ? ForCurrentUser : ForAllUsers);
      break;
    case UninstallLauncherMode:
      UninstallLauncher(request.restartedElevated);
      break;
  }
}
