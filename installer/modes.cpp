#include "modes.h"

#include <string.h>

#include "../common/command_line.h"
#include "install_procedure.h"
#include "messages.h"
#include "platform.h"
#include "uninstall_launcher.h"
#include "uninstall_worker.h"

static bool IsWord(const Parameter& word, const char* expected) {
  return word.length == strlen(expected) && memcmp(word.bytes, expected, word.length) == 0;
}

InstallMode ChooseInstallMode(const char* commandLine, const char* ownPath) {
  const char* cursor = SkipProgramName(commandLine, ownPath);
  Parameter first;
  NextParameter(cursor, first);
  if (IsWord(first, "/INSTALL")) return InstallProcedureMode;
  if (IsWord(first, "/REMOVE")) return UninstallWorkerMode;
  return UninstallLauncherMode;
}

void RunInstaller() {
  ShortText ownPath;
  OwnProgramPath(ownPath);
  switch (ChooseInstallMode(ProcessCommandLine(), ownPath.bytes)) {
    case InstallProcedureMode:
      InstallProcedure();
      break;
    case UninstallWorkerMode:
      UninstallWorker();
      break;
    case UninstallLauncherMode:
      UninstallLauncher();
      break;
  }
}
