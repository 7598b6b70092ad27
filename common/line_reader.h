// Reading a text file line by line, the same in both programs.
//
// A line ends at CR, LF or CR LF; the data ends at the end of the file, or
// at a Ctrl-Z where a line would begin. The file is read in large blocks (a
// system call per character would make a long file crawl), and a line that
// lies within one block is handed out in place, not copied.
//
// The lines come in the inner encoding (encoding.h). Each block is decoded
// before it is split into lines, so the line rules hold in every encoding
// the reader knows (in UTF-16 for the 16-bit units), and a byte-order mark
// never reaches the first line.
#pragma once

#include <stdint.h>

#include "platform.h"
#include "text.h"

// How the reader tells a file's encoding from its bytes.
enum FileEncodingRule : uint8_t {
  // A UTF-8 byte-order mark makes the file UTF-8; any other file is taken
  // byte for byte as Windows-1250.
  MarkedUtf8Only,
  // As a text editor may have saved it: a byte-order mark of UTF-8 or UTF-16
  // (little- or big-endian) decides; without one, the first block that holds
  // a byte above 0x7F decides, UTF-8 when it is valid UTF-8 and Windows-1250
  // otherwise (plain ASCII reads the same either way).
  AnyTextEncoding,
};

struct LineReader {
  FileHandle file;
  char block[64 * 1024];  // the bytes as read
  const char* data;       // the block in the inner encoding: `block` itself or `decoded`
  size_t position, filled;
  size_t kept;  // bytes of a character cut at the block's end, moved to its front
  uint8_t rule, encoding;
  bool lineEndPending;  // the last line's end is consumed by the next call
  bool failed;          // a read failed: the data ended early
  bool failNext;        // a read failed after the block's bytes came in
  Text carried;         // a line that runs on past its block
  Text decoded;
};

void StartLineReader(LineReader& reader, FileHandle file, FileEncodingRule rule);

// The next line, without its end. False at the end of the data or after a
// read error (then `failed` is set); a line cut short by an error is not
// handed out. The view stays valid until the next call.
bool NextLine(LineReader& reader, TextView& line);

// Releases what the reader holds; the file stays open.
void EndLineReader(LineReader& reader);
