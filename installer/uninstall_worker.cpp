#include "uninstall_worker.h"

#include <string.h>

#include "deferred_deletion.h"
#include "log_entry_check.h"
#include "log_lines.h"
#include "messages.h"
#include "platform.h"
#include "removal_log.h"
#include "short_text.h"

bool RemoveFolderIfPresent(const char* path) { return !PathExists(path) || RemoveFolder(path); }

bool DeleteFileIfPresent(const char* path) { return !PathExists(path) || DeleteFileNamed(path); }

// Where the worker puts files it can't delete, its own folder (the
// hand-over folder), and whether it put any there.
struct SetAside {
  ShortText folder;
  bool elevated;
  bool used;
};

// A file that can't be deleted because a program runs from it (the
// launcher, which waits for this worker, or a viewer still open) can still
// be renamed: it is moved into the worker's folder and deleted with it at
// the next start (the folder is scheduled again after it, see below).
// Without administrator rights that deletion can't be scheduled, and the
// file stays there.
static bool MoveAside(const char* path, SetAside& aside) {
  const char* name = strrchr(path, '\\');
  ShortText target = aside.folder;
  Append(target, name ? name : "\\");
  if (!MoveFileNamed(path, target.bytes)) return false;
  aside.used = true;
  return DeleteAtRestart(target.bytes) || !aside.elevated;
}

// The marker is the first character, the path the rest of the line.
// An item is removed only when every folder on its way from the scope's own
// folder is a plain folder, not a link through which it would lie elsewhere;
// the item itself may be a link, and is then removed as a link.
static bool UndoLine(const LogLine& line, const RemovalScope& scope, SetAside& aside) {
  const char* path = line.bytes + 1;
  size_t trusted;
  IsProductEntry(line.bytes, scope, trusted);
  if ((line.bytes[0] == 'D' || line.bytes[0] == 'F') && ReachedThroughLink(path, trusted)) return false;
  switch (line.bytes[0]) {
    case 'D':
      return RemoveFolderIfPresent(path);
    case 'F':
      return DeleteFileIfPresent(path) || MoveAside(path, aside);
    default:
      return false;
  }
}

RunOutcome UninstallWorker(InstallKind kind) {
  ShortText ownProgram, logPath;
  OwnProgramPath(ownProgram);
  LogPathOf(ownProgram.bytes, logPath);
  FileHandle log = OpenFileForReading(logPath.bytes);
  if (!log) {
    ShortText message;
    Assign(message, "CHYBA! Nenalezen soubor ");
    Append(message, logPath.bytes);
    Append(message, "!");
    ShowUninstallMessage(message.bytes, MessageError);
    return RunNotDone;
  }
  LogLineList list = {};
  bool read = ReadLogLines(log, list);
  CloseFile(log);
  if (!read) {
    ReleaseLines(list);
    EndWithFileError(UninstallCaption, "CHYBA! Nelze přečíst soubor ", logPath.bytes, RunNotDone);
  }

  // A log with any entry that is not the product's own is refused whole.
  RemovalScope scope;
  FindRemovalScope(kind, scope);
  const LogLine* foreign = FirstForeignEntry(list, scope);
  if (foreign) {
    ShortText message;
    Assign(message, "CHYBA! Položka „");
    Append(message, foreign->bytes + 1);
    Append(message, "“ nepatří k programu Ranoslov, nic nebylo odstraněno.");
    ReleaseLines(list);
    ShowUninstallMessage(message.bytes, MessageError);
    return RunNotDone;
  }

  SetAside aside = {};
  Assign(aside.folder, ownProgram.bytes);
  char* ownName = strrchr(aside.folder.bytes, '\\');
  if (ownName) *ownName = 0;
  aside.elevated = RunsElevated();
  bool removed = true;
  for (size_t index = list.count; index > 0; --index)
    removed = UndoLine(list.lines[index - 1], scope, aside) && removed;
  ReleaseLines(list);
  // Not a retry: the system deletes in the order of scheduling, and a
  // folder only once it is empty, so the folder is scheduled again after
  // the files put into it.
  if (aside.used) DeleteAtRestart(aside.folder.bytes);

  if (removed)
    ShowUninstallMessage("Odinstalace úspěšně dokončena.", MessageOk);
  else
    ShowUninstallMessage("Odinstalace dokončena – některé soubory či složky však bohužel nebylo možno odstranit.",
                         MessageOk);
  return removed ? RunCompleted : RunCompletedPartly;
}
