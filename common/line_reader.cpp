#include "line_reader.h"

#include <stdint.h>
#include <string.h>

static const char EndOfFile = 26;  // Ctrl-Z

void StartLineReader(LineReader& reader, FileHandle file) {
  reader.file = file;
  reader.position = reader.filled = 0;
  reader.lineEndPending = false;
  reader.failed = false;
  reader.carried = Text{};
}

void EndLineReader(LineReader& reader) { TextRelease(reader.carried); }

// The next byte, or -1 at the end of the file or after a read error.
static int PeekByte(LineReader& reader) {
  if (reader.position == reader.filled && !reader.failed) {
    reader.position = 0;
    reader.filled = 0;
    if (!ReadFromFile(reader.file, reader.block, sizeof reader.block, reader.filled)) reader.failed = true;
  }
  return reader.position < reader.filled ? static_cast<unsigned char>(reader.block[reader.position]) : -1;
}

// Whether any of eight bytes lies below 14, CR being 13: subtracting 14 from
// each byte borrows into its top bit exactly when the byte is smaller, and
// bytes with the top bit already set are masked out.
static bool HasByteBelow14(const unsigned char* eight) {
  const uint64_t ones = 0x0101010101010101ull;
  uint64_t word;
  memcpy(&word, eight, sizeof word);
  return ((word - 14 * ones) & ~word & (0x80 * ones)) != 0;
}

// The position of the first CR or LF in the block from `from` on, or the end
// of the data in the block. Long runs of text are skipped eight bytes at a
// time.
static size_t LineEndIn(const LineReader& reader, size_t from) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(reader.block);
  for (;;) {
    while (from + 8 <= reader.filled && !HasByteBelow14(bytes + from)) from += 8;
    size_t stop = from + 8 < reader.filled ? from + 8 : reader.filled;
    for (; from < stop; ++from)
      if (bytes[from] == '\r' || bytes[from] == '\n') return from;
    if (from == reader.filled) return from;
  }
}

// Consumes an LF, or a CR together with an LF directly after it.
static void SkipLineEnd(LineReader& reader) {
  int end = PeekByte(reader);
  if (end != '\r' && end != '\n') return;
  ++reader.position;
  if (end == '\r' && PeekByte(reader) == '\n') ++reader.position;
}

bool NextLine(LineReader& reader, TextView& line) {
  // The last line's end is consumed only now: reading on may refill the
  // block that line lay in.
  if (reader.lineEndPending) SkipLineEnd(reader);
  reader.lineEndPending = false;
  int next = PeekByte(reader);
  if (next == -1 || next == EndOfFile) return false;

  size_t start = reader.position;
  reader.position = LineEndIn(reader, start);
  if (reader.position < reader.filled) {
    line = TextView{reader.block + start, reader.position - start};
  } else {
    TextClear(reader.carried);
    for (;;) {
      TextAppend(reader.carried, reader.block + start, reader.position - start);
      if (reader.position < reader.filled || PeekByte(reader) == -1) break;
      start = reader.position;
      reader.position = LineEndIn(reader, start);
    }
    line = ViewOf(reader.carried);
  }
  if (reader.failed) return false;
  reader.lineEndPending = true;
  return true;
}
