// The removal log as the uninstall modes read it: its lines in memory, and
// the check that every one names an item of the product.
#pragma once

#include <stddef.h>

#include "../common/platform.h"
#include "log_entry_check.h"
#include "short_text.h"

// One line of the log, zero-ended: its marker and a path of at most 255
// characters, all that the installer writes.
struct LogLine {
  char bytes[1 + ShortTextLimit + 1];
};

// The log's lines in file order, a longer path cut at 255 characters (never
// inside an escaped character), empty lines left out. The list grows with the
// log, so that every line is undone however long the log is.
struct LogLineList {
  LogLine* lines;
  size_t count;
  size_t capacity;
};

// Reads the whole open file into `list`. False on a read error or when
// memory runs out.
bool ReadLogLines(FileHandle file, LogLineList& list);

void ReleaseLines(LogLineList& list);

// The first line that names no item of the product within `scope`
// (IsProductEntry), or null when there is none.
const LogLine* FirstForeignEntry(const LogLineList& list, const RemovalScope& scope);
