#include "short_text.h"

#include <string.h>

#include "../common/encoding.h"

size_t Length(const ShortText& text) { return strlen(text.bytes); }

void Assign(ShortText& text, const char* value) {
  text.bytes[0] = 0;
  Append(text, value);
}

void Append(ShortText& text, const char* value) { AppendBytes(text, value, strlen(value)); }

bool Fits(const ShortText& text, const char* value) { return Length(text) + strlen(value) <= ShortTextLimit; }

void AppendBytes(ShortText& text, const char* bytes, size_t length) {
  size_t used = Length(text);
  // A character that does not fit whole is left out, an escaped one too.
  length = CutLength(TextView{bytes, length}, ShortTextLimit - used);
  memcpy(text.bytes + used, bytes, length);
  text.bytes[used + length] = 0;
}
