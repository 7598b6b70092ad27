#include "command_line.h"

#include <string.h>

#include "encoding.h"

static bool IsWordGap(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool NextParameter(const char*& cursor, Parameter& word) {
  word.length = 0;
  word.bytes[0] = 0;
  while (IsWordGap(*cursor)) ++cursor;
  if (*cursor == 0) return false;

  char quote = 0;
  if (*cursor == '"' || *cursor == '\'') quote = *cursor++;
  const char* start = cursor;
  while (*cursor != 0 && !(quote ? *cursor == quote : IsWordGap(*cursor))) ++cursor;
  // A longer word keeps its first characters, never part of an escaped one.
  word.length = CutLength(TextView{start, static_cast<size_t>(cursor - start)}, MaxParameterLength);
  memcpy(word.bytes, start, word.length);
  word.bytes[word.length] = 0;
  if (*cursor != 0) ++cursor;  // The end character belongs to no word.
  return true;
}

// The small letter of a Windows-1250 capital, or the byte itself. Characters
// that Windows-1250 lacks are compared exactly.
static unsigned char Small(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<unsigned char>(c + 0x20);
  switch (c) {
    case 0x8A:
    case 0x8C:
    case 0x8D:
    case 0x8E:
    case 0x8F:
      return static_cast<unsigned char>(c + 0x10);
    case 0xA3:
      return 0xB3;
    case 0xA5:
      return 0xB9;
    case 0xAA:
      return 0xBA;
    case 0xAF:
      return 0xBF;
    case 0xBC:
      return 0xBE;
    default:
      return c;
  }
}

static bool StartsWithPath(const char* text, const char* path, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (text[i] == 0 || Small(static_cast<unsigned char>(text[i])) != Small(static_cast<unsigned char>(path[i])))
      return false;
  return true;
}

const char* SkipProgramName(const char* commandLine, const char* ownPath) {
  size_t length = strlen(ownPath);
  if (length > 0 && StartsWithPath(commandLine, ownPath, length)) {
    char end = commandLine[length];
    if (end == 0) return commandLine + length;
    if (IsWordGap(end)) return commandLine + length + 1;  // consumed, as any word's end
  }
  Parameter programName;
  NextParameter(commandLine, programName);
  return commandLine;
}
