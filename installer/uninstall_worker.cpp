#include "uninstall_worker.h"

#include "../common/command_line.h"
#include "log_entry_check.h"
#include "log_lines.h"
#include "messages.h"
#include "platform.h"
#include "removal_log.h"
#include "short_text.h"

bool RemoveFolderIfPresent(const char* path) { return !PathExists(path) || RemoveFolder(path); }

bool DeleteFileIfPresent(const char* path) { return !PathExists(path) || DeleteFileNamed(path); }

// The launcher passes an inherited handle of its own process as the
// parameter after "/REMOVE"; the worker waits until that process has ended,
// so that nothing of the launcher's is still in use. Without a handle there
// is nothing to wait for.
static void WaitForLauncher(const char* ownProgram) {
  const char* cursor = SkipProgramName(ProcessCommandLine(), ownProgram);
  Parameter mode, handle;
  NextParameter(cursor, mode);
  if (!NextParameter(cursor, handle)) return;
  SystemHandle process = 0;
  for (size_t i = 0; i < handle.length; ++i) {
    char digit = handle.bytes[i];
    if (digit < '0' || digit > '9' || process > (UINTPTR_MAX - 9) / 10) return;
    process = process * 10 + static_cast<SystemHandle>(digit - '0');
  }
  if (process != 0) WaitForProcessEnd(process, LauncherWaitLimit);
}

// The marker is the first character, the path the rest of the line.
// An item is removed only when every folder on its way from the scope's own
// folder is a plain folder, not a link through which it would lie elsewhere;
// the item itself may be a link, and is then removed as a link.
static bool UndoLine(const ShortText& line, const RemovalScope& scope) {
  const char* path = line.bytes + 1;
  size_t trusted;
  IsProductEntry(line.bytes, scope, trusted);
  if ((line.bytes[0] == 'D' || line.bytes[0] == 'F') && ReachedThroughLink(path, trusted)) return false;
  switch (line.bytes[0]) {
    case 'D':
      return RemoveFolderIfPresent(path);
    case 'F':
      return DeleteFileIfPresent(path);
    default:
      return false;
  }
}

void UninstallWorker(InstallKind kind) {
  ShortText ownProgram, logPath;
  OwnProgramPath(ownProgram);
  WaitForLauncher(ownProgram.bytes);

  LogPathOf(ownProgram.bytes, logPath);
  FileHandle log = OpenFileForReading(logPath.bytes);
  if (!log) {
    ShortText message;
    Assign(message, "CHYBA! Nenalezen soubor ");
    Append(message, logPath.bytes);
    Append(message, "!");
    ShowUninstallMessage(message.bytes, MessageError);
    return;
  }
  LogLineList list = {};
  bool read = ReadLogLines(log, list);
  CloseFile(log);
  if (!read) {
    ReleaseLines(list);
    EndWithFileError(UninstallCaption, "CHYBA! Nelze přečíst soubor ", logPath.bytes);
  }

  // A log with any entry that is not the product's own is refused whole.
  RemovalScope scope;
  FindRemovalScope(kind, scope);
  const ShortText* foreign = FirstForeignEntry(list, scope);
  if (foreign) {
    ShortText message;
    Assign(message, "CHYBA! Položka „");
    Append(message, foreign->bytes + 1);
    Append(message, "“ nepatří k programu Ranoslov, nic nebylo odstraněno.");
    ReleaseLines(list);
    ShowUninstallMessage(message.bytes, MessageError);
    return;
  }

  bool removed = true;
  for (size_t index = list.count; index > 0; --index) removed = UndoLine(list.lines[index - 1], scope) && removed;
  ReleaseLines(list);

  if (removed)
    ShowUninstallMessage("Odinstalace úspěšně dokončena.", MessageOk);
  else
    ShowUninstallMessage("Odinstalace dokončena – některé soubory či složky však bohužel nebylo možno odstranit.",
                         MessageOk);
}
