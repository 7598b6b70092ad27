#include "uninstall_worker.h"

#include <stdlib.h>

#include "../common/line_reader.h"
#include "messages.h"
#include "platform.h"
#include "removal_log.h"
#include "short_text.h"

// The log's lines in file order, each cut at 255 characters. The list grows
// with the log, so that every line is undone however long the log is.
struct LogLineList {
  ShortText* lines;
  size_t count;
  size_t capacity;
};

static bool AddLine(LogLineList& list, const ShortText& line) {
  if (list.count == list.capacity) {
    size_t capacity = list.capacity ? list.capacity * 2 : 32;
    ShortText* grown = static_cast<ShortText*>(realloc(list.lines, capacity * sizeof(ShortText)));
    if (!grown) return false;
    list.lines = grown;
    list.capacity = capacity;
  }
  list.lines[list.count++] = line;
  return true;
}

static void ReleaseLines(LogLineList& list) {
  free(list.lines);
  list = LogLineList{};
}

// The lines in file order; empty lines are left out. False on a read error
// or when memory runs out. A log holding a path that Windows-1250 lacks is
// UTF-8 with a byte-order mark; every other log is Windows-1250 as it stands.
static bool ReadLogLines(FileHandle file, LogLineList& list) {
  LineReader reader;
  StartLineReader(reader, file, MarkedUtf8Only);
  bool kept = true;
  TextView text;
  while (kept && NextLine(reader, text)) {
    if (text.length == 0) continue;
    ShortText line;
    Assign(line, "");
    AppendBytes(line, text.bytes, text.length);
    kept = AddLine(list, line);
  }
  EndLineReader(reader);
  return kept && !reader.failed;
}

void WaitMilliseconds(uint16_t milliseconds) { Pause(milliseconds); }

bool RemoveFolderIfPresent(const char* path) { return !PathExists(path) || RemoveFolder(path); }

bool DeleteFileIfPresent(const char* path) { return !PathExists(path) || DeleteFileNamed(path); }

// The marker is the first character, the path the rest of the line.
static bool UndoLine(const ShortText& line) {
  const char* path = line.bytes + 1;
  switch (line.bytes[0]) {
    case 'D':
      return RemoveFolderIfPresent(path);
    case 'F':
      return DeleteFileIfPresent(path);
    default:
      return false;
  }
}

void UninstallWorker() {
  // The launcher is still ending when the worker starts.
  WaitMilliseconds(1000);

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
    return;
  }
  LogLineList list = {};
  bool read = ReadLogLines(log, list);
  CloseFile(log);
  if (!read) {
    ReleaseLines(list);
    EndWithFileError(UninstallCaption, "CHYBA! Nelze přečíst soubor ", logPath.bytes);
  }

  bool removed = true;
  for (size_t index = list.count; index > 0; --index) removed = UndoLine(list.lines[index - 1]) && removed;
  ReleaseLines(list);

  if (removed)
    ShowUninstallMessage("Odinstalace úspěšně dokončena.", MessageOk);
  else
    ShowUninstallMessage("Odinstalace dokončena – některé soubory či složky však bohužel nebylo možno odstranit.",
                         MessageOk);
}
