#include "uninstall_launcher.h"

#include "deferred_deletion.h"
#include "install_kind.h"
#include "log_entry_check.h"
#include "log_lines.h"
#include "messages.h"
#include "path_compare.h"
#include "platform.h"
#include "removal_log.h"
#include "shell_integration.h"
#include "short_text.h"

static const char WorkerParameter[] = " /REMOVE";
static const char NotStarted[] = "Není možné inicializovat odinstalační program!";

// Whether the log beside the program is an installation's own: it can be
// read, every line names an item of the product, and one of them is the
// running program file itself. A log planted beside a downloaded installer
// is thereby refused.
static bool IsInstallationLog(const char* logPath, const char* ownProgram, InstallKind kind) {
  FileHandle log = OpenFileForReading(logPath);
  if (!log) return false;
  LogLineList list = {};
  bool read = ReadLogLines(log, list);
  CloseFile(log);
  RemovalScope scope;
  FindRemovalScope(kind, scope);
  bool own = read && FirstForeignEntry(list, scope) == nullptr;
  bool listsProgram = false;
  for (size_t index = 0; own && index < list.count && !listsProgram; ++index)
    listsProgram = list.lines[index].bytes[0] == 'F' && SamePath(list.lines[index].bytes + 1, ownProgram);
  ReleaseLines(list);
  return own && listsProgram;
}

// The folder the hand-over folder is made in, ending with "\\". Elevated,
// the system's own temporary folder, which no user can have moved
// elsewhere, and only when no folder on its path is a link; otherwise the
// user's own, where a user can gain nothing. False when there is none, or
// one whose names would be cut.
static bool FindHandOverBase(bool elevated, ShortText& base) {
  size_t count;
  if (elevated) {
    count = SystemWindowsFolder(base.bytes, ShortTextLimit);
    Append(base, "\\Temp\\");
    count = count > 0 && !ReachedThroughLink(base.bytes, 3) ? Length(base) : 0;
  } else {
    count = TemporaryFolder(base.bytes, ShortTextLimit);
  }
  return count > 0 && count <= LongestTemporaryFolder;
}

// T + "~RS" + 16 hexadecimal digits, a name nobody can foresee.
static void HandOverFolderIn(const ShortText& temporaryFolder, ShortText& folder) {
  unsigned char random[8];
  RandomBytes(random, sizeof random);
  static const char Digits[] = "0123456789ABCDEF";
  char name[16];
  for (size_t i = 0; i < sizeof random; ++i) {
    name[2 * i] = Digits[random[i] >> 4];
    name[2 * i + 1] = Digits[random[i] & 15];
  }
  folder = temporaryFolder;
  Append(folder, HandOverPrefix);
  AppendBytes(folder, name, sizeof name);
}

// An exit code of another run of the program as an outcome; anything else
// (a run that crashed or was ended) did not do its work.
static RunOutcome OutcomeOf(uint32_t exitCode) {
  return exitCode <= RunNotDone ? static_cast<RunOutcome>(exitCode) : RunNotDone;
}

// Appends " " and the switch.
static void AppendSwitch(ShortText& text, const char* word) {
  Append(text, " ");
  Append(text, word);
}

RunOutcome UninstallLauncher(bool restartedElevated) {
  // The installation is the one whose folder the launcher lies in.
  ShortText ownProgram, installedLog;
  OwnProgramPath(ownProgram);
  InstallKind kind = ForAllUsers;
  bool known = KindOfInstalledProgram(ownProgram.bytes, kind);
  bool elevated = RunsElevated();
  if (known && kind == ForAllUsers && !elevated && !restartedElevated) {
    ShortText parameters;
    Assign(parameters, ElevatedSwitch);
    if (RunsSilently()) AppendSwitch(parameters, SilentSwitch);
    uint32_t exitCode = RunNotDone;
    ElevatedRun run = RunElevated(ownProgram.bytes, parameters.bytes, exitCode);
    if (run == ElevatedRunFailed) ShowUninstallMessage(NotStarted, MessageError);
    return run == ElevatedRunEnded ? OutcomeOf(exitCode) : RunNotDone;
  }

  // A silent run asks nothing.
  if (!RunsSilently() &&
      ShowUninstallMessage("Opravdu chcete odstranit program Ranoslov?", MessageQuestion) != AnswerYes)
    return RunNotDone;
  LogPathOf(ownProgram.bytes, installedLog);
  bool prepared = known && IsInstallationLog(installedLog.bytes, ownProgram.bytes, kind);

  // The worker and its log lie in a new folder that only administrators and
  // the system may change, so that no other program of the user can swap
  // them; the folder is held open until the worker, which inherits the
  // handle, ends, so that it can't be renamed and replaced either.
  ShortText temporaryFolder, handOver, programCopy, logCopy;
  prepared = prepared && FindHandOverBase(elevated, temporaryFolder);
  SystemHandle heldFolder = 0;
  if (prepared) {
    HandOverFolderIn(temporaryFolder, handOver);
    heldFolder = MakePrivateFolder(handOver.bytes, elevated);
    prepared = heldFolder != 0;
  }
  if (prepared) {
    programCopy = handOver;
    Append(programCopy, "\\~REMOVE.TMP");
    logCopy = handOver;
    Append(logCopy, "\\");
    Append(logCopy, LogCopyName);
    prepared = CopyFileNew(ownProgram.bytes, programCopy.bytes);
    prepared = CopyFileNew(installedLog.bytes, logCopy.bytes) && prepared;
    // Only an administrator may have files deleted at the next start:
    // without elevation the copies stay in the user's own temporary folder.
    bool scheduled = DeleteAtRestart(programCopy.bytes);
    scheduled = DeleteAtRestart(logCopy.bytes) && scheduled;
    scheduled = DeleteAtRestart(handOver.bytes) && scheduled;
    prepared = (scheduled || !elevated) && prepared;
  }

  // The copy's path is quoted, as temporary folders may hold blanks; the
  // worker learns the kind of the installation and a silent run from what
  // follows "/REMOVE". It runs, and this process waits for it, in the
  // temporary folder, so that no folder it is to remove is the current one
  // of either; it moves this running program file out of its way.
  SystemHandle worker = 0;
  if (prepared) {
    ShortText commandLine;
    Assign(commandLine, "\"");
    Append(commandLine, programCopy.bytes);
    Append(commandLine, "\"");
    Append(commandLine, WorkerParameter);
    if (kind == ForCurrentUser) AppendSwitch(commandLine, CurrentUserSwitch);
    if (RunsSilently()) AppendSwitch(commandLine, SilentSwitch);
    SetCurrentFolder(temporaryFolder.bytes);
    worker = StartProgramInheriting(commandLine.bytes, temporaryFolder.bytes);
    prepared = worker != 0;
  }
  if (heldFolder) CloseSystemHandle(heldFolder);
  if (!prepared) {
    ShowUninstallMessage(NotStarted, MessageError);
    return RunNotDone;
  }

  // The entry goes unless the worker removed nothing.
  uint32_t exitCode = RunNotDone;
  RunOutcome outcome = WaitForProcessEnd(worker, exitCode) ? OutcomeOf(exitCode) : RunCompletedPartly;
  if (outcome != RunNotDone) UnregisterUninstall(UninstallRootOf(kind), "Ranoslov");
  return outcome;
}
