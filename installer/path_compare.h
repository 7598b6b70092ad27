// Paths and names compared as the file system compares them: without regard
// to the case of ASCII and Windows-1250 letters.
#pragma once

#include <stddef.h>

// Whether two paths are the same.
bool SamePath(const char* first, const char* second);

// Whether `length` bytes of each are the same.
bool SameBytes(const char* first, const char* second, size_t length);

// Whether the name of `length` bytes is `expected`.
bool SameName(const char* name, size_t length, const char* expected);

// Whether `path` lies inside `folder` (not the folder itself); `inside` is
// then the position just after the folder's "\".
bool LiesInside(const char* path, const char* folder, size_t& inside);
