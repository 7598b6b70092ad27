/*
 * Loads a removal log into a growing array of fixed-size lines and finds the first line that
 * IsProductEntry rejects. ReleaseLines frees the array, also after a failed read.
 */
#include "log_lines.h"

#include <stdlib.h>
#include <string.h>

#include "../common/encoding.h"
#include "../common/line_reader.h"
#include "log_entry_check.h"

static bool AddLine(LogLineList& list, const LogLine& line) {
  if (list.count == list.capacity) {
    // Doubling from 32 keeps the copying per added line constant on average.
    size_t capacity = list.capacity ? list.capacity * 2 : 32;
    LogLine* grown = static_cast<LogLine*>(realloc(list.lines, capacity * sizeof(LogLine)));
    if (!grown) return false;
    list.lines = grown;
    list.capacity = capacity;
  }
  list.lines[list.count++] = line;
  return true;
}

void ReleaseLines(LogLineList& list) {
  free(list.lines);
  list = LogLineList{};
}

// A log holding a path that Windows-1250 lacks is UTF-8 with a byte-order
// mark; every other log is Windows-1250 as it stands.
bool ReadLogLines(FileHandle file, LogLineList& list) {
  LineReader reader;
  StartLineReader(reader, file, MarkedUtf8Only);
  bool kept = true;
  TextView text;
  while (kept && NextLine(reader, text)) {
    if (text.length == 0) continue;
    LogLine line;
    TextView path = {text.bytes + 1, text.length - 1};
    // The marker byte is kept apart from the cut, so only the path is shortened, to ShortTextLimit
    // bytes by CutLength. The marker, the path and the zero then fit in LogLine.
    size_t length = 1 + CutLength(path, ShortTextLimit);
    memcpy(line.bytes, text.bytes, length);
    line.bytes[length] = 0;
    kept = AddLine(list, line);
  }
  EndLineReader(reader);
  return kept && !reader.failed;
}

const LogLine* FirstForeignEntry(const LogLineList& list, const RemovalScope& scope) {
  size_t trusted;
  for (size_t index = 0; index < list.count; ++index)
    if (!IsProductEntry(list.lines[index].bytes, scope, trusted)) return &list.lines[index];
  return nullptr;
}
