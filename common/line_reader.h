// Reading a text file line by line, the same in both programs.
//
// A line ends at CR, LF or CR LF; the data ends at the end of the file, or
// at a Ctrl-Z where a line would begin. The file is read in large blocks (a
// system call per character would make a long file crawl), and a line that
// lies within one block is handed out in place, not copied.
#pragma once

#include "platform.h"
#include "text.h"

struct LineReader {
  FileHandle file;
  char block[64 * 1024];
  size_t position, filled;
  bool lineEndPending;  // the last line's end is consumed by the next call
  bool failed;          // a read failed: the data ended early
  Text carried;         // a line that runs on past its block
};

void StartLineReader(LineReader& reader, FileHandle file);

// The next line, without its end. False at the end of the data or after a
// read error (then `failed` is set); a line cut short by an error is not
// handed out. The view stays valid until the next call.
bool NextLine(LineReader& reader, TextView& line);

// Releases what the reader holds; the file stays open.
void EndLineReader(LineReader& reader);
