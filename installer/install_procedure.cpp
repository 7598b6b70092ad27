#include "install_procedure.h"

#include "../common/download_page.h"
#include "deferred_deletion.h"
#include "install_kind.h"
#include "messages.h"
#include "platform.h"
#include "removal_log.h"
#include "shell_integration.h"
#include "short_text.h"

static const char ProductName[] = "Ranoslov";

static ShortText Joined(const char* first, const char* second, const char* third = "") {
  ShortText text;
  Assign(text, first);
  Append(text, second);
  Append(text, third);
  return text;
}

static void CloseHeld(FileHandle file) {
  if (file) CloseFile(file);
}

RunOutcome InstallProcedure(InstallKind kind, bool startupAsked) {
  // The files to install are held open from the start and copied from what
  // was opened, so that nobody can swap them by their paths meanwhile; the
  // product files come from the current folder.
  ShortText ownProgram;
  OwnProgramPath(ownProgram);
  FileHandle ownFile = OpenFileHeld(ownProgram.bytes);
  FileHandle viewerFile = OpenFileHeld(PRODUCT_VIEWER);
  FileHandle manualFile = OpenFileHeld(PRODUCT_MANUAL);
  FileHandle pageFile = OpenFileHeld(PRODUCT_MANUAL_PAGE);
  const FileHandle held[] = {ownFile, viewerFile, manualFile, pageFile};

  ShortText installFolder;
  FindInstallFolder(kind, installFolder);
  ShortText logPath = Joined(installFolder.bytes, "\\", RemovalLogName);
  bool installSucceeded = Length(installFolder) > 0 && OpenRemovalLog(logPath.bytes, true);
  if (!installSucceeded && Length(installFolder) > 0) {
    // The folder is recorded by hand, with the log that lies in it.
    MakeFolder(installFolder.bytes);
    installSucceeded = OpenRemovalLog(logPath.bytes, true);
    WriteLogLine(Joined("D", installFolder.bytes).bytes);
    WriteLogLine(Joined("F", logPath.bytes).bytes);
  }
  if (!installSucceeded) {
    for (FileHandle file : held) CloseHeld(file);
    ShowInstallMessage(Joined("CHYBA! Nelze vytvořit složku ", installFolder.bytes, "!").bytes, MessageError);
    return RunNotDone;
  }

  ShortText launcher = Joined(installFolder.bytes, "\\", LauncherName);
  ShortText viewer = Joined(installFolder.bytes, "\\" PRODUCT_VIEWER);
  ShortText manual = Joined(installFolder.bytes, "\\" PRODUCT_MANUAL);
  ShortText page = Joined(installFolder.bytes, "\\" PRODUCT_MANUAL_PAGE);
  // Quoted: unquoted, the system would try "C:\Program.exe" first.
  ShortText command = Joined("\"", launcher.bytes, "\"");
  ShortText quietCommand = Joined(command.bytes, " ", SilentSwitch);
  ShortText about = Joined(DownloadPage, EDITION_YEAR);
  UninstallEntry entry = {ProductName,    command.bytes, quietCommand.bytes,  viewer.bytes,
                          VIEWER_VERSION, ProductName,   installFolder.bytes, about.bytes};
  RegisterUninstall(UninstallRootOf(kind), ProductName, entry);

  installSucceeded = CopyFileLogged(ownFile, launcher.bytes) && installSucceeded;
  // The originals go when their handles are closed, after the copies.
  installSucceeded = MoveFileLogged(viewerFile, viewer.bytes) && installSucceeded;
  installSucceeded = MoveFileLogged(manualFile, manual.bytes) && installSucceeded;
  installSucceeded = MoveFileLogged(pageFile, page.bytes) && installSucceeded;
  for (FileHandle file : held) CloseHeld(file);
  // The folder's files, with earlier editions' in it, in KiB begun.
  RegisterInstalledSize(UninstallRootOf(kind), ProductName,
                        static_cast<uint32_t>((FolderFilesSize(installFolder.bytes) + 1023) / 1024));

  ShortText menuFolder;
  ShellSubfolderPath(ProgramsFolderOf(kind), ProductName, menuFolder);
  if (Length(menuFolder) > 0) {
    installSucceeded = CreateShortcutLogged(Joined(menuFolder.bytes, " Ranoslov.lnk").bytes, viewer.bytes, nullptr) &&
                       installSucceeded;
    installSucceeded =
        CreateShortcutLogged(Joined(menuFolder.bytes, "Něco jako manuál.lnk").bytes, page.bytes, nullptr) &&
        installSucceeded;
  } else {
    installSucceeded = false;
  }

  bool startup =
      startupAsked || ShowInstallMessage("Chcete vytvořit zástupce programu Ranoslov ve složce „Po spuštění“?",
                                         MessageYesNo) == AnswerYes;
  if (startup) {
    ShortText startupFolder;
    ShellFolderPath(StartupFolderOf(kind), startupFolder);
    if (Length(startupFolder) > 0)
      installSucceeded =
          CreateShortcutLogged(Joined(startupFolder.bytes, "Ranoslov.lnk").bytes, viewer.bytes, nullptr) &&
          installSucceeded;
    else
      installSucceeded = false;
  }

  CloseRemovalLog();
  DeleteAtRestart(ownProgram.bytes);
  if (installSucceeded)
    ShowInstallMessage("Instalace úspěšně dokončena.", MessageOk);
  else
    ShowInstallMessage("Instalace dokončena – některé soubory či zástupce však bohužel nebylo možno nainstalovat.",
                       MessageWarning);
  return installSucceeded ? RunCompleted : RunCompletedPartly;
}
