// The viewer's own platform calls; those both programs make are in
// common/platform.h. win32_platform.cpp implements them with the Win32 API;
// the host tests link a fake instead.
#pragma once

#include <stdint.h>

#include "../common/platform.h"
#include "../common/text.h"

struct LocalTime {
  uint16_t Year, Month, Day, Weekday;  // Weekday: 0 = Sunday .. 6 = Saturday
};

// Today's date and weekday from the local clock.
LocalTime ReadLocalTime();

// The desktop shell's window (class "Progman"), or 0 when there is none.
WindowHandle FindShellWindow();

// Whether `window` names a window that exists now.
bool WindowExists(WindowHandle window);

// Asks the shell to open a web address with its default handler, without
// waiting for it. False when the shell reports a failure.
bool OpenWebAddress(const char* address);

// Whether `path` names nothing at all, as opposed to a file that is there
// but cannot be opened.
bool FileIsMissing(const char* path);

// Appends the path of the user's Documents folder, in the inner encoding.
// False when the system names none.
bool DocumentsFolder(Text& path);
