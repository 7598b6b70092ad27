#include "path_compare.h"

#include <string.h>

#include "../common/encoding.h"

// A Windows-1250 byte in capitals, as the file system compares names.
static unsigned char Capital(unsigned char byte) {
  if (byte >= 'a' && byte <= 'z') return static_cast<unsigned char>(byte - 0x20);
  switch (byte) {
    case 0x9A:  // š ś ť ž ź
    case 0x9C:
    case 0x9D:
    case 0x9E:
    case 0x9F:
      return static_cast<unsigned char>(byte - 0x10);
    case 0xB3:  // ł
      return 0xA3;
    case 0xB9:  // ą
      return 0xA5;
    case 0xBA:  // ş
      return 0xAA;
    case 0xBE:  // ľ
      return 0xBC;
    case 0xBF:  // ż
      return 0xAF;
  }
  if (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7) return static_cast<unsigned char>(byte - 0x20);
  return byte;
}

bool SameBytes(const char* first, const char* second, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (Capital(static_cast<unsigned char>(first[i])) != Capital(static_cast<unsigned char>(second[i]))) return false;
  return true;
}

bool SamePath(const char* first, const char* second) {
  size_t length = strlen(first);
  return length == strlen(second) && SameBytes(first, second, length);
}

bool LiesInside(const char* path, const char* folder, size_t& inside) {
  size_t length = strlen(folder);
  if (length == 0 || strlen(path) <= length + 1 || path[length] != '\\' || !SameBytes(path, folder, length))
    return false;
  inside = length + 1;
  return true;
}

bool SameName(const char* name, size_t length, const char* expected) {
  return length == strlen(expected) && SameBytes(name, expected, length);
}

// A drive letter, ":", "\" and names separated by single "\", each neither
// empty nor ending in "." or blank; only characters a name may hold, none of
// them in escaped form when it has a plain one (the system would see a
// separator or a dot the check did not).
bool IsPlainLocalPath(const char* path) {
  size_t length = strlen(path);
  bool drive = length > 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
               path[1] == ':' && path[2] == '\\';
  if (!drive) return false;
  const char* end = path + length;
  const char* name = path + 3;
  for (const char* cursor = name; cursor < end;) {
    const char* character = cursor;
    uint16_t unit = NextUnit(cursor, end);
    if (*character == UnitEscape && cursor - character == static_cast<ptrdiff_t>(EscapedUnitLength) &&
        HasPlainForm(unit))
      return false;
    if (unit < 0x20 || (unit < 0x80 && strchr("/:*?<>\"|", static_cast<char>(unit)) != nullptr)) return false;
    if (unit == '\\' || cursor == end) {
      const char* nameEnd = unit == '\\' ? character : end;
      if (nameEnd == name || nameEnd[-1] == '.' || nameEnd[-1] == ' ') return false;
      name = cursor;
    }
  }
  return true;
}
