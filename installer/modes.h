// The installer's start-up: the mode chosen from the first parameter.
#pragma once

enum InstallMode { InstallProcedureMode, UninstallWorkerMode, UninstallLauncherMode };

// The mode that a command line asks for: "/INSTALL" or "/REMOVE" as the first
// parameter, exactly; anything else, or nothing, is the launcher. `ownPath`
// is the running program file's full path.
InstallMode ChooseInstallMode(const char* commandLine, const char* ownPath);

// One whole run of the program: the mode of the process's command line.
void RunInstaller();
