// Byte strings in Windows-1250, without length limit.
//
// The programs keep to plain C types here on purpose: the C++ string classes
// pull the exception and formatting runtime of libstdc++ into a statically
// linked MinGW program, which would outweigh the rest of it.
#pragma once

#include <stddef.h>
#include <stdint.h>

// A growable byte string. The bytes are always followed by a zero byte, so
// `bytes` can go straight to the platform's "A" functions.
struct Text {
  char* bytes;
  size_t length;
  size_t capacity;
};

// A read-only window onto bytes owned elsewhere; the parsing operations
// consume from its front by advancing it.
struct TextView {
  const char* bytes;
  size_t length;
};

void TextAppend(Text& text, const char* bytes, size_t length);
void TextAppend(Text& text, const char* zeroEnded);
void TextAppend(Text& text, TextView view);
// Appends the decimal text of `number`, with a "-" when negative.
void NumberText(Text& text, int32_t number);
void TextClear(Text& text);
// Makes room for `more` bytes after the text's end and returns where they go;
// TextGrow then adds the `written` bytes put there. For a converter that
// writes byte by byte, where a call per byte would cost more than the work.
char* TextRoom(Text& text, size_t more);
void TextGrow(Text& text, size_t written);
void TextRelease(Text& text);

// The zero-ended bytes of `text`, also for a text that never held any.
const char* TextBytes(const Text& text);
TextView ViewOf(const Text& text);
TextView ViewOf(const char* zeroEnded);
bool ViewEquals(TextView view, const char* zeroEnded);
