// What the installer's modes tell the user, in boxes and in the exit code,
// and the program's own path.
#pragma once

#include "short_text.h"

// A run's outcome, its exit code: everything done; the run reached its end
// but a step failed; it stopped before doing its work (or was declined).
enum RunOutcome { RunCompleted = 0, RunCompletedPartly = 1, RunNotDone = 2 };

// A silent run shows no box at all; its questions are answered by the
// switches. Set once at the start of a run.
void SetSilentRun(bool silent);
bool RunsSilently();

extern const char InstallCaption[];    // the install mode's boxes
extern const char UninstallCaption[];  // the boxes of both uninstall modes

// Boxes without owner window, in the install or the uninstall modes'
// caption; an absent text counts as empty. Each returns the button pressed,
// 0 in a silent run, which shows none.
int ShowInstallMessage(const char* text, unsigned type);
int ShowUninstallMessage(const char* text, unsigned type);

// Tells the user which file failed, in the mode's caption, and ends the
// program at once with `outcome`.
[[noreturn]] void EndWithFileError(const char* caption, const char* message, const char* path, RunOutcome outcome);

// The running program file's full path, at most 255 characters.
void OwnProgramPath(ShortText& path);
