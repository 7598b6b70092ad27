// Screen pictures and icon matching for the box driver, and the memory
// figures of the benchmark.
#include "box_driver_extras.h"

// psapi.h needs windows.h first.
#include <psapi.h>

namespace {

Picture CaptureDc(HDC source, int x, int y, int width, int height) {
  Picture picture;
  if (width <= 0 || height <= 0) return picture;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC memory = CreateCompatibleDC(source);
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, source, x, y, SRCCOPY);
  GdiFlush();
  picture.width = width;
  picture.height = height;
  picture.pixels.assign((DWORD*)bits, (DWORD*)bits + width * height);
  for (DWORD& pixel : picture.pixels) pixel &= 0xFFFFFF;
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  return picture;
}

Picture CaptureScreen(const RECT& rect) {
  HDC screen = GetDC(nullptr);
  Picture picture = CaptureDc(screen, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  ReleaseDC(nullptr, screen);
  return picture;
}

// The system icon drawn at the given size over two backgrounds; the pixels
// that come out the same on both are the icon's opaque ones.
struct Reference {
  Picture onBlack, onWhite;
};

Reference DrawSystemIcon(LPCWSTR id, int width, int height) {
  Reference reference;
  HICON icon = LoadIconW(nullptr, id);
  HDC screen = GetDC(nullptr);
  for (int pass = 0; pass < 2; ++pass) {
    // Drawn into a bitmap of the screen's kind, then read out like the screen.
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT all = {0, 0, width, height};
    FillRect(memory, &all, (HBRUSH)GetStockObject(pass == 0 ? BLACK_BRUSH : WHITE_BRUSH));
    DrawIconEx(memory, 0, 0, icon, width, height, 0, nullptr, DI_NORMAL);
    Picture& picture = pass == 0 ? reference.onBlack : reference.onWhite;
    picture = CaptureDc(memory, 0, 0, width, height);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
  }
  ReleaseDC(nullptr, screen);
  return reference;
}

// Share of the icon's opaque pixels that the captured picture matches.
double Likeness(const Picture& captured, const Reference& reference) {
  int opaque = 0, matching = 0;
  for (size_t i = 0; i < captured.pixels.size(); ++i) {
    DWORD pixel = reference.onBlack.pixels[i];
    if (pixel != reference.onWhite.pixels[i]) continue;
    ++opaque;
    if (captured.pixels[i] == pixel) ++matching;
  }
  return opaque == 0 ? 0 : (double)matching / opaque;
}

struct IconKind {
  LPCWSTR id;
  const char* name;
};
const IconKind IconKinds[] = {
    {IDI_EXCLAMATION, "warning"}, {IDI_QUESTION, "question"}, {IDI_HAND, "error"}, {IDI_ASTERISK, "information"}};

}  // namespace

DWORD MessageTimeout = 5000;

// Which system icon the box shows: the one whose opaque pixels the icon
// control's screen area matches; "none" when the control holds no icon.
std::string ClassifyIcon(HWND iconControl) {
  if (!iconControl) return "none";
  DWORD_PTR icon = 0;
  if (!SendMessageTimeoutW(iconControl, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, MessageTimeout, &icon)) return "unknown";
  if (icon == 0 || !IsWindowVisible(iconControl)) return "none";
  RECT rect;
  GetWindowRect(iconControl, &rect);
  Picture captured = CaptureScreen(rect);
  const char* best = "unknown";
  // Exact pixels give 1; the question and information icons match each
  // other to about 0.8.
  double bestLikeness = 0.95;
  for (const IconKind& kind : IconKinds) {
    double likeness = Likeness(captured, DrawSystemIcon(kind.id, captured.width, captured.height));
    if (likeness > bestLikeness) {
      bestLikeness = likeness;
      best = kind.name;
    }
  }
  return best;
}

// Waits until the box's screen area has stopped changing, so that what is
// captured is what a person sees.
Picture SettledPicture(HWND box) {
  RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  RECT rect;
  GetWindowRect(box, &rect);
  Picture last = CaptureScreen(rect);
  for (int round = 0; round < 40; ++round) {
    Sleep(25);
    Picture now = CaptureScreen(rect);
    if (now == last) break;
    last = now;
  }
  return last;
}

// Writes the picture as a 24-bit BMP file.
bool SaveBitmap(const std::wstring& path, const Picture& picture) {
  int rowBytes = (picture.width * 3 + 3) & ~3;
  BITMAPFILEHEADER file = {};
  BITMAPINFOHEADER header = {};
  header.biSize = sizeof header;
  header.biWidth = picture.width;
  header.biHeight = picture.height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  header.biSizeImage = rowBytes * picture.height;
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof header;
  file.bfSize = file.bfOffBits + header.biSizeImage;
  FILE* out = _wfopen(path.c_str(), L"wb");
  if (!out) return false;
  fwrite(&file, sizeof file, 1, out);
  fwrite(&header, sizeof header, 1, out);
  std::vector<unsigned char> row(rowBytes, 0);
  for (int y = picture.height - 1; y >= 0; --y) {
    for (int x = 0; x < picture.width; ++x) {
      DWORD pixel = picture.pixels[y * picture.width + x];
      row[x * 3] = pixel & 0xFF;
      row[x * 3 + 1] = (pixel >> 8) & 0xFF;
      row[x * 3 + 2] = (pixel >> 16) & 0xFF;
    }
    fwrite(row.data(), rowBytes, 1, out);
  }
  return fclose(out) == 0;
}

// The peak memory use of a process so far, as record members; none when
// the system does not tell (Wine knows the figures only while the process
// runs).
std::string MemoryFields(HANDLE process) {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  if (!process || !GetProcessMemoryInfo(process, &counters, sizeof counters)) return "";
  return ",\"peak_working_set\":" + std::to_string((unsigned long long)counters.PeakWorkingSetSize) +
         ",\"peak_pagefile\":" + std::to_string((unsigned long long)counters.PeakPagefileUsage);
}

