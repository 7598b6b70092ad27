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

// The path of the item `name` in `folder`; false when it would have to be
// cut, and would then name another item.
static bool ItemPath(ShortText& path, const ShortText& folder, const char* name) {
  path = Joined(folder.bytes, "\\");
  bool whole = Fits(path, name);
  Append(path, name);
  return whole;
}

// Saves and logs the shortcut `name` in `folder` (ending with "\\") to
// `target`. A link path that would have to be cut would name another file:
// it is not saved.
static bool ShortcutIn(const ShortText& folder, const char* name, const ShortText& target) {
  return Length(folder) > 0 && Fits(folder, name) &&
         CreateShortcutLogged(Joined(folder.bytes, name).bytes, target.bytes, nullptr);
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

  // Every item's path in the folder must be whole, or the folder can't be
  // used.
  ShortText installFolder, logPath, launcher, viewer, manual, page;
  FindInstallFolder(kind, installFolder);
  bool usable = Length(installFolder) > 0;
  usable = ItemPath(logPath, installFolder, RemovalLogName) && usable;
  usable = ItemPath(launcher, installFolder, LauncherName) && usable;
  usable = ItemPath(viewer, installFolder, PRODUCT_VIEWER) && usable;
  usable = ItemPath(manual, installFolder, PRODUCT_MANUAL) && usable;
  usable = ItemPath(page, installFolder, PRODUCT_MANUAL_PAGE) && usable;
  bool installSucceeded = usable && OpenRemovalLog(logPath.bytes, true);
  if (!installSucceeded && usable) {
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
  installSucceeded = ShortcutIn(menuFolder, " Ranoslov.lnk", viewer) && installSucceeded;
  installSucceeded = ShortcutIn(menuFolder, "Něco jako manuál.lnk", page) && installSucceeded;

  bool startup =
      startupAsked || ShowInstallMessage("Chcete vytvořit zástupce programu Ranoslov ve složce „Po spuštění“?",
                                         MessageYesNo) == AnswerYes;
  if (startup) {
    ShortText startupFolder;
    ShellFolderPath(StartupFolderOf(kind), startupFolder);
    installSucceeded = ShortcutIn(startupFolder, "Ranoslov.lnk", viewer) && installSucceeded;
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
