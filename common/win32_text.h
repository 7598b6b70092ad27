// Win32 files only: texts of the inner encoding as the wide API takes them,
// and back.
#pragma once

#include <stdlib.h>
#include <wchar.h>

#include "encoding.h"

static_assert(sizeof(wchar_t) == sizeof(uint16_t), "the wide API takes UTF-16 units");

// A text's UTF-16 form for the length of one call; null stays null.
struct WideText {
  wchar_t* units;
  explicit WideText(const char* text) : units(text ? reinterpret_cast<wchar_t*>(NewWide(text)) : nullptr) {}
  ~WideText() { free(units); }
  WideText(const WideText&) = delete;
  WideText& operator=(const WideText&) = delete;
};

// Appends `length` wide units (up to a zero among them) in the inner encoding.
inline void AppendWideUnits(Text& text, const wchar_t* units, size_t length) {
  AppendWide(text, reinterpret_cast<const uint16_t*>(units), length);
}

// Copies a text into `buffer`, zero-ended and cut to size - 1 bytes, never
// inside an escape; returns its length.
size_t CopyCut(const Text& text, char* buffer, size_t size);
