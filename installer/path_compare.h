// Paths and names as the file system sees them: compared without regard to
// the case of ASCII and Windows-1250 letters, and whether a path is a plain
// local one.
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

// Whether `path` is a drive letter, ":", "\" and names separated by single
// "\", each neither empty nor ending in "." or blank (so no "." or ".."),
// with no wildcard, ":", "/" or control character, and no character escaped
// in the inner encoding that has a plain form.
bool IsPlainLocalPath(const char* path);
