// The installer's start-up: the mode chosen from the first parameter.
#pragma once

enum InstallMode { InstallProcedureMode, UninstallWorkerMode, UninstallLauncherMode };

// The mode that a command line asks for: "/INSTALL" or "/REMOVE" as the first
// parameter, exactly; anything else, or nothing, is the launcher.
InstallMode ChooseInstallMode(const char* commandLine);

// One whole run of the program: the mode of the process's command line.
void RunInstaller();
