// The removal log as the uninstall modes read it: its lines in memory, and
// the check that every one names an item of the product.
#pragma once

#include <stddef.h>

#include "../common/platform.h"
#include "log_entry_check.h"
#include "short_text.h"

// The log's lines in file order, each cut at 255 characters, empty lines
// left out. The list grows with the log, so that every line is undone however
// long the log is.
struct LogLineList {
  ShortText* lines;
  size_t count;
  size_t capacity;
};

// Reads the whole open file into `list`. False on a read error or when
// memory runs out.
bool ReadLogLines(FileHandle file, LogLineList& list);

void ReleaseLines(LogLineList& list);

// The first line that names no item of the product within `scope`
// (IsProductEntry), or null when there is none.
const ShortText* FirstForeignEntry(const LogLineList& list, const RemovalScope& scope);
