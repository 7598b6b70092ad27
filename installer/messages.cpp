/*
 * Shows the installer's boxes under one of two captions, or none at all once a silent run is set,
 * and ends a run on a file error.
 */
#include "messages.h"

#include "platform.h"

const char InstallCaption[] = "Instalace programu Ranoslov";
const char UninstallCaption[] = "Odinstalace programu Ranoslov";

static bool Silent;

void SetSilentRun(bool silent) { Silent = silent; }

bool RunsSilently() { return Silent; }

static int Show(const char* text, const char* caption, unsigned type) {
  // A null text becomes empty before it reaches the platform box.
  return Silent ? 0 : ShowMessageBox(0, text ? text : "", caption, type);
}

int ShowInstallMessage(const char* text, unsigned type) { return Show(text, InstallCaption, type); }

int ShowUninstallMessage(const char* text, unsigned type) { return Show(text, UninstallCaption, type); }

void EndWithFileError(const char* caption, const char* message, const char* path, RunOutcome outcome) {
  ShortText text;
  Assign(text, message);
  Append(text, path);
  Append(text, "!");
  Show(text.bytes, caption, MessageError);
  EndProgram(outcome);
}

// The size passed is the whole of the ShortText buffer, so a longer path is cut to fit it, zero
// included.
void OwnProgramPath(ShortText& path) { ProgramFileName(path.bytes, sizeof path.bytes); }
