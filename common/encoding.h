// The programs' inner encoding, and its conversion to and from UTF-16 and
// UTF-8 at the edges.
//
// Inside, every text is Windows-1250 bytes. A character that Windows-1250
// lacks (a Cyrillic folder name, a character typed into a Unicode DIAR.TXT)
// is kept as the byte 0x81, which Windows-1250 leaves unassigned, followed by
// the four hexadecimal digits of its UTF-16 unit. The logic therefore sees
// every character it looks at (digits, letters, blanks, "\", quotes) as the
// plain Windows-1250 byte it expects, and such a character passes through it
// untouched; the Win32 layer turns it back into the real character for the
// system, and stored files get it as UTF-8.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "text.h"

const char UnitEscape = '\x81';
const size_t EscapedUnitLength = 5;

// Appends one UTF-16 unit in the inner encoding.
void AppendUnit(Text& text, uint16_t unit);

// Appends `length` UTF-16 units (a zero among them ends the text).
void AppendWide(Text& text, const uint16_t* wide, size_t length);

// The UTF-16 unit of the character at `cursor`, which advances past it.
uint16_t NextUnit(const char*& cursor, const char* end);

// The text in UTF-16, zero-ended, in memory the caller frees with free().
uint16_t* NewWide(const char* text);

// The length of the text cut to at most `limit` bytes without splitting an
// escape: a character that does not fit whole is left out.
size_t CutLength(TextView text, size_t limit);

// Whether the UTF-16 unit has a Windows-1250 byte of its own, and so is
// never escaped.
bool HasPlainForm(uint16_t unit);

// Whether the text holds a character that Windows-1250 lacks.
bool HasEscapes(TextView text);

// Appends the text as UTF-8.
void AppendAsUtf8(Text& utf8, TextView text);

// Decodes UTF-8 into the inner encoding, for text that arrives in blocks: a
// character cut at the end of `bytes` is left for the next call, whose bytes
// must follow on; the count of bytes consumed is returned. A byte that
// belongs to no valid sequence becomes U+FFFD, the replacement character, as
// the system's own conversion does.
size_t AppendUtf8(Text& text, const char* bytes, size_t length);

// Whether `bytes` are valid UTF-8; a sequence cut at their end counts as
// valid only when `cutAllowed` (more bytes are still to come).
bool IsValidUtf8(const char* bytes, size_t length, bool cutAllowed);

// Decodes UTF-16 in the given byte order into the inner encoding, for text
// that arrives in blocks: an odd byte at the end of `bytes` is left for the
// next call; the count of bytes consumed is returned. Each unit is taken as
// it is, a surrogate too, as AppendUnit takes it.
size_t AppendUtf16(Text& text, const char* bytes, size_t length, bool bigEndian);
