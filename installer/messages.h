// What the installer's modes tell the user, and the program's own path.
#pragma once

#include "short_text.h"

extern const char InstallCaption[];    // the install mode's boxes
extern const char UninstallCaption[];  // the boxes of both uninstall modes

// Boxes without owner window, in the install or the uninstall modes'
// caption; an absent text counts as empty. Each returns the button pressed.
int ShowInstallMessage(const char* text, unsigned type);
int ShowUninstallMessage(const char* text, unsigned type);

// Tells the user which file failed, in the mode's caption, and ends the
// program at once.
[[noreturn]] void EndWithFileError(const char* caption, const char* message, const char* path);

// The running program file's full path, at most 255 characters.
void OwnProgramPath(ShortText& path);
