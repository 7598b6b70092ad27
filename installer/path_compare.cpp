#include "path_compare.h"

#include <string.h>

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
