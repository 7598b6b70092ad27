// The removal log "REMOVE.DAT": one line for each file-system item that the
// installation created, a type letter ("D" folder, "F" file) and the full
// path, ended by CR LF, in Windows-1250 bytes as the system gives them. The
// uninstall worker undoes the lines from the last to the first.
//
// Only the install procedure opens the log. The logged operations work also
// while it is closed; they then record nothing. A line that cannot be written,
// or a log that cannot be closed, ends the program at once.
#pragma once

#include "../common/platform.h"
#include "short_text.h"

// The log's name in the install folder, beside "REMOVE.EXE".
extern const char RemovalLogName[];
// The name of the copy the uninstall launcher hands to its worker, beside
// the worker's program copy "~REMOVE.TMP".
extern const char LogCopyName[];

// `programPath` with its extension replaced by ".DAT": the log that belongs
// to a program file (REMOVE.EXE: REMOVE.DAT, ~REMOVE.TMP: ~REMOVE.DAT). A
// file name without extension gets ".DAT" appended.
void LogPathOf(const char* programPath, ShortText& logPath);

// Opens the log at `path` (taken as at most 255 characters) for appending,
// creating the file but not its folder. `useTypeLetters` says whether entries
// carry their letter; it is set also when the open fails.
bool OpenRemovalLog(const char* path, bool useTypeLetters);

// Writes one entry, `letter` (when type letters are in use) and `path`, while
// the log is open.
void LogEntry(char letter, const char* path);

// Writes `text` as one line, with no letter added, while the log is open.
void WriteLogLine(const char* text);

// Closes the log if it is open; it is closed afterwards in any case.
void CloseRemovalLog();

// The logged operations: each records its item ("D" or "F" and the path) only
// after it succeeded, and returns its own success.

// Creates one folder level; a folder that exists already counts as failure.
bool MakeFolderLogged(const char* path);
// Copies the file `source`, opened by OpenFileHeld and not yet read, to
// `destination`, replacing it; false when `source` is 0.
bool CopyFileLogged(FileHandle source, const char* destination);
// Copies like CopyFileLogged, then marks the source for deletion when its
// handle is closed; both must succeed.
bool MoveFileLogged(FileHandle source, const char* destination);
