// What the box driver needs only for the icon check, the screenshots and the
// benchmark: screen pictures of a box, the system icon a box shows and the
// memory figures of a process.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The longest wait, in ms, for another process's window to answer a message:
// 5000, or half the step timeout when that is longer (a slow, emulated
// system).
extern DWORD MessageTimeout;

// The pixels of a screen rectangle, as 32-bit BGRX rows from the top.
struct Picture {
  int width = 0, height = 0;
  std::vector<DWORD> pixels;
  bool operator==(const Picture& other) const {
    return width == other.width && height == other.height && pixels == other.pixels;
  }
};

// The box's screen area once it has stopped changing: what a person sees.
Picture SettledPicture(HWND box);

// Which system icon the icon control of a box shows ("warning", "question",
// "error", "information"), "none" without one, "unknown" for another.
std::string ClassifyIcon(HWND iconControl);

// Writes the picture as a 24-bit BMP file.
bool SaveBitmap(const std::wstring& path, const Picture& picture);

// The peak working set and pagefile use of a process so far, as JSON record
// members each with its leading comma; none when the system does not tell.
std::string MemoryFields(HANDLE process);
