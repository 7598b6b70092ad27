#include "removal_log.h"

#include <string.h>

#include "../common/encoding.h"
#include "messages.h"
#include "platform.h"
#include "short_text.h"

// The log state, one per process.
static FileHandle LogFile;
static bool LogIsOpen;
static bool UseTypeLetters;
static ShortText LogPath;  // named in the message when a write fails
static bool LogIsUtf8;     // UTF-8 after a byte-order mark, not Windows-1250

static const char ByteOrderMark[] = "\xEF\xBB\xBF";
static const size_t ByteOrderMarkLength = sizeof ByteOrderMark - 1;

const char RemovalLogName[] = "REMOVE.DAT";
const char LogCopyName[] = "~REMOVE.DAT";

void LogPathOf(const char* programPath, ShortText& logPath) {
  Assign(logPath, programPath);
  char* name = strrchr(logPath.bytes, '\\');
  name = name ? name + 1 : logPath.bytes;
  char* extension = strrchr(name, '.');
  if (extension) *extension = 0;
  Append(logPath, ".DAT");
}

static const char WriteFailure[] = "CHYBA! Nelze zapsat do souboru ";

// A failed write or close ends the program. The log is closed first, so that
// no later call finds it open.
[[noreturn]] static void EndAfterFailure(bool closeFile) {
  LogIsOpen = false;
  if (closeFile) CloseFile(LogFile);
  LogFile = 0;
  // Only the install procedure opens the log; it has done part of its work.
  EndWithFileError(InstallCaption, WriteFailure, LogPath.bytes, RunCompletedPartly);
}

// Whether the file begins with the UTF-8 byte-order mark.
static bool BeginsWithMark(const char* path) {
  FileHandle file = OpenFileForReading(path);
  if (!file) return false;
  char start[ByteOrderMarkLength];
  size_t read = 0;
  bool marked = ReadFromFile(file, start, sizeof start, read) && read == sizeof start &&
                memcmp(start, ByteOrderMark, sizeof start) == 0;
  CloseFile(file);
  return marked;
}

bool OpenRemovalLog(const char* path, bool useTypeLetters) {
  CloseRemovalLog();
  Assign(LogPath, path);
  UseTypeLetters = useTypeLetters;
  // A log made by an earlier run goes on in its own encoding.
  LogIsUtf8 = BeginsWithMark(LogPath.bytes);
  LogFile = OpenFileForAppending(LogPath.bytes);
  LogIsOpen = LogFile != 0;
  return LogIsOpen;
}

// Rewrites the log written so far as UTF-8 after a byte-order mark: the
// log stays Windows-1250 only while every line fits it. False on any error;
// the log is then closed.
static bool SwitchToUtf8() {
  bool switched = CloseFile(LogFile);
  LogFile = 0;
  Text written{};
  FileHandle file = switched ? OpenFileForReading(LogPath.bytes) : 0;
  switched = file != 0;
  for (char block[512]; switched;) {
    size_t read = 0;
    switched = ReadFromFile(file, block, sizeof block, read);
    if (read == 0) break;
    TextAppend(written, block, read);
  }
  if (file) CloseFile(file);
  Text converted{};
  TextAppend(converted, ByteOrderMark, ByteOrderMarkLength);
  AppendAsUtf8(converted, ViewOf(written));
  if (switched) LogFile = OpenFileForWriting(LogPath.bytes);
  switched = LogFile != 0 && WriteToFile(LogFile, converted.bytes, converted.length);
  TextRelease(written);
  TextRelease(converted);
  LogIsUtf8 = switched;
  return switched;
}

// One whole line in one write: the letter, at most 255 bytes of the text and
// CR LF.
static void WriteLine(char letter, const char* text) {
  if (!LogIsOpen) return;
  TextView whole = ViewOf(text);
  Text line{};
  if (letter) TextAppend(line, &letter, 1);
  TextAppend(line, whole.bytes, CutLength(whole, ShortTextLimit));
  TextAppend(line, "\r\n");
  if (!LogIsUtf8 && HasEscapes(ViewOf(line)) && !SwitchToUtf8()) {
    TextRelease(line);
    EndAfterFailure(LogFile != 0);
  }
  Text utf8{};
  if (LogIsUtf8) AppendAsUtf8(utf8, ViewOf(line));
  const Text& bytes = LogIsUtf8 ? utf8 : line;
  bool written = WriteToFile(LogFile, bytes.bytes, bytes.length);
  TextRelease(line);
  TextRelease(utf8);
  if (!written) EndAfterFailure(true);
}

void LogEntry(char letter, const char* path) { WriteLine(UseTypeLetters ? letter : 0, path); }

void WriteLogLine(const char* text) { WriteLine(0, text); }

void CloseRemovalLog() {
  if (!LogIsOpen) return;
  LogIsOpen = false;
  bool closed = CloseFile(LogFile);
  LogFile = 0;
  if (!closed) EndAfterFailure(false);
}

bool MakeFolderLogged(const char* path) {
  ShortText folder;
  Assign(folder, path);
  bool made = MakeFolder(folder.bytes);
  if (made) LogEntry('D', folder.bytes);
  return made;
}

// Writes the rest of the open file `source` as `destination`, replacing it;
// a destination left half-written is deleted again.
static bool CopyOpenFile(FileHandle source, const char* destination) {
  if (!source) return false;
  FileHandle target = OpenFileForWriting(destination);
  if (!target) return false;
  bool copied = true;
  for (char block[16384]; copied;) {
    size_t read = 0;
    copied = ReadFromFile(source, block, sizeof block, read);
    if (!copied || read == 0) break;
    copied = WriteToFile(target, block, read);
  }
  copied = CloseFile(target) && copied;
  if (!copied) DeleteFileNamed(destination);
  return copied;
}

bool CopyFileLogged(FileHandle source, const char* destination) {
  bool copied = CopyOpenFile(source, destination);
  if (copied) LogEntry('F', destination);
  return copied;
}

bool MoveFileLogged(FileHandle source, const char* destination) {
  bool moved = CopyOpenFile(source, destination) && DeleteHeldFile(source);
  if (moved) LogEntry('F', destination);
  return moved;
}
