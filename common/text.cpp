/*
 * Grows zero-ended byte strings in place. TextRoom reserves space past the end, doubling the
 * capacity from 32, and TextGrow commits the written bytes and puts the zero after them; every
 * append goes through this pair. A Text that starts all zero needs no setup, reads as "" through
 * TextBytes, and TextRelease returns it to that state.
 */
#include "text.h"

#include <stdlib.h>
#include <string.h>

char* TextRoom(Text& text, size_t more) {
  if (text.length + more + 1 > text.capacity) {
    size_t capacity = text.capacity ? text.capacity : 32;
    while (capacity < text.length + more + 1) capacity *= 2;
    char* grown = static_cast<char*>(realloc(text.bytes, capacity));
    if (!grown) abort();  // Nothing sensible remains to be shown without memory.
    text.bytes = grown;
    text.capacity = capacity;
  }
  return text.bytes + text.length;
}

void TextGrow(Text& text, size_t written) {
  text.length += written;
  text.bytes[text.length] = 0;
}

void TextAppend(Text& text, const char* bytes, size_t length) {
  if (length == 0) return;
  memcpy(TextRoom(text, length), bytes, length);
  TextGrow(text, length);
}

void TextAppend(Text& text, const char* zeroEnded) { TextAppend(text, zeroEnded, strlen(zeroEnded)); }

void TextAppend(Text& text, TextView view) { TextAppend(text, view.bytes, view.length); }

void NumberText(Text& text, int32_t number) {
  // Twelve bytes hold "-2147483648" (eleven characters) with one to spare, and the digits are
  // filled from the back.
  char digits[12];
  size_t start = sizeof digits;
  // Work on the magnitude as unsigned, so that the most negative number has one.
  uint32_t magnitude = number < 0 ? 0u - static_cast<uint32_t>(number) : static_cast<uint32_t>(number);
  do {
    digits[--start] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (number < 0) digits[--start] = '-';
  TextAppend(text, digits + start, sizeof digits - start);
}

void TextClear(Text& text) {
  text.length = 0;
  if (text.bytes) text.bytes[0] = 0;
}

void TextRelease(Text& text) {
  free(text.bytes);
  text = Text{};
}

const char* TextBytes(const Text& text) { return text.bytes ? text.bytes : ""; }

TextView ViewOf(const Text& text) { return TextView{TextBytes(text), text.length}; }

TextView ViewOf(const char* zeroEnded) { return TextView{zeroEnded, strlen(zeroEnded)}; }

bool ViewEquals(TextView view, const char* zeroEnded) {
  size_t length = strlen(zeroEnded);
  return view.length == length && memcmp(view.bytes, zeroEnded, length) == 0;
}
