#include "encoding.h"

#include <stdlib.h>
#include <string.h>

// The UTF-16 units of the bytes 0x80 to 0xFF in Windows-1250. Its five
// unassigned bytes stand for the control characters of the same number, as
// the system's own conversion has them.
static const uint16_t HighHalf[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  //
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  //
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  //
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  //
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  //
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  //
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  //
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  //
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  //
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  //
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  //
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  //
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

static const uint16_t Replacement = 0xFFFD;

// The Windows-1250 byte of each unit up to the highest in Windows-1250, 0
// where it has none (and for U+0000), made at first use. On the heap: a
// static array of its size would be stored in the program file.
static const uint16_t Highest = 0x2122;
static const unsigned char* ReverseTable() {
  static unsigned char* reverse;
  if (!reverse) {
    reverse = static_cast<unsigned char*>(calloc(Highest + 1, 1));
    if (!reverse) abort();  // Nothing sensible remains to be done without memory.
    for (unsigned i = 1; i < 128; ++i) reverse[i] = static_cast<unsigned char>(i);
    for (unsigned i = 0; i < 128; ++i) reverse[HighHalf[i]] = static_cast<unsigned char>(0x80 + i);
    reverse[0x0081] = 0;  // the escape byte itself is never a character
  }
  return reverse;
}

// The Windows-1250 byte of a unit above 0x7F, or 0 where it has none.
static unsigned char ByteOf(uint16_t unit) { return unit <= Highest ? ReverseTable()[unit] : 0; }

// Writes the unit in the inner encoding to `out` (room for an escaped unit)
// and returns the count of bytes written.
static size_t UnitBytes(uint16_t unit, char* out) {
  if (unit < 0x80) {
    out[0] = static_cast<char>(unit);
    return 1;
  }
  unsigned char byte = ByteOf(unit);
  if (byte) {
    out[0] = static_cast<char>(byte);
    return 1;
  }
  static const char Digits[] = "0123456789ABCDEF";
  out[0] = UnitEscape;
  for (int i = 1; i <= 4; ++i) out[i] = Digits[(unit >> (16 - 4 * i)) & 15];
  return EscapedUnitLength;
}

void AppendUnit(Text& text, uint16_t unit) {
  char bytes[EscapedUnitLength];
  TextAppend(text, bytes, UnitBytes(unit, bytes));
}

void AppendWide(Text& text, const uint16_t* wide, size_t length) {
  for (size_t i = 0; i < length && wide[i] != 0; ++i) AppendUnit(text, wide[i]);
}

static int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

uint16_t NextUnit(const char*& cursor, const char* end) {
  unsigned char byte = static_cast<unsigned char>(*cursor++);
  if (byte < 0x80) return byte;
  if (byte == static_cast<unsigned char>(UnitEscape) && end - cursor >= 4) {
    unsigned unit = 0;
    bool escaped = true;
    for (int i = 0; i < 4 && escaped; ++i) {
      int digit = HexValue(cursor[i]);
      escaped = digit >= 0;
      unit = unit * 16 + static_cast<unsigned>(digit);
    }
    if (escaped) {
      cursor += 4;
      return static_cast<uint16_t>(unit);
    }
  }
  return HighHalf[byte - 0x80];
}

uint16_t* NewWide(const char* text) {
  const char* end = text;
  while (*end) ++end;
  size_t units = 0;
  for (const char* cursor = text; cursor < end; ++units) NextUnit(cursor, end);
  uint16_t* wide = static_cast<uint16_t*>(malloc((units + 1) * sizeof(uint16_t)));
  if (!wide) abort();  // Nothing sensible remains to be done without memory.
  size_t i = 0;
  for (const char* cursor = text; cursor < end;) wide[i++] = NextUnit(cursor, end);
  wide[i] = 0;
  return wide;
}

size_t CutLength(TextView text, size_t limit) {
  if (text.length <= limit) return text.length;
  size_t length = limit;
  for (size_t start = length >= EscapedUnitLength ? length - EscapedUnitLength + 1 : 0; start < length; ++start)
    if (text.bytes[start] == UnitEscape && start + EscapedUnitLength > length) length = start;
  return length;
}

bool HasPlainForm(uint16_t unit) { return unit < 0x80 || ByteOf(unit) != 0; }

bool HasEscapes(TextView text) {
  for (size_t i = 0; i < text.length; ++i)
    if (text.bytes[i] == UnitEscape) return true;
  return false;
}

static void AppendCodePoint(Text& utf8, uint32_t point) {
  char bytes[4];
  size_t length;
  if (point < 0x80) {
    bytes[0] = static_cast<char>(point);
    length = 1;
  } else if (point < 0x800) {
    bytes[0] = static_cast<char>(0xC0 | (point >> 6));
    bytes[1] = static_cast<char>(0x80 | (point & 0x3F));
    length = 2;
  } else if (point < 0x10000) {
    bytes[0] = static_cast<char>(0xE0 | (point >> 12));
    bytes[1] = static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    bytes[2] = static_cast<char>(0x80 | (point & 0x3F));
    length = 3;
  } else {
    bytes[0] = static_cast<char>(0xF0 | (point >> 18));
    bytes[1] = static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    bytes[2] = static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    bytes[3] = static_cast<char>(0x80 | (point & 0x3F));
    length = 4;
  }
  TextAppend(utf8, bytes, length);
}

static bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
static bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void AppendAsUtf8(Text& utf8, TextView text) {
  const char* end = text.bytes + text.length;
  for (const char* cursor = text.bytes; cursor < end;) {
    uint32_t unit = NextUnit(cursor, end);
    if (IsHighSurrogate(unit) && cursor < end) {
      const char* next = cursor;
      uint32_t low = NextUnit(next, end);
      if (IsLowSurrogate(low)) {
        cursor = next;
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
      }
    }
    // A lone surrogate has no UTF-8 form.
    AppendCodePoint(utf8, IsHighSurrogate(unit) || IsLowSurrogate(unit) ? Replacement : unit);
  }
}

// The length of the valid sequence at `bytes` and its code point; 0 when
// the bytes start no valid sequence, and `cut` set when they may be the
// start of one that runs past `length`.
static size_t Sequence(const unsigned char* bytes, size_t length, uint32_t& point, bool& cut) {
  cut = false;
  unsigned char lead = bytes[0];
  size_t size;
  uint32_t lowest;
  if (lead < 0x80) {
    point = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2, point = lead & 0x1F, lowest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3, point = lead & 0x0F, lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4, point = lead & 0x07, lowest = 0x10000;
  } else {
    return 0;
  }
  for (size_t i = 1; i < size; ++i) {
    if (i == length) {
      cut = true;
      return 0;
    }
    if ((bytes[i] & 0xC0) != 0x80) return 0;
    point = (point << 6) | (bytes[i] & 0x3F);
    // Overlong forms, surrogates and points beyond U+10FFFF are refused as
    // soon as the second byte shows them.
    if (i == 1 && size > 2) {
      uint32_t top = point << (6 * (size - 2));
      if (top < lowest || (top >= 0xD800 && top <= 0xDFFF) || top > 0x10FFFF) return 0;
    }
  }
  return size;
}

size_t AppendUtf8(Text& text, const char* bytes, size_t length) {
  const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes);
  // Written straight into room for the worst case, a byte that becomes an
  // escaped U+FFFD: a call per character would cost more than the decoding.
  char* start = TextRoom(text, length * EscapedUnitLength);
  char* out = start;
  const unsigned char* reverse = ReverseTable();
  size_t position = 0;
  bool completing = false;  // the byte at `position` ends a pair already written
  while (position < length) {
    // ASCII and two-byte characters (the Czech letters among them) go
    // without a branch that depends on which of them comes: such a branch,
    // going either way every few letters, would cost more than the decoding.
    // Anything else leaves the fast loops for the general way below.
    //
    // Eight bytes at a time while a word and two bytes lie ahead: the
    // ASCII run at the word's start is copied, then a pair is taken if one
    // follows.
    while (!completing && position + 10 <= length) {
      uint64_t word;
      memcpy(&word, data + position, sizeof word);
      uint64_t high = word & 0x8080808080808080ull;
      // The bytes are in memory order, the first lowest (little-endian, as
      // on every system the programs run on).
      size_t run = high ? static_cast<size_t>(__builtin_ctzll(high)) / 8 : 8;
      memcpy(out, &word, sizeof word);
      out += run;
      position += run;
      unsigned byte = data[position], next = data[position + 1];
      bool pair = (byte - 0xC2 <= 0xDF - 0xC2) & ((next & 0xC0) == 0x80);
      unsigned char mapped = reverse[pair ? (byte & 0x1F) << 6 | (next & 0x3F) : 0];
      if (byte >= 0x80 && !(pair & (mapped != 0))) break;
      *out = static_cast<char>(mapped);
      out += pair;
      position += 2 * pair;
    }
    // Then byte by byte, each byte written but counted only when it does
    // not end a pair.
    for (; position + 1 < length; ++position) {
      unsigned byte = data[position], next = data[position + 1];
      bool pair = (byte - 0xC2 <= 0xDF - 0xC2) & ((next & 0xC0) == 0x80);
      unsigned char mapped = reverse[pair ? (byte & 0x1F) << 6 | (next & 0x3F) : byte];
      if (!completing && !(((byte < 0x80) | pair) & (mapped != 0))) break;
      *out = static_cast<char>(mapped);
      out += !completing;
      completing = pair;
    }
    if (completing) {  // the last byte, ending the pair before it
      ++position;
      completing = false;
      continue;
    }
    if (position == length) break;
    uint32_t point;
    bool cut;
    size_t size = Sequence(data + position, length - position, point, cut);
    if (cut) break;
    if (size == 0) {
      out += UnitBytes(Replacement, out);
      ++position;
      continue;
    }
    if (point >= 0x10000) {
      out += UnitBytes(static_cast<uint16_t>(0xD800 + ((point - 0x10000) >> 10)), out);
      out += UnitBytes(static_cast<uint16_t>(0xDC00 + ((point - 0x10000) & 0x3FF)), out);
    } else {
      out += UnitBytes(static_cast<uint16_t>(point), out);
    }
    position += size;
  }
  TextGrow(text, static_cast<size_t>(out - start));
  return position;
}

bool IsValidUtf8(const char* bytes, size_t length, bool cutAllowed) {
  const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes);
  for (size_t position = 0; position < length;) {
    uint32_t point;
    bool cut;
    size_t size = Sequence(data + position, length - position, point, cut);
    if (cut) return cutAllowed;
    if (size == 0) return false;
    position += size;
  }
  return true;
}

size_t AppendUtf16(Text& text, const char* bytes, size_t length, bool bigEndian) {
  const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes);
  // Written straight into room for the worst case, every unit escaped.
  char* start = TextRoom(text, length / 2 * EscapedUnitLength);
  char* out = start;
  const unsigned char* reverse = ReverseTable();
  size_t position = 0;
  for (; position + 2 <= length; position += 2) {
    unsigned first = data[position], second = data[position + 1];
    uint16_t unit = static_cast<uint16_t>(bigEndian ? first << 8 | second : second << 8 | first);
    unsigned char byte = unit <= Highest ? reverse[unit] : 0;
    if (byte)
      *out++ = static_cast<char>(byte);
    else
      out += UnitBytes(unit, out);
  }
  TextGrow(text, static_cast<size_t>(out - start));
  return position;
}
