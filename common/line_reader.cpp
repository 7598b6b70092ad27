#include "line_reader.h"

#include <string.h>

#include "encoding.h"

static const char EndOfFile = 26;  // Ctrl-Z

// The encodings a file may be in; `Unread` until the first block shows its
// byte-order mark, `Undecided` while only ASCII has come.
enum : uint8_t { Unread, Undecided, Windows1250, Utf8, Utf16LittleEndian, Utf16BigEndian };

void StartLineReader(LineReader& reader, FileHandle file, FileEncodingRule rule) {
  reader.file = file;
  reader.data = reader.block;
  reader.position = reader.filled = reader.kept = 0;
  reader.rule = rule;
  reader.encoding = Unread;
  reader.lineEndPending = false;
  reader.failed = reader.failNext = false;
  reader.carried = Text{};
  reader.decoded = Text{};
}

void EndLineReader(LineReader& reader) {
  TextRelease(reader.carried);
  TextRelease(reader.decoded);
}

static bool StartsWith(const char* bytes, size_t length, const char* mark) {
  size_t size = strlen(mark);
  return length >= size && memcmp(bytes, mark, size) == 0;
}

// Reads on until the block holds `wanted` bytes or the file ends. A read
// error ends the data only after the bytes that came before it.
static void Gather(LineReader& reader, size_t wanted, size_t& length, bool& ended) {
  while (!ended && length < wanted) {
    size_t read;
    if (!ReadFromFile(reader.file, reader.block + length, sizeof reader.block - length, read)) {
      reader.failNext = true;
      return;
    }
    length += read;
    ended = read == 0;
  }
}

// Sets the encoding from the byte-order mark at the file's start and returns
// the mark's length. The first read may bring fewer bytes than the longest
// mark, so more are read until there are enough or the file ends.
static size_t TakeMark(LineReader& reader, size_t& length, bool& ended) {
  Gather(reader, 3, length, ended);
  bool anyEncoding = reader.rule == AnyTextEncoding;
  reader.encoding = anyEncoding ? Undecided : Windows1250;
  if (StartsWith(reader.block, length, "\xEF\xBB\xBF")) {
    reader.encoding = Utf8;
    return 3;
  }
  if (anyEncoding && StartsWith(reader.block, length, "\xFF\xFE")) {
    reader.encoding = Utf16LittleEndian;
    return 2;
  }
  if (anyEncoding && StartsWith(reader.block, length, "\xFE\xFF")) {
    reader.encoding = Utf16BigEndian;
    return 2;
  }
  return 0;
}

static bool HasHighByte(const char* bytes, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (static_cast<unsigned char>(bytes[i]) >= 0x80) return true;
  return false;
}

// Makes the block's bytes from `from` to `length` the data to split. Windows-
// 1250 and ASCII are split where they lie; UTF-8 and UTF-16 are decoded, and
// the bytes of a character cut at the block's end move to its front to be
// completed by the next read, or at the end of the file become U+FFFD. The
// first block with a byte above 0x7F decides between UTF-8 and Windows-1250;
// it is filled up first, so that a short read cannot make a lone Windows-1250
// letter at its end look like the start of a UTF-8 character, and a
// sequence cut by the end of the file is no UTF-8. A block a read error cut
// short decides nothing: the data ends before it.
static void Decode(LineReader& reader, size_t from, size_t& length, bool& ended) {
  if (reader.encoding == Undecided && HasHighByte(reader.block + from, length - from)) {
    Gather(reader, sizeof reader.block, length, ended);
    if (reader.failNext) {
      reader.failed = true;
      reader.filled = 0;
      return;
    }
    reader.encoding = IsValidUtf8(reader.block + from, length - from, !ended) ? Utf8 : Windows1250;
  }
  const char* bytes = reader.block + from;
  size_t size = length - from;
  // Windows-1250 bytes stand as they are, but for 0x81, which the file
  // leaves unassigned and the inner encoding uses for its escapes: it is the
  // character U+0081, never the start of an escape.
  if ((reader.encoding == Undecided || reader.encoding == Windows1250) && !memchr(bytes, UnitEscape, size)) {
    reader.data = bytes;
    reader.filled = size;
    return;
  }
  TextClear(reader.decoded);
  if (reader.encoding == Undecided || reader.encoding == Windows1250) {
    for (const char *part = bytes, *end = bytes + size; part < end;) {
      const char* escape = static_cast<const char*>(memchr(part, UnitEscape, static_cast<size_t>(end - part)));
      const char* stop = escape ? escape : end;
      TextAppend(reader.decoded, part, static_cast<size_t>(stop - part));
      if (escape) AppendUnit(reader.decoded, static_cast<unsigned char>(UnitEscape));
      part = escape ? escape + 1 : end;
    }
    reader.data = TextBytes(reader.decoded);
    reader.filled = reader.decoded.length;
    return;
  }
  size_t used = reader.encoding == Utf8 ? AppendUtf8(reader.decoded, bytes, size)
                                        : AppendUtf16(reader.decoded, bytes, size, reader.encoding == Utf16BigEndian);
  size_t rest = size - used;
  if (ended && rest > 0) {
    AppendUnit(reader.decoded, 0xFFFD);
    rest = 0;
  }
  memmove(reader.block, bytes + used, rest);
  reader.kept = rest;
  reader.data = TextBytes(reader.decoded);
  reader.filled = reader.decoded.length;
}

// Reads and decodes the next block; `filled` is 0 at the end of the file or
// after a read error (then `failed` is set).
static void Fill(LineReader& reader) {
  reader.position = reader.filled = 0;
  while (!reader.failed) {
    size_t read;
    if (reader.failNext ||
        !ReadFromFile(reader.file, reader.block + reader.kept, sizeof reader.block - reader.kept, read)) {
      reader.failed = true;
      return;
    }
    size_t length = reader.kept + read;
    bool ended = read == 0;
    reader.kept = 0;
    size_t from = reader.encoding == Unread ? TakeMark(reader, length, ended) : 0;
    Decode(reader, from, length, ended);
    // A block that held only a mark or part of a character gives no data.
    if (reader.filled > 0 || ended) return;
  }
}

// The next byte, or -1 at the end of the file or after a read error.
static int PeekByte(LineReader& reader) {
  if (reader.position == reader.filled && !reader.failed) Fill(reader);
  return reader.position < reader.filled ? static_cast<unsigned char>(reader.data[reader.position]) : -1;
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

// The position of the first CR or LF in the data from `from` on, or the end
// of the data. Long runs of text are skipped eight bytes at a time.
static size_t LineEndIn(const LineReader& reader, size_t from) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(reader.data);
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
    line = TextView{reader.data + start, reader.position - start};
  } else {
    TextClear(reader.carried);
    for (;;) {
      TextAppend(reader.carried, reader.data + start, reader.position - start);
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
